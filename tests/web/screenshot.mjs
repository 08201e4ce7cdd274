// Remakes the README's pictures of the page: docs/workbench.png, the workbench's first
// screen on a laptop (1366 × 768) with the built-in set, and docs/web-page.png, the classic
// program with the oval diagrams of the built-in set at 15, 0 and -15 degrees and the report
// panel's table and chart for the same angles.
import { join } from 'node:path';
import { launchBrowser, root, serveSite, typeKeys, waitForKeyWait } from './harness.mjs';

const server = await serveSite();
const browser = await launchBrowser();
try {
  const context = await browser.createBrowserContext();
  const workbench = await context.newPage();
  await workbench.setViewport({ width: 1366, height: 768 });
  await workbench.goto(server.url);
  await workbench.waitForFunction(() => document.body.dataset.workbench === 'ready'
    && !window.workbench.engineBusy(), { timeout: 20000 });
  await workbench.screenshot({ path: join(root, 'docs', 'workbench.png') });
  await context.close();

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
