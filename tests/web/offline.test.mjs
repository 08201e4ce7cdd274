// The site after one visit, with no network: the service worker serves this build's files
// from the cache named by their hash, and a new build's cache replaces it whole. The icons
// the page and its manifest name are there. In Chromium and Firefox, against the served site.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { browserNames, launchBrowser, serveSite, site, waitForKeyWait } from './harness.mjs';

const scratch = mkdtempSync(join(tmpdir(), 'walschaerts-offline-test-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

// The cache names of the site, once its worker has kept every file.
const cacheNames = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  return caches.keys();
});

for (const browserName of browserNames) {
  describe(`in ${browserName}`, () => {
    let browser;
    before(async () => { browser = await launchBrowser(browserName); });
    after(async () => { await browser?.close(); });

    test('after one visit the program and the report run with no server; a new build replaces the cache', async () => {
      const folder = mkdtempSync(join(scratch, 'site-'));
      cpSync(site, folder, { recursive: true });
      let server = await serveSite({ folder });
      const context = await browser.createBrowserContext();
      const errors = [];
      // Errors of the page, and any file the site lacks (as a favicon it names).
      const watched = async () => {
        const opened = await context.newPage();
        opened.on('pageerror', (error) => errors.push(String(error)));
        opened.on('response', (response) => {
          if (response.status() >= 400) errors.push(`${response.status()} for ${response.url()}`);
        });
        return opened;
      };
      let page = await watched();
      try {
        await page.goto(`${server.url}#classic`);
        await waitForKeyWait(page);
        const worker = readFileSync(join(folder, 'service-worker.js'), 'utf8');
        const cache = worker.match(/const CACHE = '([^']+)'/)[1];
        assert.match(cache, /^walschaerts-[0-9a-f]{16}$/);
        assert.deepEqual(await cacheNames(page), [cache]);

        // Every icon the page and the manifest name loads, as the image its size says.
        const icons = await page.evaluate(async () => {
          const manifest = await (await fetch('manifest.webmanifest')).json();
          const links = [...document.querySelectorAll('link[rel~=icon], link[rel=apple-touch-icon]')];
          const all = [...manifest.icons.map((icon) => icon.src), ...links.map((link) => link.getAttribute('href'))];
          return Promise.all(all.map(async (src) => {
            const image = new Image();
            image.src = src;
            await image.decode();
            return `${src} ${image.naturalWidth}`;
          }));
        });
        for (const icon of icons) {
          const [src, width] = icon.split(' ');
          const size = src.match(/-(\d+)\.png$/);
          assert.equal(Number(width), size ? Number(size[1]) : Number(width), icon);
        }

        // No server at all: the page, the program and the report's engine come from the cache.
        server.close();
        await page.reload();
        await waitForKeyWait(page);
        await page.click('#run-report');
        await page.waitForFunction(() => window.walschaerts.lastReport, { timeout: 30000 });
        assert.match(await page.$eval('#report-table', (pre) => pre.textContent), /\n {3}15\.000 /);

        // A new build, served where the old one was: once no page of the old build is open,
        // its cache is gone and the page is the new build's.
        const next = 'walschaerts-0123456789abcdef';
        writeFileSync(join(folder, 'service-worker.js'), worker.replace(cache, next));
        writeFileSync(join(folder, 'index.html'),
          readFileSync(join(folder, 'index.html'), 'utf8').replace(/<body([^>]*)>/, '<body$1 data-build="next">'));
        server = await serveSite({ folder, port: server.port });
        // The new worker installs and waits while the old build's page is open.
        await page.evaluate(async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          await registration.update();
          while (!registration.waiting) await new Promise((done) => setTimeout(done, 50));
        });
        assert.equal(await page.evaluate(() => document.body.dataset.build), undefined);
        await page.close();
        await new Promise((done) => setTimeout(done, 500));
        page = await watched();
        await page.goto(`${server.url}#classic`);
        await page.waitForFunction(async (name) => {
          const names = await caches.keys();
          return names.length === 1 && names[0] === name;
        }, { polling: 100, timeout: 20000 }, next);
        await page.reload();
        await waitForKeyWait(page);
        assert.equal(await page.evaluate(() => document.body.dataset.build), 'next');
        assert.deepEqual(errors, []);
      } finally {
        server.close();
        await context.close();
      }
    });
  });
}
