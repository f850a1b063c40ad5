// The web page as a guest: embedded in a frame of a course page on another
// site, as a learning platform shows it, walked through with Tab alone, and
// reloaded or left and come back to. The page shares the browser with its
// host and with the browser's own memory of the last visit, and leaves
// both in order.

import {
    engine, inWebKit, launchBrowser, openPage, pageState, pagePath, recordAnnouncements, waitForProgram,
} from './browser.mjs';
import { design, description, firstStop } from './designtexts.mjs';

import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { after, before, test } from 'node:test';

const withLineFeeds = (text) => text.replaceAll('\r\n', '\n');

// The page with its starter's reset taken out and the starter's digest in
// the policy made anew: what the browser itself restores shows there.
function withoutReset(html) {
    const starter = html.match(/<script>([^]*?)<\/script>/)[1];
    const unreset = starter.replace(/const startAfresh = \(\) => \{[^]*?\n {4}\};/, 'const startAfresh = () => {};');
    assert.notEqual(unreset, starter, 'the starter\'s reset');
    const digest = (text) => `'sha256-${createHash('sha256').update(text, 'utf8').digest('base64')}'`;
    return html.replace(starter, unreset).replace(digest(starter), digest(unreset));
}

let browser;
let server;
let hostUrl;
before(async () => {
    browser = await launchBrowser();
    // One server on the loopback for both sites: the course page at
    // 127.0.0.1, the page in its frame at localhost, another origin and
    // another site. The course's search field wants the focus at the start.
    server = createServer((request, response) => {
        const port = server.address().port;
        if (request.url === '/course.html') {
            response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
            response.end(`<!DOCTYPE html><html lang="bg"><head><meta charset="utf-8"><title>Курс</title><link rel="icon" href="data:,"></head>
<body><label>Търсене <input id="search" autofocus></label> <a id="before" href="#before">Преди</a>
<iframe id="guest" src="http://localhost:${port}/tralmira.html" width="800" height="600" title="Тралмира"></iframe>
<a id="after" href="#after">След</a></body></html>`);
        } else if (request.url === '/tralmira.html') {
            response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
            response.end(readFileSync(pagePath));
        } else if (request.url === '/unreset.html') {
            response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
            response.end(withoutReset(readFileSync(pagePath, 'utf8')));
        } else {
            response.writeHead(404).end();
        }
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    hostUrl = `http://127.0.0.1:${server.address().port}/course.html`;
});
after(async () => {
    await browser?.close();
    server?.close();
});

// The course page with the page in its frame, once the page's program runs
// there; every error either logs is kept.
async function openCourse() {
    const page = await browser.newPage();
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
    await page.setViewport({ width: 1000, height: 800 });
    await page.goto(hostUrl);
    const guestFrame = await (await page.waitForSelector('#guest')).contentFrame();
    await waitForProgram(guestFrame);
    await guestFrame.evaluate(() => document.fonts.ready);
    page.problems = problems;
    return { page, guestFrame };
}

// Where the focus is: the host's element, or inside the frame the page's.
async function focusedIn({ page, guestFrame }) {
    const host = await page.evaluate(() => document.activeElement.id);
    if (host !== 'guest')
        return `course: ${host}`;
    return `page: ${await guestFrame.evaluate(() => document.activeElement.id)}`;
}

// Seen in WebKitGTK: a click and Tab give the frame the focus, and
// WebDriver's step into the frame to read it, and back, moves the focus to
// the host's body.
const intoTheFrame = { skip: inWebKit && 'WebDriver reads a frame in WebKitGTK only by moving the focus out of it' };

test('in another site\'s frame the page leaves the course\'s focus alone, and takes it once the pupil gives it the frame', intoTheFrame, async () => {
    const course = await openCourse();
    const { page, guestFrame } = course;
    assert.equal(await focusedIn(course), 'course: search');
    await page.keyboard.type('ab');
    assert.equal(await page.$eval('#search', (search) => search.value), 'ab', 'typed into the course\'s field');
    assert.equal((await pageState(guestFrame)).text, design.taskStatement);

    // A click on the window's background, where no control stands.
    const window = await guestFrame.$eval('#tralmira', (element) => {
        const box = element.getBoundingClientRect();
        return { x: box.x, y: box.y };
    });
    const frame = await page.$eval('#guest', (element) => {
        const box = element.getBoundingClientRect();
        return { x: box.x + element.clientLeft, y: box.y + element.clientTop };
    });
    await page.mouse.click(frame.x + window.x + 3, frame.y + window.y + 3);
    // Once the frame's document has the focus, and a task later, when what
    // the page does on its focus has run.
    await guestFrame.waitForFunction(() => document.hasFocus());
    await guestFrame.evaluate(() => new Promise((resolve) => setTimeout(resolve)));
    assert.equal(await focusedIn(course), 'page: Text1(0)');
    await page.keyboard.type('c');
    assert.equal(await page.$eval('#search', (search) => search.value), 'ab');
    assert.deepEqual(page.problems, []);
    await page.close();
});

test('Tab leaves the page after its last stop and Shift+Tab before its first, before a choice and after', intoTheFrame, async () => {
    const course = await openCourse();
    const { page, guestFrame } = course;
    const press = async (key, shift = false) => {
        if (shift)
            await page.keyboard.down('Shift');
        await page.keyboard.press(key);
        if (shift)
            await page.keyboard.up('Shift');
        // The focus crosses into or out of the frame in steps: read it once
        // both documents have run what the key set off, a frame and a task
        // later, however loaded the machine is.
        for (const document of [page, guestFrame])
            await document.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))));
        return focusedIn(course);
    };
    const walk = async (road, section, when) => {
        await page.focus('#before');
        const forwards = [];
        for (let stop = 0; stop < 4; ++stop)
            forwards.push(await press('Tab'));
        assert.deepEqual(forwards, ['page: Text1(0)', `page: ${road}`, `page: ${section}`, 'course: after'],
            `Tab, ${when}`);
        const backwards = [];
        for (let stop = 0; stop < 4; ++stop)
            backwards.push(await press('Tab', true));
        assert.deepEqual(backwards, [`page: ${section}`, `page: ${road}`, 'page: Text1(0)', 'course: before'],
            `Shift+Tab, ${when}`);
    };
    await walk(firstStop('road'), firstStop('section'), 'before a choice');
    await (await guestFrame.$('#Option1\\(6\\) + span')).click();
    assert.deepEqual((await pageState(guestFrame)).roads.checked, [6]);
    await walk('Option1(6)', 'Option2(6)', 'after a choice');
    assert.deepEqual(page.problems, []);
    await page.close();
});

// One state, whatever the browser kept of the last visit: the checked and
// the bold buttons, the box, its printed copy and the live region agree.
// The region holds the route for a moment after a choice only, so it may be
// empty where a route is chosen, but never tells another text.
function expectOneState(state, what) {
    const { roads, sections } = state;
    assert.deepEqual([roads.bold, sections.checked, sections.bold], [roads.checked, roads.checked, roads.checked],
        `${what}: the checked and the bold buttons of both groups`);
    if (roads.checked.length === 0) {
        assert.equal(state.text, design.taskStatement, `${what}: the box`);
        assert.deepEqual([state.shown, state.printed, state.liveRegion],
            [withLineFeeds(design.taskStatement), withLineFeeds(design.taskStatement), ''], what);
    } else {
        const [row] = roads.checked;
        assert.equal(state.text, description(row), `${what}: the box`);
        const shown = withLineFeeds(description(row));
        assert.deepEqual([state.shown, state.printed], [shown, shown], what);
        assert.ok(['', shown].includes(state.liveRegion), `${what}: the live region: ${state.liveRegion}`);
    }
}

async function expectChosen(page, row, what) {
    await page.$eval(`#Option1\\(${row}\\) + span`, (caption) => caption.click());
    const state = await pageState(page);
    assert.deepEqual([state.roads.checked, state.sections.checked], [[row], [row]], what);
    assert.deepEqual([state.roads.bold, state.sections.bold], [[row], [row]], what);
    assert.equal(state.text, description(row), what);
}

// Back as the page's history goes. WebKit's WebDriver has its own Back,
// which waits for the page: a Back from a script there may leave the driver
// waiting for good. Firefox's WebDriver BiDi does not report a Back that its
// page cache serves as a navigation, so elsewhere the page's script goes
// back, once it has returned.
async function back(page) {
    if (inWebKit)
        await page.goBack();
    else
        await page.evaluate(() => { setTimeout(() => history.back()); });
}

test('after a reload and after back and forward the page shows one state, and a click on any road chooses', async () => {
    const page = await openPage(browser);
    await expectChosen(page, 1, 'E772 before the reload');
    await page.reload();
    await waitForProgram(page);
    expectOneState(await pageState(page), 'after a reload');
    await expectChosen(page, 1, 'E772 again after the reload');
    await expectChosen(page, 6, 'another road after the reload');

    // Away to another page and back: from the browser's page cache, or
    // loaded anew.
    await page.goto('about:blank');
    await back(page);
    await page.waitForFunction(() => document.getElementById('tralmira')?.dataset.running !== undefined);
    expectOneState(await pageState(page), 'back again');
    await expectChosen(page, 6, 'the same road after coming back');
    await expectChosen(page, 8, 'another road after coming back');
    assert.deepEqual(page.problems, []);
    await page.close();
});


// Where the browser keeps no page in its cache, a reload and back and
// forward load the page anew, and the browser puts back what its controls
// held (as it does in the page without its reset): the pupil meets the page
// as at its first load, nothing chosen, the task statement in the box.
test('reloaded, or left and come back to with no page cache, the page starts afresh whatever the browser restores', async () => {
    const uncached = await launchBrowser({ noPageCache: true });
    const port = server.address().port;
    const expectStart = (state, what) => {
        assert.deepEqual([state.roads, state.sections], [{ checked: [], bold: [] }, { checked: [], bold: [] }], what);
        assert.equal(state.text, design.taskStatement, `${what}: the box`);
        assert.deepEqual([state.shown, state.printed, state.liveRegion],
            [withLineFeeds(design.taskStatement), withLineFeeds(design.taskStatement), ''], what);
    };
    const visits = [
        ['a reload', (page) => page.reload()],
        ['back from another page', async (page) => {
            await page.goto('about:blank');
            await back(page);
        }],
    ];
    // Chromium restores neither; the page's start is looked for there all
    // the same.
    const restores = { chromium: [], firefox: ['a reload', 'back from another page'],
        webkit: ['back from another page'] };
    const found = [];
    try {
        for (const [what, leaveAndReturn] of visits) {
            const restored = [];
            for (const name of ['unreset', 'tralmira']) {
                const page = await uncached.newPage();
                await page.setViewport({ width: 800, height: 600 });
                await page.goto(`http://127.0.0.1:${port}/${name}.html`);
                await waitForProgram(page);
                await expectChosen(page, 6, `${name}: E85 before ${what}`);
                await leaveAndReturn(page);
                await page.waitForFunction(() => document.getElementById('tralmira')?.dataset.running !== undefined);
                await recordAnnouncements(page);
                const state = await pageState(page);
                if (name === 'unreset')
                    restored.push(state.roads.checked.length > 0 || state.shown !== withLineFeeds(design.taskStatement));
                else
                    expectStart(state, `after ${what}`);
                await expectChosen(page, 1, `${name}: E772 after ${what}`);
                await page.close();
            }
            if (restored[0])
                found.push(what);
        }
        assert.deepEqual(found, restores[engine], 'where the browser restores the page\'s controls');
    } finally {
        await uncached.close();
    }
});
