// The tuner's default run in the page against the native tuner's on the same set, in
// turns in one run: the page's time from the click to the answer, the longest wait for a
// progress message (from the click, between messages, and from the last to the answer),
// and the native tuner's time (one thread, as the page runs it). Run it under
// `taskset -c 0,1` (scripts/bench-tuner-web.sh does) to hold the browser to two cores.
//   node bench-tuner.mjs [ROUNDS]
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';

import { launchBrowser, root, serveSite } from './harness.mjs';

const rounds = Number(process.argv[2] || process.env.ROUNDS || 3);
const tuneProgram = join(process.env.WALSCHAERTS_NATIVE_BUILD || join(root, 'build'), 'walschaerts-tune');
const server = await serveSite();
const browser = await launchBrowser();
const page = await browser.newPage();
await page.goto(server.url);
await page.evaluate(() => localStorage.clear());
await page.reload();
await page.waitForFunction(() => document.body.dataset.workbench === 'ready' && window.workbench.state.answer,
  { timeout: 30000 });

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const pageTimes = [];
const nativeTimes = [];
const gaps = [];
let balances = null;
for (let round = 0; round < rounds; round += 1) {
  const run = await page.evaluate(async () => {
    window.tuner.lastAnswer = null;
    const began = performance.now();
    document.getElementById('run-tune').click();
    while (!window.tuner.lastAnswer) await new Promise((resolve) => setTimeout(resolve, 5));
    const ended = performance.now();
    const times = [began, ...window.tuner.progressSeen.map((seen) => seen.at), ended];
    let longest = 0;
    for (let i = 1; i < times.length; i += 1) longest = Math.max(longest, times[i] - times[i - 1]);
    return { seconds: (ended - began) / 1000, longest, messages: window.tuner.progressSeen.length,
      answer: window.tuner.lastAnswer };
  });
  if (run.answer.status !== 0) throw new Error(`the page's tuner failed: ${run.answer.messages}`);
  pageTimes.push(run.seconds);
  gaps.push(run.longest);
  const began = process.hrtime.bigint();
  const nativeRun = JSON.parse(execFileSync(tuneProgram, ['--format', 'json', '--quiet', '--jobs', '1'],
    { encoding: 'utf8' }));
  nativeTimes.push(Number(process.hrtime.bigint() - began) / 1e9);
  balances = { page: run.answer.tuning.tuned.balance, native: nativeRun.tuned.balance,
    variants: run.answer.tuning.variants, messages: run.messages };
}
await browser.close();
server.close();

const pageMedian = median(pageTimes);
const nativeMedian = median(nativeTimes);
console.log(`default tuning, ${rounds} rounds in turns (median):`);
console.log(`  page   ${pageMedian.toFixed(2)} s  (${pageTimes.map((t) => t.toFixed(2)).join(' ')})`);
console.log(`  native ${nativeMedian.toFixed(2)} s  (${nativeTimes.map((t) => t.toFixed(2)).join(' ')}), one thread`);
console.log(`  page / native ${(pageMedian / nativeMedian).toFixed(2)}`);
console.log(`  longest wait for progress ${Math.max(...gaps).toFixed(0)} ms over every round` +
  ` (${balances.messages} messages in the last)`);
console.log(`  balance: page ${balances.page}, native ${balances.native}; ${balances.variants} variants`);
