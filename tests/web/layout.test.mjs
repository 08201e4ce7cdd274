// The page on a laptop, a desktop and a phone: neither view scrolls sideways, the program's panes
// fit a laptop's first screen, keys reach the program only while it has the keyboard, the
// on-screen keys and a soft keyboard's text drive it (in Chromium and Firefox, as the served
// site).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import {
  browserNames, launchBrowser, pixelsDifferingFrom, root, serveSite, transcript, typeKeys,
  waitForKeyWait,
} from './harness.mjs';

const headlessProgram = join(process.env.WALSCHAERTS_NATIVE_BUILD || join(root, 'build'), 'walschaerts-headless');
const scratch = mkdtempSync(join(tmpdir(), 'walschaerts-layout-test-'));
let server;
let browser;

// The headless program's screen after the same keys, as the reference for the canvas.
function headlessScreen(script) {
  const folder = mkdtempSync(join(scratch, 'headless-'));
  spawnSync(headlessProgram, ['-', '--shots', 'shots'], { cwd: folder, input: script });
  return join(folder, 'shots', 'final.png');
}

before(async () => {
  assert.ok(existsSync(headlessProgram), `${headlessProgram} is missing: build the native programs first`);
  server = await serveSite();
});
after(() => {
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

async function pageAt(viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.setViewport(viewport);
  await page.goto(`${server.url}#classic`);
  await waitForKeyWait(page);
  return page;
}

// Where the page's parts are, in CSS pixels of the page.
const measure = (page) => page.evaluate(() => {
  const box = (id) => {
    const rect = document.getElementById(id).getBoundingClientRect();
    return { left: rect.left, top: rect.top + window.scrollY, right: rect.right, bottom: rect.bottom + window.scrollY };
  };
  return {
    documentWidth: document.documentElement.scrollWidth,
    console: box('console-pane'),
    screen: box('screen-pane'),
    keypad: box('keypad'),
    scale: Number(document.getElementById('screen').dataset.scale),
  };
});

const VIEWPORTS = [
  { width: 1366, height: 768, sideBySide: true, wholeScale: 1 },
  { width: 1920, height: 1080, sideBySide: true, wholeScale: 2 },
  { width: 390, height: 844, sideBySide: false, wholeScale: null },
];

for (const browserName of browserNames) {
  describe(`in ${browserName}`, () => {
    before(async () => { browser = await launchBrowser(browserName); });
    after(async () => { await browser?.close(); });

    test('the program fits each size without sideways scrolling, on the first screen of a laptop or desktop', async () => {
      for (const { width, height, sideBySide, wholeScale } of VIEWPORTS) {
        const page = await pageAt({ width, height });
        await typeKeys(page, ['x', 'x', 'N', 'O', '1', '5', 'Enter']);
        await waitForKeyWait(page);
        for (const keypadShown of [false, true]) {
          if (keypadShown) await page.click('#show-keypad');
          const at = await measure(page);
          const where = `${width} × ${height}${keypadShown ? ' with the on-screen keys' : ''}`;
          assert.ok(at.documentWidth <= width, `${where}: the page is ${at.documentWidth} px wide`);
          for (const part of ['console', 'screen', ...(keypadShown ? ['keypad'] : [])]) {
            assert.ok(at[part].left >= 0 && at[part].right <= width, `${where}: the ${part} sticks out sideways`);
          }
          if (sideBySide) {
            assert.ok(at.console.right <= at.screen.left, `${where}: the panes are not side by side`);
            if (!keypadShown) {
              assert.ok(Math.max(at.console.bottom, at.screen.bottom) <= height, `${where}: the panes end below the first screen`);
            }
            assert.equal(at.scale, wholeScale, `${where}: the screen's scale`);
          } else {
            assert.ok(at.screen.top >= at.console.bottom, `${where}: not one column`);
            assert.ok(at.scale < 1, `${where}: the screen is not scaled down`);
          }
        }
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
      }
    });

    test('the workbench view does not scroll sideways at any of the sizes either, says where its table and drawing do, and the drawing\'s labels can be read on a phone', async () => {
      for (const { width, height } of VIEWPORTS) {
        const context = await browser.createBrowserContext();
        const page = await context.newPage();
        await page.setViewport({ width, height });
        await page.goto(server.url);
        await page.waitForFunction(() => document.body.dataset.workbench === 'ready', { timeout: 20000 });
        assert.ok(await page.evaluate(() => document.body.classList.contains('workbench-view')));
        const documentWidth = await page.evaluate(() => document.documentElement.scrollWidth);
        assert.ok(documentWidth <= width, `${width} × ${height}: the page is ${documentWidth} px wide`);
        // The table scrolls in its own box where it is wider, and a line then says so.
        const table = await page.$eval('.wb-table-box', (box) => ({ scrolls: box.scrollWidth > box.clientWidth,
          hint: box.querySelector('.wb-scroll-hint').getClientRects().length > 0 }));
        assert.equal(table.hint, table.scrolls, `${width} × ${height}: the table ${table.scrolls ? 'scrolls' : 'fits'}`);
        assert.equal(table.scrolls, width < 700, `${width} × ${height}`);
        // So does the drawing, where it would otherwise be drawn too small to read.
        const drawing = await page.$eval('#wb-drawing-box', (box) => {
          const scroller = box.querySelector('#wb-drawing');
          const labels = [...scroller.querySelectorAll('text')]
            .map((text) => text.getScreenCTM().a * parseFloat(getComputedStyle(text).fontSize));
          return { scrolls: scroller.scrollWidth > scroller.clientWidth, smallest: Math.min(...labels),
            hint: box.querySelector('.wb-scroll-hint').getClientRects().length > 0 };
        });
        assert.equal(drawing.hint, drawing.scrolls, `${width} × ${height}: the drawing ${drawing.scrolls ? 'scrolls' : 'fits'}`);
        if (width < 700) assert.ok(drawing.smallest >= 9, `${width} × ${height}: the drawing's labels are ${drawing.smallest} px`);
        await context.close();
      }
    });

    test('keys reach the program only while it has the keyboard; elsewhere they scroll the page', async () => {
      const page = await pageAt({ width: 390, height: 844 });
      const before = await transcript(page);
      await page.click('#report-panel h2');
      for (const key of [' ', 'PageDown', 'ArrowDown']) await page.keyboard.press(key);
      await page.waitForFunction(() => window.scrollY > 0);
      assert.equal(await transcript(page), before);
      assert.equal(await page.evaluate(() => document.querySelector('#program:focus-within')), null);

      await page.click('#console-pane');
      await page.keyboard.press('x');
      await page.waitForFunction((text) => window.walschaerts.transcript() !== text, {}, before);
      assert.ok(await page.evaluate(() => document.querySelector('#program:focus-within') !== null));
      // Tab leaves the program, as it leaves any part of the page: the keyboard is never caught.
      const typed = await transcript(page);
      await page.keyboard.press('Tab');
      await page.waitForFunction(() => document.querySelector('#program:focus-within') === null);
      assert.equal(await transcript(page), typed);
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });

    test('text from a soft keyboard, which sends text and no keys, reaches the program', async () => {
      const page = await pageAt({ width: 390, height: 844 });
      await page.click('#screen-pane');
      // Each character as a soft keyboard inserts it, Enter as a new line.
      for (const character of ['x', 'x', 'N', 'O', '1', '5', '\n']) {
        await waitForKeyWait(page);
        await page.keyboard.sendCharacter(character);
      }
      await waitForKeyWait(page);
      assert.equal(await page.evaluate(() => window.walschaerts.readingFrom), 'screen');
      assert.equal(await pixelsDifferingFrom(page, headlessScreen('xxNO15\\r')), 0);
      assert.equal(await page.$eval('#key-sink', (sink) => sink.value), '');
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });

    // Firefox's WebDriver BiDi in puppeteer cannot tap.
    test('on a touch screen the on-screen keys alone drive the program to its oval diagram',
      { skip: browserName === 'firefox' && 'no taps over WebDriver BiDi' }, async () => {
        const page = await pageAt({ width: 390, height: 844, hasTouch: true, isMobile: true });
        assert.equal(await page.$eval('#keypad', (keypad) => keypad.hidden), false);
        for (const key of ['Enter', 'Enter', 'N', 'O', '1', '5', 'Backspace', '5', 'Enter']) {
          await waitForKeyWait(page);
          await page.tap(`#keypad [data-key="${key}"]`);
        }
        await waitForKeyWait(page);
        assert.equal(await page.evaluate(() => window.walschaerts.readingFrom), 'screen');
        assert.equal(await pixelsDifferingFrom(page, headlessScreen('\\r\\rNO15\\b5\\r')), 0);
        const at = await measure(page);
        assert.ok(at.documentWidth <= 390 && at.keypad.right <= 390);
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
      });
  });
}
