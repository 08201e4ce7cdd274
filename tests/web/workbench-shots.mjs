// Screenshots of the workbench at the three viewports it is laid out for, into a folder
// given as the argument (default /tmp): workbench-WIDTHxHEIGHT.png, the first screen only.
import { join } from 'node:path';
import { launchBrowser, serveSite } from './harness.mjs';

const folder = process.argv[2] || '/tmp';
const server = await serveSite();
const browser = await launchBrowser();
try {
  for (const [width, height] of [[1366, 768], [1920, 1080], [390, 844]]) {
    const page = await browser.newPage();
    page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    await page.setViewport({ width, height });
    await page.goto(server.url);
    await page.waitForFunction(() => document.body.dataset.workbench === 'ready', { timeout: 20000 });
    await new Promise((done) => setTimeout(done, 300));
    const wide = await page.evaluate(() => document.documentElement.scrollWidth);
    console.log(`${width}x${height}: document ${wide} px wide`);
    await page.screenshot({ path: join(folder, `workbench-${width}x${height}.png`) });
    await page.close();
  }
} finally {
  await browser.close();
  server.close();
}
