// The tuner's panel against the native tuner: the same options and seed give the same
// tuned set (the balance within 1e-6, every limit kept), Apply is one step of the
// workbench's history, Save as a new set appends it to the data file, and Stop ends a long search with its best so far, marked as such.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';

import { launchBrowser, root, serveSite } from './harness.mjs';

const native = process.env.WALSCHAERTS_NATIVE_BUILD || join(root, 'build');
const tuneProgram = join(native, 'walschaerts-tune');
let server;
let browser;
let page;

before(async () => {
  server = await serveSite();
  browser = await launchBrowser();
  page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(server.url);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await page.waitForFunction(() => document.body.dataset.workbench === 'ready'
    && window.workbench.state.answer && !window.workbench.engineBusy(), { timeout: 20000, polling: 20 });
});
after(async () => {
  await browser?.close();
  server?.close();
});

async function fill(name, value) {
  await page.$eval(`#tune-form [name="${name}"]`, (input, text) => { input.value = text; }, value);
}

async function tuneInPage() {
  await page.click('#run-tune');
  await page.waitForFunction(() => window.tuner.lastAnswer, { timeout: 120000, polling: 50 });
  return page.evaluate(() => window.tuner.lastAnswer);
}

describe('the tuner panel', () => {
  test('gives the native tuner\'s set for the same options and seed, keeping every limit; Apply is undoable', async () => {
    // A fixed run of its own, set on the form: three dimensions, one range of its own, a
    // weight, a limit, the seed and the budget.
    await page.$$eval('#tune-dimensions input[type=checkbox]', (boxes) => {
      for (const box of boxes) box.checked = ['vary-ao', 'vary-pr', 'vary-fa'].includes(box.name);
    });
    await fill('range-ao', '2.8:3.2');
    await fill('weights', 'back=0.5');
    await fill('max-inclination', '0.5');
    await fill('seed', '3');
    await fill('max-evals', '600');
    const answer = await tuneInPage();
    assert.equal(answer.status, 0, answer.messages);
    const inPage = answer.tuning;
    const words = await page.evaluate(() => window.tuner.argumentsOfForm());
    assert.deepEqual(words, ['--vary', 'ao,pr,fa', '--range', 'ao=2.8:3.2', '--max-inclination', '0.5',
      '--weights', 'back=0.5', '--max-evals', '600', '--seed', '3']);
    const nativeRun = JSON.parse(execFileSync(tuneProgram, [...words, '--format', 'json', '--quiet', '--jobs', '1'],
      { encoding: 'utf8' }));
    assert.ok(inPage.found && nativeRun.found);
    assert.ok(inPage.tuned.within_limits, 'the page\'s tuned set keeps every limit');
    assert.ok(Math.abs(inPage.tuned.balance - nativeRun.tuned.balance) <= 1e-6,
      `balance ${inPage.tuned.balance} in the page, ${nativeRun.tuned.balance} natively`);
    assert.deepEqual(inPage.binding, nativeRun.binding);
    assert.equal(inPage.variants, nativeRun.variants);
    for (const name of ['ao', 'pr', 'fa']) assert.equal(inPage.tuned.set[name], nativeRun.tuned.set[name]);

    const before = await page.evaluate(() => JSON.stringify(window.workbench.state.design));
    await page.click('#apply-tune');
    const applied = await page.evaluate(() => window.workbench.state.design.values);
    for (const name of ['ao', 'pk', 'fa']) assert.equal(Number(applied[name]), inPage.tuned.set[name]);
    await page.click('#wb-undo');
    assert.equal(await page.evaluate(() => JSON.stringify(window.workbench.state.design)), before);

    // Saved as a new set: the page's data file, empty before, now holds it under its title.
    await fill('save-title', 'Tuned_here');
    await page.click('#save-tune');
    await page.waitForFunction(() => window.tuner.lastSave, { timeout: 20000 });
    const saved = await page.evaluate(() => ({ ...window.tuner.lastSave, dataFile: null,
      text: new TextDecoder().decode(window.walschaerts.dataFile()) }));
    assert.ok(saved.ok, saved.why);
    assert.equal(saved.sets, 1);
    assert.match(saved.text, /Tuned_here/);
    assert.ok(saved.text.includes(String(inPage.tuned.set.pr)));
    assert.deepEqual(page.errors, []);
  });

  test('an option the tuner refuses is told in the tuner\'s words, with its status', async () => {
    await fill('range-ao', '3.2:2.8');
    const answer = await tuneInPage();
    await fill('range-ao', '');
    assert.equal(answer.status, 2);
    assert.match(answer.messages, /--range ao=3.2:2.8: the low end is above the high end/);
    assert.ok(await page.$eval('#tune-status', (status) => status.classList.contains('error')));
    assert.ok(await page.$eval('#apply-tune', (button) => button.disabled));
  });

  test('Stop ends a long search with the best set so far, marked as stopped early', async () => {
    await fill('max-evals', '200000');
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
  });
});
