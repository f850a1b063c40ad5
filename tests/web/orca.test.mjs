// The web page heard through Orca in Firefox ESR (TRALMIRA_BROWSER=firefox)
// or Chromium, as a blind pupil hears it: Debian's Orca, in a process
// namespace of its own, on an X server of its own, with a session bus, an
// accessibility bus and a speech-dispatcher of its own, the keys typed on
// that server so that Orca meets them first, and what Orca spoke read from
// its debug log. Orca on the web reads a radio button in its browse mode,
// where Down moves its reading cursor; Space and a click choose, and in
// focus mode (Orca+A) the arrows choose as on the desktop.

import { inFirefox, launchBrowser, pageUrl, sayWhenFirefoxIsTooOld } from './browser.mjs';

import { design, description } from './designtexts.mjs';

import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import {
    closeSync, existsSync, mkdirSync, mkdtempSync, openSync, readFileSync, rmSync, statSync, writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

const routes = design.routes;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const work = mkdtempSync(join(tmpdir(), 'tralmira-orca-'));
const log = join(work, 'orca.log');
const started = [];
let environment;
let orca;
let browser;
let page;

// A program of the desktop's, in a process group of its own, so that what it
// starts in turn (the accessibility bus) ends with it; its output kept in
// the work folder. With readLine, the first line it writes to descriptor 3,
// however long a busy machine takes to write it.
function start(command, args, { readLine = false } = {}) {
    const output = openSync(join(work, `${command}.out`), 'w');
    const child = spawn(command, args, {
        env: environment, detached: true, stdio: ['ignore', output, output, readLine ? 'pipe' : 'ignore'],
    });
    closeSync(output);
    started.push(child);
    child.on('exit', (code, signal) => { child.ended = `${command} ended (${signal ?? code})`; });
    if (!readLine)
        return child;
    return new Promise((resolve, reject) => {
        let text = '';
        child.stdio[3].on('data', (data) => {
            text += data;
            if (text.includes('\n'))
                resolve(text.split('\n')[0]);
        });
        child.on('exit', () => {
            if (!text.includes('\n'))
                reject(new Error(`${command} ended before it was ready: ${outputOf(command)}`));
        });
    });
}

const outputOf = (command) => {
    try {
        return readFileSync(join(work, `${command}.out`), 'utf8').trim();
    } catch {
        return '(no output kept)';
    }
};

// Waits until `ready()` holds, for as long as `child` runs: a loaded
// machine takes longer, an ended program never gets there.
async function waitFor(ready, child, what) {
    while (!ready()) {
        if (child.ended)
            assert.fail(`${what}: ${child.ended}: ${outputOf(child.spawnfile)}`);
        await sleep(100);
    }
}

// What Orca spoke since the log had `from` bytes.
function spokenSince(from) {
    const text = readFileSync(log).subarray(from).toString('utf8');
    return [...text.matchAll(/SPEECH OUTPUT: '([^]*?)' ?[[{]/g)].map((found) => found[1].replace(/\s+/g, ' '));
}

// Until Orca's debug log has not grown for `quiet` milliseconds: Orca has
// handled what came, however long that took.
async function untilOrcaIsQuiet(quiet) {
    let size = statSync(log).size;
    let since = Date.now();
    while (Date.now() - since < quiet) {
        await sleep(100);
        const now = statSync(log).size;
        if (now !== size)
            [size, since] = [now, Date.now()];
    }
}

// How many utterances Orca has sent to speech: what it presents and what it
// reads on its own, such as the whole page once it has loaded where nothing
// on it had the focus, which it logs only on the way to the synthesizer.
const utterances = () => readFileSync(log, 'utf8').split('SPEECH DISPATCHER: Speaking').length - 1;

// Until Orca has spoken nothing new for `quiet` milliseconds (its log
// alone may grow meanwhile: Orca 48 writes to it every two seconds).
async function untilOrcaStopsSpeaking(quiet) {
    let count = utterances();
    let since = Date.now();
    while (Date.now() - since < quiet) {
        await sleep(100);
        const now = utterances();
        if (now !== count)
            [count, since] = [now, Date.now()];
    }
}

// Does something and waits until Orca has said what `done` looks for, or
// has said nothing new for twenty seconds without saying it (a loaded
// machine may keep Orca that long between the way to a button and the
// route), then until it is quiet for anything it would say twice.
async function heardAfter(what, action, done) {
    const from = statSync(log).size;
    await action();
    let quietSince = Date.now();
    let count = utterances();
    while (!done(spokenSince(from)) && Date.now() - quietSince < 20000 && !orca.ended) {
        await sleep(100);
        const now = utterances();
        if (now !== count)
            [count, quietSince] = [now, Date.now()];
    }
    await untilOrcaIsQuiet(1000);
    const heard = spokenSince(from);
    if (!done(heard)) {
        const focused = await page.evaluate(() => document.activeElement.id);
        assert.fail(`${what}: ${JSON.stringify(heard)}, the page's focus on "${focused}"`);
    }
    return heard;
}

const xdotool = (...args) => execFileSync('xdotool', args, { env: environment, encoding: 'utf8' }).trim();
const key = (name) => xdotool('key', name);
// Orca 43 stops speaking at a press of the mouse's button, and drops what
// the page's live region told it and it has not spoken yet. The
// accessibility registry finds a press when it next polls the pointer, so
// a click as quick as xdotool's reaches Orca together with its release,
// after which the page may have told the route already: the button is held
// until Orca has the press, as a pupil's finger holds it that long.
const orcaTakesPresses = () => readFileSync(log, 'utf8').includes('registering listener for: mouse:button');
// A click where the element is on the X server's screen.
async function click(selector) {
    const [x, y] = await page.$eval(selector, (element) => {
        const box = element.getBoundingClientRect();
        // Firefox tells where its page stands on the screen; Chromium's
        // window, with no window manager to frame it, has its toolbars
        // above the page only.
        const [left, top] = globalThis.mozInnerScreenX === undefined
            ? [screenX + (outerWidth - innerWidth) / 2, screenY + outerHeight - innerHeight]
            : [mozInnerScreenX, mozInnerScreenY];
        return [left + box.x + box.width / 2, top + box.y + box.height / 2];
    });
    xdotool('mousemove', String(Math.round(x)), String(Math.round(y)));
    if (!orcaTakesPresses()) {
        xdotool('click', '1');
        return;
    }
    const from = statSync(log).size;
    xdotool('mousedown', '1');
    await waitFor(() => readFileSync(log).subarray(from).includes('mouse:button:1p'), orca, 'Orca has the press');
    xdotool('mouseup', '1');
}
const caption = (group, row) => `#Option${group}\\(${row}\\) + span`;
// The times a button is read by its caption: "E79." from Orca 43, "E79 not
// selected radio button." from Orca 48, or the caption alone, as Orca reads
// the word where a click put the caret.
const captionSpoken = (text) => (heard) => heard.filter((said) =>
    said === text || said === `${text}.` || said.startsWith(`${text} `)).length;
const buttonSpoken = (row) => (heard) => captionSpoken(routes[row].roadNumber)(heard) > 0;
const routeSpoken = (row) => (heard) => heard.filter((said) =>
    said.includes(description(row).split('\r\n')[0])
    && said.includes(routes[row].fullRoute.replace(/\s+/g, ' '))).length;
const boxText = () => page.evaluate(() => tralmira.boxText());

// What Orca says of the way there, beside what the pupil hears of the page:
// the keys typed, the mode it switches to, and, where the focus crosses
// from one group to the other or out of the page's main part, the group or
// landmark left and the one entered, the document, and the button's role
// and state, each in its own utterance or, from Orca 48, after the
// caption. Which of them Orca says, and in what order beside the route,
// depends on how its events came: the tests allow each and ask none.
const groupNames = [design.roadFrame, design.sectionFrame];
const orcaContext = (said) => ['tab ', 'space ', 'left shift ', 'Browse mode', 'Focus mode'].includes(said)
    || /^leaving\b/.test(said) || said === 'main content' || /(^| )document web\.?$/.test(said)
    || groupNames.some((name) => said.startsWith(name) && /^(\.|,? panel\.?)?$/.test(said.slice(name.length)))
    || /^(not )?selected( radio button)?\.?$/.test(said);
// What the pupil hears of the page: all but Orca's context.
const pupilHears = (heard) => heard.filter((said) => !orcaContext(said));

// Into browse mode, from whichever mode Orca is in: Orca+A switches and
// says to which, and Orca stays in focus mode after the box where the box
// had the focus when Orca had finished with the page's load, and leaves it
// where it had not.
async function toBrowseMode(what) {
    const heard = await heardAfter(what, () => key('Insert+a'),
        (heard) => heard.includes('Browse mode') || heard.includes('Focus mode'));
    if (!heard.includes('Browse mode'))
        await heardAfter(`${what}, once more`, () => key('Insert+a'), (heard) => heard.includes('Browse mode'));
}

before(async () => {
    const home = join(work, 'home');
    const runtime = join(work, 'runtime');
    mkdirSync(runtime, { mode: 0o700 });
    mkdirSync(join(home, '.config', 'speech-dispatcher'), { recursive: true });
    // Speech goes to libao's null device: the log is what is heard.
    writeFileSync(join(home, '.config', 'speech-dispatcher', 'speechd.conf'),
        'AudioOutputMethod "libao"\nAddModule "dummy" "sd_dummy" "dummy.conf"\nDefaultModule dummy\n');
    writeFileSync(join(home, '.libao'), 'default_driver=null\n');
    // Orca's own customizations, read at its start: its debug log written
    // line by line, as the test reads it, not in blocks.
    mkdirSync(join(home, '.local', 'share', 'orca'), { recursive: true });
    writeFileSync(join(home, '.local', 'share', 'orca', 'orca-customizations.py'),
        'import orca.debug\nif orca.debug.debugFile:\n    orca.debug.debugFile.reconfigure(line_buffering=True)\n');
    environment = {
        PATH: process.env.PATH, HOME: home, XDG_RUNTIME_DIR: runtime, LANG: 'C.UTF-8',
        XDG_CONFIG_HOME: join(home, '.config'), XDG_DATA_HOME: join(home, '.local', 'share'),
        XDG_CACHE_HOME: join(home, '.cache'), GNOME_ACCESSIBILITY: '1',
    };
    // Keys repeat only after a minute: on a busy machine the release of a
    // key typed with xdotool may come late, and a repeated Tab or Down
    // would be a second key the test never typed.
    const display = await start('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp',
        '-ardelay', '60000', '-arinterval', '60000'], { readLine: true });
    environment.DISPLAY = `:${display}`;
    environment.DBUS_SESSION_BUS_ADDRESS = await start('dbus-daemon',
        ['--session', '--nofork', '--print-address=3', `--address=unix:dir=${runtime}`], { readLine: true });
    const speech = start('speech-dispatcher', ['--run-single', '--timeout', '0']);
    const socket = join(runtime, 'speech-dispatcher', 'speechd.sock');
    await waitFor(() => existsSync(socket), speech, 'speech-dispatcher\'s socket');
    writeFileSync(log, '');
    // Orca refuses to start beside another Orca of the same user that
    // `pgrep -u <uid> -x orca` finds, such as the contributor's own: this
    // one runs in a process namespace of its own, where it sees only
    // itself, and leaves the other running.
    // Root needs no namespace of users for it, and may not make one inside
    // a chroot. The namespace's own /proc goes over a /proc made a slave
    // first, so that it is not seen outside, without making the whole
    // tree private, which a plain chroot (whose root is no mount point)
    // does not allow.
    const asUser = process.getuid?.() === 0 ? [] : ['--user', '--map-current-user'];
    orca = start('unshare', [...asUser, '--pid', '--fork', '--mount', '--propagation', 'unchanged',
        'sh', '-c', 'mount --make-rslave /proc && mount -t proc proc /proc && exec "$0" "$@"',
        'orca', `--debug-file=${log}`]);
    await waitFor(() => spokenSince(0).includes('Screen reader on.'), orca, 'Orca started');

    // Chromium builds its accessibility tree only for an assistive
    // technology it knows of, which it does not look for on a bus of its own.
    // Its page is the window's own size, where the test's clicks find it,
    // not an emulated viewport drawn into the window.
    browser = await launchBrowser({ headless: false, env: environment, windowed: true,
        args: ['--force-renderer-accessibility', '--window-size=800,750'] });
    page = sayWhenFirefoxIsTooOld((await browser.pages())[0] ?? await browser.newPage());
    if (inFirefox)
        await page.setViewport({ width: 800, height: 600 });
    await page.goto(pageUrl);
    await page.waitForSelector('#tralmira[data-running]');
    xdotool('windowfocus', '--sync', xdotool('search', '--sync', '--onlyvisible', '--class',
        inFirefox ? 'firefox' : 'chromium').split('\n').at(-1));
});

after(async () => {
    await browser?.close();
    // Orca first, inside its namespace, so that unshare reaps it and ends.
    if (orca && !orca.ended) {
        const inside = readFileSync(`/proc/${orca.pid}/task/${orca.pid}/children`, 'utf8').split(' ').filter(Boolean);
        for (const pid of inside)
            process.kill(Number(pid), 'SIGKILL');
        await new Promise((resolve) => (orca.ended ? resolve() : orca.on('exit', resolve)));
    }
    for (const child of started.reverse()) {
        try {
            process.kill(-child.pid, 'SIGKILL');
        } catch {
            // It had ended.
        }
    }
    rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
});

test('with Orca every choice is heard once, and the box from its header', async () => {
    // The page's own focus is in the box; a click gives the page the X
    // server's.
    await click('#Text1\\(0\\)');
    // Orca tells of the page once it has loaded, and of the window the
    // click raised, and may read the whole page: the first key waits until
    // it has said all that, however long a loaded machine takes; a key
    // during its reading would meet its cursor wherever the reading was.
    await untilOrcaStopsSpeaking(1500);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Text1(0)');
    await heardAfter('Tab onto the road group', () => key('Tab'),
        buttonSpoken(3));
    let heard = await heardAfter('Space', () => key('space'), (heard) => routeSpoken(3)(heard) > 0);
    assert.equal(routeSpoken(3)(heard), 1, 'the route once');

    // In browse mode Down is Orca's: it reads the next button and chooses
    // nothing.
    await toBrowseMode('Orca+A to browse mode');
    heard = await heardAfter('Down in browse mode', () => key('Down'), buttonSpoken(4));
    assert.equal(heard.filter((said) => said.includes(design.headerAfter.trim())).length, 0, JSON.stringify(heard));
    assert.equal(await boxText(), description(3));
    // In focus mode Down chooses, as on the desktop.
    await heardAfter('Orca+A', () => key('Insert+a'), (heard) => heard.includes('Focus mode'));
    heard = await heardAfter('Down in focus mode', () => key('Down'), (heard) => routeSpoken(5)(heard) > 0);
    assert.equal(routeSpoken(5)(heard), 1, 'the route once');

    // A click speaks the caption once at most and the route once, and of the
    // page nothing else, with whatever context Orca gives on the way: Orca
    // 43 speaks the clicked caption, Orca 48 only the route.
    for (const [what, group, row] of [['a click on a road', 1, 8], ['a click on a section', 2, 6],
        ['a click on another road', 1, 2], ['a click on another section', 2, 0]]) {
        heard = await heardAfter(what, () => click(caption(group, row)), (heard) => routeSpoken(row)(heard) > 0);
        assert.equal(routeSpoken(row)(heard), 1, `${what}: the route once`);
        const text = group === 1 ? routes[row].roadNumber : routes[row].section;
        assert.ok(captionSpoken(text)(heard) <= 1, `${what}: the caption once at most: ${JSON.stringify(heard)}`);
        const besides = pupilHears(heard).filter((said) => routeSpoken(row)([said]) === 0 && captionSpoken(text)([said]) === 0);
        assert.deepEqual(besides, [], `${what}: heard besides the caption and the route: ${JSON.stringify(heard)}`);
    }

    // Back into the box: its first line, the header.
    await heardAfter('Shift+Tab into the road group', () => key('shift+Tab'),
        buttonSpoken(0));
    heard = await heardAfter('Shift+Tab into the box', () => key('shift+Tab'),
        (heard) => heard.some((said) => said.includes(design.descriptionBoxName)));
    const box = heard.find((said) => said.includes(design.descriptionBoxName));
    // Orca 48 ends the line with a blank, Orca 43 does not.
    assert.ok(box.trimEnd().endsWith(description(0).split('\r\n')[0]), box);

    // Reading on in browse mode from the last section: past it there is
    // nothing more to read, and the route told once is not read again. The
    // click puts Orca's reading cursor on the last section, whose row the
    // markup gives.
    const last = Number(await page.$eval('#Frame2 > .button:last-of-type input', (input) => input.dataset.row));
    heard = await heardAfter('a click on the last section', () => click(caption(2, last)),
        (heard) => routeSpoken(last)(heard) > 0);
    assert.equal(routeSpoken(last)(heard), 1, 'the last section: the route once');
    await toBrowseMode('Orca+A to browse mode after the click');
    // Down, and Up back to a section, so that Orca is known to have taken
    // both keys, whatever it says at the end of the page.
    const sectionSpoken = (heard) => routes.some((route) => captionSpoken(route.section)(heard) > 0);
    heard = await heardAfter('Down from the last section, then Up', () => {
        key('Down');
        key('Up');
    }, sectionSpoken);
    assert.equal(routeSpoken(last)(heard), 0, `the route read again: ${JSON.stringify(heard)}`);
});
