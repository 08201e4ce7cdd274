// What the browser tests and the benchmark share: a static server for build-web/site/, a
// headless Chromium or Firefox with a fresh profile, and the page's own view of the program.
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

export const root = resolve(new URL('../..', import.meta.url).pathname);
export const site = join(root, 'build-web', 'site');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.txt': 'text/plain', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// The browsers the tests run in: WALSCHAERTS_BROWSERS=chromium (or firefox) runs one.
export const browserNames = (process.env.WALSCHAERTS_BROWSERS || 'chromium,firefox').split(',');

// Serves the site (or another folder of one) on a free port of 127.0.0.1; resolves to
// { url, port, close }. `wasmType` is the Content-Type the .wasm files are sent with; `port`
// serves on a given port (a site served again where it was).
export function serveSite({ folder = site, wasmType = 'application/wasm', port = 0 } = {}) {
  const typeOf = (file) => (extname(file) === '.wasm' ? wasmType : types[extname(file)]);
  const server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path === '/' ? 'index.html' : path);
    if (!file.startsWith(folder)) { response.writeHead(403).end(); return; }
    try {
      if (!statSync(file).isFile()) throw new Error('not a file');
      response.writeHead(200, { 'Content-Type': typeOf(file) || 'application/octet-stream' });
      response.end(readFileSync(file));
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => {
    server.listen(port, '127.0.0.1', () => {
      const close = () => { server.close(); server.closeAllConnections(); };
      done({ url: `http://127.0.0.1:${server.address().port}/`, port: server.address().port, close });
    });
  });
}

// Chromium through its DevTools protocol; Firefox (Debian's firefox-esr) over WebDriver BiDi.
export async function launchBrowser(name = 'chromium') {
  const profile = mkdtempSync(join(tmpdir(), `walschaerts-${name}-`));
  const defaultViewport = { width: 1450, height: 1000 };
  let browser;
  if (name === 'firefox') {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: process.env.FIREFOX || '/usr/bin/firefox-esr',
      headless: true,
      userDataDir: profile,
      defaultViewport,
    });
  } else {
    const args = [
      '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
      '--window-size=1500,1100',
    ];
    if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
    browser = await puppeteer.launch({
      executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
      headless: true,
      args,
      defaultViewport,
    });
  }
  browser.walschaertsName = name;
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); rmSync(profile, { recursive: true, force: true }); };
  return browser;
}

// What the page hands the browser to download, kept in the page under its name (as base64)
// instead: the same in every browser, where the browsers' own download settings differ.
export async function keepDownloads(page) {
  await page.evaluateOnNewDocument(() => {
    const click = HTMLAnchorElement.prototype.click;
    window.keptDownloads = {};
    HTMLAnchorElement.prototype.click = function keep() {
      if (!this.download || !this.href.startsWith('blob:')) return click.call(this);
      const name = this.download;
      window.keptDownloads[name] = fetch(this.href).then((response) => response.arrayBuffer())
        .then((buffer) => {
          let text = '';
          for (const byte of new Uint8Array(buffer)) text += String.fromCharCode(byte);
          return btoa(text);
        });
      return undefined;
    };
  });
}

// A download kept by keepDownloads, once the page has asked for it.
export async function keptDownload(page, name) {
  await page.waitForFunction((file) => file in window.keptDownloads, { timeout: 30000 }, name);
  return Buffer.from(await page.evaluate((file) => window.keptDownloads[file], name), 'base64');
}

// Opens the page and waits for the program's first key wait.
export async function openPage(browser, url) {
  const page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(url);
  await waitForKeyWait(page);
  return page;
}

export async function waitForKeyWait(page, timeout = 20000) {
  await page.waitForFunction(() => window.walschaerts && window.walschaerts.waitingForKey,
                             { timeout, polling: 20 });
}

// Types keys (puppeteer key names or single characters) one at a time, each once the
// program waits for a key, so every key lands where a person's would.
export async function typeKeys(page, keys) {
  for (const key of keys) {
    await waitForKeyWait(page);
    await page.keyboard.press(key);
  }
}

export const transcript = (page) => page.evaluate(() => window.walschaerts.transcript());

// The canvas as RGB bytes.
export async function canvasPixels(page) {
  const data = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return btoa(text);
  });
  return Buffer.from(data, 'base64');
}

// Pixels of the canvas that differ from a PNG, decoded by the browser itself.
export async function pixelsDifferingFrom(page, pngFile) {
  const reference = readFileSync(pngFile).toString('base64');
  const ours = await canvasPixels(page);
  const theirs = Buffer.from(await page.evaluate(async (png) => {
    const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4) text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return btoa(text);
  }, reference), 'base64');
  if (theirs.length !== ours.length) throw new Error('screen sizes differ');
  let differing = 0;
  for (let i = 0; i < ours.length; i += 3) {
    if (ours[i] !== theirs[i] || ours[i + 1] !== theirs[i + 1] || ours[i + 2] !== theirs[i + 2]) differing += 1;
  }
  return differing;
}

// The workbench in a browser context of its own (no storage shared with another page), once
// its first table is shown.
export async function openWorkbench(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(url);
  await workbenchReady(page);
  return page;
}

// Waits until the table of the design now in the form is shown and every worker has answered.
export async function workbenchReady(page) {
  await page.waitForFunction(() => document.body.dataset.workbench === 'ready'
    && window.workbench.state.answer && !window.workbench.engineBusy(), { timeout: 20000, polling: 20 });
}
