// The workbench used as a newcomer uses it, in Chromium and Firefox: by the keyboard alone the
// focus keeps its place when a button it is on has nothing more to do, and Ctrl+Z reaches the
// history from the tuner's Apply; buttons with nothing to act on are off; a tap on a dimension
// of the drawing goes to its field; the results of the last good design are greyed out, the
// ovals with the table; the tuner tunes the design in the form.
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';

import { browserNames, launchBrowser, openWorkbench, serveSite, workbenchReady } from './harness.mjs';

let server;
let browser;
let page;

before(async () => { server = await serveSite(); });
after(() => server?.close());

const value = (name) => page.$eval(`#wb-${name}`, (input) => input.value);
const focused = () => page.evaluate(() => document.activeElement.id);
const disabled = (ids) => page.evaluate((names) => names.map((id) => document.getElementById(id).disabled), ids);

async function control(key) {
  await page.keyboard.down('Control');
  await page.keyboard.press(key);
  await page.keyboard.up('Control');
  await workbenchReady(page);
}

for (const browserName of browserNames) {
  describe(`the workbench used in ${browserName}`, () => {
    before(async () => { browser = await launchBrowser(browserName); });
    after(async () => { await browser?.close(); });
    beforeEach(async () => { page = await openWorkbench(browser, server.url); });
    afterEach(async () => {
      const errors = page.errors;
      await page.browserContext().close();
      assert.deepEqual(errors, []);
    });

    test('buttons with nothing to act on are off, and hand the focus on when they turn off', async () => {
      await page.waitForFunction(() => window.walschaerts.waitingForKey, { timeout: 20000 });
      assert.deepEqual(await disabled(['wb-undo', 'wb-redo', 'wb-revert', 'wb-unpin', 'wb-load', 'wb-delete']),
        [true, true, true, true, true, true], 'a first visit: no history, no change, no reference, no set');
      await page.$eval('#wb-lap', (input) => { input.focus(); input.select(); });
      await page.keyboard.type('.5');
      await workbenchReady(page);
      // Enter on Undo until there is nothing left to undo: the focus moves to Redo, where
      // Enter and Ctrl+Z still work.
      await page.focus('#wb-undo');
      await page.keyboard.press('Enter');
      await workbenchReady(page);
      assert.equal(await value('lap'), '0.68');
      assert.equal(await focused(), 'wb-redo');
      await control('y');
      assert.equal(await value('lap'), '.5');
      assert.equal(await focused(), 'wb-undo');
      // Revert by the keyboard: the focus goes to Undo, which takes the revert back.
      await page.focus('#wb-revert');
      await page.keyboard.press('Enter');
      await workbenchReady(page);
      assert.deepEqual([await value('lap'), await focused(), ...await disabled(['wb-revert'])], ['0.68', 'wb-undo', true]);
      await control('z');
      assert.equal(await value('lap'), '.5');
      // Pin, then Unpin by the keyboard: the focus goes back to Pin.
      await page.click('#wb-pin');
      assert.deepEqual(await disabled(['wb-unpin']), [false]);
      await page.focus('#wb-unpin');
      await page.keyboard.press('Enter');
      assert.deepEqual([await focused(), ...await disabled(['wb-unpin'])], ['wb-pin', true]);
      // A set saved can be loaded and deleted.
      await page.click('#wb-save');
      await page.waitForFunction(() => /Saved as set 1/.test(document.getElementById('wb-file-status').textContent), { timeout: 20000 });
      assert.deepEqual(await disabled(['wb-load', 'wb-delete']), [false, false]);
    });

    test('Ctrl+Z in the notches takes back the typing there, and leaves the design\'s history alone', async () => {
      await page.$eval('#wb-lap', (input) => { input.focus(); input.select(); });
      await page.keyboard.type('.5');
      await workbenchReady(page);
      await page.click('#wb-notches');
      await page.keyboard.press('End');
      await page.keyboard.type(', 5');
      await control('z');
      assert.deepEqual([await page.$eval('#wb-notches', (input) => input.value), await value('lap')], ['25, 15, -15, -25', '.5']);
      await page.click('#wb-undo');
      await workbenchReady(page);
      assert.equal(await value('lap'), '0.68');
    });

    test('a file opened that holds no set is told so', async () => {
      const file = join(mkdtempSync(join(tmpdir(), 'walschaerts-use-')), 'notes.txt');
      writeFileSync(file, 'a shopping list\nnot a set\n');
      await page.waitForFunction(() => window.walschaerts.waitingForKey, { timeout: 20000 });
      await (await page.$('#wb-file-input')).uploadFile(file);
      await page.waitForFunction(() => /data file now/.test(document.getElementById('wb-file-status').textContent), { timeout: 20000 });
      assert.match(await page.$eval('#wb-file-status', (status) => status.textContent), /holds no set that can be read/);
      rmSync(dirname(file), { recursive: true, force: true });
    });

    test('a value that cannot be read greys the last results out, the ovals with the table', async () => {
      await page.$eval('#wb-cs', (input) => { input.focus(); input.select(); });
      await page.keyboard.type('abc');
      await page.waitForFunction(() => document.getElementById('wb-results').classList.contains('stale'), { timeout: 20000 });
      assert.deepEqual(await page.evaluate(() => ['.wb-table-box', '#wb-ovals']
        .map((part) => getComputedStyle(document.querySelector(part)).opacity)), ['0.5', '0.5']);
    });

    test('the moving picture stops where the design has no notch it can give, and keeps saying why', async () => {
      await page.click('#wb-play');
      await page.$eval('#wb-notches', (input) => { input.focus(); input.select(); });
      await page.keyboard.type('99%');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => /^No picture: cut-off 99% is beyond full gear/.test(document.getElementById('wb-crank').textContent), { timeout: 20000 });
      await new Promise((done) => setTimeout(done, 200));  // ten frames of the picture, had it played on
      assert.match(await page.$eval('#wb-crank', (readout) => readout.textContent), /^No picture/);
      assert.deepEqual(await disabled(['wb-step-back', 'wb-play', 'wb-step-frame']), [true, true, true]);
      await page.$eval('#wb-notches', (input) => { input.focus(); input.select(); });
      await page.keyboard.type('20');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => /^crank \d+° · lift arm 20\.000°/.test(document.getElementById('wb-crank').textContent), { timeout: 20000 });
      assert.deepEqual(await disabled(['wb-step-back', 'wb-play', 'wb-step-frame']), [false, false, false]);
    });

    test('the tuner tunes the design in the form; Apply keeps the dimensions it did not vary, and a set it saves by Enter in its title is listed at once', async () => {
      await page.$eval('#wb-yg', (input) => { input.focus(); input.select(); });
      await page.keyboard.type('9');
      await workbenchReady(page);
      await page.click('#tune-open');
      await page.type('#tune-form [name="max-evals"]', '100');
      await page.click('#run-tune');
      await page.waitForFunction(() => window.tuner.lastAnswer, { timeout: 120000, polling: 50 });
      const tuning = await page.evaluate(() => window.tuner.lastAnswer.tuning);
      assert.deepEqual([tuning.start.set.yg, tuning.tuned.set.yg], [9, 9]);
      // On a phone its table scrolls sideways, and a line over it says so; back at the first
      // size it fits.
      for (const width of [390, 1450]) {
        await page.setViewport({ width, height: 1000 });
        await page.waitForFunction((wide) => {
          const box = document.querySelector('.tune-table-box');
          const hint = box.querySelector('.tune-scroll-hint').getClientRects().length > 0;
          return box.scrollWidth > box.clientWidth === wide && hint === wide;
        }, { timeout: 5000 }, width < 700);
      }
      await page.click('#apply-tune');
      await workbenchReady(page);
      assert.equal(await value('yg'), '9');
      // Saved as a new set by Enter in its title, it is among the workbench's sets at once.
      await page.type('#tune-form [name="save-title"]', 'Tuned');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => [...document.querySelectorAll('#wb-sets option')].some((option) => /Tuned/.test(option.textContent)),
        { timeout: 20000 });
      assert.deepEqual(await disabled(['wb-load']), [false]);
      assert.deepEqual([await page.$eval('#tune-status', (status) => status.textContent), ...await disabled(['run-tune'])],
        ['Saved as "Tuned" in the data file.', false], 'saved, not tuned again');
    });

    test('a tuning stopped before it found anything better says so, and offers nothing to apply', async () => {
      await page.click('#tune-open');
      // A link swing no variant can keep: the search finds nothing however long it runs.
      await page.type('#tune-form [name="max-swing"]', '0.1');
      await page.type('#tune-form [name="max-evals"]', '200000');
      await page.click('#run-tune');
      await page.waitForFunction(() => window.tuner.progressSeen.length > 0, { timeout: 60000, polling: 20 });
      await page.click('#stop-tune');
      await page.waitForFunction(() => window.tuner.lastAnswer, { timeout: 60000, polling: 50 });
      const tuning = await page.evaluate(() => window.tuner.lastAnswer.tuning);
      assert.deepEqual([tuning.stopped_early, tuning.found], [true, false]);
      const status = await page.$eval('#tune-status', (line) => line.textContent);
      assert.match(status, /^Stopped before anything better was found within the limits\./);
      assert.doesNotMatch(status, /best so far|Nothing better/);
      assert.deepEqual(await disabled(['apply-tune', 'save-tune', 'run-tune']), [true, true, false]);
    });

    test('Ctrl+Z after Apply in the tuner takes the tuned set back', async () => {
      await page.click('#tune-open');
      await page.type('#tune-form [name="max-evals"]', '100');
      await page.click('#run-tune');
      await page.waitForFunction(() => !document.getElementById('apply-tune').disabled, { timeout: 120000, polling: 50 });
      const start = await value('ao');
      await page.click('#apply-tune');
      await workbenchReady(page);
      assert.notEqual(await value('ao'), start);
      await control('z');
      assert.equal(await value('ao'), start);
      await control('y');
      assert.notEqual(await value('ao'), start);
    });

    test('pointing at a dimension goes to its field, but not while a box is being typed in', async () => {
      const label = async (name) => (await page.waitForSelector(`#wb-drawing .dimension[data-field="${name}"] text`)).boundingBox();
      const point = async (name) => {
        const box = await label(name);
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2, { steps: 4 });
      };
      await page.focus('#wb-pin');
      await point('eh');
      assert.equal(await focused(), 'wb-eh');
      await page.click('#wb-notches');
      await page.keyboard.press('End');
      await page.keyboard.type(', 5');
      await point('qf');
      await page.keyboard.type('0');
      assert.deepEqual([await focused(), await page.$eval('#wb-notches', (input) => input.value), await value('qf')],
        ['wb-notches', '25, 15, -15, -25, 50', '9.125']);
      assert.ok(await page.$eval('.wb-field[data-field="qf"]', (row) => row.classList.contains('lit')));
    });

    // Firefox's WebDriver BiDi in puppeteer cannot tap.
    test('on a phone a tap on a dimension puts the focus in its field, and the buttons are a finger\'s size', { skip: browserName === 'firefox' }, async () => {
      await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true });
      await workbenchReady(page);
      // cs's field is below the first screen: the page moves to it, and the tap's click must
      // not land on what then lies under the finger.
      for (const name of ['eh', 'cs']) {
        await page.evaluate(() => window.scrollTo(0, 0));
        const label = await (await page.waitForSelector(`#wb-drawing .dimension[data-field="${name}"] text`)).boundingBox();
        await page.touchscreen.tap(label.x + label.width / 2, label.y + label.height / 2);
        assert.equal(await focused(), `wb-${name}`);
      }
      // The buttons of the fields and of the picture are as large as a finger.
      const smallest = await page.$$eval('.wb-nudge, .wb-picture-tools button', (buttons) => Math.min(...buttons
        .map((button) => button.getBoundingClientRect()).map((box) => Math.min(box.width, box.height))));
      assert.ok(smallest >= 32, `the smallest button is ${smallest} px`);
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth));
    });
  });
}
