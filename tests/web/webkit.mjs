// WebKitGTK for the web page's tests, Safari's engine and GNOME's browser's:
// MiniBrowser driven by Debian's WebKitWebDriver over classic W3C WebDriver,
// on an X server of its own. The few calls the tests make of a page are
// given here in puppeteer's shape, so that one test runs in every engine.
// Each page is a browser session of its own. WebDriver hears none of
// WebKit's script errors: a page's `problems` stay empty, and the tests'
// own checks of what the page shows stand for them.

import { execFileSync, spawn } from 'node:child_process';
import { createServer } from 'node:net';

const elementKey = 'element-6066-11e4-a52e-4f735466cecf';

// WebDriver's codes of the keys the tests press.
const keyCodes = {
    Tab: '\uE004', Shift: '\uE008', ' ': '\uE00D', Home: '\uE011', End: '\uE010',
    ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
};

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function freePort() {
    const server = createServer();
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    const { port } = server.address();
    await new Promise((resolve) => server.close(resolve));
    return port;
}

// A child in a process group of its own, so that it ends with whatever it
// started; `firstLine` resolves with what it writes first on fd 3.
function start(command, args, { env } = {}) {
    const child = spawn(command, args, { env, detached: true, stdio: ['ignore', 'pipe', 'pipe', 'pipe'] });
    const firstLine = new Promise((resolve, reject) => {
        let text = '';
        child.stdio[3].on('data', (data) => {
            text += data;
            if (text.includes('\n'))
                resolve(text.trim());
        });
        child.on('exit', (code) => reject(new Error(`${command} ended with ${code}`)));
    });
    firstLine.catch(() => {});
    child.stdout.resume();
    child.stderr.resume();
    return { child, firstLine };
}

function stop(child) {
    try {
        process.kill(-child.pid, 'SIGKILL');
    } catch {
        // It had ended.
    }
}

// A driver of its own for each page: WebKitWebDriver holds one session at
// a time.
async function startDriver(env) {
    const port = await freePort();
    const driver = start('WebKitWebDriver', [`--port=${port}`], { env });
    const base = `http://127.0.0.1:${port}`;
    for (let tries = 0; ; ++tries) {
        try {
            await fetch(`${base}/status`);
            return { driver, base };
        } catch (error) {
            if (tries > 100) {
                stop(driver.child);
                throw new Error(`WebKitWebDriver did not answer on port ${port}: ${error.message}`);
            }
            await pause(50);
        }
    }
}

export async function launchWebKit({ minimumFontSize, noPageCache = false } = {}) {
    if (minimumFontSize)
        throw new Error('WebDriver sets no minimum font size in WebKit');
    const display = start('Xvfb', ['-displayfd', '3', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp']);
    const env = { ...process.env, DISPLAY: `:${await display.firstLine}` };
    const pages = new Set();
    const args = ['--automation'];
    if (noPageCache)
        args.push('--enable-page-cache=false');
    let version = '';
    const browser = {
        engine: 'webkit',
        async newPage() {
            const { driver, base } = await startDriver(env);
            const session = await send(base, 'POST', '/session', { capabilities: { alwaysMatch: {
                'webkitgtk:browserOptions': { args },
            } } }).catch((error) => {
                stop(driver.child);
                throw error;
            });
            version = `WebKitGTK ${session.capabilities.browserVersion}`;
            const page = new WebKitPage(browser, `${base}/session/${session.sessionId}`, pages, driver);
            pages.add(page);
            // The X server's focus, which no window manager gives here: a
            // page whose window has none matches no :focus.
            const windows = execFileSync('xdotool', ['search', '--sync', '--onlyvisible', '--class', 'MiniBrowser'],
                { env, encoding: 'utf8' }).trim().split('\n');
            execFileSync('xdotool', ['windowfocus', '--sync', windows.at(-1)], { env });
            return page;
        },
        async version() {
            return version;
        },
        async close() {
            await Promise.all([...pages].map((page) => page.close()));
            stop(display.child);
        },
    };
    return browser;
}

async function send(base, method, path, body) {
    const response = await fetch(base + path, {
        method,
        headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
        body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (!response.ok)
        throw new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
    return value;
}

class WebKitPage {
    constructor(browser, session, pages, driver) {
        this.owner = browser;
        this.driver = driver;
        this.session = session;
        this.pages = pages;
        this.listeners = new Map();
        this.frame = null; // the frame element the calls run in, or the top document
        this.keyboard = {
            press: (key) => this.keys([['keyDown', key], ['keyUp', key]]),
            down: (key) => this.keys([['keyDown', key]]),
            up: (key) => this.keys([['keyUp', key]]),
            type: (text) => this.keys([...text].flatMap((key) => [['keyDown', key], ['keyUp', key]])),
        };
        this.mouse = { click: (x, y) => this.pointer('mouse', x, y) };
    }

    browser() {
        return this.owner;
    }

    on(event, listener) {
        this.listeners.set(event, [...(this.listeners.get(event) ?? []), listener]);
    }

    emit(event, value) {
        for (const listener of this.listeners.get(event) ?? [])
            listener(value);
    }

    command(method, path, body) {
        return send('', method, this.session + path, body);
    }

    // Runs in the frame this page stands for: the top document, or one of
    // its frames.
    async inContext(run) {
        if (this.frame)
            await this.command('POST', '/frame', { id: this.frame });
        try {
            return await run();
        } finally {
            if (this.frame)
                await this.command('POST', '/frame/parent', {});
        }
    }

    // A function of the tests' run in the page with its arguments, its
    // promise awaited; an element it returns comes back as a handle.
    async evaluate(fn, ...args) {
        const script = typeof fn === 'string' ? `return (() => { ${fn} })();`
            : `const done = arguments[arguments.length - 1];
               Promise.resolve().then(() => (${fn}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
                   .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`;
        const result = await this.inContext(() => (typeof fn === 'string'
            ? this.command('POST', '/execute/sync', { script, args })
            : this.command('POST', '/execute/async', { script, args })));
        if (typeof fn === 'string')
            return result;
        if (result?.error)
            throw new Error(result.error);
        return result?.value;
    }

    async $eval(selector, fn, ...args) {
        return this.evaluateOnElement(selector, fn, args);
    }

    // The function run on the element, or on every element, found.
    async evaluateOnElement(selector, fn, args, all = false) {
        const body = `const done = arguments[arguments.length - 1];
            const found = ${all ? '[...document.querySelectorAll(arguments[0])]' : 'document.querySelector(arguments[0])'};
            if (!found) {
                done({ error: 'no element ' + arguments[0] });
                return;
            }
            Promise.resolve().then(() => (${fn}).apply(null, [found, ...Array.prototype.slice.call(arguments, 1, -1)]))
                .then((value) => done({ value }), (error) => done({ error: String(error && error.stack || error) }));`;
        const result = await this.inContext(() => this.command('POST', '/execute/async',
            { script: body, args: [selector, ...args] }));
        if (result?.error)
            throw new Error(result.error);
        return result?.value;
    }

    async $$eval(selector, fn, ...args) {
        return this.evaluateOnElement(selector, fn, args, true);
    }

    async $(selector) {
        const found = await this.inContext(() => this.command('POST', '/elements', { using: 'css selector', value: selector }));
        if (found.length === 0)
            return null;
        const id = found[0][elementKey];
        return {
            click: () => this.inContext(() => this.command('POST', `/element/${id}/click`, {})),
            contentFrame: async () => Object.assign(Object.create(WebKitPage.prototype), this,
                { frame: { [elementKey]: id } }),
        };
    }

    async waitForFunction(fn, { timeout = 30000 } = {}, ...args) {
        const until = Date.now() + timeout;
        for (;;) {
            if (await this.evaluate(fn, ...args))
                return;
            if (Date.now() > until)
                throw new Error(`waited ${timeout} ms for ${String(fn).slice(0, 80)}`);
            await pause(20);
        }
    }

    async waitForSelector(selector, options) {
        await this.waitForFunction((selector) => document.querySelector(selector) !== null, options, selector);
        return this.$(selector);
    }

    async focus(selector) {
        await this.evaluateOnElement(selector, (element) => element.focus(), []);
    }

    async title() {
        return this.command('GET', '/title');
    }

    async goto(url) {
        await this.command('POST', '/url', { url });
    }

    async reload() {
        await this.command('POST', '/refresh', {});
    }

    async goBack() {
        await this.command('POST', '/back', {});
    }

    // The viewport as many CSS pixels as asked: the window is set, then
    // corrected by what its own parts take. WebDriver sets neither a device
    // pixel ratio nor touch in WebKit.
    async setViewport({ width, height }) {
        let rect = { width, height };
        for (let tries = 0; tries < 5; ++tries) {
            await this.command('POST', '/window/rect', { x: 0, y: 0, ...rect });
            const inner = await this.evaluate(() => [innerWidth, innerHeight]);
            if (inner[0] === width && inner[1] === height)
                return;
            rect = { width: rect.width + width - inner[0], height: rect.height + height - inner[1] };
        }
        throw new Error(`WebKit would not make its viewport ${width} x ${height}`);
    }

    async keys(steps) {
        const actions = steps.map(([type, key]) => ({ type, value: keyCodes[key] ?? key }));
        await this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
    }

    async pointer(pointerType, x, y) {
        await this.command('POST', '/actions', { actions: [{
            type: 'pointer', id: pointerType, parameters: { pointerType },
            actions: [{ type: 'pointerMove', duration: 0, origin: 'viewport', x: Math.round(x), y: Math.round(y) },
                { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }],
        }] });
        await this.command('DELETE', '/actions');
    }

    // The viewport's pixels as a PNG, cut to `clip` in the page itself, once
    // the page's last change has reached the screen: WebKit's WebDriver takes
    // the last frame it painted.
    async screenshot({ clip } = {}) {
        await this.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const whole = await this.command('GET', '/screenshot');
        if (!clip)
            return whole;
        return this.evaluate(async (data, clip) => {
            const image = new Image();
            image.src = `data:image/png;base64,${data}`;
            await image.decode();
            const ratio = image.width / innerWidth;
            const canvas = document.createElement('canvas');
            canvas.width = Math.round(clip.width * ratio);
            canvas.height = Math.round(clip.height * ratio);
            canvas.getContext('2d').drawImage(image, -Math.round(clip.x * ratio), -Math.round(clip.y * ratio));
            return canvas.toDataURL('image/png').slice('data:image/png;base64,'.length);
        }, whole, clip);
    }

    async close() {
        if (!this.pages.delete(this))
            return;
        await this.command('DELETE', '').catch(() => {});
        stop(this.driver.child);
    }
}
