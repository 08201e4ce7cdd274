// Benchmark of the workbench in headless Chromium: page load to the workbench ready, and
// from a keystroke in a field (the input event's timeStamp) to the first animation frame
// after the table, drawing and ovals are updated, for four notches given as angles and four
// given as cut-offs, and to the frame after the curves over -45..45 degrees.
//   node bench-workbench.mjs [KEYSTROKES]
import { launchBrowser, serveSite } from './harness.mjs';

const strokes = Number(process.argv[2] || 40);
const server = await serveSite();
const browser = await launchBrowser();
const quantile = (list, q) => { const s = [...list].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };

async function ready(page) {
  await page.waitForFunction(() => document.body.dataset.workbench === 'ready' && window.workbench.state.answer
    && !window.workbench.engineBusy(), { timeout: 20000, polling: 5 });
}

try {
  const loads = [];
  for (let i = 0; i < 5; i += 1) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(server.url);
    await ready(page);
    loads.push(await page.evaluate(() => window.workbench.readyAt));
    await context.close();
  }
  console.log(`load to ready: median ${quantile(loads, 0.5).toFixed(0)} ms (${loads.map((l) => l.toFixed(0)).join(', ')})`);

  const page = await browser.newPage();
  await page.goto(server.url);
  await ready(page);
  for (const [label, notches] of [['four angle notches', '25, 15, -15, -25'], ['four cut-off notches', '40%, 20%, -20%, -40%']]) {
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
    const timings = await page.evaluate(() => window.workbenchTimings);
    const table = timings.filter((t) => t.kind === 'table').map((t) => t.frame - t.input);
    const engine = timings.filter((t) => t.kind === 'table').map((t) => t.engine);
    console.log(`${label}: the engine's answer (post to message) median ${quantile(engine, 0.5).toFixed(1)} ms`);
    const curves = timings.filter((t) => t.kind === 'curves').map((t) => t.frame - t.input);
    console.log(`${label}: keystroke to frame, median ${quantile(table, 0.5).toFixed(1)} ms, p95 ${quantile(table, 0.95).toFixed(1)} ms (${table.length} updates); curves median ${quantile(curves, 0.5).toFixed(1)} ms, p95 ${quantile(curves, 0.95).toFixed(1)} ms`);
  }
} finally {
  await browser.close();
  server.close();
}
