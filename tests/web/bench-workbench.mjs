// Benchmark of the workbench in headless Chromium: page load to the workbench ready, and
// from a keystroke in a field (the input event's timeStamp) to the first animation frame
// after the table and ovals are updated, and after the setup figures are too (full gear
// included), for four notches given as angles and four given as cut-offs, and to the frame
// after the curves over -45..45 degrees.
//   node bench-workbench.mjs [KEYSTROKES] [OTHER_SITE]
// With OTHER_SITE (the site folder of another build), both sites are measured in turns, a
// round of each after the other, and their figures printed side by side.
import { launchBrowser, serveSite, site } from './harness.mjs';

const strokes = Number(process.argv[2] || 40);
const other = process.argv[3];
const ROUNDS = 4;
const NOTCHES = [['four angle notches', '25, 15, -15, -25'], ['four cut-off notches', '40%, 20%, -20%, -40%']];
const quantile = (list, q) => { const s = [...list].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };

async function ready(page) {
  await page.waitForFunction(() => document.body.dataset.workbench === 'ready' && window.workbench.state.answer
    && !window.workbench.engineBusy(), { timeout: 20000, polling: 5 });
}

// From each input to the frame that showed the table, the setup figures (the table's frame
// where full gear came with it) and the curves.
function delays(timings) {
  const byInput = new Map();
  for (const t of timings) {
    const seen = byInput.get(t.input) || {};
    seen[t.kind] = t.frame - t.input;
    if (t.kind === 'table') seen.engine = t.engine;
    byInput.set(t.input, seen);
  }
  const all = [...byInput.values()].filter((d) => d.table !== undefined);
  const split = all.some((d) => d.setup !== undefined);
  return {
    table: all.map((d) => d.table),
    engine: all.map((d) => d.engine),
    setup: all.filter((d) => !split || d.setup !== undefined).map((d) => Math.max(d.table, split ? d.setup : d.table)),
    curves: [...byInput.values()].filter((d) => d.curves !== undefined).map((d) => d.curves),
  };
}

async function measure(browser, url, figures) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(url);
  await ready(page);
  figures.load.push(await page.evaluate(() => window.workbench.readyAt));
  for (const [label, notches] of NOTCHES) {
    await page.$eval('#wb-notches', (field, text) => { field.value = text; field.dispatchEvent(new Event('change', { bubbles: true })); }, notches);
    await ready(page);
    await page.evaluate(() => { window.workbenchTimings.length = 0; });
    for (let i = 0; i < strokes; i += 1) {
      await page.click('#wb-lap', { clickCount: 3 });
      // At a brisk typist's pace: a key every 120 ms.
      await page.keyboard.type(i % 2 ? '0.68' : '0.69', { delay: 120 });
      await ready(page);
      await new Promise((done) => setTimeout(done, 30));
    }
    const found = delays(await page.evaluate(() => window.workbenchTimings));
    const into = figures[label] || (figures[label] = { table: [], engine: [], setup: [], curves: [] });
    for (const key of Object.keys(into)) into[key].push(...found[key]);
  }
  await context.close();
}

const servers = [await serveSite()];
if (other) servers.push(await serveSite({ folder: other }));
const names = other ? ['this site', other] : [site];
const browser = await launchBrowser();
try {
  const figures = servers.map(() => ({ load: [] }));
  for (let round = 0; round < ROUNDS; round += 1) {
    // In turns, each first every other round, so that a busy spell of the machine falls on both.
    const order = round % 2 ? [...servers.keys()].reverse() : [...servers.keys()];
    for (const k of order) await measure(browser, servers[k].url, figures[k]);
  }
  const line = (list) => (list.length ? `median ${quantile(list, 0.5).toFixed(1)}, p95 ${quantile(list, 0.95).toFixed(1)} ms (${list.length})` : 'none');
  figures.forEach((f, k) => {
    console.log(`== ${names[k]}`);
    console.log(`load to ready: median ${quantile(f.load, 0.5).toFixed(0)} ms (${f.load.map((l) => l.toFixed(0)).join(', ')})`);
    for (const [label] of NOTCHES) {
      const d = f[label];
      console.log(`${label}: keystroke to the table's frame ${line(d.table)}`);
      console.log(`${label}: keystroke to the frame with full gear too ${line(d.setup)}`);
      console.log(`${label}: the table's engine answer (post to message) ${line(d.engine)}`);
      console.log(`${label}: keystroke to the curves' frame ${line(d.curves)}`);
    }
  });
} finally {
  await browser.close();
  for (const server of servers) server.close();
}
