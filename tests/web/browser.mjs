// Debian's Chromium, headless, driven over the DevTools protocol on a pipe (no network port and
// no package beyond node itself), and a static server for the page's folder on loopback.
import { spawn } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json',
};

// Serves `folder` as any static host would, gzip where the browser asks for it (as the hosts
// in docs/web.md do). Counts the bytes sent.
export function serve(folder) {
  const cache = new Map();
  const sent = { bytes: 0, requests: 0 };
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path === '/' ? 'index.html' : path);
    if (!file.startsWith(folder) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    let body = cache.get(file);
    if (!body) {
      const raw = readFileSync(file);
      body = { raw, gzip: gzipSync(raw, { level: 9 }) };
      cache.set(file, body);
    }
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    const bytes = gzip ? body.gzip : body.raw;
    const headers = { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                      'Content-Length': bytes.length, 'Cache-Control': 'no-cache' };
    if (gzip) headers['Content-Encoding'] = 'gzip';
    response.writeHead(200, headers).end(bytes);
    sent.bytes += bytes.length;
    sent.requests += 1;
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`, sent, close: () => server.close(),
  })));
}

// One browser; pages are its targets, each with its own session.
export class Browser {
  static async start(chromium) {
    const profile = mkdtempSync(join(tmpdir(), 'irventa-chromium-'));
    const child = spawn(chromium, [
      '--headless=new', '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--no-sandbox',
      '--no-first-run', '--no-default-browser-check', '--disable-gpu', '--mute-audio',
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows', '--window-size=800,600', 'about:blank',
    ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    let stderr = '';
    child.stderr.on('data', (d) => { stderr += d; });
    const browser = new Browser(child, profile, () => stderr);
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child, profile, stderr) {
    this.child = child;
    this.profile = profile;
    this.stderr = stderr;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = new Set();
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0; buffer = buffer.subarray(end + 1))
        this.receive(JSON.parse(buffer.subarray(0, end).toString()));
    });
    child.on('exit', () => {
      for (const { reject } of this.waiting.values()) reject(new Error('Chromium ended: ' + stderr()));
    });
  }

  receive(message) {
    if (message.id && this.waiting.has(message.id)) {
      const { resolve, reject, method } = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, targetId, sessionId);
    await page.send('Runtime.enable');
    await page.send('Log.enable');
    await page.send('Page.enable');
    await page.send('Network.enable');
    // Every tab counts as the active window, as a player's window in front would.
    await page.send('Emulation.setFocusEmulationEnabled', { enabled: true });
    return page;
  }

  async close() {
    try { await Promise.race([this.send('Browser.close'), sleep(2000)]); } catch { /* gone */ }
    this.child.kill('SIGKILL');
    await sleep(200);
    rmSync(this.profile, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// One tab: what its console said, its page's values, its keys.
export class Page {
  constructor(browser, targetId, sessionId) {
    Object.assign(this, { browser, targetId, sessionId });
    this.errors = [];
    this.console = [];
    this.events = [];
    browser.listeners.add((message) => {
      if (message.sessionId !== sessionId) return;
      const { method, params } = message;
      this.events.push(message);
      if (method === 'Runtime.consoleAPICalled') {
        const text = params.args.map((a) => a.value ?? a.description ?? '').join(' ');
        this.console.push({ type: params.type, text });
        if (params.type === 'error' || params.type === 'assert') this.errors.push(text);
      } else if (method === 'Runtime.exceptionThrown') {
        const d = params.exceptionDetails;
        this.errors.push((d.exception && d.exception.description) || d.text);
      } else if (method === 'Log.entryAdded' && params.entry.level === 'error') {
        this.errors.push(params.entry.text + (params.entry.url ? ' ' + params.entry.url : ''));
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  async goto(url) {
    const loaded = this.next('Page.loadEventFired');
    await this.send('Page.navigate', { url });
    await loaded;
  }

  next(method) {
    return new Promise((resolve) => {
      const listener = (message) => {
        if (message.sessionId === this.sessionId && message.method === method) {
          this.browser.listeners.delete(listener);
          resolve(message.params);
        }
      };
      this.browser.listeners.add(listener);
    });
  }

  async eval(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression, awaitPromise: true, returnByValue: true,
    });
    if (exceptionDetails)
      throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  async until(expression, timeoutMs = 20000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const value = await this.eval(expression);
      if (value) return value;
      if (Date.now() > end) throw new Error(`timed out waiting for ${expression}`);
      await sleep(20);
    }
  }

  async front() {
    await this.browser.send('Target.activateTarget', { targetId: this.targetId });
    await this.send('Page.bringToFront');
  }

  // A key as the keyboard gives it: key-down (with its character, for a printable key), key-up.
  async key(name, what = 'press') {
    const keys = {
      Enter: { code: 'Enter', keyCode: 13, text: '\r' }, Escape: { code: 'Escape', keyCode: 27 },
      ArrowRight: { code: 'ArrowRight', keyCode: 39 }, ArrowLeft: { code: 'ArrowLeft', keyCode: 37 },
      ArrowUp: { code: 'ArrowUp', keyCode: 38 }, ArrowDown: { code: 'ArrowDown', keyCode: 40 },
      ' ': { code: 'Space', keyCode: 32, text: ' ' }, F2: { code: 'F2', keyCode: 113 },
    };
    const k = keys[name] || { code: 'Key' + name.toUpperCase(), keyCode: name.toUpperCase().charCodeAt(0), text: name };
    const base = { key: name, code: k.code, windowsVirtualKeyCode: k.keyCode, nativeVirtualKeyCode: k.keyCode };
    if (what !== 'up')
      await this.send('Input.dispatchKeyEvent', { type: k.text ? 'keyDown' : 'rawKeyDown', text: k.text, ...base });
    if (what !== 'down') await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
  }

  // The canvas's pixels, RGBA.
  async pixels() {
    const base64 = await this.eval(`(() => {
      const c = document.getElementById('canvas');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let s = ''; for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
      return btoa(s); })()`);
    return Buffer.from(base64, 'base64');
  }
}
