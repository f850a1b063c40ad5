// The web page as a pupil meets it in a browser: the built single file
// opened from disk in headless Chromium, looked at, clicked, typed at, and
// read as a screen reader reads it. Where the desktop window's tests define
// a behaviour, the page is held to the same.

import {
    clickAt, colourSamples, cutCaptions, engine, inFirefox, inWebKit, isExact, launchBrowser, openPage, pageState,
    pageUrl, recordAnnouncements, pagePath, roadButton, screenshotOfWindow, sectionButton, unseen, waitForProgram,
    windowOrigin, windowSize,
} from './browser.mjs';

import { design, description, firstStop } from './designtexts.mjs';

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before, test } from 'node:test';

const routes = design.routes;
const withLineFeeds = (text) => text.replaceAll('\r\n', '\n');
const rowAtSectionSlot = (slot) => routes.findIndex((route) => route.sectionSlot === slot);

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

async function expectChosen(page, row) {
    const state = await pageState(page);
    assert.deepEqual(state.roads, { checked: [row], bold: [row] }, 'road group');
    assert.deepEqual(state.sections, { checked: [row], bold: [row] }, 'section group');
    assert.equal(state.text, description(row), 'the box, exactly as written');
    assert.equal(state.shown, withLineFeeds(description(row)), 'the box as shown');
    assert.equal(state.announced, withLineFeeds(description(row)), 'the live region');
    return state;
}

// Every control at the design's place and in its colour, the window
// centred in the viewport (800 × 600 unless said); the box less high where a
// note takes its last line. The colours are looked for outside the rows of
// `chosen`, whose bold captions may reach the points.
async function expectDesignPlaces(page, { boxHeight = 121, viewport = { width: 800, height: 600 }, chosen } = {}) {
    const shot = await screenshotOfWindow(page);
    const origin = await windowOrigin(page);
    assert.deepEqual(origin, { x: (viewport.width - 493) / 2, y: (viewport.height - 395) / 2, ...windowSize });
    const boxes = await page.evaluate(() => {
        const window = document.getElementById('tralmira').getBoundingClientRect();
        const box = (element) => {
            const b = element.getBoundingClientRect();
            return [b.x - window.x, b.y - window.y, b.width, b.height];
        };
        const byId = (id) => document.getElementById(id);
        return {
            label: box(byId('Label1(0)')), roadFrame: box(byId('Frame1')),
            sectionFrame: box(byId('Frame2')), text: box(byId('Text1(0)')),
            roads: [...Array(9).keys()].map((row) => box(byId(`Option1(${row})`).parentElement)),
            sections: [...Array(9).keys()].map((row) => box(byId(`Option2(${row})`).parentElement)),
        };
    });
    assert.deepEqual(boxes.label, [48, 0, 385, 25]);
    assert.deepEqual(boxes.roadFrame, [8, 32, 97, 209]);
    assert.deepEqual(boxes.sectionFrame, [112, 32, 369, 209]);
    assert.deepEqual(boxes.text, [8, 264, 473, boxHeight]);
    routes.forEach((route, row) => {
        const road = roadButton(route.roadSlot);
        const section = sectionButton(route.sectionSlot);
        assert.deepEqual(boxes.roads[row], [road.x, road.y, road.width, road.height], `road ${row}`);
        assert.deepEqual(boxes.sections[row], [section.x, section.y, section.width, section.height],
            `section ${row}`);
    });

    const rows = chosen === undefined ? []
        : [roadButton(routes[chosen].roadSlot), sectionButton(routes[chosen].sectionSlot)];
    const inRow = (x, y) => rows.some((row) => x >= row.x && x < row.x + row.width && y >= row.y
        && y < row.y + row.height);
    for (const [x, y, colour] of colourSamples.filter(([x, y]) => !inRow(x, y)))
        assert.deepEqual(shot.rgb(x, y), colour, `at ${x},${y}`);
    return shot;
}

test('the window stands centred at the design\'s pixels, colours and title', async () => {
    const page = await openPage(browser, { width: 800, height: 600 });
    assert.equal(await page.title(), design.title);
    assert.match(await page.$eval('link[rel=icon]', (link) => link.href), /^data:image\/png;base64,/);

    await expectDesignPlaces(page);
    assert.deepEqual(page.problems, []);
    await page.close();
});

test('no caption is cut, the longest ones in bold included', async () => {
    const page = await openPage(browser);
    assert.deepEqual(cutCaptions(await screenshotOfWindow(page)), []);
    // The longest section, then the longest road number, in bold.
    const longestSection = routes.reduce((best, route, row) =>
        route.section.length > routes[best].section.length ? row : best, 0);
    for (const row of [longestSection, 8]) {
        await clickAt(page, roadButton(routes[row].roadSlot));
        await expectChosen(page, row);
        assert.deepEqual(cutCaptions(await screenshotOfWindow(page)), [], `row ${row} in bold`);
    }
    await page.close();
});

// At the window's own size, in every engine: a caption its browser draws a
// little wider in bold than another's still stands in its row, whole.
test('at 493 × 395 the window stays exact after each road, every caption whole in its row', async () => {
    const viewport = { width: 493, height: 395 };
    const page = await openPage(browser, viewport);
    for (const [row, route] of routes.entries()) {
        await clickAt(page, roadButton(route.roadSlot));
        await expectChosen(page, row);
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const what = `after ${route.roadNumber}`;
        assert.equal(await isExact(page), true, `${what}: the exact window`);
        const shot = await expectDesignPlaces(page, { viewport, chosen: row })
            .catch((failure) => { failure.message += ` (${what})`; throw failure; });
        assert.deepEqual(await unseen(page), [], what);
        assert.deepEqual(cutCaptions(shot), [], what);
    }
    await page.close();
});

test('before the first choice: the task statement, read from its start, with the focus', async () => {
    const page = await openPage(browser);
    const state = await pageState(page);
    assert.equal(state.text, design.taskStatement);
    assert.equal(state.shown, withLineFeeds(design.taskStatement));
    assert.equal(state.focused, 'Text1(0)');
    assert.deepEqual(state.roads, { checked: [], bold: [] });
    assert.deepEqual(state.sections, { checked: [], bold: [] });
    assert.deepEqual([state.announced, state.liveRegion], ['', '']);
    assert.equal(await page.$('.note'), null, 'the line for a browser without JavaScript');
    const box = await page.$eval('#Text1\\(0\\)', (text) =>
        ({ start: text.selectionStart, top: text.scrollTop, scrolls: text.scrollHeight > text.clientHeight }));
    assert.deepEqual(box, { start: 0, top: 0, scrolls: true });
    await page.close();
});

test('a click in either group chooses the road in both, the box replaced each time', async () => {
    const page = await openPage(browser);
    const clicks = [
        ['road slot 4, E79', roadButton(4), 3],
        ['section slot 5, the longest route of a section', sectionButton(5), rowAtSectionSlot(5)],
        ['the top section, which is E83 in road slot 6', sectionButton(1), 5],
        ['road slot 9, E871, after the longest route', roadButton(1), 0],
        ['road slot 9, E871', roadButton(9), 8],
    ];
    for (const [what, place, row] of clicks) {
        await clickAt(page, place);
        await expectChosen(page, row).catch((failure) => { failure.message += ` (${what})`; throw failure; });
    }
    // Clicking the chosen button again changes nothing.
    await clickAt(page, roadButton(9));
    await expectChosen(page, 8);
    // The live region empties once it has told the route, so that reading
    // the page on past the buttons does not meet it a second time.
    await page.waitForFunction(() => document.querySelector('[aria-live]').textContent === '');
    assert.equal((await pageState(page)).text, description(8), 'the box keeps the route');
    assert.deepEqual(page.problems, []);
    await page.close();
});

test('Tab, Space and the arrow keys choose, from the first key, in either group', async () => {
    let page = await openPage(browser);
    await page.keyboard.press('Tab');
    assert.equal((await pageState(page)).focused, firstStop('road'));
    await page.keyboard.press(' ');
    await expectChosen(page, 3);
    await page.keyboard.press('ArrowDown'); // road slots follow the rows
    assert.equal((await expectChosen(page, 4)).focused, 'Option1(4)');
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('ArrowUp');
    await expectChosen(page, 2);
    // In the section group the arrows follow the slots, not the rows.
    await page.keyboard.press('Tab');
    assert.equal((await pageState(page)).focused, 'Option2(2)');
    await page.keyboard.press('ArrowDown');
    const below = rowAtSectionSlot(routes[2].sectionSlot + 1);
    assert.equal((await expectChosen(page, below)).focused, `Option2(${below})`);
    await page.close();

    // The first key already chooses, in a page where nothing is chosen yet.
    page = await openPage(browser);
    await page.keyboard.press('Tab');
    await page.keyboard.press('ArrowDown');
    await expectChosen(page, 4);
    await page.close();
    page = await openPage(browser);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    assert.equal((await pageState(page)).focused, firstStop('section')); // slot 9, the bottom one
    await page.keyboard.press('ArrowUp');
    await expectChosen(page, rowAtSectionSlot(8));
    // At the bottom of a group, Down stays; beside its one column, Left and
    // Right find nothing, as on the desktop.
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await expectChosen(page, rowAtSectionSlot(9));
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowRight');
    assert.equal((await expectChosen(page, rowAtSectionSlot(9))).focused,
        `Option2(${rowAtSectionSlot(9)})`);
    await page.close();
});

test('Tab treats each group as one stop, entered at its chosen button', async () => {
    const page = await openPage(browser);
    const focusAfter = async (key) => {
        await page.keyboard.press(key);
        return (await pageState(page)).focused;
    };
    const shiftTab = async () => {
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        return (await pageState(page)).focused;
    };
    // Before any choice, at each group's first button in the focus order.
    assert.equal(await focusAfter('Tab'), firstStop('road'));
    assert.equal(await focusAfter('Tab'), firstStop('section'));
    assert.equal(await shiftTab(), firstStop('road'));
    assert.equal(await shiftTab(), 'Text1(0)');

    // After a choice, at the chosen button, also in the other group.
    await clickAt(page, sectionButton(routes[7].sectionSlot));
    await page.focus('#Text1\\(0\\)');
    assert.equal(await focusAfter('Tab'), 'Option1(7)');
    assert.equal(await focusAfter('Tab'), 'Option2(7)');
    await page.keyboard.press('ArrowUp');
    const above = rowAtSectionSlot(routes[7].sectionSlot - 1);
    await expectChosen(page, above);
    assert.equal(await shiftTab(), `Option1(${above})`);
    assert.equal(await shiftTab(), 'Text1(0)');
    await page.close();
});

// The browser's focus ring on the control the keyboard moved the focus to,
// wherever the page moves it itself, and after a click too; none where a
// click put it on a button.
test('the focus ring wherever the keyboard moves the focus, after a click too', async () => {
    const page = await openPage(browser);
    const ring = () => page.evaluate(() => {
        const focused = document.activeElement;
        return [focused.id, getComputedStyle(focused).outlineStyle !== 'none'];
    });
    const shiftTab = async () => {
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
    };
    const steps = [
        ['Tab from the box', () => page.keyboard.press('Tab'), [firstStop('road'), true]],
        ['Down in the road group', () => page.keyboard.press('ArrowDown'), ['Option1(4)', true]],
        ['Tab to the section group', () => page.keyboard.press('Tab'), ['Option2(4)', true]],
        ['a click on E85', () => clickAt(page, roadButton(routes[6].roadSlot)), ['Option1(6)', false]],
        ['Tab after the click', () => page.keyboard.press('Tab'), ['Option2(6)', true]],
        ['a click on a section', () => clickAt(page, sectionButton(routes[2].sectionSlot)), ['Option2(2)', false]],
        ['Shift+Tab after the click', shiftTab, ['Option1(2)', true]],
        ['Up after a click', async () => {
            await clickAt(page, roadButton(routes[4].roadSlot));
            await page.keyboard.press('ArrowUp');
        }, ['Option1(3)', true]],
    ];
    for (const [what, step, expected] of steps) {
        await step();
        assert.deepEqual(await ring(), expected, what);
    }
    await page.close();
});

// The contrast of two colours as the Web Content Accessibility Guidelines
// measure it.
function contrast(one, other) {
    const luminance = ([r, g, b]) => {
        const linear = (channel) => {
            const c = channel / 255;
            return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        };
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    };
    const [a, b] = [luminance(one), luminance(other)].sort((x, y) => y - x);
    return (a + 0.05) / (b + 0.05);
}

test('the window is the page\'s main landmark, its title the heading, its stops in document order', async () => {
    const page = await openPage(browser);
    const structure = await page.evaluate(() => {
        const main = document.querySelectorAll('main');
        const box = document.getElementById('Text1(0)');
        const rgb = (text) => text.match(/\d+/g).slice(0, 3).map(Number);
        return {
            mains: main.length,
            outside: [...document.querySelectorAll('#tralmira *')].filter((element) =>
                !element.closest('main') && element.getClientRects().length > 0).map((element) => element.tagName),
            headings: [...document.querySelectorAll('h1, h2, h3, h4, h5, h6')]
                .map((heading) => [heading.tagName, heading.id, heading.textContent]),
            boxName: box.getAttribute('aria-label'),
            positive: [...document.querySelectorAll('[tabindex]')].filter((element) => element.tabIndex > 0)
                .map((element) => element.id),
            // What Tab reaches, in the document's order.
            stops: [...document.querySelectorAll('main *')].filter((element) => element.tabIndex >= 0
                && !element.disabled).map((element) => element.id),
            border: rgb(getComputedStyle(box).borderTopColor),
            window: rgb(getComputedStyle(box.parentElement).backgroundColor),
        };
    });
    assert.equal(structure.mains, 1);
    assert.deepEqual(structure.outside, []);
    assert.deepEqual(structure.headings, [['H1', 'Label1(0)', design.label]]);
    assert.equal(structure.boxName, design.descriptionBoxName);
    assert.deepEqual(structure.positive, []);
    assert.deepEqual(structure.stops, ['Text1(0)', firstStop('road'), firstStop('section')]);
    assert.ok(contrast(structure.border, structure.window) >= 3,
        `the box's border ${structure.border} on ${structure.window}`);

    // After a choice, the chosen buttons are the stops.
    await clickAt(page, roadButton(routes[6].roadSlot));
    await expectChosen(page, 6);
    const stops = await page.evaluate(() => [...document.querySelectorAll('main *')]
        .filter((element) => element.tabIndex >= 0).map((element) => element.id));
    assert.deepEqual(stops, ['Text1(0)', 'Option1(6)', 'Option2(6)']);
    await page.close();
});

// The tree a screen reader reads, in document order.
async function accessibilityTree(page) {
    const client = await page.createCDPSession();
    const { nodes } = await client.send('Accessibility.getFullAXTree');
    await client.detach();
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const ordered = [];
    const visit = (node) => {
        if (!node)
            return;
        if (!node.ignored)
            ordered.push({
                role: node.role?.value,
                name: node.name?.value ?? '',
                level: node.properties?.find((property) => property.name === 'level')?.value.value,
                checked: node.properties?.find((property) => property.name === 'checked')?.value.value,
                live: node.properties?.find((property) => property.name === 'live')?.value.value,
            });
        for (const child of node.childIds ?? [])
            visit(byId.get(child));
    };
    visit(nodes.find((node) => !node.parentId));
    return ordered;
}

// Chromium's DevTools protocol reads the tree and emulates forced colours;
// Firefox's WebDriver BiDi and WebKit's WebDriver have neither.
const chromiumOnly = { skip: engine !== 'chromium' && 'needs the DevTools protocol' };
// WebDriver runs no script of the test's in WebKit before the page's own.
const beforeThePage = { skip: inWebKit && 'WebDriver runs nothing in WebKit before the page\'s own scripts' };

test('a screen reader meets real controls in the keyboard\'s order and hears every choice', chromiumOnly, async () => {
    const page = await openPage(browser);
    let tree = await accessibilityTree(page);
    const named = (role) => tree.filter((node) => node.role === role).map((node) => node.name);
    assert.deepEqual(named('group'), [design.roadFrame, design.sectionFrame]);
    const bySlot = (slot) => [...routes].sort((a, b) => a[slot] - b[slot]);
    assert.deepEqual(named('radio'), [...bySlot('roadSlot').map((route) => route.roadNumber),
        ...bySlot('sectionSlot').map((route) => route.section)]);
    assert.deepEqual(named('textbox'), [design.descriptionBoxName]);
    assert.deepEqual(named('main'), ['']);
    assert.deepEqual(tree.filter((node) => node.role === 'heading').map((node) => [node.name, node.level]),
        [[design.label, 1]]);
    const order = tree.map((node) => node.role)
        .filter((role) => ['main', 'heading', 'group', 'textbox'].includes(role));
    assert.deepEqual(order, ['main', 'heading', 'textbox', 'group', 'group'],
        'the order of the keyboard\'s stops');
    assert.ok(tree.every((node) => node.role !== 'radio' || node.checked === 'false'));

    const choices = [
        ['a click in the road group', () => clickAt(page, roadButton(7)), 6],
        ['a click in the section group', () => clickAt(page, sectionButton(1)), 5],
        ['an arrow key', () => page.keyboard.press('ArrowDown'), rowAtSectionSlot(2)],
        ['Tab into the road group and an arrow key', async () => {
            await page.focus('#Text1\\(0\\)');
            await page.keyboard.press('Tab');
            await page.keyboard.press('ArrowDown');
        }, 8],
    ];
    for (const [what, choose, row] of choices) {
        await choose();
        await expectChosen(page, row);
        tree = await accessibilityTree(page);
        const checked = tree.filter((node) => node.role === 'radio' && node.checked === 'true')
            .map((node) => node.name);
        assert.deepEqual(checked, [routes[row].roadNumber, routes[row].section], what);
        const live = tree.filter((node) => node.live === 'polite');
        assert.equal(live.length, 1, what);
        assert.equal((await pageState(page)).announced, withLineFeeds(description(row)), what);
    }
    await page.close();
});

test('in forced colours every caption reads at 4.5 : 1 or better', chromiumOnly, async () => {
    const page = await openPage(browser);
    await clickAt(page, roadButton(5));
    const client = await page.createCDPSession();
    await client.send('Emulation.setEmulatedMedia',
        { features: [{ name: 'forced-colors', value: 'active' }] });
    assert.equal(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), true);
    const captions = await page.evaluate(() => {
        const rgb = (text) => text.match(/\d+(\.\d+)?/g).slice(0, 4).map(Number);
        const background = (element) => {
            for (let e = element; e; e = e.parentElement) {
                const colour = rgb(getComputedStyle(e).backgroundColor);
                if (colour.length < 4 || colour[3] > 0)
                    return colour.slice(0, 3);
            }
            return [255, 255, 255];
        };
        const elements = [document.getElementById('Label1(0)'), ...document.querySelectorAll('legend'),
            ...document.querySelectorAll('.button span'), document.getElementById('Text1(0)')];
        return elements.map((element) => ({
            text: element.textContent.slice(0, 20) || element.id,
            colour: rgb(getComputedStyle(element).color).slice(0, 3),
            background: background(element),
        }));
    });
    assert.equal(captions.length, 1 + 2 + 18 + 1);
    for (const caption of captions)
        assert.ok(contrast(caption.colour, caption.background) >= 4.5,
            `${caption.text}: ${caption.colour} on ${caption.background}`);
    await client.detach();
    await page.close();
});

test('the page asks for nothing but its own file', { skip: inWebKit && 'WebDriver sees none of WebKit\'s requests; the loopback server\'s count below stands for it' }, async () => {
    const page = await browser.newPage();
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await page.goto(pageUrl);
    await waitForProgram(page);
    await clickAt(page, roadButton(1));
    await new Promise((resolve) => setTimeout(resolve, 300));
    const elsewhere = requests.filter((url) => url !== pageUrl && !url.startsWith('data:'));
    assert.deepEqual(elsewhere, []);
    await page.close();
});

test('served by a plain web server, the same file works the same', async () => {
    // A server on this machine's loopback that serves the one file, as any
    // static server would, and counts what it is asked for.
    const asked = [];
    const server = createServer((request, response) => {
        asked.push(request.url);
        if (request.url !== '/tralmira.html') {
            response.writeHead(404).end();
            return;
        }
        response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
        response.end(readFileSync(process.env.TRALMIRA_WEB_PAGE));
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    try {
        const page = await browser.newPage();
        await page.setViewport({ width: 800, height: 600 });
        await page.goto(`http://127.0.0.1:${server.address().port}/tralmira.html`);
        await waitForProgram(page);
        await recordAnnouncements(page);
        await clickAt(page, sectionButton(1));
        await expectChosen(page, 5);
        await page.close();
    } finally {
        server.close();
    }
    // The browser may ask for a favicon of its own accord; the page asks
    // for nothing.
    assert.deepEqual(asked.filter((url) => url !== '/favicon.ico'), ['/tralmira.html']);
});

test('on a narrow screen the window flows at full size, never scaled down, and a tap chooses', { skip: inWebKit && 'WebDriver makes WebKit\'s window no narrower than its toolbar, 447 pixels' }, async () => {
    const page = await openPage(browser, { width: 360, height: 640 });
    const sizes = await page.evaluate(() => ({
        exact: getComputedStyle(document.querySelector('.window')).position === 'absolute',
        scroll: [document.documentElement.scrollWidth, document.documentElement.clientWidth],
        title: document.getElementById('Label1(0)').getBoundingClientRect().width,
        rows: [...document.querySelectorAll('.button')].map((row) => row.getBoundingClientRect().height),
        font: getComputedStyle(document.querySelector('.button span')).fontSize,
    }));
    assert.equal(sizes.exact, false);
    assert.equal(sizes.scroll[0], sizes.scroll[1], 'no sideways scrolling');
    assert.ok(sizes.title > 300, `the title across the page: ${sizes.title}`);
    assert.ok(sizes.rows.every((height) => height >= 24), `rows of ${sizes.rows}`);
    assert.equal(sizes.font, '16px', 'the design\'s 12 points');
    const row = await page.$eval('#Option1\\(1\\)', async (input) => {
        input.parentElement.scrollIntoView({ block: 'center' });
        for (let frame = 0; frame < 2; ++frame)
            await new Promise((resolve) => requestAnimationFrame(resolve));
        const box = input.parentElement.getBoundingClientRect();
        return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    });
    await page.touchscreen.tap(row.x, row.y);
    await expectChosen(page, 1);
    await page.close();
});

// A click and an arrow key in each group, each heard through the live
// region.
async function chooseInBothGroups(page) {
    const choices = [
        ['a click in the road group', () => clickAt(page, roadButton(4)), 3],
        ['an arrow key in the road group', () => page.keyboard.press('ArrowDown'), 4],
        ['a click in the section group', () => clickAt(page, sectionButton(1)), 5],
        ['an arrow key in the section group', () => page.keyboard.press('ArrowDown'), rowAtSectionSlot(2)],
    ];
    for (const [what, choose, row] of choices) {
        await choose();
        await expectChosen(page, row).catch((failure) => { failure.message += ` (${what})`; throw failure; });
    }
}

// The page's one build is plain JavaScript: it runs the same where the
// browser has WebAssembly, where it has none, and in V8 without its
// compilers (--js-flags=--jitless) or Chromium's own --jitless.
test('the one build runs and works the same with WebAssembly or without, and without a JIT', async () => {
    const browsers = engine !== 'chromium' ? [] : await Promise.all([
        launchBrowser({ args: ['--js-flags=--jitless'] }), launchBrowser({ args: ['--jitless'] })]);
    try {
        const cases = [
            ['a browser with WebAssembly', browser, null, 'javascript'],
            ['WebAssembly deleted before the page loads', browser,
                () => { delete globalThis.WebAssembly; }, 'javascript'],
            ['WebAssembly that refuses to compile', browser, () => {
                WebAssembly.instantiate = () => Promise.reject(new WebAssembly.CompileError('refused'));
            }, 'javascript'],
        ];
        // WebKit: a browser with WebAssembly only, as WebDriver changes
        // nothing before the page's own scripts.
        if (inWebKit)
            cases.splice(1);
        if (engine === 'chromium')
            cases.push(['V8 without its compilers (--js-flags=--jitless)', browsers[0], null, 'javascript'],
                ["Chromium's --jitless", browsers[1], null, 'javascript']);
        for (const [what, inBrowser, beforeLoad, build] of cases) {
            const page = await inBrowser.newPage();
            const problems = [];
            page.on('pageerror', (error) => problems.push(error.message));
            page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
            await page.setViewport({ width: 800, height: 600 });
            if (beforeLoad)
                await page.evaluateOnNewDocument(beforeLoad);
            await page.goto(pageUrl);
            await waitForProgram(page);
            await recordAnnouncements(page);
            assert.equal(await page.$eval('#tralmira', (window) => window.dataset.running), build, what);
            assert.equal((await pageState(page)).text, design.taskStatement, what);
            await chooseInBothGroups(page).catch((failure) => { failure.message += ` (${what})`; throw failure; });
            assert.deepEqual(problems, [], what);
            await page.close();
        }
    } finally {
        await Promise.all(browsers.map((each) => each.close()));
    }
});

test('the security policy names the page\'s own scripts and style by digest, and nothing injected runs', async () => {
    const html = readFileSync(pagePath, 'utf8');
    const policy = html.match(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/)[1];
    const directives = new Map(policy.split(';').map((directive) => directive.trim().split(/\s+/))
        .map(([name, ...sources]) => [name, sources]));
    for (const name of ['script-src', 'style-src']) {
        assert.ok(directives.has(name), name);
        assert.ok(!directives.get(name).includes("'unsafe-inline'"), `${name}: ${directives.get(name)}`);
    }
    // Nothing compiled, nothing fetched, nothing but what a directive names.
    for (const source of ["'unsafe-eval'", "'wasm-unsafe-eval'"])
        assert.ok(!directives.get('script-src').includes(source), `script-src: ${source}`);
    assert.deepEqual(directives.get('default-src'), ["'none'"], 'default-src');
    assert.ok(!directives.has('connect-src'), `connect-src: ${directives.get('connect-src')}`);
    const digest = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
    for (const [tag, name] of [['script', 'script-src'], ['style', 'style-src']]) {
        const contents = [...html.matchAll(new RegExp(`<${tag}\\b[^>]*>([^]*?)</${tag}>`, 'g'))]
            .map((found) => found[1]);
        assert.ok(contents.length > 0, tag);
        assert.deepEqual(directives.get(name).filter((source) => source.startsWith("'sha256-")),
            contents.map(digest), `every ${tag} of the page, and no other, by its digest`);
    }

    // The same file with a script of someone else's put in before its end.
    const work = mkdtempSync(join(tmpdir(), 'tralmira-injected-'));
    try {
        const injected = join(work, 'injected.html');
        writeFileSync(injected, html.replace('</body>',
            '<script>document.title = "injected"; window.injected = true;</script>\n</body>'));
        const page = await browser.newPage();
        // What the policy refused is heard from the page's start, which
        // WebDriver cannot reach in WebKit: there the script's effects alone
        // are looked for.
        if (!inWebKit)
            await page.evaluateOnNewDocument(() => {
                window.refused = [];
                document.addEventListener('securitypolicyviolation',
                    (event) => window.refused.push(event.effectiveDirective));
            });
        await page.setViewport({ width: 800, height: 600 });
        await page.goto(pathToFileURL(injected).href);
        await waitForProgram(page);
        await recordAnnouncements(page);
        assert.equal(await page.evaluate(() => typeof window.injected), 'undefined');
        assert.equal(await page.title(), design.title);
        if (!inWebKit)
            assert.deepEqual(await page.evaluate(() => window.refused), ['script-src-elem']);
        await clickAt(page, roadButton(9));
        await expectChosen(page, 8);
        await page.close();
    } finally {
        rmSync(work, { recursive: true, force: true });
    }
});

test('without JavaScript the window and the task show, no button pretends to work, and a line says why', chromiumOnly, async () => {
    const page = await browser.newPage();
    await page.setJavaScriptEnabled(false);
    await page.setViewport({ width: 800, height: 600 });
    await page.goto(pageUrl);
    // The DevTools protocol still reads the page that runs no script.
    await page.evaluate(() => document.fonts.ready);
    assert.equal(await page.title(), design.title);
    await expectDesignPlaces(page, { boxHeight: 101 });
    const shown = await page.evaluate(() => {
        const window = document.getElementById('tralmira').getBoundingClientRect();
        const note = document.querySelector('.note');
        const place = note?.getBoundingClientRect();
        return {
            running: document.getElementById('tralmira').dataset.running,
            box: document.getElementById('Text1(0)').value,
            note: note?.textContent,
            visible: note?.checkVisibility(),
            place: place && [place.x - window.x, place.y - window.y, place.width, place.height],
            captions: [...document.querySelectorAll('h1, legend, .button span')].map((e) => e.textContent),
            enabled: [...document.querySelectorAll('input')].filter((input) => !input.matches(':disabled')).length,
        };
    });
    assert.equal(shown.running, undefined);
    assert.equal(shown.box, withLineFeeds(design.taskStatement));
    assert.match(shown.note, /^[А-Яа-я][а-я ]+ JavaScript\.$/);
    assert.equal(shown.visible, true);
    assert.deepEqual(shown.place, [8, 364, 473, 21], 'in the box, where the route would be');
    const bySlot = (slot) => [...routes].sort((a, b) => a[slot] - b[slot]);
    assert.deepEqual(shown.captions, [design.label, design.roadFrame, ...bySlot('roadSlot').map((r) => r.roadNumber),
        design.sectionFrame, ...bySlot('sectionSlot').map((r) => r.section)]);
    assert.equal(shown.enabled, 0, 'every button disabled');
    await clickAt(page, roadButton(4));
    await clickAt(page, sectionButton(1));
    assert.equal(await page.$$eval('input:checked', (checked) => checked.length), 0);

    const tree = await accessibilityTree(page);
    const named = (role) => tree.filter((node) => node.role === role).map((node) => node.name);
    assert.deepEqual(named('group'), [design.roadFrame, design.sectionFrame]);
    assert.equal(named('radio').length, 18);
    assert.deepEqual(named('textbox'), [design.descriptionBoxName]);
    assert.ok(tree.some((node) => node.role === 'StaticText' && node.name === shown.note), 'the note is read');
    await page.close();
});

test('the window works from its first paint: a choice made before the program runs is its first', beforeThePage, async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    // The program held back for a while, as on a slow machine.
    await page.evaluateOnNewDocument(() => {
        const later = window.requestAnimationFrame.bind(window);
        window.requestAnimationFrame = (callback) => setTimeout(() => later(callback), 1000);
    });
    await page.goto(pageUrl, { waitUntil: 'domcontentloaded' });
    await recordAnnouncements(page);
    await clickAt(page, sectionButton(1));
    assert.equal(await page.$eval('#tralmira', (window) => window.dataset.running), undefined,
        'the program is not running yet');
    await waitForProgram(page);
    await expectChosen(page, 5);
    await page.close();
});

test('after every choice the box is read from its start: its caret and scroll at the top', async () => {
    const page = await openPage(browser);
    const box = () => page.$eval('#Text1\\(0\\)', (text) =>
        ({ start: text.selectionStart, end: text.selectionEnd, top: text.scrollTop }));
    // A pupil who read the task statement to its end, then chooses.
    const readToTheEnd = () => page.$eval('#Text1\\(0\\)', (text) => {
        text.setSelectionRange(text.value.length, text.value.length);
        text.scrollTop = text.scrollHeight;
    });
    await readToTheEnd();
    await clickAt(page, roadButton(routes[0].roadSlot));
    await expectChosen(page, 0);
    assert.deepEqual(await box(), { start: 0, end: 0, top: 0 }, 'after a click');
    await readToTheEnd();
    await page.focus('#Text1\\(0\\)');
    await page.keyboard.press('Tab');
    await page.keyboard.press('ArrowDown');
    await expectChosen(page, 1);
    assert.deepEqual(await box(), { start: 0, end: 0, top: 0 }, 'after an arrow key');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal((await pageState(page)).focused, 'Text1(0)');
    assert.deepEqual(await box(), { start: 0, end: 0, top: 0 }, 'back in the box');
    await page.close();
});

test('a Bulgarian description of the page for search engines and shared links', async () => {
    const page = await openPage(browser);
    const descriptions = await page.$$eval('meta[name=description]', (metas) => metas.map((meta) => meta.content));
    assert.equal(descriptions.length, 1, 'one meta description');
    const [text] = descriptions;
    assert.match(text, /^[А-Я][^]*\.$/, 'Bulgarian sentences');
    assert.ok(!/[A-Za-z]{2,}/.test(text.replace(/E\d+/g, '')), `in Cyrillic: ${text}`);
    assert.ok(text.includes(design.label), `names the page: ${text}`);
    assert.ok(text.length >= 50 && text.length <= 160, `${text.length} characters, as a result's snippet shows`);
    await page.close();
});

// The top button of each group: Up stays there, as on the desktop, and
// never wraps to the group's bottom.
test('Up at the top of either group stays on the top button', async () => {
    const page = await openPage(browser);
    const rowAt = (slot, group) => routes.findIndex((route) => route[group] === slot);
    for (const [group, slot, place] of [['Option1', 'roadSlot', roadButton(1)],
        ['Option2', 'sectionSlot', sectionButton(1)]]) {
        const top = rowAt(1, slot);
        await clickAt(page, place);
        await expectChosen(page, top);
        for (let press = 0; press < 2; ++press) {
            await page.keyboard.press('ArrowUp');
            const state = await expectChosen(page, top)
                .catch((failure) => { failure.message += ` (Up at the top of ${group})`; throw failure; });
            assert.equal(state.focused, `${group}(${top})`);
        }
    }
    await page.close();
});

// The exact window's box sets its lines 19 pixels apart, as the desktop
// window's box does: the box shows six of them whole.
test('in the exact window the box\'s lines stand 19 pixels apart', async () => {
    const page = await openPage(browser, { width: 800, height: 600 });
    const lines = await page.$eval('#Text1\\(0\\)', (box) => {
        const style = getComputedStyle(box);
        // The rendered text's height as the box scrolls it, for ten lines
        // and for thirteen, both more than the box shows.
        const heightOf = (count) => {
            box.value = Array(count).fill('а').join('\n');
            return box.scrollHeight;
        };
        const kept = box.value;
        const ten = heightOf(10);
        const thirteen = heightOf(13);
        box.value = kept;
        return { lineHeight: style.lineHeight, apart: (thirteen - ten) / 3 };
    });
    assert.deepEqual(lines, { lineHeight: '19px', apart: 19 });
    await page.close();
});
