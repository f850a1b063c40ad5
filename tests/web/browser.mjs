// Headless Chromium (or Firefox) for the web page's tests, driven with
// puppeteer-core: the built single file opened from disk, as a pupil opens
// it, in a browser of its own with a profile of its own.

import puppeteer from 'puppeteer-core';

import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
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
// A point of each region, where nothing but its colour is drawn: the same
// points as the desktop window's tests.
export const colourSamples = [
    [3, 3, colours.window], [250, 28, colours.window],
    [60, 10, colours.label], [420, 10, colours.label],
    [12, 45, colours.roadFrame], [70, 70, colours.roadButton],
    [70, 225, colours.roadButton], [420, 45, colours.sectionFrame],
    [455, 66, colours.sectionButton], [450, 225, colours.sectionButton],
];

function chromiumPath() {
    if (process.env.CHROMIUM)
        return process.env.CHROMIUM;
    return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// Chromium, or Firefox where TRALMIRA_BROWSER says so (through WebDriver
// BiDi, which has no DevTools protocol of Chromium's).
export const inFirefox = process.env.TRALMIRA_BROWSER === 'firefox';

// A browser with nothing of the machine's: its own profile, no background
// connections; Chromium without its sandbox only where it runs as root,
// which the sandbox refuses. Chromium takes further switches in args.
export async function launchBrowser({ args: extraArgs = [] } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'tralmira-browser-'));
    let options;
    if (inFirefox) {
        options = { browser: 'firefox', executablePath: process.env.FIREFOX, userDataDir: profile };
    } else {
        const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
            '--disable-component-update', '--disable-sync', '--disable-default-apps',
            '--lang=bg', `--user-data-dir=${profile}`, ...extraArgs];
        if (process.getuid?.() === 0)
            args.push('--no-sandbox');
        options = { executablePath: chromiumPath(), args };
    }
    const browser = await puppeteer.launch({ ...options, headless: true });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        // Chromium's last writes to its profile may still be on their way.
        rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    };
    return browser;
}

// The page opened from its file, at a fixed viewport, once its program has
// taken the window over.
export async function openPage(browser, viewport = { width: 800, height: 600 }) {
    const page = await browser.newPage();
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
    page.problems = problems;
    return page;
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
        return Array.from(context.getImageData(0, 0, image.width, image.height).data);
    }, png);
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
// button of each group, the box's exact text, the focused control.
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
            announced: document.querySelector('[aria-live]').textContent,
        };
    });
}
