// The tuner's panel against the native tuner, in Chromium and Firefox: the dimensions and
// ranges chosen at the workbench's fields reach the tuner, the same options and seed give the
// same tuned set (the balance within 1e-6, every limit kept), a pinned dimension is marked at
// its field and in the drawing, Apply is one step of the workbench's history, Save as a new
// set appends it to the data file, and Stop ends a long search with its best so far.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';

import { browserNames, launchBrowser, root, serveSite } from './harness.mjs';

const native = process.env.WALSCHAERTS_NATIVE_BUILD || join(root, 'build');
const tuneProgram = join(native, 'walschaerts-tune');
let server;
let browser;

before(async () => { server = await serveSite(); });
after(() => server?.close());

const workbenchReady = (page) => page.waitForFunction(() => document.body.dataset.workbench === 'ready'
  && document.querySelector('#wb-fields .wb-tune') && !window.workbench.engineBusy(), { timeout: 20000, polling: 20 });

// The workbench in a browser context of its own (so a fresh storage), its tuner open.
async function openTuner() {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(server.url);
  await workbenchReady(page);
  await page.click('#tune-open');
  return page;
}

// Types into a field as a person would, over what it held.
async function fill(page, selector, text) {
  await page.$eval(selector, (input) => { input.focus(); input.select(); });
  if (text) await page.keyboard.type(text); else await page.keyboard.press('Backspace');
}

const option = (name) => `#tune-form [name="${name}"]`;
const rangeBox = (name) => `.wb-field[data-field="${name}"] .wb-range`;

// Ticks exactly these dimensions at their fields.
async function vary(page, names) {
  for (const box of await page.$$('#wb-fields .wb-vary')) {
    const name = await box.evaluate((input) => input.closest('.wb-field').dataset.field);
    if (await box.evaluate((input) => input.checked) !== names.includes(name)) await box.click();
  }
}

async function tuneInPage(page) {
  await page.click('#run-tune');
  await page.waitForFunction(() => window.tuner.lastAnswer, { timeout: 120000, polling: 50 });
  return page.evaluate(() => window.tuner.lastAnswer);
}

// The value of an option in the tuner's echo of a run.
const echoed = (tuning, name) => tuning.options[tuning.options.indexOf(name) + 1];

for (const browserName of browserNames) {
  describe(`the tuner in ${browserName}`, () => {
    before(async () => { browser = await launchBrowser(browserName); });
    after(async () => { await browser?.close(); });

    test('tunes the dimensions chosen at the fields as the native tuner does; Apply is undoable, Save appends', async () => {
      const page = await openTuner();
      assert.deepEqual(await page.evaluate(() => window.tuner.argumentsOfForm()).then((words) => words.slice(0, 2)),
        ['--vary', 'ao,ro,pr,qt,qf,fa,pk,ka'], 'the tuner\'s own dimensions at first');
      // Three dimensions, one ticked off by a click on its name in the drawing, one
      // range as bounds and one as a share of the value.
      await vary(page, ['ao', 'pr', 'fa', 'ka']);
      await page.click('#wb-drawing .dimension[data-field="ka"] text');
      assert.equal(await page.$eval('.wb-field[data-field="ka"] .wb-vary', (box) => box.checked), false);
      assert.deepEqual(await page.$$eval('#wb-drawing .dimension.varied', (lines) => lines.map((line) => line.dataset.field).sort()),
        ['ao', 'fa', 'pr']);
      await fill(page, rangeBox('ao'), '2.8:3.2');
      await fill(page, rangeBox('pr'), '±5%');
      await fill(page, option('weights'), 'back=0.5');
      await fill(page, option('max-inclination'), '0.5');
      await fill(page, option('seed'), '3');
      await fill(page, option('max-evals'), '600');
      const words = await page.evaluate(() => window.tuner.argumentsOfForm());
      assert.deepEqual(words, ['--vary', 'ao,pr,fa', '--range', 'ao=2.8:3.2,pr=9.025:9.975', '--max-inclination', '0.5',
        '--weights', 'back=0.5', '--max-evals', '600', '--seed', '3']);
      const answer = await tuneInPage(page);
      assert.equal(answer.status, 0, answer.messages);
      const inPage = answer.tuning;
      assert.equal(echoed(inPage, '--vary'), 'ao,pr,fa');
      const ranges = echoed(inPage, '--range').split(',');
      for (const range of ['ao=2.8:3.2', 'pr=9.025:9.975', 'fa=9:11']) assert.ok(ranges.includes(range), `${range} in ${ranges}`);

      const nativeRun = JSON.parse(execFileSync(tuneProgram, [...words, '--format', 'json', '--quiet', '--jobs', '1'],
        { encoding: 'utf8' }));
      assert.ok(inPage.found && nativeRun.found);
      assert.ok(inPage.tuned.within_limits, 'the page\'s tuned set keeps every limit');
      assert.ok(Math.abs(inPage.tuned.balance - nativeRun.tuned.balance) <= 1e-6,
        `balance ${inPage.tuned.balance} in the page, ${nativeRun.tuned.balance} natively`);
      assert.deepEqual(inPage.binding, nativeRun.binding);
      assert.equal(inPage.variants, nativeRun.variants);
      for (const name of ['ao', 'pr', 'fa']) {
        assert.equal(inPage.tuned.set[name], nativeRun.tuned.set[name]);
        assert.match(await page.$eval(`.wb-field[data-field="${name}"] .wb-tuned`, (note) => note.textContent),
          new RegExp(`^tuned ${inPage.tuned.set[name]} `));
      }

      const before = await page.evaluate(() => JSON.stringify(window.workbench.state.design));
      await page.click('#apply-tune');
      for (const name of ['ao', 'pr', 'fa']) {
        assert.equal(Number(await page.$eval(`#wb-${name}`, (input) => input.value)), inPage.tuned.set[name]);
      }
      await page.click('#wb-undo');
      assert.equal(await page.evaluate(() => JSON.stringify(window.workbench.state.design)), before);

      // Saved as a new set: the page's data file, empty before, now holds it under its title.
      await fill(page, option('save-title'), 'Tuned_here');
      await page.click('#save-tune');
      await page.waitForFunction(() => window.tuner.lastSave, { timeout: 20000 });
      const saved = await page.evaluate(() => ({ ...window.tuner.lastSave, dataFile: null,
        text: new TextDecoder().decode(window.walschaerts.dataFile()) }));
      assert.ok(saved.ok, saved.why);
      assert.equal(saved.sets, 1);
      assert.match(saved.text, /Tuned_here/);
      assert.ok(saved.text.includes(String(inPage.tuned.set.pr)));

      // The choice at the fields outlasts the visit.
      await page.reload();
      await workbenchReady(page);
      assert.deepEqual((await page.evaluate(() => window.tuner.argumentsOfForm())).slice(0, 4), words.slice(0, 4));
      assert.ok(await page.evaluate(() => document.body.classList.contains('tuning')), 'the tuner is still open');
      assert.equal(await page.$eval('#tune-choice', (choice) => choice.textContent), 'ao 2.8:3.2, pr ±5%, fa');
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });

    test('a dimension that ends on an edge of its range is marked at its field and in the drawing', async () => {
      const page = await openTuner();
      await vary(page, ['ao', 'pr']);
      await fill(page, rangeBox('ao'), '2.99:3');
      await fill(page, option('max-evals'), '200');
      const answer = await tuneInPage(page);
      assert.equal(answer.status, 0, answer.messages);
      const ao = answer.tuning.dimensions.find((dimension) => dimension.name === 'ao');
      assert.equal(ao.pinned, 'upper');
      const marks = await page.evaluate(() => Object.fromEntries(['ao', 'pr'].map((name) => [name, {
        field: document.querySelector(`.wb-field[data-field="${name}"]`).classList.contains('pinned'),
        drawing: document.querySelector(`#wb-drawing .dimension[data-field="${name}"]`).classList.contains('pinned'),
        note: document.querySelector(`.wb-field[data-field="${name}"] .wb-tuned`).textContent,
      }])));
      assert.deepEqual([marks.ao.field, marks.ao.drawing, marks.pr.field, marks.pr.drawing], [true, true, false, false]);
      assert.match(marks.ao.note, new RegExp(`at upper bound: widen to ${ao.widen.split('=')[1]}$`));
      assert.match(await page.$eval('#tune-table', (table) => table.textContent), /at upper bound: widen its range to \d/);
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });

    test('says what the balance is, and that a design value outside its range is where the search could not start', async () => {
      const page = await openTuner();
      await vary(page, ['ao', 'pr']);
      await fill(page, option('max-evals'), '100');
      // ao is 3 in the built-in set. Range, whether the tuner finds a better set from the
      // range's end.
      for (const [range, found] of [['3.3:3.5', false], ['3.05:3.3', true]]) {
        await fill(page, rangeBox('ao'), range);
        const answer = await tuneInPage(page);
        assert.equal(answer.tuning.found, found, range);
        const told = await page.evaluate(() => ({
          status: document.getElementById('tune-status').textContent,
          balance: document.querySelector('#tune-status .tune-balance')?.title,
          notes: document.getElementById('tune-notes').textContent,
          marked: [...document.querySelectorAll('.wb-field.range-fault')].map((row) => row.dataset.field),
        }));
        const [low, high] = range.split(':');
        assert.match(told.status, new RegExp(`ao is 3 in the design, outside its range ${low} : ${high}: the search began at the range's nearest end`), range);
        assert.doesNotMatch(told.status, /Nothing better/, range);
        assert.deepEqual(told.marked, ['ao'], range);
        assert.match(told.notes, /Balance: how far the two strokes differ at the notches tuned, back less front cut-off .* and back less front lead .*smaller is better\.$/);
        if (found) assert.equal(told.balance, told.notes.match(/Balance: .*$/)[0]);
      }
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });

    test('with the tuner open the fields\' rows fit the form, and nothing scrolls sideways, on a laptop, a desktop or a phone', async () => {
      const page = await openTuner();
      for (const [width, height] of [[1366, 768], [1920, 1080], [390, 844]]) {
        await page.setViewport({ width, height });
        const at = await page.evaluate(() => {
          const form = document.getElementById('wb-form');
          const right = form.getBoundingClientRect().right;
          return { page: document.documentElement.scrollWidth, formScrolls: form.scrollWidth - form.clientWidth,
            boxesOutside: [...document.querySelectorAll('.wb-field .wb-range')].filter((box) => box.getBoundingClientRect().right > right).length };
        });
        assert.ok(at.page <= width, `${width} × ${height}: the page is ${at.page} px wide`);
        assert.deepEqual([at.formScrolls, at.boxesOutside], [0, 0], `${width} × ${height}: the form scrolls sideways`);
      }
      await page.browserContext().close();
    });

    test('a range that cannot be tuned over is told at its field, in the tuner\'s words where it read it', async () => {
      const page = await openTuner();
      await fill(page, option('max-evals'), '50');
      for (const [name, range, why] of [
        ['ao', '3.2:2.8', /--range ao=3.2:2.8: the low end is above the high end/],
        ['dd1', '±5%', /dd1: it is 0, and ±5% of 0 is no range/],  // a share of nothing
        ['ao', 'abc', /^The range of ao: give LO:HI \(as 2\.5:3\.5\) or a share of the value/],
      ]) {
        await fill(page, rangeBox(name), range);
        await page.evaluate(() => { window.tuner.lastAnswer = null; });
        await page.click('#run-tune');
        await page.waitForFunction(() => document.querySelector('.wb-field.range-fault'), { timeout: 20000 });
        assert.match(await page.$eval('#tune-status', (status) => status.textContent), why);
        assert.ok(await page.$eval('#tune-status', (status) => status.classList.contains('error')));
        assert.deepEqual(await page.$$eval('.wb-field.range-fault', (rows) => rows.map((row) => row.dataset.field)), [name]);
        assert.ok(await page.$eval('#apply-tune', (button) => button.disabled));
        await fill(page, rangeBox(name), '');
      }
      const answer = await page.evaluate(() => window.tuner.lastAnswer);
      assert.equal(answer, null, 'a share of 0 is refused before the tuner runs');
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });

    test('Stop ends a long search with the best set so far, marked as stopped early', async () => {
      const page = await openTuner();
      await fill(page, option('max-evals'), '200000');
      await page.click('#run-tune');
      // Once the search has found something better than its first acceptable variant.
      await page.waitForFunction(() => {
        const bests = window.tuner.progressSeen.map((seen) => seen.best).filter((best) => best !== null);
        return bests.length > 1 && bests.at(-1) < bests[0];
      }, { timeout: 60000, polling: 20 });
      await page.click('#stop-tune');
      await page.waitForFunction(() => window.tuner.lastAnswer, { timeout: 60000, polling: 50 });
      const answer = await page.evaluate(() => window.tuner.lastAnswer);
      assert.equal(answer.status, 130, answer.messages);
      assert.ok(answer.tuning.stopped_early);
      // The best so far, when the tuner has one to give (a best that sits on a limit may not
      // keep it once rounded to the data file's decimals), keeps every limit.
      if (answer.tuning.found) assert.ok(answer.tuning.tuned.within_limits);
      assert.ok(answer.tuning.variants < 200000);
      assert.match(await page.$eval('#tune-status', (status) => status.textContent), /Stopped early/);
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });
  });
}
