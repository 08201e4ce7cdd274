// Benchmark of the browser build in headless Chromium: the time from opening the page to
// the program's first key wait (its opening screen), and the frames a second of the moving
// picture against the 50 a second its 20 ms hold allows. Several rounds, interleaved, with
// the median of each figure.
import { launchBrowser, serveSite, typeKeys, waitForKeyWait } from './harness.mjs';

const rounds = Number(process.env.ROUNDS || 5);
const seconds = Number(process.env.SECONDS_OF_PICTURE || 3);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serveSite();
const browser = await launchBrowser();
const loads = [];
const navigations = [];
const rates = [];
try {
  for (let round = 0; round < rounds; round += 1) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    const opened = performance.now();
    await page.goto(`${server.url}#classic`);
    await waitForKeyWait(page);
    loads.push(performance.now() - opened);
    navigations.push(await page.evaluate(() => performance.now()));

    // The built-in set, no changes, the moving picture at 15 degrees.
    await typeKeys(page, ['x', 'x', 'N', 'M', '1', '5', 'Enter']);
    await page.waitForFunction(() => window.walschaerts.framesShown > 5);
    const before = await page.evaluate(() => [window.walschaerts.framesShown, performance.now()]);
    await new Promise((done) => setTimeout(done, seconds * 1000));
    const after = await page.evaluate(() => [window.walschaerts.framesShown, performance.now()]);
    rates.push(((after[0] - before[0]) * 1000) / (after[1] - before[1]));
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}

const fps = median(rates);
console.log(`rounds: ${rounds}, moving picture measured for ${seconds} s a round`);
console.log(`page load to the opening screen: median ${median(loads).toFixed(0)} ms ` +
            `(${loads.map((ms) => ms.toFixed(0)).join(', ')}); ` +
            `in the page's own clock ${median(navigations).toFixed(0)} ms`);
console.log(`moving picture: median ${fps.toFixed(1)} frames a second ` +
            `(${rates.map((rate) => rate.toFixed(1)).join(', ')}), ` +
            `${(fps / 50).toFixed(3)} of the 50 a second of a 20 ms hold`);
