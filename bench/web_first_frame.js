// First frame of the browser build on a phone's networks, as DevTools emulates them: a first
// visit (nothing cached, no offline worker) per run, several runs per network, median and spread.
// usage: node web_first_frame.js --web BUILD_WEB --serve serve.py [--chromium PATH] [--runs N]
'use strict';
const { spawn } = require('child_process');
const puppeteer = require('puppeteer-core');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const webDir = option('--web');
const serveScript = option('--serve');
const chromium = option('--chromium', '/usr/bin/chromium');
const runs = Math.max(1, parseInt(option('--runs', '5'), 10));
// Throughput in bytes per second, latency in ms; the goal is the first frame's upper bound.
const networks = [
  { name: '4 Mbit/s, 100 ms', down: 4e6 / 8, up: 1e6 / 8, latency: 100, goalMs: 3500 },
  { name: '40 Mbit/s, 20 ms', down: 40e6 / 8, up: 10e6 / 8, latency: 20, goalMs: 1000 },
];

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [serveScript, webDir, '--port', '0', '--quiet'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.once('data', (d) => resolve({ server, url: d.toString().trim() }));
    setTimeout(() => reject(new Error('the server did not start')), 10000);
  });
}

// Milliseconds from the start of the navigation to the end of the game's first frame.
async function firstFrame(browser, url, network) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    await client.send('Network.setCacheDisabled', { cacheDisabled: true });
    await client.send('Network.emulateNetworkConditions', {
      offline: false, latency: network.latency,
      downloadThroughput: network.down, uploadThroughput: network.up,
    });
    page.on('pageerror', (e) => console.log('  page error: ' + e.message));
    page.on('requestfailed', (r) => console.log('  request failed: ' + r.url() + ' ' + (r.failure() || {}).errorText));
    const shown = new Promise((resolve) => {
      page.on('console', (m) => {
        if (process.env.ZIRKA_WEB_BENCH_VERBOSE) console.log('  page: ' + m.text());
        if (/^Web: first frame/.test(m.text())) resolve();
      });
    });
    await page.goto(url, { waitUntil: 'domcontentloaded', timeout: 120000 });
    let timer;
    const late = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error('no first frame in 60 s')), 60000); });
    try {
      await Promise.race([shown, late]);
    } catch (e) {
      const state = await page.evaluate(() => [document.getElementById('status') && document.getElementById('status').textContent,
        typeof window.zirka.calledRun, window.zirka.calledRun]).catch((x) => String(x));
      throw new Error(e.message + ' (page: ' + JSON.stringify(state) + ')');
    } finally {
      clearTimeout(timer);
    }
    return await page.evaluate(() => window.zirka._zirka_web_frame_stats(4));
  } finally {
    await context.close();
  }
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  const m = Math.floor(v.length / 2);
  return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

async function main() {
  const { server, url } = await serve();
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: 'new',
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  let missed = false;
  try {
    await firstFrame(browser, url, networks[1]);  // warms the server and the disk cache
    console.log(`first frame of ${webDir}, ${runs} first visits per network`);
    for (const network of networks) {
      const times = [];
      for (let i = 0; i < runs; i++) times.push(await firstFrame(browser, url, network));
      const m = median(times);
      const ok = m <= network.goalMs;
      if (!ok) missed = true;
      console.log(`  ${network.name.padEnd(18)} median ${Math.round(m)} ms, spread ${Math.round(Math.min(...times))}` +
        `..${Math.round(Math.max(...times))} ms (${times.map(Math.round).join(', ')}); goal ${network.goalMs} ms${ok ? '' : ': missed'}`);
    }
  } finally {
    await browser.close();
    server.kill();
  }
  process.exit(missed ? 1 : 0);
}

main().catch((e) => {
  console.log('web_first_frame: ' + (e && e.stack ? e.stack : e));
  process.exit(2);
});
