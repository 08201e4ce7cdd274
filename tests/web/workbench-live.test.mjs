// The workbench's live results against the batch report, in Chromium and Firefox: full gear
// reaches the setup figures, curves over a sweep the gear cannot finish end where it stops
// and say why, a notch it cannot give says why in its row, and typing quickly through
// several values ends with the results of the last one.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { browserNames, launchBrowser, root, serveSite } from './harness.mjs';

const reportProgram = join(process.env.WALSCHAERTS_NATIVE_BUILD || join(root, 'build'), 'walschaerts-report');
const scratch = mkdtempSync(join(tmpdir(), 'walschaerts-live-test-'));
const NAMES = ['yg', 'pk', 'eh', 'qf', 'qt', 'ab', 'db', 'dd1', 'pr', 'ao', 'pw', 'lap', 'eg', 'es',
  'cs', 'd1c', 'fa', 'ka', 'ro'];
const BUILT_IN = { yg: '8.25', pk: '19', eh: '20.625', qf: '9.125', qt: '5.5', ab: '4.25', db: '34',
  dd1: '0', pr: '9.5', ao: '3', pw: '0.594', lap: '0.68', eg: '1.875', es: '11.25', cs: '6',
  d1c: '0', fa: '10', ka: '10', ro: '16.8454' };
// A long lift arm and a high valve spindle: the gear stops short of 45 degrees either way
// (about 40.7 forward and 39 backward).
const STOPS_SHORT = { ...BUILT_IN, qt: '12', yg: '12.2' };
let server;

before(async () => { server = await serveSite(); });
after(() => {
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// The report of a design as JSON, for the notches given.
function report(values, angles) {
  const file = join(scratch, 'Live');
  writeFileSync(file, `Live\n1\n${NAMES.map((name) => Number(values[name]).toFixed(6)).join('\n')}\n`);
  return JSON.parse(execFileSync(reportProgram, [`--angles=${angles}`, '--format', 'json', file]).toString());
}

// Waits until every answer of the design now in the form is in: table, setup and curves.
const settled = (page) => page.waitForFunction(() => document.body.dataset.workbench === 'ready'
  && window.workbench.state.answer && !window.workbench.engineBusy() && window.workbench.state.curves,
{ timeout: 20000, polling: 20 });

// Types into a field in place of its value (a triple click does not select it in every
// browser).
async function typeInto(page, field, text) {
  await page.$eval(`#wb-${field}`, (input) => { input.focus(); input.select(); });
  await page.keyboard.type(text);
}

const setupText = (page) => page.$eval('#wb-setup', (list) => list.textContent);

// The full gear lines of the setup figures as the report prints its angles and cut-offs.
function fullGearWords(gear) {
  const line = (name, g) => `full gear ${name} ${g.angle.toFixed(3)}°: cut-off ${g.front_cutoff.toFixed(1)} front, ${g.back_cutoff.toFixed(1)} back, mean ${g.mean_cutoff.toFixed(1)} %`;
  return [line('forward', gear.forward), line('backward', gear.backward)];
}

for (const browserName of browserNames) {
  describe(`in ${browserName}`, () => {
    let browser;
    before(async () => { browser = await launchBrowser(browserName); });
    after(async () => { await browser?.close(); });

    // A page of its own, the workbench opened on `values` and `notches`.
    async function workbench(values, notches) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      // The design stored from a file of the site that starts nothing, then the page opened.
      await page.goto(`${server.url}icon.svg`);
      await page.evaluate((design, chosen) => localStorage.setItem('walschaerts-workbench',
        JSON.stringify({ design, loaded: design, notches: chosen })), { title: 'Live', piston: 1, values }, notches);
      page.errors = [];
      page.on('pageerror', (error) => page.errors.push(String(error)));
      await page.goto(server.url);
      await settled(page);
      return page;
    }

    test('the curves of a gear that stops short end where it stops and say why; so does a notch beyond', async () => {
      const page = await workbench(STOPS_SHORT, '25, 41, -15');
      const { forward, backward } = report(STOPS_SHORT, 0).setup.full_gear;
      const seen = await page.evaluate(() => ({
        stops: [...document.querySelectorAll('#wb-curves .wb-curves-stop')].map((p) => p.textContent),
        curves: [...document.querySelectorAll('#wb-curves path')].map((path) => path.getAttribute('d')),
        whys: [...document.querySelectorAll('#wb-table tr.why')].map((row) => row.textContent),
        rows: [...document.querySelectorAll('#wb-table tr.current')].map((row) => row.children[4].textContent),
        legend: [...document.querySelectorAll('#wb-ovals svg > text')].at(-1).textContent,
      }));
      // The ovals' legend names the notches drawn, and only those.
      assert.equal(seen.legend, '25.000° -15.000°');
      const last = (angle) => Math.trunc(angle);
      assert.deepEqual(seen.stops.map((line) => line.replace(/crank angle -?\d+/, 'crank angle N')), [
        `no gear beyond ${last(forward.angle)}° forward: at ${last(forward.angle) + 1}°, crank angle N, the union link cs cannot reach the foot S of the combination lever`,
        `no gear beyond ${last(backward.angle)}° backward: at ${last(backward.angle) - 1}°, crank angle N, the union link cs cannot reach the foot S of the combination lever`,
      ]);
      // Every line of the curves lies between the two last angles the gear can give.
      const x = (angle) => 30 + ((angle + 45) / 90) * 260;
      // The paths are written in tenths of the plot's unit, to the nearest tenth.
      const xs = seen.curves.flatMap((d) => [...d.matchAll(/[ML](-?[\d.]+),/g)].map((m) => Number(m[1]) / 10));
      assert.ok(xs.length > 6 * 70, `${xs.length} points`);
      assert.ok(Math.max(...xs) <= x(last(forward.angle)) + 0.06 && Math.min(...xs) >= x(last(backward.angle)) - 0.06);
      // The notch beyond full gear says why; the others keep their cut-offs.
      assert.equal(seen.whys.length, 1);
      assert.match(seen.whys[0], /^at crank angle \d+: the union link cs cannot reach the foot S/);
      assert.deepEqual(seen.rows.map((cell) => cell !== '-'), [true, false, true]);
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });

    test('full gear reaches the setup figures, of the design shown', async () => {
      const page = await workbench(STOPS_SHORT, '25, 15, -15, -25');
      const lines = fullGearWords(report(STOPS_SHORT, 0).setup.full_gear);
      for (const line of lines) assert.ok((await setupText(page)).includes(line), `${line} in ${await setupText(page)}`);
      await typeInto(page, 'qt', '5.5');
      await settled(page);
      const text = await setupText(page);
      for (const line of fullGearWords(report({ ...STOPS_SHORT, qt: '5.5' }, 0).setup.full_gear)) assert.ok(text.includes(line), `${line} in ${text}`);
      assert.ok(!text.includes(lines[0]));
      await page.browserContext().close();
    });

    test('typing quickly through several values ends with the results of the last one', async () => {
      const page = await workbench(BUILT_IN, '25, 15, -15, -25');
      // What the setup figures and the curves showed at each change, with the design of the
      // table shown then.
      await page.evaluate(() => {
        window.seen = [];
        const watch = (id) => new MutationObserver(() => window.seen.push({
          id, qt: window.workbench.state.answer.set.qt, text: document.getElementById(id).textContent,
          curves: window.workbench.state.curves && window.workbench.state.curves.set.qt,
        })).observe(document.getElementById(id), { childList: true, subtree: true, characterData: true });
        watch('wb-setup');
        watch('wb-curves');
      });
      for (const value of ['6', '11', '7.25', '11.5']) {
        await typeInto(page, 'qt', value);
      }
      await settled(page);
      const final = { ...BUILT_IN, qt: '11.5' };
      const wanted = report(final, '25,15,-15,-25');
      const shown = await page.evaluate(() => ({
        table: window.workbench.state.answer,
        curves: window.workbench.state.curves,
        cutoffs: [...document.querySelectorAll('#wb-table tr.current')].map((row) => row.children[4].textContent),
      }));
      assert.equal(shown.table.set.qt, 11.5);
      assert.equal(shown.curves.set.qt, 11.5);
      assert.equal(shown.curves.notches.length, 91);
      assert.deepEqual(shown.cutoffs, wanted.angles.map((notch) => notch.front.cutoff.toFixed(1)));
      const text = await setupText(page);
      for (const line of fullGearWords(wanted.setup.full_gear)) assert.ok(text.includes(line), `${line} in ${text}`);
      // Never a full gear or a curve of another design than the table's.
      const seen = await page.evaluate(() => window.seen);
      const fullGears = new Map();
      for (const { id, qt, text: shownText, curves } of seen) {
        if (id === 'wb-curves') { assert.equal(curves, qt); continue; }
        if (/being worked out/.test(shownText)) continue;
        if (!fullGears.has(qt)) fullGears.set(qt, fullGearWords(report({ ...BUILT_IN, qt: String(qt) }, 0).setup.full_gear));
        for (const line of fullGears.get(qt)) assert.ok(shownText.includes(line), `qt ${qt}: ${line} in ${shownText}`);
      }
      assert.ok(fullGears.size >= 3, `full gear of ${[...fullGears.keys()]}`);
      assert.deepEqual(page.errors, []);
      await page.browserContext().close();
    });
  });
}
