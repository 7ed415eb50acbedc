// Plays the browser build in headless Chromium as a phone player meets it: what a first visit
// transfers, the tutorial and a level solved with real touch input, progress kept over a reload
// and over a tab closed right after a win, fullscreen from the settings' switch, a rotation, the
// installable app and a second visit with no network; screenshots and the page's figures.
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
function serve(folder = webDir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [serveScript, folder, '--port', '0', '--quiet'],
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
    this.times = [];
    this.waiters = [];
    page.on('console', (m) => this.add(m.text()));
    page.on('pageerror', (e) => this.add('pageerror: ' + e.message));
  }
  add(text) {
    this.lines.push(text);
    this.times.push(Date.now());
    if (process.env.ZIRKA_WEB_TEST_VERBOSE) console.log('  page: ' + text);
    this.waiters = this.waiters.filter((w) => !w.test(text));
  }
  mark() { return this.lines.length; }
  find(pattern, from = 0) { return this.lines.slice(from).find((l) => pattern.test(l)); }
  // When the first line from `from` on matching the pattern came (Date.now()), or null.
  timeOf(pattern, from = 0) {
    const i = this.lines.findIndex((l, k) => k >= from && pattern.test(l));
    return i < 0 ? null : this.times[i];
  }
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

// The build's files as they lie in the folder: raw, and the precompressed copies the server sends.
function sizes() {
  const rows = [];
  let raw = 0, gz = 0, br = 0;
  for (const name of ['index.html', 'zirka.js', 'zirka.wasm', 'zirka.data', 'sw.js', 'manifest.webmanifest']) {
    const file = path.join(webDir, name);
    const r = fs.statSync(file).size;
    const g = fs.existsSync(file + '.gz') ? fs.statSync(file + '.gz').size : r;
    const b = fs.existsSync(file + '.br') ? fs.statSync(file + '.br').size : r;
    raw += r; gz += g; br += b;
    rows.push(`  ${name.padEnd(20)} ${String(r).padStart(9)} bytes, gzip ${String(g).padStart(8)}, brotli ${String(b).padStart(8)}`);
  }
  rows.push(`  ${'total'.padEnd(20)} ${String(raw).padStart(9)} bytes, gzip ${String(gz).padStart(8)}, brotli ${String(br).padStart(8)}`);
  return { rows, gz, br };
}

// Bytes that crossed the network for a page (the encoded sizes), by file name, from DevTools.
async function countTransfer(page) {
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  const urls = new Map(), encodings = new Map(), bytes = new Map();
  client.on('Network.responseReceived', (e) => {
    urls.set(e.requestId, e.response.url);
    const h = e.response.headers;
    encodings.set(e.requestId, h['content-encoding'] || h['Content-Encoding'] || '');
  });
  client.on('Network.loadingFinished', (e) => bytes.set(e.requestId, e.encodedDataLength));
  return {
    files() {
      const out = {};
      for (const [id, n] of bytes) {
        const name = new URL(urls.get(id) || 'http://x/?').pathname.split('/').pop() || 'index.html';
        out[name] = { bytes: (out[name] ? out[name].bytes : 0) + n, encoding: encodings.get(id) || '' };
      }
      return out;
    },
    detach: () => client.detach(),
  };
}

// A canvas position (canvas pixels, as the game gives them) in the page's CSS pixels.
async function pagePoint(page, at) {
  return page.evaluate((p) => {
    const c = window.zirka.canvas;
    const r = c.getBoundingClientRect();
    return { x: r.left + (p.x * r.width) / c.width, y: r.top + (p.y * r.height) / c.height };
  }, at);
}

// Where the game has an active interface node of that name (canvas pixels), or null.
async function nodePosition(page, name) {
  const at = await page.evaluate((n) => {
    const z = window.zirka;
    const bytes = new TextEncoder().encode(n + '\0');
    const ptr = z._malloc(bytes.length);
    z.HEAPU8.set(bytes, ptr);
    const p = { x: z._zirka_web_node_position(ptr, 0), y: z._zirka_web_node_position(ptr, 1) };
    z._free(ptr);
    return p;
  }, name);
  return at.x < 0 ? null : at;
}

// The save file as the browser's storage (IndexedDB) holds it, decoded; null when it has none.
async function storedRecord(page) {
  const bytes = await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/zirka');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/zirka/save.dat');
      get.onsuccess = () => { db.close(); resolve(get.result ? Array.from(get.result.contents) : null); };
      get.onerror = () => reject(get.error);
    };
  }));
  return bytes ? JSON.parse(zlib.gunzipSync(Buffer.from(bytes)).toString()) : null;
}

const isFullscreen = (page) => page.evaluate(() => !!document.fullscreenElement);
// Fullscreen comes with the browser's next frame after the request: waited for, with no more input.
const becomesFullscreen = (page) => page.waitForFunction(() => !!document.fullscreenElement, { timeout: 3000 })
  .then(() => true, () => false);

// Plays the bot's level with relayed touches until it is solved, and gives the console mark
// of that moment.
async function playOneLevel(page, log, what) {
  const from = log.mark();
  const solved = log.wait(/^Autoplay: solved level/, 120000, from);
  const failed = log.wait(/^Autoplay: (gave up|no level)|^pageerror|^Web: the game stopped/, 120000, from)
    .then((line) => { throw new Error(`${what}: ${line}`); }, () => {});
  await relayTouches(page, Promise.race([solved, failed]));
  return from;
}

// Copies the build's served files (not its build system) to a new folder.
function copyBuild() {
  const to = fs.mkdtempSync(path.join(require('os').tmpdir(), 'zirka-web-'));
  for (const name of fs.readdirSync(webDir)) {
    if (/^(index\.html|zirka\.(js|wasm|data)|sw\.js|manifest\.webmanifest)(\.br|\.gz)?$/.test(name)) {
      fs.copyFileSync(path.join(webDir, name), path.join(to, name));
    }
  }
  fs.cpSync(path.join(webDir, 'icons'), path.join(to, 'icons'), { recursive: true });
  return to;
}

// A new build on the server reaches a player whole: a half-copied one (a new page and worker
// with the old WebAssembly's bytes changed) is refused and the old build goes on; the whole new
// one is used from the next start after the old tab is closed.
async function checkUpdate(browser) {
  const folder = copyBuild();
  const { server, url } = await serve(folder);
  const context = await browser.createBrowserContext();
  const open = async () => {
    const page = await context.newPage();
    await page.setViewport(phone);
    const log = new Console(page);
    await page.goto(url);
    await log.wait(/^Web: first frame/, 60000);
    return page;
  };
  const running = (page) => page.evaluate(() => zirkaBuild.version);
  const caches = (page) => page.evaluate(() => caches.keys());
  // Asks for the server's worker; resolves once the new one is waiting (true) or was refused.
  const update = (page) => page.evaluate(async () => {
    const r = await navigator.serviceWorker.ready;
    await r.update().catch(() => {});
    for (let i = 0; i < 300 && r.installing; i++) await new Promise((ok) => setTimeout(ok, 100));
    return !!r.waiting;
  });
  try {
    let page = await open();
    const first = await running(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.close();
    page = await open();

    // The next build: another page (and so another version and worker), then a WebAssembly file
    // that is not the one the worker's digests name.
    const pageDir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'zirka-page-'));
    const tools = path.dirname(serveScript);
    for (const n of ['index.html', 'sw.js', 'manifest.webmanifest']) fs.copyFileSync(path.join(tools, n), path.join(pageDir, n));
    fs.appendFileSync(path.join(pageDir, 'index.html'), '<!-- the next build -->\n');
    const finished = require('child_process').spawnSync('python3', [path.join(tools, 'finish.py'), '--build', folder,
      '--page', pageDir, '--icons', path.join(tools, '..', '..', 'assets', 'icons')], { encoding: 'utf8' });
    fs.rmSync(pageDir, { recursive: true, force: true });
    if (!check(finished.status === 0, 'a next build is made')) return;
    const next = JSON.parse(fs.readFileSync(path.join(folder, 'index.html'), 'utf8').match(/\/\*build\*\/(.*?)\/\*build\*\//)[1]).version;
    const wasm = path.join(folder, 'zirka.wasm');
    const good = fs.readFileSync(wasm);
    const bad = Buffer.from(good);
    bad[bad.length - 1] ^= 0xff;
    fs.writeFileSync(wasm, bad);
    for (const e of ['.br', '.gz']) fs.renameSync(wasm + e, wasm + e + '.kept');
    const halfWaits = await update(page);
    await page.close();
    page = await open();
    check(!halfWaits && await running(page) === first && (await caches(page)).join() === `zirka-${first}`,
      'a half-copied new build is refused: the old one goes on');

    // The copy finished: fetched in the background, used once the old tab is closed.
    fs.writeFileSync(wasm, good);
    for (const e of ['.br', '.gz']) fs.renameSync(wasm + e + '.kept', wasm + e);
    const waits = await update(page);
    check(waits && await running(page) === first, 'the open game keeps its build while the next one comes in');
    await page.close();
    await sleep(1000);  // the waiting worker takes over once no tab has the old build
    page = await open();
    const now = [await running(page), (await caches(page)).join()];
    check(now[0] === next && now[1] === `zirka-${next}`,
      `the next start plays the next build (${now[0]}, ${next} made), and only its copy is kept (${now[1]})`);
    await page.close();
  } finally {
    await context.close();
    server.kill();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

async function main() {
  let { server, url } = await serve();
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
    const transfer = await countTransfer(page);
    await page.goto(`${url}?relay=1&args=${encodeURIComponent('--autoplay 2 --seed 1')}`);
    await log.wait(/^Web: first frame/, 60000).catch(async (e) => {
      const state = await page.evaluate(() => ({
        status: (document.getElementById('status') || {}).textContent, called: window.zirka.calledRun,
        script: !!document.querySelector('script[src="zirka.js"]'), deps: window.zirka.zirkaDeps,
      })).catch((x) => String(x));
      throw new Error(`${e.message}; the page: ${JSON.stringify(state)}; console: ${log.lines.slice(-5).join(' | ')}`);
    });
    const firstFrameMs = (await stats(page))[4];
    check(true, `first frame ${Math.round(firstFrameMs)} ms after the page started loading`);
    check(!(await page.$('#loading')), 'the loading bar is gone at the first frame');
    await log.wait(/^Load screen: TutorialScene/, 30000);
    check(true, 'first screen: the tutorial');
    await page.screenshot({ path: path.join(outDir, 'web_tutorial_390x844.png') });

    // What the first visit brought over the network, compressed as the server sends it.
    const sent = transfer.files();
    await transfer.detach();
    let sentTotal = 0;
    const sentRows = [];
    for (const [name, f] of Object.entries(sent)) {
      sentTotal += f.bytes;
      sentRows.push(`  ${name.padEnd(20)} ${String(f.bytes).padStart(9)} bytes ${f.encoding || '(as it is)'}`);
    }
    console.log('first visit, over the network:\n' + sentRows.join('\n') + `\n  total ${sentTotal} bytes`);
    check(['zirka.wasm', 'zirka.data', 'zirka.js'].every((n) => sent[n] && sent[n].encoding === 'br'),
      'the game\'s files come brotli-compressed');
    check(sentTotal <= 1.2e6, `the first visit transfers at most 1.2 MB (${(sentTotal / 1e6).toFixed(3)} MB)`);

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
    const sound = await page.evaluate(() => window.zirka.SDL2 && window.zirka.SDL2.audioContext
      ? window.zirka.SDL2.audioContext.state : 'none');
    check(sound === 'running', `the game's sound plays (the audio context is ${sound})`);
    check(!!log.find(/^Autoplay: solved level 0 of world 0/), 'the tutorial board counted as solved');
    const saved = log.mark();
    await log.wait(/^Web: saved to the browser storage/, 20000, Math.max(0, saved - 5));
    await sleep(500);
    const save = await page.evaluate(() => Array.from(window.zirka.FS.readFile('/zirka/save.dat')));
    fs.writeFileSync(path.join(outDir, 'save.dat'), Buffer.from(save));  // for the desktop game
    const record = JSON.parse(zlib.gunzipSync(Buffer.from(save)).toString());
    check(record.PlayerData.info.worldStates['0'] >= 2, `the save holds two levels of world 0 (${record.PlayerData.info.worldStates['0']})`);
    if (playFrames) console.log(`play frames: ${playFrames.count}, mean ${playFrames.ms.toFixed(2)} ms, worst frame of the run ${playFrames.worst.toFixed(1)} ms`);
    const kept = await page.evaluate(() => navigator.serviceWorker.ready.then((r) => !!r.active), { timeout: 60000 })
      .catch(() => false);
    check(kept, 'the offline worker is installed on the first visit');

    // A reload: the saved progress is read back from the browser's storage.
    const reloaded = log.mark();
    await page.goto(url);
    await log.wait(/^Load screen: /, 60000, reloaded);
    check(!!log.find(/^PERSISTENCE: Loading LOCAL data/, reloaded), 'after the reload the save is read back');
    check(!log.find(/NO KEY FOUNDED/, reloaded), 'after the reload no new save is made');
    check(!!log.find(/^Load screen: MenuScene/, reloaded) && !log.find(/^Load screen: TutorialScene/, reloaded),
      'after the reload the game opens on the menu, not the tutorial');
    check(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the second visit is served by the offline worker');
    await sleep(2500);
    await page.screenshot({ path: path.join(outDir, 'web_menu_390x844.png') });
    const keptSave = await page.evaluate(() => Array.from(window.zirka.FS.readFile('/zirka/save.dat')));
    const again = JSON.parse(zlib.gunzipSync(Buffer.from(keptSave)).toString());
    check(again.PlayerData.info.worldStates['0'] >= 2, 'the progress is kept over the reload');

    // The tab hidden (another tab in front): the game pauses and what it had not written yet
    // (the seconds of play, written only every 30 s while playing) reaches the storage.
    await sleep(3000);
    const shownTime = (await storedRecord(page)).PlayerData.info.totalPlayTime;
    const hiding = log.mark();
    const other = await browser.newPage();
    await other.bringToFront();
    await log.wait(/^Web: saved to the browser storage/, 5000, hiding).catch(() => null);
    const hiddenTime = (await storedRecord(page)).PlayerData.info.totalPlayTime;
    check(hiddenTime >= shownTime + 2, `a hidden tab writes its pending play time to the storage (${shownTime} s, then ${hiddenTime} s)`);
    await page.bringToFront();
    await other.close();

    // Chromium's own judgement of the app: manifest, icons, worker.
    const cdp = await page.createCDPSession();
    const installability = await cdp.send('Page.getInstallabilityErrors');
    const manifest = await cdp.send('Page.getAppManifest');
    await cdp.detach();
    const problems = installability.installabilityErrors.map((e) => e.errorId);
    check(problems.length === 0, `Chromium finds the game installable${problems.length ? ' (' + problems.join(', ') + ')' : ''}`);
    check(manifest.errors.length === 0, `the manifest reads without errors${manifest.errors.length ? ' (' + manifest.errors.map((e) => e.message).join('; ') + ')' : ''}`);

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

    // The settings: in the browser the save rows download and load the save file.
    const settings = log.mark();
    await page.goto(`${url}?args=${encodeURIComponent('--open Settings')}`);
    await log.wait(/^Load screen: SettingsScene/, 60000, settings);
    await sleep(2000);
    await page.screenshot({ path: path.join(outDir, 'web_settings_390x844.png') });
    const exported = log.mark();
    await page.evaluate(() => window.zirka.zirkaExportSave());
    check(!!(await log.wait(/^Web: save file exported/, 5000, exported).catch(() => null)),
      'the save file is offered as a download');

    // Fullscreen from the settings' switch: on at once after the tap (touch, then mouse), and
    // from F11.
    // Which event the page was handling when it asked for fullscreen (none: from a later frame,
    // which stricter browsers refuse).
    await page.evaluate(() => {
      const ask = Element.prototype.requestFullscreen;
      window.askedIn = [];
      Element.prototype.requestFullscreen = function (...args) {
        window.askedIn.push(window.event ? window.event.type : 'no event');
        return ask.apply(this, args);
      };
    });
    const askedIn = () => page.evaluate(() => window.askedIn.join(', '));
    const at = await nodePosition(page, 'Switch_settings_fullscreen');
    if (check(!!at, 'the settings show the fullscreen switch')) {
      const p = await pagePoint(page, at);
      await page.touchscreen.tap(p.x, p.y);
      check(await becomesFullscreen(page), 'a tap on the switch enters fullscreen at once (touch)');
      check(await askedIn() === 'touchend', `... asked inside the tap's own handler (${await askedIn()})`);
      await sleep(600);
      await page.screenshot({ path: path.join(outDir, 'web_settings_fullscreen_390x844.png') });
      await page.touchscreen.tap(p.x, p.y);
      await sleep(300);
      check(!(await isFullscreen(page)), 'a second tap leaves fullscreen');
      await sleep(300);
      await page.mouse.click(p.x, p.y);
      check(await becomesFullscreen(page), 'a click on the switch enters fullscreen at once (mouse)');
      check(await askedIn() === 'touchend, mouseup', `... asked inside the click's own handler (${await askedIn()})`);
      await page.mouse.click(p.x, p.y);
      await sleep(300);
      await page.keyboard.press('F11');
      check(await becomesFullscreen(page), 'F11 enters fullscreen at once');
      check(await askedIn() === 'touchend, mouseup, keydown', `... asked inside the key's own handler (${await askedIn()})`);
      await page.keyboard.press('F11');
      await sleep(300);
    }

    // A level solved and the tab closed 100 ms after the winning drop: the level is kept.
    const closing = await browser.newPage();
    await closing.setViewport(phone);
    const closingLog = new Console(closing);
    await closing.goto(`${url}?relay=1&args=${encodeURIComponent('--open Gameplay:0:5 --autoplay 1 --seed 3')}`);
    await closingLog.wait(/^Load screen: GameplayScene/, 60000);
    const won = closingLog.mark();
    let winAt = 0, closedAt = 0, storedAt = null;
    // Closed from the moment the win shows in the console, while the touches are still relayed.
    const closed = closingLog.wait(/^Autoplay: solved level 5 of world 0/, 120000, won).then(async () => {
      winAt = Date.now();
      await sleep(100);
      storedAt = closingLog.timeOf(/^Web: saved to the browser storage/, won);
      closedAt = Date.now();
      await closing.close();
    });
    await relayTouches(closing, closed).catch(() => {});  // the relay ends with the tab
    await closed;
    console.log(`the browser storage had the win ${storedAt ? storedAt - winAt + ' ms' : 'not yet'} after the winning drop showed; the tab closed ${closedAt - winAt} ms after it`);
    const after = log.mark();
    await page.goto(`${url}?args=${encodeURIComponent('--open Menu')}`);
    await log.wait(/^Load screen: MenuScene/, 60000, after);
    const stored = JSON.parse(zlib.gunzipSync(Buffer.from(await page.evaluate(() => Array.from(window.zirka.FS.readFile('/zirka/save.dat'))))).toString());
    check(stored.PlayerData.info.worldStates['0'] >= 6,
      `a level solved in a tab closed 100 ms later is kept (world 0 at ${stored.PlayerData.info.worldStates['0']})`);

    // A rotation: the canvas and the game's layout follow without a reload.
    const turned = log.mark();
    await page.setViewport({ width: phone.height, height: phone.width, hasTouch: true, isMobile: true });
    await sleep(1500);
    const landscape = await page.evaluate(() => [window.zirka.canvas.width, window.zirka.canvas.height]);
    check(landscape[0] === phone.height && landscape[1] === phone.width && log.mark() >= turned &&
      !log.find(/^Load screen: /, turned), `a rotation re-lays the game out in place (${landscape[0]} x ${landscape[1]})`);
    await page.screenshot({ path: path.join(outDir, 'web_menu_844x390.png') });
    await page.setViewport(phone);
    await sleep(1000);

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

    // A second visit with no network at all (the server gone, the tab offline): the game
    // starts from the worker's copy and a level is played.
    server.kill();
    server = null;
    await page.setViewport(phone);
    await page.setOfflineMode(true);
    const offline = log.mark();
    await page.goto(`${url}?relay=1&args=${encodeURIComponent('--open Gameplay:0:6 --autoplay 1 --seed 5')}`);
    await log.wait(/^Load screen: GameplayScene/, 60000, offline);
    check(true, 'with no network the game starts');
    await playOneLevel(page, log, 'the level played offline');
    check(!!log.find(/^Autoplay: solved level 6 of world 0/, offline), 'with no network a level is played');
    await page.setOfflineMode(false);

    await checkUpdate(browser);

    const s = sizes();
    console.log('the build folder:\n' + s.rows.join('\n'));
    console.log(`screenshots in ${outDir}`);
  } finally {
    await browser.close();
    if (server) server.kill();
  }
  console.log(failures === 0 ? 'web_browser: passed' : `web_browser: ${failures} checks failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((e) => {
  console.log('FAIL ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
