// Plays the browser build in headless Chromium: first screen, the tutorial and a level solved
// with real pointer input, progress kept over a reload, screenshots and the page's figures.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}
const webDir = option('--web');
const outDir = option('--out', '.');
const chromium = option('--chromium', '/usr/bin/chromium');
const serveScript = option('--serve');
const phone = { width: 390, height: 844, hasTouch: true, isMobile: true };
const desktop = { width: 1280, height: 800 };

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
  return ok;
}

// The server on a free loopback port; resolves with its address.
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [serveScript, webDir, '--port', '0', '--quiet'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.once('data', (d) => resolve({ server, url: d.toString().trim() }));
    setTimeout(() => reject(new Error('the server did not start')), 10000);
  });
}

// The page's console lines, with waits for a line matching a pattern.
class Console {
  constructor(page) {
    this.lines = [];
    this.waiters = [];
    page.on('console', (m) => this.add(m.text()));
    page.on('pageerror', (e) => this.add('pageerror: ' + e.message));
  }
  add(text) {
    this.lines.push(text);
    if (process.env.ZIRKA_WEB_TEST_VERBOSE) console.log('  page: ' + text);
    this.waiters = this.waiters.filter((w) => !w.test(text));
  }
  mark() { return this.lines.length; }
  find(pattern, from = 0) { return this.lines.slice(from).find((l) => pattern.test(l)); }
  // Resolves with the first line from `from` on that matches; rejects after `ms`.
  wait(pattern, ms, from = 0) {
    const found = this.find(pattern, from);
    if (found) return Promise.resolve(found);
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error(`no console line ${pattern} in ${ms} ms`)), ms);
      this.waiters.push({ test: (t) => (pattern.test(t) ? (clearTimeout(timer), resolve(t), true) : false) });
    });
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const stats = (page) => page.evaluate(() => [0, 1, 2, 3, 4, 5].map((i) => window.zirka._zirka_web_frame_stats(i)));

// Plays the bot's touches back as real touch input (a mouse's presses as mouse input) until
// `done` resolves or rejects.
async function relayTouches(page, done) {
  let finished = false;
  let failure = null;
  done.then(() => { finished = true; }, (e) => { finished = true; failure = e; });
  let touching = false, pressed = false;
  while (!finished) {
    const events = await page.evaluate(() => {
      const z = window.zirka;
      const c = z.canvas;
      const r = c.getBoundingClientRect();
      return (z.zirkaRelayed || []).splice(0).map((e) => ({
        type: e.type, mouse: e.mouse,
        x: r.left + (e.x * r.width) / c.width, y: r.top + (e.y * r.height) / c.height,
      }));
    });
    for (const e of events) {
      if (e.mouse) {
        await page.mouse.move(e.x, e.y);
        if (e.type === 'down' && !pressed) await page.mouse.down();
        if (e.type === 'up' && pressed) await page.mouse.up();
        pressed = e.type === 'down' || (pressed && e.type !== 'up');
      } else if (e.type === 'down') {
        if (touching) await page.touchscreen.touchEnd();
        await page.touchscreen.touchStart(e.x, e.y);
        touching = true;
      } else if (e.type === 'move' && touching) {
        await page.touchscreen.touchMove(e.x, e.y);
      } else if (e.type === 'up' && touching) {
        await page.touchscreen.touchEnd();
        touching = false;
      }
    }
    if (events.length === 0) await sleep(5);
  }
  if (failure) throw failure;
}

function sizes() {
  const rows = [];
  let raw = 0, gz = 0, br = 0;
  for (const name of ['index.html', 'zirka.js', 'zirka.wasm', 'zirka.data']) {
    const bytes = fs.readFileSync(path.join(webDir, name));
    const g = zlib.gzipSync(bytes, { level: 9 }).length;
    const b = zlib.brotliCompressSync(bytes).length;
    raw += bytes.length; gz += g; br += b;
    rows.push(`  ${name.padEnd(11)} ${bytes.length} bytes, gzip ${g}, brotli ${b}`);
  }
  rows.push(`  total       ${raw} bytes, gzip ${gz}, brotli ${br}`);
  return { rows, gz, br };
}

async function main() {
  const { server, url } = await serve();
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: 'new',
    args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
      '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    const log = new Console(page);

    // A first start: the tutorial, then level 1 of the first world, all by the bot's touches.
    await page.goto(`${url}?relay=1&args=${encodeURIComponent('--autoplay 2 --seed 1')}`);
    await log.wait(/^Web: first frame/, 60000);
    const firstFrameMs = (await stats(page))[4];
    check(true, `first frame ${Math.round(firstFrameMs)} ms after the page started loading`);
    await log.wait(/^Load screen: TutorialScene/, 30000);
    check(true, 'first screen: the tutorial');
    await page.screenshot({ path: path.join(outDir, 'web_tutorial_390x844.png') });

    const played = log.wait(/^Autoplay: done after 2 levels/, 240000);
    const failed = log.wait(/^Autoplay: (gave up|no level)|^pageerror|^Web: the game stopped/, 240000)
      .then((line) => { throw new Error(line); }, () => {});
    let playFrames = null;
    log.wait(/^Load screen: GameplayScene/, 240000).then(async () => {
      const before = await stats(page);
      await sleep(1200);
      await page.screenshot({ path: path.join(outDir, 'web_play_390x844.png') });
      await log.wait(/^Autoplay: solved level 1 of world 0/, 120000);
      const after = await stats(page);
      playFrames = { count: after[0] - before[0], ms: (after[5] - before[5]) / (after[0] - before[0]), worst: after[2] };
    }).catch(() => {});
    await relayTouches(page, Promise.race([played, failed]));
    check(true, 'tutorial and level 1 solved through touch input');
    check(!!log.find(/^Autoplay: solved level 0 of world 0/), 'the tutorial board counted as solved');
    const saved = log.mark();
    await log.wait(/^Web: saved to the browser storage/, 20000, Math.max(0, saved - 5));
    await sleep(500);
    const save = await page.evaluate(() => Array.from(window.zirka.FS.readFile('/zirka/save.dat')));
    fs.writeFileSync(path.join(outDir, 'save.dat'), Buffer.from(save));  // for the desktop game
    const record = JSON.parse(zlib.gunzipSync(Buffer.from(save)).toString());
    check(record.PlayerData.info.worldStates['0'] >= 2, `the save holds two levels of world 0 (${record.PlayerData.info.worldStates['0']})`);
    if (playFrames) console.log(`play frames: ${playFrames.count}, mean ${playFrames.ms.toFixed(2)} ms, worst frame of the run ${playFrames.worst.toFixed(1)} ms`);

    // A reload: the saved progress is read back from the browser's storage.
    const reloaded = log.mark();
    await page.goto(url);
    await log.wait(/^Load screen: /, 60000, reloaded);
    check(!!log.find(/^PERSISTENCE: Loading LOCAL data/, reloaded), 'after the reload the save is read back');
    check(!log.find(/NO KEY FOUNDED/, reloaded), 'after the reload no new save is made');
    check(!!log.find(/^Load screen: MenuScene/, reloaded) && !log.find(/^Load screen: TutorialScene/, reloaded),
      'after the reload the game opens on the menu, not the tutorial');
    await sleep(2500);
    await page.screenshot({ path: path.join(outDir, 'web_menu_390x844.png') });
    const kept = await page.evaluate(() => Array.from(window.zirka.FS.readFile('/zirka/save.dat')));
    const again = JSON.parse(zlib.gunzipSync(Buffer.from(kept)).toString());
    check(again.PlayerData.info.worldStates['0'] >= 2, 'the progress is kept over the reload');

    // A save file from elsewhere (the desktop game writes the same gzip JSON): bad bytes are
    // refused and change nothing; a good file replaces the record and the page reloads on it.
    const refused = await page.evaluate(() => window.zirka.zirkaImportSave(new TextEncoder().encode('not a save').buffer));
    check(refused === false, 'a file that is not a save is refused');
    again.PlayerData.info.worldStates['0'] = 5;
    if (again.worldStates) again.worldStates['0'] = 5;
    const imported = Array.from(zlib.gzipSync(Buffer.from(JSON.stringify(again))));
    const afterImport = log.mark();
    const navigation = page.waitForNavigation({ timeout: 30000 });
    const took = await page.evaluate((b) => window.zirka.zirkaImportSave(new Uint8Array(b).buffer), imported);
    check(took === true, 'a save file is imported');
    await navigation;
    await log.wait(/^Load screen: MenuScene/, 60000, afterImport);
    const now = await page.evaluate(() => Array.from(window.zirka.FS.readFile('/zirka/save.dat')));
    const swapped = JSON.parse(zlib.gunzipSync(Buffer.from(now)).toString());
    check(swapped.PlayerData.info.worldStates['0'] === 5, 'after the import the game plays on the imported record');

    // The same game in a desktop-sized tab; then the tab turns into a phone's at a pixel ratio of 2.
    await page.setViewport({ ...desktop, deviceScaleFactor: 1 });
    const wide = log.mark();
    await page.goto(`${url}?args=${encodeURIComponent('--open World:0')}`);
    await log.wait(/^Load screen: WorldScene/, 60000, wide);
    await sleep(2500);
    await page.screenshot({ path: path.join(outDir, 'web_world_1280x800.png') });
    await page.setViewport({ ...phone, deviceScaleFactor: 2 });
    await sleep(1500);
    const canvas = await page.evaluate(() => [window.zirka.canvas.width, window.zirka.canvas.height]);
    check(canvas[0] === phone.width * 2 && canvas[1] === phone.height * 2,
      `the canvas follows the tab and its pixel ratio (${canvas[0]} x ${canvas[1]})`);
    // ... and a phone-sized tab opened at that ratio.
    const sharp = log.mark();
    await page.reload();
    await log.wait(/^Load screen: WorldScene/, 60000, sharp);
    await sleep(2500);
    await page.screenshot({ path: path.join(outDir, 'web_world_390x844_dpr2.png') });

    const s = sizes();
    console.log('download:\n' + s.rows.join('\n'));
    check(s.gz < 6 * 1024 * 1024, `the download is under 6 MB compressed (gzip ${(s.gz / 1048576).toFixed(2)} MB)`);
    console.log(`screenshots in ${outDir}`);
  } finally {
    await browser.close();
    server.kill();
  }
  console.log(failures === 0 ? 'web_browser: passed' : `web_browser: ${failures} checks failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((e) => {
  console.log('FAIL ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
