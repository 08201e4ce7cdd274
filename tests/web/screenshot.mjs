// Remakes docs/web-page.png: the page with the oval diagrams of the built-in set at 15, 0
// and -15 degrees and the report panel's table and chart for the same angles.
import { join } from 'node:path';
import { launchBrowser, root, serveSite, typeKeys, waitForKeyWait } from './harness.mjs';

const server = await serveSite();
const browser = await launchBrowser();
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 1440, height: 900 });
  await page.goto(`${server.url}#classic`);
  await waitForKeyWait(page);
  await typeKeys(page, ['x', 'x', 'N', 'O', '1', '5', 'Enter', '0', 'Enter', '-', '1', '5', 'Enter']);
  await waitForKeyWait(page);
  await page.click('#run-report');
  await page.waitForFunction(() => window.walschaerts.lastReport);
  await page.waitForFunction(() => document.querySelector('#report-chart img')?.complete);
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: join(root, 'docs', 'web-page.png'), fullPage: true });
} finally {
  await browser.close();
  server.close();
}
