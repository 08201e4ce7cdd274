// Benchmark of the report panel in headless Chromium: the time from the panel's Run button
// to its answer for a 91-angle sweep (-45:45:1, or the sweep SWEEP gives), on the site of build-web/site/ against
// another site folder (an older build), in turns in one run so that both see the same
// machine. Each round opens each site in a fresh browser context and asks twice: the first
// answer includes starting the worker and compiling its wasm, the second is a warm worker's.
//   node bench-report.mjs OLD_SITE_FOLDER
import { resolve } from 'node:path';
import { launchBrowser, serveSite, site, waitForKeyWait } from './harness.mjs';

const oldSite = process.argv[2] && resolve(process.argv[2]);
if (!oldSite) {
  console.error('usage: node bench-report.mjs OLD_SITE_FOLDER');
  process.exit(2);
}
const rounds = Number(process.env.ROUNDS || 10);
const sweep = process.env.SWEEP || '-45:45:1';
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Milliseconds in the page's own clock from the click on Run to the report shown.
function timeAnswer(page) {
  return page.evaluate(() => new Promise((done, fail) => {
    const status = document.getElementById('report-status');
    const before = window.walschaerts.lastReport;
    const start = performance.now();
    const watch = new MutationObserver(() => {
      if (status.classList.contains('error')) fail(new Error(status.textContent));
      if (window.walschaerts.lastReport === before) return;
      watch.disconnect();
      done(performance.now() - start);
    });
    watch.observe(status, { childList: true, characterData: true, subtree: true, attributes: true });
    document.getElementById('run-report').click();
  }));
}

async function measure(browser, url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(`${url}#classic`);
  await waitForKeyWait(page);
  await page.click('#report-form input[value=sweep]');
  await page.$eval('#report-form input[name=sweep]', (input, value) => { input.value = value; }, sweep);
  const first = await timeAnswer(page);
  const warm = await timeAnswer(page);
  const rows = await page.$eval('#report-table', (pre) => pre.textContent.split('\n').length);
  await context.close();
  return { first, warm, rows };
}

const servers = { old: await serveSite({ folder: oldSite }), new: await serveSite() };
const browser = await launchBrowser();
const times = { old: { first: [], warm: [] }, new: { first: [], warm: [] } };
const tables = {};
try {
  for (let round = 0; round < rounds; round += 1) {
    for (const variant of round % 2 ? ['new', 'old'] : ['old', 'new']) {
      const { first, warm, rows } = await measure(browser, servers[variant].url);
      times[variant].first.push(first);
      times[variant].warm.push(warm);
      tables[variant] = rows;
    }
  }
} finally {
  await browser.close();
  for (const server of Object.values(servers)) server.close();
}

if (tables.old !== tables.new) console.log(`note: the tables differ in length (${tables.old} and ${tables.new} lines)`);
console.log(`report panel, sweep ${sweep}, ${rounds} rounds in turns, medians:`);
console.log(`  old site: ${oldSite}\n  new site: ${site}`);
for (const kind of ['first', 'warm']) {
  const old = median(times.old[kind]);
  const ours = median(times.new[kind]);
  const label = kind === 'first' ? 'first answer (worker started)' : 'second answer (warm worker)';
  console.log(`  ${label.padEnd(32)} old ${old.toFixed(0).padStart(5)} ms  new ${ours.toFixed(0).padStart(5)} ms` +
              `  ratio ${(ours / old).toFixed(3)}`);
}
