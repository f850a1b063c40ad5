// The web page on the screens and settings it meets besides a desktop
// browser at its own size: phones, zooms, larger text, wider spacing, print,
// and audited by axe-core. Wherever the window does not fit whole at its own
// size, the page flows, and nothing of it is cut, overlapped or out of reach.

import {
    axeFindings, engine, inWebKit, isExact, launchBrowser, openPage, pageState, unseen,
    widenTextSpacing,
} from './browser.mjs';

import { design, description, firstStop } from './designtexts.mjs';

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

const routes = design.routes;

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// Firefox's WebDriver BiDi emulates neither a phone's viewport nor touch,
// WebKit's WebDriver neither, nor a device pixel ratio: there a phone is its
// viewport's CSS pixels, and so is a zoom.
const phone = (width, height) => (engine !== 'chromium'
    ? { width, height, deviceScaleFactor: 3 }
    : { width, height, deviceScaleFactor: 3, isMobile: true, hasTouch: true });

// A zoom is a viewport of fewer CSS pixels, each of more device pixels.
const zoomed = (width, height, percent) => ({
    width: Math.floor(width * 100 / percent), height: Math.floor(height * 100 / percent),
    deviceScaleFactor: percent / 100,
});

async function expectChosen(page, row, what) {
    const state = await pageState(page);
    assert.deepEqual([state.roads.checked, state.sections.checked], [[row], [row]], what);
    assert.equal(state.text, description(row), what);
}

// The middle of a row, scrolled into view first, as a finger reaches it,
// once the scroll has reached the screen.
async function tapRow(page, id) {
    const point = await page.$eval(`#${id.replace(/[()]/g, '\\$&')}`, async (input) => {
        const row = input.parentElement;
        row.scrollIntoView({ block: 'center' });
        for (let frame = 0; frame < 2; ++frame)
            await new Promise((resolve) => requestAnimationFrame(resolve));
        const box = row.getBoundingClientRect();
        return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    });
    if (engine !== 'chromium')
        await page.mouse.click(point.x, point.y);
    else
        await page.touchscreen.tap(point.x, point.y);
}

// The wholeness of the page, then a tap in each group that chooses. Where
// the window flows, every row is a target of 24 x 24 pixels or more.
async function expectWholeAndTappable(page, what, { exact = false } = {}) {
    assert.equal(await isExact(page), exact, `${what}: ${exact ? 'the exact window' : 'the window flows'}`);
    const minimumTarget = exact ? 0 : 24;
    assert.deepEqual(await unseen(page, { minimumTarget }), [], what);
    await tapRow(page, 'Option1(2)');
    await expectChosen(page, 2, `${what}: a tap on a road`);
    await tapRow(page, `Option2(${5})`);
    await expectChosen(page, 5, `${what}: a tap on a section`);
    // The longest route and the longest section in bold change nothing.
    await tapRow(page, 'Option1(0)');
    await expectChosen(page, 0, `${what}: the longest route`);
    assert.deepEqual(await unseen(page, { minimumTarget }), [], `${what}, after choices`);
}

const screens = [
    ['a phone, 360 x 640', phone(360, 640)],
    ['a phone, 412 x 915', phone(412, 915)],
    ['a phone turned, 640 x 360', phone(640, 360)],
    ['200 % on 1366 x 768', zoomed(1366, 768, 200)],
    ['400 % on 1366 x 768', zoomed(1366, 768, 400)],
    // 640 x 400 holds the window whole at its own size.
    ['200 % on 1280 x 800', zoomed(1280, 800, 200), { exact: true }],
    ['400 % on 1280 x 800', zoomed(1280, 800, 400)],
];

// A touch screen large enough for the window: the exact window's 20-pixel
// rows are too small a target for a finger. Touch is Chromium's to emulate.
if (engine === 'chromium')
    screens.push(['a tablet with a touch screen, 1024 x 768', phone(1024, 768)]);

// WebKitGTK's MiniBrowser keeps its window as wide as its toolbar.
const narrowerThanWebKit = (viewport) => inWebKit && viewport.width < 447
    && 'WebDriver makes WebKit\'s window no narrower than its toolbar, 447 pixels';

for (const [what, viewport, layout] of screens) {
    test(`whole and tappable on ${what}`, { skip: narrowerThanWebKit(viewport) }, async () => {
        const page = await openPage(browser, viewport);
        await expectWholeAndTappable(page, what, layout);
        assert.deepEqual(page.problems, []);
        await page.close();
    });
}

test('the exact window where it fits, the flowing one once the viewport shrinks, and back', async () => {
    const page = await openPage(browser, { width: 800, height: 600 });
    const layoutAt = async (viewport) => {
        await page.setViewport(viewport);
        for (let frame = 0; frame < 3; ++frame)
            await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
        return isExact(page);
    };
    assert.equal(await isExact(page), true);
    assert.deepEqual(await unseen(page), []);
    assert.equal(await layoutAt(zoomed(1366, 768, 200)), false);
    assert.deepEqual(await unseen(page, { minimumTarget: 24 }), []);
    assert.equal(await layoutAt({ width: 493, height: 395 }), true, 'the window\'s own size');
    assert.deepEqual(await unseen(page), []);
    assert.equal(await layoutAt({ width: 492, height: 395 }), false, 'a pixel narrower');
    assert.equal(await layoutAt({ width: 493, height: 394 }), false, 'a pixel lower');
    assert.deepEqual(await unseen(page, { minimumTarget: 24 }), []);
    await page.close();
});

// Chromium alone reports layout shifts. On a slow phone the browser reads
// the page in several turns and may paint between them.
test('on a slow phone nothing moves while the page comes in and the program takes it over',
    { skip: engine !== 'chromium' && 'Chromium only' }, async () => {
        for (const viewport of [phone(360, 640), phone(412, 915)]) {
            const page = await openPage(browser, viewport, { slowerBy: 12 });
            const shifts = await page.evaluate(() => new Promise((resolve) => {
                new PerformanceObserver((list) => resolve(list.getEntries().map((shift) =>
                    shift.sources.map((source) => source.node?.id ?? '')))).observe({ type: 'layout-shift', buffered: true });
                setTimeout(() => resolve([]), 500);
            }));
            assert.deepEqual(shifts, [], `${viewport.width} x ${viewport.height}`);
            await page.close();
        }
    });

for (const size of [24, 32]) {
    test(`whole with a minimum font size of ${size} pixels`, { skip: inWebKit && 'WebDriver sets no minimum font size in WebKit' }, async () => {
        const larger = await launchBrowser({ minimumFontSize: size });
        try {
            const page = await openPage(larger, { width: 800, height: 600 });
            // As rendered: Firefox's computed style keeps the page's size.
            const font = await page.$eval('#Label1\\(0\\)', (title) => {
                const range = document.createRange();
                range.selectNodeContents(title);
                return range.getBoundingClientRect().height;
            });
            assert.ok(font >= size, `the setting holds: the title's text is ${font} pixels high`);
            await expectWholeAndTappable(page, `minimum font ${size}`);
            await page.close();
        } finally {
            await larger.close();
        }
    });
}

test('whole with the text spacing of WCAG 1.4.12, at the window\'s own size and on a phone', async () => {
    for (const viewport of [{ width: 800, height: 600 }, phone(inWebKit ? 640 : 360, inWebKit ? 360 : 640)]) {
        const page = await openPage(browser, viewport);
        await widenTextSpacing(page);
        await expectWholeAndTappable(page, `text spacing at ${viewport.width}`);
        await page.close();
    }
});

// The text of a PDF of the page, as pdftotext reads it.
async function printedText(page, format) {
    const folder = mkdtempSync(join(tmpdir(), 'tralmira-print-'));
    try {
        const pdf = join(folder, 'page.pdf');
        writeFileSync(pdf, await page.pdf({ format, printBackground: true }));
        return execFileSync('pdftotext', ['-layout', pdf, '-'], { encoding: 'utf8' });
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

// WebDriver's Print Page is not WebKitGTK's.
const printed = { skip: inWebKit && 'WebDriver prints no page in WebKit' };

test('printed on A4 and Letter: the title, both groups and the box\'s whole text', printed, async () => {
    const page = await openPage(browser, { width: 800, height: 600 });
    const squeezed = (text) => text.replace(/\s+/g, ' ');
    const lastLine = design.taskStatement.trimEnd().split('\r\n').at(-1);
    const statement = squeezed(await printedText(page, 'A4'));
    assert.ok(statement.includes(squeezed(lastLine)), `the task statement's last line: ${statement}`);

    await page.$eval('#Option1\\(0\\)', (input) => input.click());
    await expectChosen(page, 0, 'the longest route');
    const towns = routes[0].fullRoute.split(' - ');
    for (const format of ['A4', 'Letter']) {
        const text = squeezed(await printedText(page, format));
        for (const part of [design.label, design.roadFrame, design.sectionFrame,
            description(0).split('\r\n')[0], towns[0], towns.at(-1),
            ...routes.map((route) => route.roadNumber), ...routes.map((route) => route.section)])
            assert.ok(text.includes(squeezed(part)), `${format}: "${part}" in ${text}`);
    }
    await page.close();
});

// How many pixels of each colour a PDF of the page shows, as pdftoppm
// renders it at 24 dots an inch.
async function printedColours(page, printBackground, colours) {
    const folder = mkdtempSync(join(tmpdir(), 'tralmira-print-'));
    try {
        const pdf = join(folder, 'page.pdf');
        writeFileSync(pdf, await page.pdf({ format: 'A4', printBackground }));
        const image = execFileSync('pdftoppm', ['-r', '24', '-f', '1', '-l', '1', '-singlefile', pdf]);
        const header = image.subarray(0, 20).toString('latin1').match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
        assert.ok(header, 'pdftoppm wrote no PPM image');
        const [width, height] = [Number(header[1]), Number(header[2])];
        const pixels = image.subarray(header[0].length);
        assert.equal(pixels.length, width * height * 3, 'the whole image');
        const near = (at, [r, g, b]) => Math.abs(pixels[at] - r) <= 3 && Math.abs(pixels[at + 1] - g) <= 3
            && Math.abs(pixels[at + 2] - b) <= 3;
        const white = [255, 255, 255];
        let ink = 0;
        const counts = colours.map(() => 0);
        for (let at = 0; at < pixels.length; at += 3) {
            if (!near(at, white))
                ++ink;
            colours.forEach((colour, i) => { counts[i] += near(at, colour) ? 1 : 0; });
        }
        assert.ok(ink > 0, 'the page printed blank');
        return counts;
    } finally {
        rmSync(folder, { recursive: true, force: true });
    }
}

test('printed, the design\'s backgrounds follow the browser\'s setting of background graphics', printed, async () => {
    const page = await openPage(browser, { width: 800, height: 600 });
    // The window's and the section buttons' colours, as large areas.
    const backgrounds = [[192, 192, 255], [0, 255, 0]];
    const withBackgrounds = await printedColours(page, true, backgrounds);
    assert.ok(withBackgrounds.every((count) => count > 0), `printed with backgrounds: ${withBackgrounds}`);
    const without = await printedColours(page, false, backgrounds);
    assert.deepEqual(without, [0, 0], 'printed without backgrounds');
    await page.close();
});

// Zoomed far or on a phone the window flows and is higher than the view:
// the box has the focus at the start, yet the page opens at its title; and
// the keyboard's way back into the box shows the box's first lines, not
// only its top edge.
for (const [what, viewport] of [['300 % on 1366 x 768', zoomed(1366, 768, 300)],
    ['400 % on 1366 x 768', zoomed(1366, 768, 400)], ['a phone, 360 x 640', phone(360, 640)]]) {
    test(`on ${what} the title is in view at the start, and Shift+Tab into the box shows its start`,
        { skip: narrowerThanWebKit(viewport) }, async () => {
        const page = await openPage(browser, viewport);
        const inView = () => page.evaluate(() => {
            const title = document.getElementById('Label1(0)').getBoundingClientRect();
            const box = document.getElementById('Text1(0)').getBoundingClientRect();
            const line = parseFloat(getComputedStyle(document.getElementById('Text1(0)')).lineHeight);
            return {
                title: title.top >= -0.5 && title.bottom <= innerHeight + 0.5,
                // The box's top and its first five lines, or as much of
                // the box as the view holds.
                boxStart: box.top >= -0.5 && box.top + Math.min(box.height, 5 * line, innerHeight) <= innerHeight + 0.5,
                focused: document.activeElement.id,
                at: [Math.round(title.top), Math.round(box.top), innerHeight],
            };
        });
        let view = await inView();
        assert.equal(view.focused, 'Text1(0)');
        assert.equal(view.title, true, `the title at the start: ${view.at}`);
        await page.focus(`#${firstStop('road').replace(/[()]/g, '\\$&')}`);
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
        for (let frame = 0; frame < 3; ++frame)
            await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
        view = await inView();
        assert.equal(view.focused, 'Text1(0)');
        assert.equal(view.boxStart, true, `the box's start after Shift+Tab: ${view.at}`);
        assert.deepEqual(page.problems, []);
        await page.close();
    });
}

// The design's own colours: black road numbers on RGB(192, 64, 0).
const bestPractices = ['tabindex', 'landmark-one-main', 'page-has-heading-one', 'region'];
const roadNumbers = routes.map((route) => route.roadNumber).sort();

for (const [what, viewport] of [['the window\'s own size', { width: 800, height: 600 }],
    ['a phone', phone(360, 640)]]) {
    test(`axe-core finds nothing but the road numbers' colours, at ${what}`, { skip: narrowerThanWebKit(viewport) },
        async () => {
        const page = await openPage(browser, viewport);
        for (const choose of [null, '#Option2\\(5\\)']) {
            if (choose)
                await page.$eval(choose, (input) => input.click());
            const findings = await axeFindings(page, bestPractices);
            assert.deepEqual(findings.filter((finding) => finding.rule !== 'color-contrast'), [],
                JSON.stringify(findings));
            assert.deepEqual(findings.map((finding) => finding.text).sort(), roadNumbers);
        }
        await page.close();
    });
}
