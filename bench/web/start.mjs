// The page's first start, measured in headless Chromium: the bytes it transfers (gzip, as a
// static host sends them), the first paint, the title asking for a key, the sounds made, and
// the menu after a key pressed at once, on loopback and on a simulated 20 Mbit/s link; then how
// busy the page's main thread is in a battle.
//   node bench/web/start.mjs WEB_FOLDER [RUNS] [CHROMIUM]
import { Browser, serve, sleep } from '../../tests/web/browser.mjs';

const [web, runs = '5', chromium = '/usr/bin/chromium'] = process.argv.slice(2);

async function once(browser, url, link) {
  const page = await browser.newPage();
  await page.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (link) await page.send('Network.emulateNetworkConditions', link);
  const begun = Date.now();
  await page.goto(url);
  await page.until('irventaPage.loaded', 60000);
  const ready = Date.now() - begun;
  const paint = await page.eval(`(performance.getEntriesByType('paint').find((p) => p.name === 'first-contentful-paint') || {}).startTime`);
  await page.key('Enter');
  await page.until('irventaPage.frames > 0', 60000);
  const menu = Date.now() - begun;
  const sounds = await page.eval('irventaPage.soundsMadeAt');
  // The page's main thread in a battle: the share of the wall time it spent on tasks.
  await page.key('Enter');
  await sleep(1000);
  await page.send('Performance.enable');
  const busy = async () => (await page.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const [task0, wall0] = [await busy(), Date.now()];
  await sleep(5000);
  const cpu = (100 * (await busy() - task0)) / ((Date.now() - wall0) / 1000);
  await page.send('Page.close');
  return { paint, ready, sounds, menu, cpu };
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const server = await serve(web);
const browser = await Browser.start(chromium);
try {
  const links = {
    loopback: null,
    '20 Mbit/s': { offline: false, latency: 20, downloadThroughput: 20e6 / 8, uploadThroughput: 5e6 / 8 },
  };
  for (const [name, link] of Object.entries(links)) {
    const results = [];
    for (let i = 0; i < Number(runs); i++) {
      server.sent.bytes = 0;
      server.sent.requests = 0;
      results.push({ ...(await once(browser, server.url, link)), bytes: server.sent.bytes });
      await sleep(200);
    }
    const pick = (key) => median(results.map((r) => r[key]));
    console.log(`${name}: ${(pick('bytes') / 1e6).toFixed(2)} MB transferred; first paint ${pick('paint').toFixed(0)} ms, ` +
                `the title asks for a key at ${pick('ready')} ms, sounds made at ${pick('sounds').toFixed(0)} ms, ` +
                `the menu at ${pick('menu')} ms; in battle the main thread is busy ${pick('cpu').toFixed(1)} % ` +
                `of the time (medians of ${runs})`);
  }
} finally {
  await browser.close();
  server.close();
}
