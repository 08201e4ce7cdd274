// The workbench against the batch report: the same design and notches give the table the
// report prints, to every decimal, a lap the valve never clears shows as the report shows
// it, a fault is marked at its field with the last results kept, a save appends to the
// stored data file what the native append writes, and undo and redo walk back and forth
// through every field.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launchBrowser, root, serveSite } from './harness.mjs';

const native = process.env.WALSCHAERTS_NATIVE_BUILD || join(root, 'build');
const reportProgram = join(native, 'walschaerts-report');
const scratch = mkdtempSync(join(tmpdir(), 'walschaerts-workbench-test-'));
let server;
let browser;
let page;

before(async () => {
  server = await serveSite();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

async function openWorkbench() {
  page = await browser.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(server.url);
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await ready();
}

// Waits for the table of the design now in the form.
async function ready() {
  await page.waitForFunction(() => document.body.dataset.workbench === 'ready'
    && window.workbench.state.answer && !window.workbench.engineBusy(), { timeout: 20000, polling: 20 });
}

// The rows of numbers of a table: the report's text rows, or the workbench's table.
function reportRows(text) {
  return text.split('\n').filter((line) => /^\s+-?\d+\.\d{3}\s/.test(line)).map((line) => line.trim().split(/\s+/));
}
const pageRows = () => page.$$eval('#wb-table tr.current', (rows) => rows.map((row) =>
  [...row.querySelectorAll('td')].slice(1, 13).map((cell) => cell.textContent)));

async function typeInto(field, text) {
  await page.click(`#wb-${field}`, { clickCount: 3 });
  await page.keyboard.type(text);
  await ready();
}

// A data file of one set as the native programs write it.
function dataFile(values, title = 'Overlapped') {
  const names = ['yg', 'pk', 'eh', 'qf', 'qt', 'ab', 'db', 'dd1', 'pr', 'ao', 'pw', 'lap', 'eg', 'es',
    'cs', 'd1c', 'fa', 'ka', 'ro'];
  const file = join(scratch, title);
  writeFileSync(file, `${title}\n1\n${names.map((name) => Number(values[name]).toFixed(6)).join('\n')}\n`);
  return file;
}

describe('workbench', () => {
  before(openWorkbench);

  test('its table is the report text of the same design and notches', async () => {
    const report = execFileSync(reportProgram, ['--angles=25,15,-15,-25', '--format', 'text']).toString();
    assert.deepEqual(await pageRows(), reportRows(report));
  });

  test('its ovals are the report\'s poses: valve travel against the crosshead', async () => {
    const file = join(scratch, 'poses.csv');
    execFileSync(reportProgram, ['--angles=25,15,-15,-25', '--poses', file]);
    const [head, ...lines] = readFileSync(file, 'utf8').trim().split('\n');
    const columns = head.split(',');
    const rows = lines.map((line) => line.split(',').map(Number));
    const column = (name) => columns.indexOf(name);
    const { notches, ab } = await page.evaluate(() => ({
      notches: window.workbench.state.answer.notches, ab: window.workbench.state.answer.set.ab }));
    for (const notch of notches) {
      const poses = rows.filter((row) => row[column('lift_arm_angle')] === notch.angle);
      assert.equal(poses.length, 361);
      for (const pose of poses) {
        const degree = Math.abs(pose[column('crank')]);
        assert.ok(Math.abs(notch.oval.piston[degree] - pose[column('D_x')]) <= 1e-9 * ab, `piston at ${notch.angle}, ${degree}`);
        assert.ok(Math.abs(notch.oval.valve[degree] - pose[column('valve_travel')]) <= 1e-9 * ab, `valve at ${notch.angle}, ${degree}`);
      }
    }
  });

  test('its motion files are the report\'s for the design and its first notch', async () => {
    await page.select('#wb-unit', 'in');
    await ready();
    const made = await page.evaluate(async () => {
      const files = {};
      const shown = document.querySelector('#wb-status');
      const link = HTMLAnchorElement.prototype.click;
      HTMLAnchorElement.prototype.click = function () { files[this.download] = this.href; };
      try {
        for (const button of document.querySelectorAll('#wb-motion-files button')) {
          const before = Object.keys(files).length;
          button.click();
          const start = performance.now();
          while (Object.keys(files).length === before && !shown.textContent && performance.now() - start < 15000)
            await new Promise((resolve) => setTimeout(resolve, 20));
        }
      } finally {
        HTMLAnchorElement.prototype.click = link;
      }
      const texts = {};
      for (const [name, href] of Object.entries(files)) texts[name] = await (await fetch(href)).text();
      return { texts, status: shown.textContent };
    });
    await page.select('#wb-unit', '');
    await ready();
    assert.equal(made.status, '');
    assert.deepEqual(Object.keys(made.texts).sort(), ['gear.dxf', 'gear.gltf', 'motion.svg', 'poses.csv', 'poses.json']);
    const file = join(scratch, 'first-notch.csv');
    execFileSync(reportProgram, ['--angles=25', '--unit', 'in', '--poses', file]);
    const rows = (text) => text.trim().split('\n').slice(1).map((line) => line.split(',').map(Number));
    const want = rows(readFileSync(file, 'utf8'));
    const got = rows(made.texts['poses.csv']);
    assert.equal(got.length, want.length);
    for (let i = 0; i < want.length; i += 1)
      want[i].forEach((value, j) => assert.ok(Math.abs(got[i][j] - value) <= 1e-9 * Math.max(1, Math.abs(value)), `row ${i}, column ${j}`));
    assert.equal(JSON.parse(made.texts['gear.gltf']).asset.version, '2.0');
    assert.match(made.texts['gear.dxf'], /AC1015/);
  });

  test('a notch given by its cut-off is at the report\'s angle', async () => {
    const report = JSON.parse(execFileSync(reportProgram, ['--angles=25%,-40%', '--format', 'json']).toString());
    await page.$eval('#wb-notches', (field) => { field.value = '25%, -40%'; field.dispatchEvent(new Event('change', { bubbles: true })); });
    await ready();
    await page.waitForFunction(() => window.workbench.state.answer.notches.length === 2);
    const angles = await page.evaluate(() => window.workbench.state.answer.notches.map((notch) => notch.angle));
    report.angles.forEach((notch, index) => assert.ok(Math.abs(angles[index] - notch.angle) <= 1e-4, `${notch.angle} against ${angles[index]}`));
    assert.match(await page.$eval('#wb-table', (table) => table.textContent), /25% →/);
    await page.$eval('#wb-notches', (field) => { field.value = '25, 15, -15, -25'; field.dispatchEvent(new Event('change', { bubbles: true })); });
    await ready();
    await page.waitForFunction(() => window.workbench.state.answer.notches.length === 4);
  });

  test('a lap the valve never clears shows as the report shows it', async () => {
    await typeInto('lap', '5');
    const values = await page.evaluate(() => window.workbench.state.design.values);
    const report = execFileSync(reportProgram,
      ['--angles=25,15,-15,-25', '--format', 'text', dataFile(values)]).toString();
    const rows = await pageRows();
    assert.deepEqual(rows, reportRows(report));
    assert.ok(rows[0].includes('-'), 'the cut-off that does not happen is a dash');
    assert.match(await page.$eval('#wb-table', (t) => t.textContent), /the valve never opens/);
  });

  test('a value that cannot be read is marked at its field, the last results kept and stale', async () => {
    const before = await pageRows();
    await typeInto('eh', '1 3/');
    assert.match(await page.$eval('.wb-field[data-field="eh"] .wb-fault', (f) => f.textContent), /eh/);
    assert.ok(await page.$eval('#wb-results', (r) => r.classList.contains('stale')));
    assert.deepEqual(await pageRows(), before);
    await typeInto('eh', '20 5/8');
    assert.equal(await page.$eval('.wb-field[data-field="eh"] .wb-fault', (f) => f.textContent), '');
  });

  test('a design saved is appended as the native append writes it; after an incomplete set the save is refused', async () => {
    const stored = () => page.evaluate(() => {
      const bytes = window.walschaerts.dataFile();
      return bytes ? new TextDecoder().decode(bytes) : '';
    });
    await page.waitForFunction(() => window.walschaerts.waitingForKey, { timeout: 20000 });
    await typeInto('title', 'Saved_Here');
    await typeInto('pk', '18 1/2');
    const before = await stored();
    await page.click('#wb-save');
    await page.waitForFunction((text) => document.querySelector('#wb-file-status').textContent.startsWith(text),
      {}, 'Saved as set');
    const values = await page.evaluate(() => window.workbench.state.answer.set);
    assert.equal(await stored(), before + readFileSync(dataFile(values, 'Saved_Here'), 'utf8'));

    const incomplete = `${await stored()}Half\n1\n8.25\n`;
    await page.evaluate((text) => window.walschaerts.replaceDataFile(new TextEncoder().encode(text)), incomplete);
    await page.click('#wb-save');
    await page.waitForFunction(() => /refused/.test(document.querySelector('#wb-file-status').textContent));
    assert.match(await page.$eval('#wb-file-status', (p) => p.textContent), /incomplete set starts on line/);
    assert.equal(await stored(), incomplete);
    assert.equal(await page.$eval('#wb-title', (f) => f.value), 'Saved_Here');
  });

  test('undo and redo restore every field', async () => {
    const state = () => page.evaluate(() => JSON.stringify(window.workbench.state.design));
    const form = () => page.$$eval('#wb-form input:not([type=checkbox]), #wb-form select:not(#wb-unit)',
      (fields) => fields.filter((f) => f.id !== 'wb-notches').map((f) => f.value));
    const steps = [[await state(), await form()]];
    for (const [field, text] of [['pk', '18 1/2'], ['ro', '.5e1'], ['title', 'Tried'], ['qt', '5.25']]) {
      await typeInto(field, text);
      steps.push([await state(), await form()]);
    }
    for (let at = steps.length - 2; at >= 0; at -= 1) {
      await page.keyboard.down('Control'); await page.keyboard.press('z'); await page.keyboard.up('Control');
      assert.deepEqual([await state(), await form()], steps[at], `undo to step ${at}`);
    }
    for (let at = 1; at < steps.length; at += 1) {
      await page.click('#wb-redo');
      assert.deepEqual([await state(), await form()], steps[at], `redo to step ${at}`);
    }
    assert.deepEqual(page.errors, []);
  });
});
