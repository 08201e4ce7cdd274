// The browser build in real headless Chromium and Firefox, against the native programs: the
// same keys give the same screen and the same results file, stored sets outlive a reload, and
// the report panel prints what walschaerts-report prints.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import {
  browserNames, keepDownloads, keptDownload, launchBrowser, pixelsDifferingFrom, root,
  serveSite, transcript, typeKeys, waitForKeyWait,
} from './harness.mjs';

const native = process.env.WALSCHAERTS_NATIVE_BUILD || join(root, 'build');
const headlessProgram = join(native, 'walschaerts-headless');
const reportProgram = join(native, 'walschaerts-report');

let server;
let browser;
const scratch = mkdtempSync(join(tmpdir(), 'walschaerts-web-test-'));

before(async () => {
  for (const program of [headlessProgram, reportProgram]) {
    assert.ok(existsSync(program), `${program} is missing: build the native programs first`);
  }
  server = await serveSite();
});

after(async () => {
  server?.close();
  rmSync(scratch, { recursive: true, force: true });
});

// A page in a browser context of its own, so its stored files start empty; what it offers
// for download is kept for the test to read.
async function freshPage(site = server) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(String(error)));
  // Everything the page needs comes from its own folder.
  page.on('request', (request) => {
    const url = request.url();
    if (!url.startsWith(site.url) && !/^(blob|data):/.test(url)) page.errors.push(`fetched ${url}`);
  });
  await keepDownloads(page);
  await page.goto(`${site.url}#classic`);  // the classic program's view
  await waitForKeyWait(page);
  return page;
}

async function downloaded(page, buttonId, name) {
  return downloadedBy(page, `#${buttonId}`, name);
}

async function downloadedBy(page, selector, name) {
  await page.click(selector);
  return keptDownload(page, name);
}

// A headless run of the same keys in a fresh folder: its results file and final screen.
function headlessRun(script, files = {}) {
  const folder = mkdtempSync(join(scratch, 'headless-'));
  for (const [name, text] of Object.entries(files)) writeFileSync(join(folder, name), text);
  const run = spawnSync(headlessProgram, ['-', '--shots', 'shots'], { cwd: folder, input: script });
  return { folder, status: run.status, out: run.stdout.toString() };
}

// The data file of the native tests' kind: the default gear under another title.
function gearSet(title, portWidth) {
  return `${title}\n1\n8.250000\n19.000000\n20.625000\n9.125000\n5.500000\n4.250000\n34.000000\n` +
    `0.000000\n9.500000\n3.000000\n${portWidth.toFixed(6)}\n0.680000\n1.875000\n11.250000\n` +
    '6.000000\n0.000000\n10.000000\n10.000000\n16.845400\n';
}

const enters = (n) => Array(n).fill('Enter');
const chars = (text) => [...text];

// Opens `sets` as the page's data file through its button, as a user picks a file, and
// waits for the program that starts again on it to ask for its first key; the file's path.
async function openDataFile(page, name, sets) {
  const file = join(scratch, name);
  writeFileSync(file, sets);
  await (await page.$('#data-file-input')).uploadFile(file);
  await page.waitForFunction(() => window.walschaerts.generation === 2 && window.walschaerts.waitingForKey);
  return file;
}

for (const browserName of browserNames) {
  describe(`in ${browserName}`, () => {
    before(async () => { browser = await launchBrowser(browserName); });
    after(async () => { await browser?.close(); });

    describe('the interactive program in the page', () => {
      test('the default run gives the headless screen pixel for pixel and its results file byte for byte', async () => {
        const page = await freshPage();
        await typeKeys(page, ['x', 'x', 'N', 'O', '1', '5', 'Enter']);
        await waitForKeyWait(page);
        assert.equal(await page.evaluate(() => window.walschaerts.readingFrom), 'screen');
        const atDiagram = headlessRun('xxNO15\\r');
        assert.equal(await pixelsDifferingFrom(page, join(atDiagram.folder, 'shots', 'final.png')), 0);
        const png = join(scratch, `screen-${browser.walschaertsName}.png`);
        writeFileSync(png, await downloaded(page, 'save-png', 'walschaerts-screen.png'));
        assert.equal(await pixelsDifferingFrom(page, png), 0);

        await typeKeys(page, ['9', '9', 'Enter', 'x']);
        await page.waitForFunction(() => window.walschaerts.ended);
        assert.equal(await page.evaluate(() => window.walschaerts.exitStatus), 0);
        assert.equal(await page.evaluate(() => window.walschaerts.readingFrom), null);
        const whole = headlessRun('xxNO15\\r99\\rx');
        assert.equal(whole.status, 0);
        const results = await downloaded(page, 'download-results', 'results');
        assert.deepEqual(results, readFileSync(join(whole.folder, 'results')));
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
      });

      test('a data file opened from disk is kept, with its deletions and saves, across a reload', async () => {
        const page = await freshPage();
        await openDataFile(page, 'two-sets.txt', gearSet('First', 0.51) + gearSet('Second', 0.52));

        // Delete the first set (the second is then loaded), change yg, save as "Saved", quit.
        await typeKeys(page, [' ', '1', 'Enter', 'd']);
        await typeKeys(page, ['Y', 'Enter', ...chars('8.5'), 'Enter', ...enters(18), 'N', 'Y']);
        await typeKeys(page, [...chars('Saved'), 'Enter', 'O', '9', '9', 'Enter', ' ']);
        await page.waitForFunction(() => window.walschaerts.ended);
        await page.evaluate(() => window.walschaerts.synced());
        assert.match(await transcript(page), /1 First\n2 Second\n/);

        await page.reload();
        await waitForKeyWait(page);
        await typeKeys(page, [' ']);
        await waitForKeyWait(page);
        const listing = (await transcript(page)).match(/Files available are:-\n\n([^]*?)\nselect loco/);
        assert.ok(listing, await transcript(page));
        assert.equal(listing[1], '1 Second\n2 Saved\n');

        const stored = (await downloaded(page, 'download-data', 'waldata')).toString();
        assert.equal(stored.split('\n')[0], 'Second');
        assert.match(stored, /\nSaved\n1\n8\.500000\n/);
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
      });

      test('a cursor key at the set selection types nothing; the moving picture runs and stops on a key', async () => {
        const page = await freshPage();
        await openDataFile(page, 'two-sets.txt', gearSet('First', 0.51) + gearSet('Second', 0.52));

        // Up is 0 and 72, the code of H: neither may reach the number typed.
        await typeKeys(page, [' ', 'ArrowUp', 'ArrowLeft', '2', 'Enter', 'l']);
        await waitForKeyWait(page);
        assert.match(await transcript(page), /select loco\t2\n/);

        await typeKeys(page, ['N', 'M', '1', '5', 'Enter']);
        const start = await page.evaluate(() => window.walschaerts.framesShown);
        await page.waitForFunction((from) => window.walschaerts.framesShown > from + 20, {}, start);
        assert.equal(await page.evaluate(() => window.walschaerts.waitingForKey), false);
        await page.keyboard.press('x');
        await waitForKeyWait(page);
        const stopped = await page.evaluate(() => window.walschaerts.framesShown);
        await new Promise((done) => setTimeout(done, 300));
        assert.equal(await page.evaluate(() => window.walschaerts.framesShown), stopped);

        // Started again while the picture runs: the old program stops at its next frame and the
        // new one waits at its opening screen.
        await typeKeys(page, ['1', '5', 'Enter']);
        await page.waitForFunction((from) => window.walschaerts.framesShown > from + 5, {}, stopped);
        await page.click('#restart');
        await page.waitForFunction(() => window.walschaerts.generation === 3 && window.walschaerts.waitingForKey);
        const afterRestart = await page.evaluate(() => window.walschaerts.framesShown);
        await new Promise((done) => setTimeout(done, 300));
        assert.equal(await page.evaluate(() => window.walschaerts.framesShown), afterRestart);
        assert.equal(await page.evaluate(() => window.walschaerts.readingFrom), 'console');
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
      });
    });

    describe('the report panel', () => {
      test('its table for three angles is the native report and its CSV agrees within 1e-9', async () => {
        const page = await freshPage();
        const data = await openDataFile(page, 'report-sets.txt', gearSet('First', 0.51) + gearSet('Second', 0.594));

        const before = await transcript(page);
        await page.type('#report-form input[name=set]', 'Second');
        await page.$eval('#report-form input[name=angles]', (input) => { input.value = ''; });
        await page.type('#report-form input[name=angles]', '20,-7.5,0.25');
        // What is typed into the form does not reach the program, which still waits at its
        // opening screen.
        assert.equal(await transcript(page), before);
        assert.equal(await page.evaluate(() => window.walschaerts.waitingForKey), true);
        await page.click('#run-report');
        await page.waitForFunction(() => window.walschaerts.lastReport, { timeout: 30000 });
        const table = await page.$eval('#report-table', (pre) => pre.textContent);
        const args = ['--set', 'Second', '--angles=20,-7.5,0.25', data];
        assert.equal(table, execFileSync(reportProgram, args).toString());

        // Keys go to the program only once it has the keyboard again, when its pane is clicked.
        await page.keyboard.press('x');
        await new Promise((done) => setTimeout(done, 200));
        assert.equal(await transcript(page), before);
        await page.click('#console-pane');
        await page.keyboard.press('x');
        await page.waitForFunction((text) => window.walschaerts.transcript() !== text, {}, before);

        const csv = (await downloaded(page, 'download-csv', 'report.csv')).toString();
        const nativeCsv = execFileSync(reportProgram, [...args, '--format', 'csv']).toString();
        const rows = (text) => text.trim().split('\n').map((line) => line.split(','));
        const ours = rows(csv);
        const theirs = rows(nativeCsv);
        assert.deepEqual(ours[0], theirs[0]);
        assert.equal(ours.length, 4);
        assert.equal(ours.length, theirs.length);
        for (let r = 1; r < ours.length; r += 1) {
          ours[r].forEach((cell, c) => {
            const other = theirs[r][c];
            assert.equal(cell === '', other === '', `row ${r} column ${theirs[0][c]}`);
            if (cell === '') return;
            const a = Number(cell);
            const b = Number(other);
            assert.ok(Math.abs(a - b) <= 1e-9 * Math.max(Math.abs(a), Math.abs(b)), `${cell} against ${other}`);
          });
        }
        assert.match(await page.$eval('#report-chart img', (img) => img.src), /^blob:/);

        // A sweep of more angles than one chart shows still gives its table, without the chart.
        await page.click('#report-form input[value=sweep]');
        await page.click('#run-report');
        await page.waitForFunction(() => window.walschaerts.lastReport && !window.walschaerts.lastReport.svg);
        const sweep = execFileSync(reportProgram, ['--set', 'Second', '--sweep=-45:45:1', data]).toString();
        assert.equal(await page.$eval('#report-table', (pre) => pre.textContent), sweep);
        assert.match(await page.$eval('#report-status', (p) => p.textContent), /No chart: .*at most 50 angles/);
        assert.equal(await page.$('#report-chart img'), null);
        await page.click('#report-form input[value=angles]');

        // A bad angle is reported, not shown as a table.
        await page.$eval('#report-form input[name=angles]', (input) => { input.value = 'fifteen'; });
        await page.click('#run-report');
        await page.waitForFunction(() => document.getElementById('report-status').classList.contains('error'));
        assert.equal(await page.$eval('#report-table', (pre) => pre.textContent), '');
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
      });
    });

    describe('the report panel\'s motion files', () => {
      test('its motion files are the native report\'s, every number within 1e-9', async () => {
        const page = await freshPage();
        await page.$eval('#report-form input[name=angles]', (input) => { input.value = '15'; });
        await page.select('#report-form select[name=unit]', 'in');
        const dxf = (await downloadedBy(page, '#motion-files button[data-file=dxf]', 'gear.dxf')).toString();
        const native = execFileSync(reportProgram, ['--angles', '15', '--unit', 'in', '--dxf', '-',
                                                    '--crank', '0:270:90', '--envelope']).toString();
        const ours = dxf.split('\n');
        const theirs = native.split('\n');
        assert.equal(ours.length, theirs.length);
        ours.forEach((line, k) => {
          const a = Number(line);
          const b = Number(theirs[k]);
          if (line.trim() === '' || Number.isNaN(a) || Number.isNaN(b)) assert.equal(line, theirs[k], `line ${k + 1}`);
          else assert.ok(Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(b)), `line ${k + 1}: ${line} against ${theirs[k]}`);
        });
        const gltf = JSON.parse((await downloadedBy(page, '#motion-files button[data-file=gltf]', 'gear.gltf')).toString());
        assert.equal(gltf.asset.version, '2.0');
        assert.equal(gltf.nodes.length, 13);
        assert.deepEqual(gltf.animations.map((animation) => animation.name), ['lift arm 15']);

        // What cannot be made is told, not downloaded.
        await page.$eval('#report-form input[name=angles]', (input) => { input.value = '15,0'; });
        await page.click('#motion-files button[data-file=svg_motion]');
        await page.waitForFunction(() => document.getElementById('report-status').classList.contains('error'));
        assert.match(await page.$eval('#report-status', (p) => p.textContent), /show one lift-arm angle, 2 were given/);
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
      });
    });

    describe('a host that serves .wasm as application/octet-stream', () => {
      test('still starts the program and answers the report panel', async () => {
        const octetServer = await serveSite({ wasmType: 'application/octet-stream' });
        try {
          const page = await freshPage(octetServer);
          await page.click('#run-report');
          await page.waitForFunction(() => window.walschaerts.lastReport, { timeout: 30000 });
          const table = await page.$eval('#report-table', (pre) => pre.textContent);
          assert.equal(table, execFileSync(reportProgram, ['--angles=15,0,-15']).toString());
          assert.deepEqual(page.errors, []);
          await page.browserContext().close();
        } finally {
          octetServer.close();
        }
      });
    });
  });
}
