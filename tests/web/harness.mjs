// What the browser tests and the benchmark share: a static server for build-web/site/, a
// headless Chromium with a fresh profile, and the page's own view of the program.
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';

export const root = resolve(new URL('../..', import.meta.url).pathname);
export const site = join(root, 'build-web', 'site');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.txt': 'text/plain',
};

// Serves the site (or another folder of one) on a free port of 127.0.0.1; resolves to
// { url, close }. `wasmType` is the Content-Type the .wasm files are sent with.
export function serveSite({ folder = site, wasmType = 'application/wasm' } = {}) {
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
    server.listen(0, '127.0.0.1', () => {
      done({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'walschaerts-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    '--window-size=1500,1100',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');  // Chromium refuses root otherwise
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args,
    defaultViewport: { width: 1450, height: 1000 },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => { await close(); rmSync(profile, { recursive: true, force: true }); };
  return browser;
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
