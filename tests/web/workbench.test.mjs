// The workbench against the batch report, in Chromium and Firefox: the same design and notches
// give the table the report prints, to every decimal, a lap the valve never clears shows as
// the report shows it, a fault is marked at its field with the last results kept, a save
// appends to the stored data file what the native append writes (and warns when the set is
// past the classic chooser's nine), undo, redo and revert walk through every field, the unit
// converts the design as the engine read it, a pinned reference is drawn beside the design,
// and the design stays between visits. Every test has a browser context of its own, so no
// storage is shared between them.
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import {
  browserNames, launchBrowser, openWorkbench, root, serveSite, transcript, typeKeys, workbenchReady,
} from './harness.mjs';

const native = process.env.WALSCHAERTS_NATIVE_BUILD || join(root, 'build');
const reportProgram = join(native, 'walschaerts-report');
const scratch = mkdtempSync(join(tmpdir(), 'walschaerts-workbench-test-'));
const NOTCHES = '25,15,-15,-25';
const LENGTHS = ['yg', 'pk', 'eh', 'qf', 'qt', 'ab', 'db', 'dd1', 'pr', 'ao', 'pw', 'lap', 'eg', 'es',
  'cs', 'd1c', 'fa', 'ka', 'ro'];
let server;
let browser;
let page;

before(async () => { server = await serveSite(); });
after(() => {
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

const ready = () => workbenchReady(page);

// The rows of numbers of a table: the report's text rows, or the workbench's rows of a class
// (the design's, the reference's or the change between them).
function reportRows(text) {
  return text.split('\n').filter((line) => /^\s+-?\d+\.\d{3}\s/.test(line)).map((line) => line.trim().split(/\s+/));
}
const pageRows = (kind = 'current') => page.$$eval(`#wb-table tr.${kind}`, (rows) => rows.map((row) =>
  [...row.querySelectorAll('td')].slice(1, 13).map((cell) => cell.textContent)));
const reportAt = (angles, ...words) => execFileSync(reportProgram, [`--angles=${angles}`, '--format', 'text', ...words]).toString();
const report = (...words) => reportAt(NOTCHES, ...words);

async function typeInto(field, text) {
  await page.$eval(`#wb-${field}`, (input) => { input.focus(); input.select(); });
  await page.keyboard.type(text);
  await ready();
}

async function chooseUnit(unit) {
  await page.select('#wb-unit', unit);
  await ready();
}

async function undoByKey() {
  await page.keyboard.down('Control');
  await page.keyboard.press('z');
  await page.keyboard.up('Control');
}

// The design in the page's state and in every field of the form, the unit and notches included.
const shown = () => page.evaluate(() => ({
  design: JSON.stringify(window.workbench.state.design),
  fields: [...document.querySelectorAll('#wb-form input:not([type=checkbox]):not([type=file]), #wb-form select')]
    .filter((field) => field.id !== 'wb-sets').map((field) => `${field.id}=${field.value}`),
}));

// One set of a data file as the native programs write it, and a file of such sets.
function setText(values, title, piston = 1) {
  return `${title}\n${piston}\n${LENGTHS.map((name) => Number(values[name]).toFixed(6)).join('\n')}\n`;
}
function dataFile(values, title = 'Overlapped') {
  const file = join(scratch, title);
  writeFileSync(file, setText(values, title));
  return file;
}

const storedDataFile = () => page.evaluate(() => {
  const bytes = window.walschaerts.dataFile();
  return bytes ? new TextDecoder().decode(bytes) : '';
});

const fileStatus = () => page.$eval('#wb-file-status', (status) => status.textContent);

async function waitForFileStatus(pattern) {
  await page.waitForFunction((source) => new RegExp(source).test(document.querySelector('#wb-file-status').textContent),
    { timeout: 20000 }, pattern.source);
}

// Opens a data file through the page's file chooser, once the classic program has read its store.
async function openDataFile(file) {
  await page.waitForFunction(() => window.walschaerts.waitingForKey, { timeout: 20000 });
  const chooser = await page.$('#wb-file-input');
  await chooser.uploadFile(file);
  await waitForFileStatus(/is the data file now/);
}

// The sets the classic program's chooser offers, in its own view.
async function classicChooser() {
  await page.click('#view-classic');
  // The program takes the keyboard once its view is laid out, a frame or more after the click.
  await page.waitForFunction(() => document.getElementById('program').contains(document.activeElement),
    { timeout: 20000 });
  const before = (await transcript(page)).length;
  await typeKeys(page, [' ']);
  await page.waitForFunction((from) => /select loco/.test(window.walschaerts.transcript().slice(from)),
    { timeout: 20000 }, before);
  const listings = [...(await transcript(page)).matchAll(/Files available are:-\n\n([^]*?)\nselect loco/g)];
  assert.ok(listings.length, await transcript(page));
  return listings.at(-1)[1];
}

for (const browserName of browserNames) {
  describe(`the workbench in ${browserName}`, () => {
    before(async () => { browser = await launchBrowser(browserName); });
    after(async () => { await browser?.close(); });
    beforeEach(async () => { page = await openWorkbench(browser, server.url); });
    afterEach(async () => {
      const errors = page.errors;
      await page.browserContext().close();
      assert.deepEqual(errors, []);
    });

    test('its table is the report text of the same design and notches', async () => {
      assert.deepEqual(await pageRows(), reportRows(report()));
    });

    test('its ovals are the report\'s poses: valve travel against the crosshead', async () => {
      const file = join(scratch, 'poses.csv');
      execFileSync(reportProgram, [`--angles=${NOTCHES}`, '--poses', file]);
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
      await chooseUnit('in');
      const made = await page.evaluate(async () => {
        const files = {};
        const status = document.querySelector('#wb-status');
        const link = HTMLAnchorElement.prototype.click;
        HTMLAnchorElement.prototype.click = function keep() { files[this.download] = this.href; };
        try {
          for (const button of document.querySelectorAll('#wb-motion-files button')) {
            const before = Object.keys(files).length;
            button.click();
            const start = performance.now();
            while (Object.keys(files).length === before && !status.textContent && performance.now() - start < 15000)
              await new Promise((resolve) => setTimeout(resolve, 20));
          }
        } finally {
          HTMLAnchorElement.prototype.click = link;
        }
        const texts = {};
        for (const [name, href] of Object.entries(files)) texts[name] = await (await fetch(href)).text();
        return { texts, status: status.textContent };
      });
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
      const wanted = JSON.parse(execFileSync(reportProgram, ['--angles=25%,-40%', '--format', 'json']).toString());
      await page.$eval('#wb-notches', (field) => { field.value = '25%, -40%'; field.dispatchEvent(new Event('change', { bubbles: true })); });
      await page.waitForFunction(() => window.workbench.state.answer.notches.length === 2, { timeout: 20000 });
      await ready();
      const angles = await page.evaluate(() => window.workbench.state.answer.notches.map((notch) => notch.angle));
      wanted.angles.forEach((notch, index) => assert.ok(Math.abs(angles[index] - notch.angle) <= 1e-4, `${notch.angle} against ${angles[index]}`));
      assert.match(await page.$eval('#wb-table', (table) => table.textContent), /25% →/);
    });

    test('a lap the valve never clears shows as the report shows it', async () => {
      await typeInto('lap', '5');
      const values = await page.evaluate(() => window.workbench.state.design.values);
      const rows = await pageRows();
      assert.deepEqual(rows, reportRows(report(dataFile(values))));
      assert.ok(rows[0].includes('-'), 'the cut-off that does not happen is a dash');
      assert.match(await page.$eval('#wb-table', (t) => t.textContent), /the valve never opens/);
    });

    test('a value that cannot be read, or a gear that cannot be assembled, is marked at its field, the last results kept and stale', async () => {
      const before = await pageRows();
      const fault = (field) => page.$eval(`.wb-field[data-field="${field}"] .wb-fault`, (f) => f.textContent);
      const stale = () => page.$eval('#wb-results', (r) => r.classList.contains('stale'));
      // A union link too long to reach the combination lever's foot at some notch: the
      // figures of the notches where it still reaches mean nothing either.
      // Each wrong value arrives whole, as pasted: typed, its first digits could be a design
      // of their own.
      const paste = async (field, text) => {
        await page.$eval(`#wb-${field}`, (input, value) => {
          input.value = value;
          input.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
        }, text);
        await ready();
      };
      for (const [field, wrong, right, why] of [['eh', '1 3/', '20 5/8', /eh/],
        ['cs', '30', '6', /cannot be assembled at lift-arm angle -?\d+, crank angle -?\d+: the union link cs cannot reach/]]) {
        await paste(field, wrong);
        assert.match(await fault(field), why);
        assert.ok(await stale());
        assert.deepEqual(await pageRows(), before);
        await typeInto(field, right);
        assert.equal(await fault(field), '');
        assert.ok(!(await stale()));
        assert.deepEqual(await pageRows(), before);
      }
    });

    test('a design saved is appended as the native append writes it; after an incomplete set the save is refused and the design kept', async () => {
      await page.waitForFunction(() => window.walschaerts.waitingForKey, { timeout: 20000 });
      await typeInto('title', 'Saved_Here');
      await typeInto('pk', '18 1/2');
      const before = await storedDataFile();
      await page.click('#wb-save');
      await waitForFileStatus(/^Saved as set/);
      const values = await page.evaluate(() => window.workbench.state.answer.set);
      assert.equal(await storedDataFile(), before + setText(values, 'Saved_Here'));

      const incomplete = `${await storedDataFile()}Half\n1\n8.25\n`;
      await page.evaluate((text) => window.walschaerts.replaceDataFile(new TextEncoder().encode(text)), incomplete);
      await typeInto('lap', '.75');
      const design = await shown();
      await page.click('#wb-save');
      await waitForFileStatus(/refused/);
      assert.match(await fileStatus(), /incomplete set starts on line/);
      assert.equal(await storedDataFile(), incomplete);
      assert.deepEqual(await shown(), design);
    });

    test('a save that makes the tenth set warns that the classic chooser offers only the first nine', async () => {
      const built = await page.evaluate(() => window.workbench.state.answer.set);
      let sets = '';
      for (let n = 1; n <= 8; n += 1) sets += setText(built, `Set_${n}`);
      const file = join(scratch, 'eight-sets');
      writeFileSync(file, sets);
      await openDataFile(file);
      assert.equal(await storedDataFile(), sets);
      for (const [title, place, warned] of [['Ninth', 9, false], ['Tenth', 10, true]]) {
        await typeInto('title', title);
        await page.click('#wb-save');
        await waitForFileStatus(new RegExp(`^Saved as set ${place}\\b`));
        assert.equal(/only the first 9\b/.test(await fileStatus()), warned, await fileStatus());
        assert.equal(await page.$eval('#wb-file-status', (status) => status.classList.contains('warning')), warned);
        sets += setText(built, title);
        assert.equal(await storedDataFile(), sets);
      }
      const listed = await page.$$eval('#wb-sets option', (options) => options.map((option) => option.textContent));
      assert.equal(listed.length, 10);
      listed.forEach((text, index) => assert.equal(/not offered/.test(text), index === 9, text));
      const offered = Array.from({ length: 8 }, (_, n) => `${n + 1} Set_${n + 1}\n`).join('');
      assert.equal(await classicChooser(), `${offered}9 Ninth\n`);
    });

    test('undo and redo restore every field', async () => {
      const steps = [await shown()];
      for (const [field, text] of [['pk', '18 1/2'], ['ro', '.5e1'], ['title', 'Tried'], ['qt', '5.25']]) {
        await typeInto(field, text);
        steps.push(await shown());
      }
      for (let at = steps.length - 2; at >= 0; at -= 1) {
        await undoByKey();
        assert.deepEqual(await shown(), steps[at], `undo to step ${at}`);
      }
      for (let at = 1; at < steps.length; at += 1) {
        await page.click('#wb-redo');
        assert.deepEqual(await shown(), steps[at], `redo to step ${at}`);
      }
    });

    test('revert gives back the set loaded from the data file in every field, as one step undone at once', async () => {
      const built = await page.evaluate(() => window.workbench.state.answer.set);
      const file = join(scratch, 'two-sets');
      writeFileSync(file, setText(built, 'First') + setText({ ...built, pk: 18.5, lap: 0.75 }, 'Second', -1));
      await openDataFile(file);
      await page.select('#wb-sets', '1');
      await page.click('#wb-load');
      await ready();
      const loaded = await shown();
      const loadedRows = await pageRows();
      for (const [field, text] of [['pk', '19 1/4'], ['title', 'Changed'], ['qt', '5.25']]) await typeInto(field, text);
      await page.select('#wb-piston', '1');
      await ready();
      const changed = await shown();
      await page.click('#wb-revert');
      await ready();
      assert.deepEqual(await shown(), loaded);
      assert.deepEqual(await pageRows(), loadedRows);
      await page.click('#wb-undo');
      await ready();
      assert.deepEqual(await shown(), changed);
      await page.click('#wb-redo');
      await ready();
      assert.deepEqual(await shown(), loaded);
    });

    test('converting the design to millimetres multiplies every length as the engine read it, undone with its unit; without it only the unit changes', async () => {
      await chooseUnit('in');
      await typeInto('lap', '11/16');
      const inches = await page.evaluate(() => window.workbench.state.answer.set);
      assert.equal(inches.lap, 0.6875);
      const before = await shown();
      const marks = () => page.$$eval('.wb-unit', (all) => [...new Set(all.map((mark) => mark.textContent))]);
      const values = () => page.evaluate(() => window.workbench.state.design.values);

      await page.click('#wb-convert');
      await chooseUnit('mm');
      const converted = await values();
      for (const name of LENGTHS) assert.equal(Number(converted[name]), Number((inches[name] * 25.4).toFixed(6)), name);
      assert.equal(converted.lap, '17.4625');
      assert.deepEqual(await marks(), ['mm']);
      const convertedRows = reportRows(report('--unit', 'mm', dataFile(converted, 'Converted')));
      assert.deepEqual(await pageRows(), convertedRows);
      const after = await shown();
      await page.click('#wb-undo');
      await ready();
      assert.deepEqual(await shown(), before);
      assert.deepEqual(await marks(), ['in']);
      await page.click('#wb-redo');
      await ready();
      assert.deepEqual(await shown(), after);
      assert.deepEqual(await pageRows(), convertedRows);

      await page.click('#wb-convert');
      await chooseUnit('in');
      assert.deepEqual(await values(), converted);
      assert.deepEqual(await marks(), ['in']);
      assert.equal(await page.$eval('#wb-step', (step) => step.textContent), '1/64 in');

      // A design with a fault has no lengths as the engine read them: it stays as typed.
      await page.click('#wb-convert');
      await typeInto('eh', '1 3/');
      const faulty = await shown();
      await chooseUnit('mm');
      assert.deepEqual(await shown(), faulty);
      assert.match(await page.$eval('#wb-status', (status) => status.textContent), /not converted/);
    });

    test('with "convert the design" ticked, a design of no unit is only read in the unit chosen, and the note beside the unit says so', async () => {
      const lengths = () => page.evaluate(() => window.workbench.state.design.values);
      const note = () => page.$eval('#wb-unit-note', (line) => (line.getClientRects().length ? line.textContent : null));
      const start = await lengths();
      await page.click('#wb-convert');
      // To, what the note says, and whether the lengths were converted.
      for (const [unit, says, converted] of [
        ['mm', /^Not converted: the design had no unit to convert from; its lengths are now read as millimetres\.$/, false],
        ['', /^Not converted: .*in millimetres until now, are now of no unit\.$/, false],
        ['in', /read as inches\.$/, false],
        ['mm', null, true],
      ]) {
        await chooseUnit(unit);
        if (says) assert.match(await note() ?? '(none shown)', says, `to "${unit}"`);
        else assert.equal(await note(), null, `to "${unit}"`);
        assert.equal((await lengths()).ab !== start.ab, converted, `to "${unit}"`);
      }
    });

    test('a conversion takes the pinned reference and the loaded set with it, and so does its undo', async () => {
      const inches = await page.evaluate(() => window.workbench.state.answer.set);
      const millimetres = Object.fromEntries(LENGTHS.map((name) => [name, Number((inches[name] * 25.4).toFixed(6))]));
      const referenceIn = (ab) => page.waitForFunction((length) => {
        const reference = window.workbench.state.reference;
        return reference.answer && reference.answer.set.ab === length && reference.curves && reference.curves.set.ab === length;
      }, { timeout: 20000 }, ab);
      await chooseUnit('in');
      await page.click('#wb-pin');
      await typeInto('pk', '18 1/2');
      await page.click('#wb-convert');
      await chooseUnit('mm');
      await referenceIn(millimetres.ab);
      await ready();
      assert.deepEqual(await pageRows('reference'), reportRows(report('--unit', 'mm', dataFile(millimetres, 'Reference'))));

      await page.click('#wb-undo');
      await referenceIn(inches.ab);
      await ready();
      assert.deepEqual(await pageRows('reference'), reportRows(report('--unit', 'in')));

      // Revert after the conversion: the loaded set in millimetres, not its inch figures.
      await page.click('#wb-redo');
      await ready();
      await page.click('#wb-revert');
      await ready();
      const reverted = await page.evaluate(() => window.workbench.state.design.values);
      for (const name of LENGTHS) assert.equal(Number(reverted[name]), millimetres[name], name);
      assert.equal(await page.$eval('#wb-unit', (unit) => unit.value), 'mm');
    });

    test('a pinned reference is in the table with the change, and drawn in a colour of its own under the ovals and curves, until unpinned', async () => {
      // The strokes of the ovals and of each curve's plot, in the order they are drawn.
      const strokes = () => page.evaluate(() => ({
        ovals: [...document.querySelectorAll('#wb-ovals path.oval')].map((path) => path.getAttribute('stroke')),
        curves: [...document.querySelectorAll('#wb-curves svg')].map((svg) =>
          [...svg.querySelectorAll('path')].map((path) => path.getAttribute('stroke'))),
      }));
      const alone = await strokes();
      await page.click('#wb-pin');
      await typeInto('pk', '18 1/2');
      const values = await page.evaluate(() => window.workbench.state.answer.set);
      const current = reportRows(report(dataFile(values, 'Changed')));
      const reference = reportRows(report());
      assert.deepEqual(await pageRows(), current);
      assert.deepEqual(await pageRows('reference'), reference);
      // Each event's change is the difference of the two printed figures, to their decimals.
      const decimals = [3, 3, 3, 1, 1, 1, 3, 3, 1, 1, 1, 3];
      const change = current.map((row, r) => row.map((cell, i) => {
        const by = Number(cell) - Number(reference[r][i]);
        if (i === 0 || !Number.isFinite(by) || by === 0) return '';
        return `${by > 0 ? '+' : ''}${by.toFixed(decimals[i])}`;
      }));
      assert.deepEqual(await pageRows('change'), change);
      assert.ok(change.flat().some((cell) => cell !== ''));

      const pinned = await strokes();
      const colour = pinned.ovals[0];
      assert.ok(!alone.ovals.includes(colour) && !alone.curves.flat().includes(colour), `${colour} is the design's colour too`);
      assert.deepEqual(pinned.ovals, [...alone.ovals.map(() => colour), ...alone.ovals]);
      assert.deepEqual(pinned.curves, alone.curves.map((plot) => [colour, colour, ...plot]));

      // Other notches: the reference is worked out again at them.
      await page.$eval('#wb-notches', (field) => { field.value = '10, -5'; field.dispatchEvent(new Event('change', { bubbles: true })); });
      await page.waitForFunction(() => document.querySelectorAll('#wb-table tr.reference').length === 2
        && window.workbench.state.reference.answer.notches.length === 2, { timeout: 20000 });
      await ready();
      assert.deepEqual(await pageRows(), reportRows(reportAt('10,-5', dataFile(values, 'Changed'))));
      assert.deepEqual(await pageRows('reference'), reportRows(reportAt('10,-5')));
      assert.deepEqual((await strokes()).ovals.filter((stroke) => stroke === colour).length, 2);

      await page.click('#wb-unpin');
      const unpinned = await strokes();
      assert.deepEqual(unpinned.curves, alone.curves);
      assert.ok(!unpinned.ovals.includes(colour));
      assert.deepEqual(await pageRows('reference'), []);
      assert.deepEqual(await pageRows('change'), []);
    });

    test('the design, the unit and the reference are there again on the next visit', async () => {
      await chooseUnit('mm');
      await typeInto('title', 'Kept');
      await typeInto('pk', '18 1/2');
      await page.click('#wb-pin');
      await typeInto('lap', '.75');
      const before = await shown();
      const table = await page.$eval('#wb-table', (t) => t.textContent);
      await page.reload();
      await ready();
      assert.deepEqual(await shown(), before);
      assert.equal(await page.$eval('#wb-table', (t) => t.textContent), table);
    });
  });
}
