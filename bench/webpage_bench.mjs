// The web page's size and its time from navigation to the first paint, in
// headless Chromium, against a floor: the same page as a static HTML file
// with the same texts in the same places and fonts, and no code (the built
// page's own document once its program has taken it over, with the scripts
// taken out). Opened from disk, from a web server on the loopback, and from
// disk with the CPU slowed four times, as on a school's old netbook; page
// and floor loaded in turn, medians of RUNS loads each. On the slowed CPU
// the page runs once as the browser chooses and once with WebAssembly taken
// away, side by side, with the time of a choice in each: so that a page
// that carries both builds shows what each serves a pupil. Last, what the
// page's own parsing and scripts add before its first frame, from
// Chromium's trace.
//   node bench/webpage_bench.mjs PAGE [RUNS]

import { launchBrowser } from '../tests/web/browser.mjs';

import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const [pagePath, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 15);
const work = mkdtempSync(join(tmpdir(), 'tralmira-web-bench-'));
const browser = await launchBrowser();
const pageText = readFileSync(pagePath, 'utf8');
// A page whose window is in its markup marks it once its program has taken
// it over; an older page made every control with its program.
const markupFirst = pageText.includes('<div id="tralmira"');

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

// Navigation start to the first contentful paint, and to the moment the
// page's program has the window (null for the floor, which has none).
async function load(url, { cpuSlowdown = 1, program = false, noWebAssembly = false } = {}) {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    if (cpuSlowdown > 1)
        await page.emulateCPUThrottling(cpuSlowdown);
    if (noWebAssembly)
        await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
    await page.evaluateOnNewDocument((markupFirst) => {
        const ready = () => markupFirst ? document.querySelector('#tralmira[data-running]')
            : document.querySelectorAll('#tralmira input[type=radio]').length === 18;
        // Told only of the mark where the page has one: an observer of
        // every change would cost the page, and not the floor, the starting
        // script's changes before the first paint.
        new MutationObserver((changes, observer) => {
            if (ready()) {
                window.programReady = performance.now();
                observer.disconnect();
            }
        }).observe(document, markupFirst ? { subtree: true, attributeFilter: ['data-running'] }
            : { subtree: true, childList: true, attributes: true });
    }, markupFirst);
    await page.goto(url, { waitUntil: 'load' });
    const paint = await page.evaluate(() => new Promise((resolve) => {
        const found = () => performance.getEntriesByName('first-contentful-paint')[0];
        if (found())
            return resolve(found().startTime);
        new PerformanceObserver(() => found() && resolve(found().startTime))
            .observe({ type: 'paint', buffered: true });
    }));
    let ready = null;
    let choice = null;
    let build = null;
    if (program) {
        await page.waitForFunction(() => window.programReady !== undefined, { timeout: 20000 });
        ready = await page.evaluate(() => window.programReady);
        build = await page.$eval('#tralmira', (window) => window.dataset.running ?? 'the only one');
        // One choice as a click makes it, from the click to the box's new
        // text, which the page writes before the click returns; the median
        // of one on each road.
        choice = await page.evaluate(() => {
            const times = [...Array(9).keys()].map((row) => {
                const start = performance.now();
                document.getElementById(`Option1(${row})`).click();
                const took = performance.now() - start;
                if (!document.getElementById('Text1(0)').value.includes(
                    document.getElementById(`Option1(${row})`).nextElementSibling.textContent))
                    throw new Error(`a click on road ${row} did not choose it`);
                return took;
            }).sort((a, b) => a - b);
            return times[4];
        });
    }
    const controls = await page.evaluate(() => document.querySelectorAll('input[type=radio]').length);
    await page.close();
    if (controls !== 18)
        throw new Error(`${url}: ${controls} radio buttons, not 18`);
    return { paint, ready, choice, build };
}

const pageUrl = pathToFileURL(pagePath).href;
const snapshot = await browser.newPage();
await snapshot.goto(pageUrl);
await snapshot.waitForSelector(markupFirst ? '#tralmira[data-running]' : '#Text1\\(0\\)');
const staticHtml = '<!DOCTYPE html>\n' + await snapshot.evaluate(() => {
    const copy = document.documentElement.cloneNode(true);
    copy.querySelectorAll('script, noscript').forEach((element) => element.remove());
    copy.querySelector('textarea').textContent = document.querySelector('textarea').value;
    return copy.outerHTML;
});
await snapshot.close();
const floorPath = join(work, 'floor.html');
writeFileSync(floorPath, staticHtml);

// The same two files from a plain web server on this machine's loopback.
const served = new Map([[`/${basename(pagePath)}`, pagePath], ['/floor.html', floorPath]]);
const server = createServer((request, response) => {
    const file = served.get(request.url);
    if (!file)
        return response.writeHead(404).end();
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(readFileSync(file));
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const http = `http://127.0.0.1:${server.address().port}`;

const modes = [
    ['file://', pageUrl, pathToFileURL(floorPath).href, 1],
    ['loopback HTTP', `${http}/${basename(pagePath)}`, `${http}/floor.html`, 1],
    ['file://, CPU slowed 4x', pageUrl, pathToFileURL(floorPath).href, 4],
    ['file://, no WebAssembly', pageUrl, pathToFileURL(floorPath).href, 1, true],
    ['file://, CPU slowed 4x, no WebAssembly', pageUrl, pathToFileURL(floorPath).href, 4, true],
];
const results = [];
for (const [name, page, floor, cpuSlowdown, noWebAssembly = false] of modes) {
    const times = { paint: [], ready: [], choice: [], floor: [], build: null };
    const loadPage = async () => {
        const { paint, ready, choice, build } = await load(page, { cpuSlowdown, program: true, noWebAssembly });
        times.paint.push(paint);
        times.ready.push(ready);
        times.choice.push(choice);
        times.build = build;
    };
    const loadFloor = async () => times.floor.push((await load(floor, { cpuSlowdown })).paint);
    await load(page, { cpuSlowdown, program: true, noWebAssembly }); // the first load of each is nobody's
    await load(floor, { cpuSlowdown });
    // The page first in one pair and the floor first in the next: what a
    // load leaves behind it (a closing renderer, a collection of garbage)
    // falls on either as often.
    for (let run = 0; run < runs; ++run) {
        for (const next of run % 2 === 0 ? [loadPage, loadFloor] : [loadFloor, loadPage])
            await next();
    }
    results.push([name, times]);
}

// What the page's own bytes and scripts cost before its first frame, from
// Chromium's trace of its renderer's main thread: the parsing, the scripts
// run while parsing, and DOMContentLoaded's handlers, up to the first
// frame's commit. These are the main thread's own durations, which the
// load of the rest of the machine changes far less than the time to the
// first paint.
const parsingRuns = Math.min(runs, 15);
async function parsingWork(url) {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await page.tracing.start({ categories: ['devtools.timeline', 'disabled-by-default-devtools.timeline'] });
    await page.goto(url, { waitUntil: 'load' });
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0);
    const events = JSON.parse(Buffer.from(await page.tracing.stop()).toString()).traceEvents;
    await page.close();
    const start = events.find((event) => event.name === 'ParseHTML' && event.args?.beginData?.url === url);
    const onMainThread = events.filter((event) => event.pid === start.pid && event.tid === start.tid
        && event.ph === 'X' && event.ts >= start.ts);
    const firstCommit = onMainThread.find((event) => event.name === 'Commit');
    return onMainThread.filter((event) => event.ts < firstCommit.ts && (event.name === 'ParseHTML'
        || (event.name === 'EventDispatch' && event.args?.data?.type === 'DOMContentLoaded')))
        .reduce((sum, event) => sum + event.dur / 1000, 0);
}
const parsing = { page: [], floor: [] };
await parsingWork(pageUrl); // nobody's, as above
for (let run = 0; run < parsingRuns; ++run) {
    parsing.page.push(await parsingWork(pageUrl));
    parsing.floor.push(await parsingWork(pathToFileURL(floorPath).href));
}
server.close();
await browser.close();

const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const ms = (n) => `${n.toFixed(1)} ms`;
const sizes = (text) => {
    const bytes = Buffer.from(text);
    return `${kb(bytes.length)} raw, ${kb(gzipSync(bytes, { level: 9 }).length)} gzipped`;
};
const withoutJavaScriptBuild = pageText.replace(/<script[^>]* id="tralmira-javascript"[^>]*>[^]*?<\/script>\n?/, '');
console.log(`page:  ${sizes(pageText)} (aim with one build: about 70 KB gzipped or less)`);
if (withoutJavaScriptBuild !== pageText)
    console.log(`       without its JavaScript build: ${sizes(withoutJavaScriptBuild)}`);
console.log(`floor: ${sizes(staticHtml)}`);
const range = (values) => `${ms(median(values))} (${ms(Math.min(...values))} – ${ms(Math.max(...values))})`;
for (const [name, times] of results) {
    console.log(`${name}, median of ${runs} (the program's build: ${times.build}):`);
    console.log(`  floor, first paint        ${range(times.floor)}`);
    console.log(`  page, first paint         ${range(times.paint)}`);
    console.log(`  page, program has taken over ${range(times.ready)}`);
    console.log(`  page, one choice          ${range(times.choice)}`);
    console.log(`  first paint: page / floor ${(median(times.paint) / median(times.floor)).toFixed(2)}`
        + ' (aim: within 1.05)');
    // Each page load and the floor's load after it met the machine in the
    // same state: the median of the pairs' ratios leaves out what a busy
    // machine adds to both.
    const pairs = times.paint.map((paint, run) => paint / times.floor[run]);
    console.log(`  the same, pair by pair    ${median(pairs).toFixed(2)}`);
}
const added = median(parsing.page) - median(parsing.floor);
console.log(`file://, parsing and its scripts before the first frame, median of ${parsingRuns}:`);
console.log(`  floor                     ${range(parsing.floor)}`);
console.log(`  page                      ${range(parsing.page)}`);
console.log(`  the page's own            ${ms(added)}, ${(100 * added / median(results[0][1].floor)).toFixed(1)} % `
    + 'of the floor\'s first paint');
rmSync(work, { recursive: true, force: true });
