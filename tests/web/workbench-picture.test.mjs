// The workbench's moving picture: the gear with the valve over its port face below it, drawn
// from the engine's description of each frame; the notch chosen shows in the readout, a step
// moves the crank by the picture's step either way, a change of the design draws it afresh,
// and its joints stand where the report's poses put them (in Chromium and Firefox, as the
// served site, a fresh context for each page).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { browserNames, launchBrowser, root, serveSite } from './harness.mjs';

const native = process.env.WALSCHAERTS_NATIVE_BUILD || join(root, 'build');
const reportProgram = join(native, 'walschaerts-report');
const scratch = mkdtempSync(join(tmpdir(), 'walschaerts-picture-test-'));
let server;

before(async () => { server = await serveSite(); });
after(() => {
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// The picture's parts as drawn: each element's shape in numbers, by its part's name.
const drawn = (page) => page.evaluate(() => {
  const shapes = {};
  for (const shape of document.querySelectorAll('#wb-picture [data-part]')) {
    const text = shape.getAttribute('points') || shape.getAttribute('d')
      || ['cx', 'cy', 'r'].map((name) => shape.getAttribute(name)).join(' ');
    shapes[shape.dataset.part] = (text.match(/-?[\d.]+(e[-+]?\d+)?/g) || []).map(Number);
  }
  return { shapes, crank: Number(document.getElementById('wb-picture').dataset.crank),
    readout: document.getElementById('wb-crank').textContent };
});

// Waits until the picture shows the design in the form and the notch chosen.
const pictureReady = (page) => page.waitForFunction(() => document.querySelector('#wb-picture [data-part="valve"]')
  && !window.workbench.engineBusy(), { timeout: 30000, polling: 20 });

async function openWorkbench(browser, viewport = { width: 1366, height: 768 }) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.setViewport(viewport);
  await page.goto(server.url);
  await pictureReady(page);
  return { page, context };
}

for (const name of browserNames) {
  describe(`the workbench's moving picture in ${name}`, () => {
    let browser;
    before(async () => { browser = await launchBrowser(name); });
    after(async () => { await browser?.close(); });

    test('shows the gear, the valve and its port face, its joints where the report puts them', async () => {
      const { page, context } = await openWorkbench(browser);
      const { shapes, crank } = await drawn(page);
      for (const part of ['port-face', 'valve', 'connecting-rod', 'combination-lever', 'link-slot', 'lift-arm'])
        assert.ok(shapes[part] && shapes[part].length >= 3, `${part} is drawn`);
      // The built-in set has piston valves: the port face from column 80 to 560, broken by
      // two ports, and the valve's two heads over them.
      const face = shapes['port-face'];
      assert.equal(face[0], 80);
      assert.equal(face[face.length - 2], 560);
      assert.equal(crank, 0);

      const file = join(scratch, `poses-${name}.csv`);
      execFileSync(reportProgram, ['--angles=25', '--poses', file]);
      const [header, ...lines] = readFileSync(file, 'utf8').trim().split('\n');
      const columns = header.split(',');
      const pose = lines.map((line) => line.split(',').map(Number)).find((row) => row[columns.indexOf('crank')] === 0);
      const at = (joint) => [pose[columns.indexOf(`${joint}_x`)], pose[columns.indexOf(`${joint}_y`)]];
      const ab = 4.25;
      const near = (got, joint, part) => {
        const [x, y] = at(joint);
        assert.ok(Math.abs(got[0] - x) <= 1e-9 * ab && Math.abs(got[1] - y) <= 1e-9 * ab,
          `${part} at ${got} stands where the report puts ${joint} (${x},${y})`);
      };
      // Each rod drawn from joint to joint, as the picture's paths run.
      const rods = { 'connecting-rod': ['D', 'B'], crank: ['B', 'A'], 'return-crank': ['A', 'O'],
        'eccentric-rod': ['O', 'R'], 'lift-arm': ['Q', 'T'], 'radius-rod': ['J', 'E'],
        'combination-lever': ['E', 'G', 'S'], 'union-link': ['S', 'C'], 'pin-G': ['G'], 'pin-H': ['H'] };
      for (const [part, joints] of Object.entries(rods))
        joints.forEach((joint, k) => near(shapes[part].slice(2 * k, 2 * k + 2), joint, part));
      assert.deepEqual(page.errors, []);
      await context.close();
    });

    test('scales to a phone\'s width', async () => {
      const { page, context } = await openWorkbench(browser, { width: 390, height: 844 });
      const { width, documentWidth } = await page.evaluate(() => ({
        width: document.getElementById('wb-picture').getBoundingClientRect().width,
        documentWidth: document.documentElement.scrollWidth,
      }));
      assert.ok(width > 300 && width <= 390, `the picture is ${width} px wide`);
      assert.ok(documentWidth <= 390, `the page is ${documentWidth} px wide`);
      await context.close();
    });

    test('plays, and stops once the classic program\'s view hides it', async () => {
      const { page, context } = await openWorkbench(browser);
      await page.click('#wb-play');
      await page.waitForFunction(() => Number(document.getElementById('wb-picture').dataset.crank) >= 20,
        { timeout: 10000, polling: 20 });
      assert.equal(await page.$eval('#wb-play', (button) => button.textContent), 'Pause');
      await page.click('#view-classic');
      await page.waitForFunction(() => document.getElementById('wb-play').textContent === 'Play', { timeout: 5000 });
      await context.close();
    });

    test('shows the next notch it can give where the one chosen cannot be given, and no picture only when none can', async () => {
      const { page, context } = await openWorkbench(browser);
      const notches = async (list) => {
        await page.$eval('#wb-notches', (field, value) => {
          field.value = value;
          field.dispatchEvent(new Event('change', { bubbles: true }));
        }, list);
        await page.waitForFunction((value) => document.getElementById('wb-picture-notch').dataset.items === value.replace(/ /g, '')
          && !window.workbench.engineBusy(), { timeout: 30000, polling: 20 }, list);
      };
      const seen = () => page.evaluate(() => ({
        options: [...document.getElementById('wb-picture-notch').options].map((option) => option.textContent),
        selected: document.getElementById('wb-picture-notch').selectedIndex,
        note: document.getElementById('wb-picture-note').textContent,
        readout: document.getElementById('wb-crank').textContent,
        stale: document.getElementById('wb-motion').classList.contains('stale'),
      }));
      // A cut-off beyond full gear first: the picture is of the next notch, 15% cut-off.
      await notches('90%, 15%, -15%');
      let shown = await seen();
      assert.deepEqual(shown.options, ['90% cut-off (cannot be given)', '15% cut-off', '-15% cut-off']);
      assert.equal(shown.selected, 1);
      assert.match(shown.note, /^90% cut-off cannot be given: .*beyond full gear.*\. Shown instead: 15% cut-off\.$/);
      assert.match(shown.readout, /^crank \d+° · lift arm [\d.]+° \(15% cut-off\)$/);
      assert.equal(shown.stale, false);
      // Round the list: the last notch chosen cannot be given, the first can.
      await notches('15%, 95%');
      await page.select('#wb-picture-notch', '1');
      await page.waitForFunction(() => /Shown instead: 15% cut-off/.test(document.getElementById('wb-picture-note').textContent)
        && !window.workbench.engineBusy(), { timeout: 30000, polling: 20 });
      assert.equal((await seen()).selected, 0);
      // None can be given: no picture, with each notch's reason.
      await notches('90%, 95%');
      shown = await seen();
      assert.match(shown.readout, /^No picture: 90% cut-off: .*beyond full gear.*; 95% cut-off: .*beyond full gear/);
      assert.deepEqual([shown.note, shown.stale], ['', true]);
      assert.deepEqual(page.errors, []);
      await context.close();
    });

    test('shows the notch chosen, steps by the picture\'s step and follows the design', async () => {
      const { page, context } = await openWorkbench(browser);
      await page.$eval('#wb-notches', (field) => {
        field.value = '25%, 15%, -15%, -25%';
        field.dispatchEvent(new Event('change', { bubbles: true }));
      });
      await page.waitForFunction(() => document.getElementById('wb-picture-notch').options.length === 4
        && document.getElementById('wb-picture-notch').options[1].textContent === '15% cut-off', { timeout: 30000, polling: 20 });
      const report = execFileSync(reportProgram, ['--angles=15%', '--format', 'csv']).toString();
      const angle = Number(report.trim().split('\n')[1].split(',')[1]);
      await page.select('#wb-picture-notch', '1');
      await page.waitForFunction(() => /15% cut-off/.test(document.getElementById('wb-crank').textContent)
        && !window.workbench.engineBusy(), { timeout: 30000, polling: 20 });
      const shown = Number((await drawn(page)).readout.match(/lift arm (-?[\d.]+)°/)[1]);
      assert.ok(Math.abs(shown - angle) <= 0.0005 + 1e-4, `the readout's ${shown}° is the report's ${angle}°`);

      const before = await drawn(page);
      await page.click('#wb-step-frame');
      const stepped = await drawn(page);
      assert.equal(stepped.crank, before.crank + 2);
      assert.notDeepEqual(stepped.shapes.valve, before.shapes.valve);
      await page.click('#wb-step-back');
      await page.click('#wb-step-back');
      assert.equal((await drawn(page)).crank, 358);  // round to the last frame of the turn

      // A longer crank: the picture is drawn again, for the same notch.
      await page.$eval('#wb-ab', (field) => { field.focus(); field.select(); });
      await page.keyboard.type('4.5');
      await page.waitForFunction((old) => {
        const rod = document.querySelector('#wb-picture [data-part="crank"]');
        return rod && rod.getAttribute('points') !== old && !window.workbench.engineBusy();
      }, { timeout: 30000, polling: 20 }, await page.$eval('#wb-picture [data-part="crank"]', (e) => e.getAttribute('points')));
      await pictureReady(page);
      const changed = await drawn(page);
      const [bx, by, ax, ay] = changed.shapes.crank;
      assert.ok(Math.abs(Math.hypot(bx - ax, by - ay) - 4.5) < 1e-9, 'the crank is the new ab long');
      assert.equal(await page.$eval('#wb-picture-notch', (select) => select.selectedIndex), 1);
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  });
}
