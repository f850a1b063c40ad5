// The web page's size and its time from navigation to the first paint with
// every control, in headless Chromium, against a floor: the same page as a
// static HTML file with the same texts in the same places and fonts, and no
// code (the built page's own document once it has made its controls, with
// the script taken out).
//   node bench/webpage_bench.mjs PAGE [RUNS]

import { launchBrowser } from '../tests/web/browser.mjs';

import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';

const [pagePath, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 15);
const work = mkdtempSync(join(tmpdir(), 'tralmira-web-bench-'));
const browser = await launchBrowser();

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.floor(sorted.length / 2)];
};

// Navigation start to the first contentful paint, which for the page is the
// paint with all its controls: the program makes them all before the
// browser paints anything.
async function firstPaint(url) {
    const page = await browser.newPage();
    await page.setViewport({ width: 800, height: 600 });
    await page.goto(url, { waitUntil: 'load' });
    const time = await page.evaluate(() => new Promise((resolve) => {
        const found = () => performance.getEntriesByName('first-contentful-paint')[0];
        if (found())
            return resolve(found().startTime);
        new PerformanceObserver(() => found() && resolve(found().startTime))
            .observe({ type: 'paint', buffered: true });
    }));
    const controls = await page.evaluate(() => document.querySelectorAll('input[type=radio]').length);
    await page.close();
    if (controls !== 18)
        throw new Error(`${url}: ${controls} radio buttons painted, not 18`);
    return time;
}

const pageUrl = pathToFileURL(pagePath).href;
const snapshot = await browser.newPage();
await snapshot.goto(pageUrl);
await snapshot.waitForSelector('#Text1\\(0\\)');
const staticHtml = '<!DOCTYPE html>\n' + await snapshot.evaluate(() => {
    const copy = document.documentElement.cloneNode(true);
    copy.querySelectorAll('script, noscript').forEach((element) => element.remove());
    copy.querySelector('textarea').textContent = document.querySelector('textarea').value;
    return copy.outerHTML;
});
await snapshot.close();
const floorPath = join(work, 'floor.html');
writeFileSync(floorPath, staticHtml);
const floorUrl = pathToFileURL(floorPath).href;

const times = { page: [], floor: [] };
await firstPaint(pageUrl); // the browser's own first start is nobody's
await firstPaint(floorUrl);
for (let run = 0; run < runs; ++run) {
    times.page.push(await firstPaint(pageUrl));
    times.floor.push(await firstPaint(floorUrl));
}
await browser.close();

const bytes = readFileSync(pagePath);
const floorBytes = readFileSync(floorPath);
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const ms = (n) => `${n.toFixed(1)} ms`;
const pageMedian = median(times.page);
const floorMedian = median(times.floor);
console.log(`page:  ${kb(bytes.length)} raw, ${kb(gzipSync(bytes, { level: 9 }).length)} gzipped`
    + ` (aim: under 300 KB gzipped)`);
console.log(`floor: ${kb(floorBytes.length)} raw, ${kb(gzipSync(floorBytes, { level: 9 }).length)} gzipped`);
console.log(`first paint with every control, median of ${runs}:`);
console.log(`  page  ${ms(pageMedian)} (${ms(Math.min(...times.page))} – ${ms(Math.max(...times.page))})`);
console.log(`  floor ${ms(floorMedian)} (${ms(Math.min(...times.floor))} – ${ms(Math.max(...times.floor))})`);
console.log(`  ratio ${(pageMedian / floorMedian).toFixed(2)} (aim: within 1.5)`);
console.log('for comparison, Qt 6.4 for WebAssembly, a small Widgets program: 13.4 MB .wasm,'
    + ' 5.4 MB gzipped, first frame about 410 ms after navigation');
rmSync(work, { recursive: true, force: true });
