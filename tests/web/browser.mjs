// Headless Chromium (or Firefox) for the web page's tests, driven with
// puppeteer-core: the built single file opened from disk, as a pupil opens
// it, in a browser of its own with a profile of its own.

import { launchWebKit } from './webkit.mjs';

import puppeteer from 'puppeteer-core';

import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

export const pagePath = process.env.TRALMIRA_WEB_PAGE;
export const pageUrl = pathToFileURL(pagePath ?? '').href;

// The window's size and the design's places, in CSS pixels (twips / 15).
export const windowSize = { width: 493, height: 395 };
export const roadButton = (slot) => ({ x: 24, y: 32 + 20 * slot, width: 73, height: 20 });
export const sectionButton = (slot) => ({ x: 120, y: 32 + 20 * slot, width: 353, height: 20 });
export const colours = {
    window: [192, 192, 255], label: [255, 192, 128], roadFrame: [255, 192, 128],
    roadButton: [192, 64, 0], sectionFrame: [128, 255, 128], sectionButton: [0, 255, 0],
};
// A point of each region, where nothing but its colour is drawn: the
// desktop window's tests' points, the road frame's below its caption, whose
// first letter reaches x 12 in WebKit.
export const colourSamples = [
    [3, 3, colours.window], [250, 28, colours.window],
    [60, 10, colours.label], [420, 10, colours.label],
    [12, 60, colours.roadFrame], [70, 70, colours.roadButton],
    [70, 225, colours.roadButton], [420, 45, colours.sectionFrame],
    [455, 66, colours.sectionButton], [450, 225, colours.sectionButton],
];

function chromiumPath() {
    if (process.env.CHROMIUM)
        return process.env.CHROMIUM;
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// Chromium, or Firefox or WebKitGTK where TRALMIRA_BROWSER says so:
// Firefox through WebDriver BiDi, which has no DevTools protocol of
// Chromium's, WebKitGTK through classic WebDriver (webkit.mjs), which has
// neither.
export const engine = process.env.TRALMIRA_BROWSER ?? 'chromium';
export const inFirefox = engine === 'firefox';
export const inWebKit = engine === 'webkit';

// A browser with nothing of the machine's: its own profile, no background
// connections; Chromium without its sandbox only where it runs as root,
// which the sandbox refuses. Chromium takes further switches in args. A
// minimum font size, as a reader sets it in the browser's settings, goes
// into the profile. Headless unless asked, in the environment given; with
// windowed, Chromium's page is the window's own size, not an emulated one.
// Without a page cache where asked, so that back and forward load the
// page anew.
export async function launchBrowser({ args: extraArgs = [], minimumFontSize, headless = true, env, windowed,
    noPageCache = false } = {}) {
    if (inWebKit)
        return launchWebKit({ minimumFontSize, noPageCache });
    const profile = mkdtempSync(join(tmpdir(), 'tralmira-browser-'));
    let options;
    if (inFirefox) {
        const prefs = minimumFontSize
            ? { 'font.minimum-size.x-cyrillic': minimumFontSize, 'font.minimum-size.x-western': minimumFontSize }
            : {};
        if (noPageCache)
            prefs['browser.sessionhistory.max_total_viewers'] = 0;
        options = { browser: 'firefox', executablePath: process.env.FIREFOX, userDataDir: profile,
            extraPrefsFirefox: prefs };
    } else {
        if (minimumFontSize) {
            mkdirSync(join(profile, 'Default'));
            writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify(
                { webkit: { webprefs: { minimum_font_size: minimumFontSize } } }));
        }
        const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--disable-default-apps',
            '--lang=bg', `--user-data-dir=${profile}`, ...extraArgs];
        if (noPageCache)
            args.push('--disable-features=BackForwardCache');
        if (process.getuid?.() === 0)
            args.push('--no-sandbox');
        options = { executablePath: chromiumPath(), args };
    }
    const browser = await puppeteer.launch({ ...options, headless, ...(env ? { env } : {}),
        ...(windowed ? { defaultViewport: null } : {}) });
    if (inFirefox) {
        const newPage = browser.newPage.bind(browser);
        browser.newPage = async (...args) => sayWhenFirefoxIsTooOld(await newPage(...args));
    }
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        // Chromium's last writes to its profile may still be on their way.
        rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    };
    return browser;
}

// Puppeteer sets a viewport in Firefox with WebDriver BiDi's
// emulation.setScreenOrientationOverride, which Firefox ESR 140 (Debian 12
// without its security updates) lacks: said in one line, with what to
// install, rather than as the protocol's "unknown command".
export function sayWhenFirefoxIsTooOld(page) {
    const setViewport = page.setViewport.bind(page);
    page.setViewport = async (...args) => {
        try {
            return await setViewport(...args);
        } catch (error) {
            if (!/setScreenOrientationOverride/.test(error.message))
                throw error;
            const version = await page.browser().version();
            throw new Error(`${version} is too old for these tests: they need Firefox ESR 153 or newer, `
                + 'whose WebDriver BiDi has emulation.setScreenOrientationOverride '
                + '(on Debian 12, firefox-esr from bookworm-security)');
        }
    };
    return page;
}

// The page opened from its file, at a fixed viewport, once its program has
// taken the window over; in Chromium, on a processor as many times slower
// as asked, as on an old phone, where the page is read in several turns.
export async function openPage(browser, viewport = { width: 800, height: 600 }, { slowerBy = 1 } = {}) {
    const page = await browser.newPage();
    if (slowerBy !== 1)
        await (await page.createCDPSession()).send('Emulation.setCPUThrottlingRate', { rate: slowerBy });
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    page.on('console', (message) => {
        if (message.type() === 'error')
            problems.push(message.text());
    });
    await page.setViewport(viewport);
    await page.goto(pageUrl);
    await waitForProgram(page);
    await page.evaluate(() => document.fonts.ready);
    await recordAnnouncements(page);
    page.problems = problems;
    return page;
}

// Keeps every text the live region is given from now on: a screen reader
// takes each as it comes, and the page empties the region again soon after.
export async function recordAnnouncements(page) {
    await page.evaluate(() => {
        const region = document.querySelector('[aria-live]');
        globalThis.announcedSoFar = [];
        new MutationObserver(() => {
            if (region.textContent)
                globalThis.announcedSoFar.push(region.textContent);
        }).observe(region, { childList: true, characterData: true, subtree: true });
    });
}

// The page's program, either build, has the window: the page marks it.
export async function waitForProgram(page) {
    await page.waitForSelector('#tralmira[data-running]');
}

// The window's client area on the page, in CSS pixels.
export async function windowOrigin(page) {
    return page.$eval('#tralmira', (element) => {
        const box = element.getBoundingClientRect();
        return { x: box.x, y: box.y, width: box.width, height: box.height };
    });
}

// The window as pixels: rgb(x, y) reads the CSS pixel x, y of the window.
export async function screenshotOfWindow(page) {
    const origin = await windowOrigin(page);
    const png = await page.screenshot({
        clip: { x: origin.x, y: origin.y, width: windowSize.width, height: windowSize.height },
        encoding: 'base64',
    });
    const pixels = await page.evaluate(async (data) => {
        const image = new Image();
        image.src = `data:image/png;base64,${data}`;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = image.width;
        canvas.height = image.height;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0);
        // As base64 text, which every protocol carries faster than a list
        // of numbers.
        const bytes = context.getImageData(0, 0, image.width, image.height).data;
        let text = '';
        for (let at = 0; at < bytes.length; at += 0x8000)
            text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
        return btoa(text);
    }, png).then((text) => Buffer.from(text, 'base64'));
    return {
        rgb: (x, y) => {
            const at = (y * windowSize.width + x) * 4;
            return [pixels[at], pixels[at + 1], pixels[at + 2]];
        },
    };
}

// The buttons whose caption runs to the end of their strip: the strip's last
// columns show more than its colour.
export function cutCaptions(shot) {
    const cut = [];
    for (let slot = 1; slot <= 9; ++slot) {
        for (const [group, strip, colour] of [['road', roadButton(slot), colours.roadButton],
            ['section', sectionButton(slot), colours.sectionButton]]) {
            let clear = true;
            for (let x = strip.x + strip.width - 3; x < strip.x + strip.width; ++x)
                for (let y = strip.y + 2; y < strip.y + strip.height - 2; ++y)
                    clear &&= shot.rgb(x, y).every((channel, i) => channel === colour[i]);
            if (!clear)
                cut.push(`${group} slot ${slot}`);
        }
    }
    return cut;
}

// A click at the middle of a place of the window, as a pupil's.
export async function clickAt(page, place) {
    const origin = await windowOrigin(page);
    await page.mouse.click(origin.x + place.x + place.width / 2, origin.y + place.y + place.height / 2);
}

// What the pupil has chosen, read from the page: the checked and the bold
// button of each group, the box's exact text, the focused control, what the
// live region last said (since recordAnnouncements) and holds now, and what
// a print shows of the box.
export async function pageState(page) {
    return page.evaluate(() => {
        const group = (name) => {
            const inputs = [...Array(9).keys()].map((row) => document.getElementById(`${name}(${row})`));
            return {
                checked: inputs.filter((input) => input.checked).map((input) => Number(input.dataset.row)),
                bold: inputs.filter((input) => getComputedStyle(input.nextElementSibling).fontWeight >= 600)
                    .map((input) => Number(input.dataset.row)),
            };
        };
        return {
            roads: group('Option1'),
            sections: group('Option2'),
            text: tralmira.boxText(),
            shown: document.getElementById('Text1(0)').value,
            focused: document.activeElement.id,
            announced: globalThis.announcedSoFar?.at(-1) ?? '',
            liveRegion: document.querySelector('[aria-live]').textContent,
            printed: document.querySelector('.printout').textContent,
        };
    });
}

// Whatever a reader cannot see or reach of the page as the browser lays it
// out: captions and controls left of or above the document's origin, beyond
// its width (which would scroll sideways), clipped by an ancestor, or cut by
// their own box; controls overlapping one another; lines of the box set
// closer than its font; targets smaller than `minimumTarget` pixels.
export async function unseen(page, { minimumTarget = 0 } = {}) {
    return page.evaluate((minimumTarget) => {
        const problems = [];
        const root = document.documentElement;
        if (root.scrollWidth > root.clientWidth)
            problems.push(`the page scrolls sideways: ${root.scrollWidth} > ${root.clientWidth}`);
        const onPage = (rect) => ({
            left: rect.left + scrollX, top: rect.top + scrollY,
            right: rect.right + scrollX, bottom: rect.bottom + scrollY,
        });
        const inside = (inner, outer) => inner.left >= outer.left - 0.5 && inner.top >= outer.top - 0.5
            && inner.right <= outer.right + 0.5 && inner.bottom <= outer.bottom + 0.5;
        const page = { left: 0, top: 0, right: root.clientWidth, bottom: root.scrollHeight };
        const textOf = (element) => {
            const range = document.createRange();
            range.selectNodeContents(element);
            return range.getBoundingClientRect();
        };
        const name = (element) => `${element.tagName} "${element.textContent.slice(0, 30)}"`;
        const captions = [document.getElementById('Label1(0)'), ...document.querySelectorAll('legend'),
            ...document.querySelectorAll('.button span')];
        const rows = [...document.querySelectorAll('.button')];
        const box = document.querySelector('textarea');
        const controls = [...rows, ...document.querySelectorAll('input'), box];
        for (const element of [...captions, ...controls]) {
            const rect = element.getBoundingClientRect();
            if (!inside(onPage(rect), page))
                problems.push(`${name(element)} outside the page: ${JSON.stringify(onPage(rect))}`);
            for (let ancestor = element.parentElement; ancestor; ancestor = ancestor.parentElement) {
                if (getComputedStyle(ancestor).overflow !== 'visible'
                    && !inside(rect, ancestor.getBoundingClientRect()))
                    problems.push(`${name(element)} clipped by ${ancestor.tagName}.${ancestor.className}`);
            }
        }
        for (const caption of captions) {
            if (!inside(textOf(caption), caption.getBoundingClientRect()))
                problems.push(`${name(caption)} runs out of its box`);
        }
        // The title, the two captions of the frames, the rows and the box,
        // none over another.
        const parts = [document.getElementById('Label1(0)'), ...document.querySelectorAll('legend'), ...rows, box];
        for (let i = 0; i < parts.length; ++i) {
            for (let j = i + 1; j < parts.length; ++j) {
                const a = parts[i].getBoundingClientRect();
                const b = parts[j].getBoundingClientRect();
                if (a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5)
                    problems.push(`${name(parts[i])} overlaps ${name(parts[j])}`);
            }
        }
        const style = getComputedStyle(box);
        const fontSize = parseFloat(style.fontSize);
        if (style.lineHeight !== 'normal' && parseFloat(style.lineHeight) < 1.1 * fontSize)
            problems.push(`the box's lines ${style.lineHeight} apart in a ${style.fontSize} font`);
        if (box.scrollHeight > box.clientHeight + 1 && !['auto', 'scroll'].includes(style.overflowY))
            problems.push('the box hides lines it cannot scroll to');
        for (const row of rows) {
            const rect = row.getBoundingClientRect();
            if (rect.width < minimumTarget || rect.height < minimumTarget)
                problems.push(`${name(row)} is a ${rect.width} x ${rect.height} target`);
        }
        return problems;
    }, minimumTarget);
}

// Whether the page shows the window at the design's pixels, not flowing.
export async function isExact(page) {
    return page.$eval('.window', (window) => getComputedStyle(window).position === 'absolute');
}

// The spacing of the Web Content Accessibility Guidelines' success criterion
// 1.4.12, put on every element as a reader's bookmarklet does, then two
// frames for the page to lay itself out anew.
export async function widenTextSpacing(page) {
    await page.evaluate(async () => {
        for (const element of document.querySelectorAll('*')) {
            element.style.setProperty('line-height', '1.5', 'important');
            element.style.setProperty('letter-spacing', '0.12em', 'important');
            element.style.setProperty('word-spacing', '0.16em', 'important');
            if (element.tagName === 'P')
                element.style.setProperty('margin-bottom', '2em', 'important');
        }
        for (let frame = 0; frame < 3; ++frame)
            await new Promise((resolve) => requestAnimationFrame(resolve));
    });
}

// axe-core's findings on the page, run inside it: the rules of WCAG 2.2 A
// and AA and the best practices named.
export async function axeFindings(page, bestPractices) {
    const source = readFileSync(new URL('./node_modules/axe-core/axe.min.js', import.meta.url), 'utf8');
    await page.evaluate(source);
    return page.evaluate(async (bestPractices) => {
        const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa'];
        const wcag = await axe.run(document, { runOnly: { type: 'tag', values: tags } });
        const best = await axe.run(document, { runOnly: { type: 'rule', values: bestPractices } });
        return [...wcag.violations, ...best.violations].flatMap((violation) =>
            violation.nodes.map((node) => ({ rule: violation.id, target: node.target.join(' '),
                text: document.querySelector(node.target.join(' '))?.textContent ?? '' })));
    }, bestPractices);
}
