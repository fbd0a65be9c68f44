// The browser test: plays the web build (build/web/) in Debian's headless Chromium, driven by
// the DevTools protocol (cdp.mjs), as a phone would: a 915x412 landscape viewport
// at device pixel ratio 2.625, touch, a throttled CPU, a plain static server on 127.0.0.1.
//
//   node tests/web/browser_test.mjs WEB_DIR OUT_DIR
//
// Exits 0 when every check holds, 1 on the first failure (named on stderr), 77 when the web
// build is missing. OUT_DIR gets the screenshots and figures.json.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { Browser, CdpError } from './cdp.mjs';

const [webDir, outDir] = process.argv.slice(2);
if (!webDir || !outDir) {
  console.error('usage: browser_test.mjs WEB_DIR OUT_DIR');
  process.exit(2);
}
if (!fs.existsSync(path.join(webDir, 'shatter.wasm'))) {
  console.error(`${webDir}: no web build (make web)`);
  process.exit(77);
}
fs.mkdirSync(outDir, { recursive: true });

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream', '.png': 'image/png' };

// A plain static server: no cross-origin isolation headers, as most hosts give.
function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(path.resolve(dir), name === '/' ? 'index.html' : name);
    if (!file.startsWith(path.resolve(dir)) || !fs.existsSync(file)) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

class Failure extends Error {}
const startedAt = Date.now();
// Each check says when it held, in seconds since the start: where a slow run spends its time.
function check(condition, what) {
  if (!condition) {
    throw new Failure(what);
  }
  console.log(`ok (${((Date.now() - startedAt) / 1000).toFixed(1)} s): ${what}`);
}

const figures = {};
const consoleLogs = [];  // every page's, shown when a check fails
let lastPage = null;  // its screenshot is kept when a check fails
// How long a tab's lease on the data folder lasts once the tab stops renewing it (shell.js).
const kLeaseSeconds = 5;
const kPhone = { width: 915, height: 412, deviceScaleFactor: 2.625 };

// The phone's screen, held either way round.
function setScreen(page, landscape) {
  const [width, height] = landscape ? [kPhone.width, kPhone.height] : [kPhone.height, kPhone.width];
  return page.send('Emulation.setDeviceMetricsOverride', {
    width, height, deviceScaleFactor: kPhone.deviceScaleFactor, mobile: true,
    screenOrientation: landscape ? { type: 'landscapePrimary', angle: 90 } : { type: 'portraitPrimary', angle: 0 } });
}

function consoleText({ args }) {
  return args.map((a) => (a.value !== undefined ? String(a.value) : a.description ?? a.type)).join(' ');
}

// A page of the game in phone emulation, its console and errors kept.
async function openPhonePage(browser, url, context = undefined) {
  const page = await browser.newPage(context);
  const log = { errors: [], lines: [] };
  consoleLogs.push(log);
  lastPage = page;
  const keep = (type, text) => {
    const line = `${type}: ${text}`;
    log.lines.push(line);
    if (type === 'error') {
      log.errors.push(line);
    }
  };
  page.on('Runtime.consoleAPICalled', (event) => keep(event.type, consoleText(event)));
  // Chromium's interventions are notes on how the page's listeners met the browser's own input
  // handling (here: a second finger's touchstart while the first one's drag runs, which the
  // synthetic touch of the protocol makes uncancelable), not errors of the game: kept, not failed.
  page.on('Log.entryAdded', ({ entry }) =>
    keep(entry.source === 'intervention' ? 'intervention' : entry.level, `${entry.text} ${entry.url ?? ''}`));
  page.on('Runtime.exceptionThrown', ({ exceptionDetails }) =>
    keep('error', `page error: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`));
  await Promise.all([page.send('Page.enable'), page.send('Runtime.enable'), page.send('Log.enable')]);
  await setScreen(page, true);
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.send('Emulation.setCPUThrottlingRate', { rate: 2 });
  await page.load(url);
  return { page, log };
}

// Reads an expression without a user gesture, turning a script error into a failed check.
async function read(page, expression) {
  try {
    return await page.evaluate(expression);
  } catch (error) {
    throw error instanceof CdpError ? new Failure(error.message) : error;
  }
}

async function waitFor(page, expression, seconds, what) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (await read(page, expression)) {
      return;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Failure(`${what}: not within ${seconds} s`);
}

// How many distinct colours a screenshot holds, counted in the game's page (a page of its own
// would hide the game's).
function distinctColours(page, png) {
  return page.evaluate(`(async () => {
    const bitmap = await createImageBitmap(await (await fetch('data:image/png;base64,${png.toString('base64')}')).blob());
    const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 97) {
      seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    }
    return seen.size;
  })()`);
}

// Whether the crosshair in the middle of the screen shows the red it takes on a bottle, in the
// second frame the game draws from now (so after the last move): read from the drawing buffer
// right after the game drew it, which costs far less than a screenshot on a slow machine.
function crosshairOnBottle(page) {
  const side = Math.round(24 * kPhone.deviceScaleFactor);
  return read(page, `new Promise((resolve) => {
    const previous = Module.postMainLoop;
    let frames = 0;
    Module.postMainLoop = () => {
      if (++frames < 2) {
        return;
      }
      Module.postMainLoop = previous;
      const gl = GLctx;
      const bound = gl.getParameter(gl.READ_FRAMEBUFFER_BINDING);
      gl.bindFramebuffer(gl.READ_FRAMEBUFFER, null);
      const pixels = new Uint8Array(${side} * ${side} * 4);
      gl.readPixels((gl.drawingBufferWidth - ${side}) >> 1, (gl.drawingBufferHeight - ${side}) >> 1,
                    ${side}, ${side}, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      gl.bindFramebuffer(gl.READ_FRAMEBUFFER, bound);
      let red = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        red += pixels[i] > 210 && pixels[i] - pixels[i + 1] > 100 && pixels[i] - pixels[i + 2] > 120;
      }
      resolve(red >= 20);
    };
  })`);
}

async function screenshot(page, name) {
  const png = await page.screenshot();
  fs.writeFileSync(path.join(outDir, `${name}.png`), png);
  return distinctColours(page, png);
}


const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The on-screen box of a UI object in CSS pixels, or null while it is not shown.
async function uiBox(page, objectPath) {
  const text = await read(page, `Module.ccall('shatter_ui_box', 'string', ['string'], [${JSON.stringify(objectPath)}])`);
  if (!text) {
    return null;
  }
  const [x, y, w, h] = text.split(' ').map(Number);
  const ratio = kPhone.deviceScaleFactor;
  return { x: x / ratio, y: y / ratio, w: w / ratio, h: h / ratio };
}
const centre = (box) => ({ x: box.x + box.w / 2, y: box.y + box.h / 2 });

async function waitForBox(page, objectPath, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const box = await uiBox(page, objectPath);
    if (box) {
      await sleep(300);  // let an opening animation settle
      return (await uiBox(page, objectPath)) ?? box;
    }
    await sleep(100);
  }
  throw new Failure(`${objectPath}: not shown within ${seconds} s`);
}

const setting = (page, key) => read(page, `Module.ccall('shatter_setting_int', 'number', ['string'], [${JSON.stringify(key)}])`);

// Touch by the DevTools protocol: each finger a touch point with an id of its own. A touchStart
// presses the points it lists, a touchEnd lifts those it lists (every finger when none), and a
// touchMove moves those it lists.
async function touch(page, type, points) {
  await page.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })) });
}
// A finger on the swipe area, which may hold a second finger down elsewhere meanwhile.
class Thumb {
  constructor(page, at) {
    this.page = page;
    this.start = { ...at, id: 1 };
    this.at = this.start;
    this.others = [];
  }
  points() { return [this.at, ...this.others]; }
  async down() {
    this.at = this.start;
    await touch(this.page, 'touchStart', this.points());
    await sleep(50);
  }
  async up() {
    await sleep(200);  // a thumb comes to rest before it lifts
    await touch(this.page, 'touchEnd', []);
    this.others = [];
    await sleep(100);
  }
  async holdAlso(point) {
    this.others.push(point);
    await touch(this.page, 'touchStart', [point]);
    await sleep(150);
  }
  async releaseOther(point) {
    this.others = this.others.filter((p) => p.id !== point.id);
    await touch(this.page, 'touchEnd', [point]);
    await sleep(150);
  }
  // Moves in small steps, a frame's worth each, as a thumb does.
  async drag(dx, dy) {
    const steps = Math.max(1, Math.ceil(Math.hypot(dx, dy) / 3));
    const from = { ...this.at };
    for (let i = 1; i <= steps; ++i) {
      this.at = { ...this.at, x: from.x + (dx * i) / steps, y: from.y + (dy * i) / steps };
      await touch(this.page, 'touchMove', this.points());
      await sleep(20);
    }
  }
  // Drags along direction (CSS px per step) until inside() holds, then on to where it stops
  // holding, and back to the middle of that stretch; at most limit steps.
  async centreOn(inside, direction, limit) {
    const step = async () => { await this.drag(direction.x, direction.y); await sleep(60); };
    let entered = -1;
    for (let i = 0; i < limit; ++i) {
      const now = await inside();
      if (entered < 0 && now) {
        entered = i;
      } else if (entered >= 0 && !now) {
        const back = (i - entered + 1) / 2;
        await this.drag(-direction.x * back, -direction.y * back);
        await sleep(200);
        if (!(await inside())) {
          throw new Failure('the crosshair lost the bottle while centring on it');
        }
        return;
      }
      await step();
    }
    throw new Failure(`the crosshair found no bottle within ${limit} steps of ${JSON.stringify(direction)}`);
  }
}

async function tap(page, at) {
  await touch(page, 'touchStart', [{ ...at, id: 1 }]);
  await sleep(80);
  await touch(page, 'touchEnd', []);
  await sleep(150);
}
async function tapObject(page, objectPath, seconds = 20) {
  await tap(page, centre(await waitForBox(page, objectPath, seconds)));
}

// Waits for a UI object, closing the simulated full-screen ads that come up meanwhile, as a
// player would.
async function waitPastAds(page, objectPath, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const close = await uiBox(page, 'AdOverlay/FullScreen/Close');
    if (close) {
      await tap(page, centre(close));
      await sleep(300);
      continue;
    }
    if (await uiBox(page, objectPath)) {
      return waitForBox(page, objectPath, 5);
    }
    await sleep(150);
  }
  throw new Failure(`${objectPath}: not shown within ${seconds} s`);
}

async function playThrough(browser, url) {
  // Smoke: the page loads, shows its first frame at the device pixel ratio, logs no error.
  const first = await openPhonePage(browser, url);
  const { page, log } = first;
  await waitFor(page, 'window.shatterFirstFrameAt !== undefined', 30, 'the first frame');
  figures.firstFrameMs = Math.round(await read(page, 'window.shatterFirstFrameAt'));
  console.log(`first frame ${figures.firstFrameMs} ms after navigation`);
  const drawable = await read(page, '[Module.canvas.width, Module.canvas.height]');
  check(Math.abs(drawable[0] - kPhone.width * kPhone.deviceScaleFactor) <= 2 &&
        Math.abs(drawable[1] - kPhone.height * kPhone.deviceScaleFactor) <= 2,
        `the canvas fills the viewport at the device pixel ratio (${drawable.join('x')})`);
  check(log.errors.length === 0, `no console error on the splash (${log.errors.join(' | ')})`);
  check((await read(page, 'Module.shatterAudioState()')) !== 'running',
        'no sound before the first gesture');

  // Consent by touch; the first touchend starts the sound.
  await tapObject(page, 'UI/GDPRDialoge/Panel/Agree');
  await waitFor(page, "Module.shatterAudioState() === 'running'", 5, 'the audio context running');
  check(true, 'the audio context runs after the first tap');
  await waitFor(page, `Module.ccall('shatter_setting_int', 'number', ['string'], ['GDPRPolicy']) === 1`, 5,
                'the consent answer stored');
  await waitForBox(page, 'UI/Menu/PlayButton', 30);
  const menuAt = await read(page, 'performance.now()');
  figures.menuMs = Math.round(menuAt);
  check((await screenshot(page, 'menu')) > 8, 'the menu screenshot is not blank');

  // PLAY, then level 1 by touch: one thumb holds FIRE while the other drags on the swipe area
  // to aim, and FIRE's release shoots.
  await tapObject(page, 'UI/Menu/PlayButton');
  const fire = { ...centre(await waitPastAds(page, 'UI/HUD/FireButton', 30)), id: 2 };
  const swipe = await waitForBox(page, 'UI/HUD/SwipeArea', 5);
  const aim = new Thumb(page, { x: swipe.x + swipe.w * 0.4, y: swipe.y + swipe.h * 0.5 });

  // The first bottle: the tutorial lets FIRE shoot only while the crosshair is on a bottle,
  // which the game tells through a stored key; the drag centres the crosshair on the bottle.
  const onBottle = async () => (await setting(page, 'startShooting')) === 1;
  await aim.down();
  await aim.holdAlso(fire);
  await aim.centreOn(onBottle, { x: 0, y: 1 }, 80);
  await aim.centreOn(onBottle, { x: 1, y: 0 }, 20);
  await aim.releaseOther(fire);
  await waitFor(page, `Module.ccall('shatter_setting_int', 'number', ['string'], ['isTutorialFinish']) === 1`, 5,
                'the first bottle broken');
  check(true, 'a drag aims and FIRE\'s release breaks a bottle');
  check((await screenshot(page, 'level')) > 8, 'the level screenshot is not blank');
  await aim.up();
  await sleep(1200);  // the gun's recoil settles

  // The other two stand on the same shelf, one each side. The crosshair turns red while it
  // rests on a whole bottle; the drag sweeps along the shelf until it does and centres there,
  // as a player's eye would.
  const redCrosshair = () => crosshairOnBottle(page);
  for (const sweep of [{ x: 3, y: 0 }, { x: -3, y: 0 }]) {
    await aim.down();
    await aim.holdAlso(fire);
    await aim.centreOn(redCrosshair, sweep, 60);
    await aim.releaseOther(fire);
    await aim.up();
    await sleep(1200);
  }
  // The page reloads right after the frame that saved the completion, before any later frame or
  // timer could finish copying it to IndexedDB: the level and coins must come back all the
  // same. That frame's picture and the heap's size are kept across the reload for the checks.
  const reloaded = page.waitForEvent('Page.loadEventFired', 60, 'the reload right after the completion');
  await read(page, `(() => {
    const setting = (key) => Module.ccall('shatter_setting_int', 'number', ['string'], [key]);
    Module.postMainLoop = () => {
      if (setting('CurrentLevel') !== 1) {
        return;
      }
      const small = document.createElement('canvas');
      [small.width, small.height] = [Module.canvas.width >> 2, Module.canvas.height >> 2];
      small.getContext('2d').drawImage(Module.canvas, 0, 0, small.width, small.height);
      const pixels = small.getContext('2d').getImageData(0, 0, small.width, small.height).data;
      const seen = new Set();
      for (let i = 0; i < pixels.length; i += 4 * 7) {
        seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      }
      sessionStorage.setItem('shatter-test', JSON.stringify({
        stored: { consent: setting('GDPRPolicy'), level: 1, coins: setting('totalCoins') },
        colours: seen.size, heapBytes: HEAP8.length, png: small.toDataURL('image/png') }));
      location.reload();
    };
    return true;
  })()`);
  await reloaded;
  const completion = JSON.parse(await read(page, "sessionStorage.getItem('shatter-test')"));
  check(true, 'every bottle of level 1 broken by touch, and the level finished');
  fs.writeFileSync(path.join(outDir, 'complete.png'), Buffer.from(completion.png.split(',')[1], 'base64'));
  check(completion.colours > 8, `the level-complete frame is not blank (${completion.colours} colours)`);
  figures.wasmHeapMB = Math.round(completion.heapBytes / 1048576);
  const { stored } = completion;
  check(stored.consent === 1 && stored.coins > 0, `level 1's completion stored (${JSON.stringify(stored)})`);
  await waitFor(page, 'window.shatterFirstFrameAt !== undefined', 30, 'the first frame after the reload');
  const back = { consent: await setting(page, 'GDPRPolicy'), level: await setting(page, 'CurrentLevel'),
                 coins: await setting(page, 'totalCoins') };
  check(JSON.stringify(back) === JSON.stringify(stored),
        `the completion came back from IndexedDB after a reload right after it (${JSON.stringify(back)})`);
  check(log.errors.length === 0, `no console error through the level (${log.errors.join(' | ')})`);

  // A second tab of the game waits while this one plays, past the time a gone tab's lease
  // lasts: it never starts, so it cannot write over this one's progress.
  const second = await openPhonePage(browser, url);
  await waitFor(second.page, "document.getElementById('message').textContent.includes('another tab')", 10,
                'the second tab saying the game is open elsewhere');
  await sleep(kLeaseSeconds * 1000 + 1500);
  check((await read(second.page, 'window.shatterFirstFrameAt === undefined && !shatterPage.leaseHeld')),
        `the second tab still waits after ${kLeaseSeconds + 1.5} s, holding no lease`);
  check((await read(page, 'shatterPage.leaseHeld')), 'the first tab still holds the lease');
  await second.page.close();
  lastPage = page;

  // Portrait holds the frame loop; landscape lets it run again.
  await setScreen(page, false);
  await sleep(300);
  const heldAt = await read(page, 'Module.shatterFrameNumber()');
  await sleep(700);
  check((await read(page, 'Module.shatterFrameNumber()')) === heldAt, 'portrait holds the game');
  check((await read(page, "document.getElementById('message').textContent")).includes('Turn'),
        'portrait asks to turn the phone');
  await setScreen(page, true);
  await sleep(500);
  check((await read(page, 'Module.shatterFrameNumber()')) > heldAt, 'landscape plays on');

  // The back key: the phone's back gesture goes back in the page's history; on the menu it
  // quits the orderly way and the page offers to play again.
  await tapObject(page, 'UI/Menu/PlayButton', 30).catch(() => {});
  await read(page, 'history.back()');
  await sleep(1000);
  check(log.errors.length === 0, `no console error (${log.errors.join(' | ')})`);
}

// A durable write, the consent answer, survives the tab going away: reloaded or closed right
// after it, before the copy to IndexedDB may have finished; or crashed in the middle of the
// next copy (the page's trip to the background saves the folder at once), which may lose
// that copy but never what was saved before it. Each in a storage context of its own. A tab
// opened after a crash finds the gone tab's lease still fresh: it says the game is open
// elsewhere, then starts once the lease runs out.
async function keepsProgressWhenTheTabGoes(browser, url) {
  const persisted = 'new Promise((resolve) => Module.shatterWhenPersisted(() => resolve(true)))';
  const endings = {
    reloaded: (page) => page.load(),
    closed: (page) => page.close(),
    crashed: async (page) => {
      await read(page, persisted);
      await read(page, `(() => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'hidden' });
        document.dispatchEvent(new Event('visibilitychange'));
        return true;
      })()`);
      page.send('Page.crash').catch(() => {});
      await sleep(300);
    },
  };
  for (const [ending, end] of Object.entries(endings)) {
    const context = await browser.newContext();
    const { page } = await openPhonePage(browser, url, context);
    await waitFor(page, 'window.shatterFirstFrameAt !== undefined', 30, 'the first frame');
    await tapObject(page, 'UI/GDPRDialoge/Panel/Agree');
    await waitFor(page, `Module.ccall('shatter_setting_int', 'number', ['string'], ['GDPRPolicy']) === 1`, 5,
                  'the consent answer stored');
    await end(page);
    const opened = ending === 'reloaded' ? { page, log: consoleLogs.at(-1) } : await openPhonePage(browser, url, context);
    const after = opened.page;
    if (ending === 'crashed') {
      await waitFor(after, "document.getElementById('message').textContent.includes('another tab')", 10,
                    'the tab opened after the crash waiting for the lease');
    }
    await waitFor(after, 'window.shatterFirstFrameAt !== undefined', kLeaseSeconds + 30,
                  `the first frame after the tab ${ending}`);
    check((await setting(after, 'GDPRPolicy')) === 1, `the consent answer kept when the tab ${ending}`);
    check(!opened.log.lines.some((line) => /settings: .*(backup|defaults)/.test(line)),
          `the data folder loaded cleanly after the tab ${ending}`);
    await after.close();
    await browser.send('Target.disposeBrowserContext', { browserContextId: context });
  }
}

const server = await serve(webDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const args = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader',
              '--enable-unsafe-swiftshader',
              '--disable-dev-shm-usage'];
if (process.getuid && process.getuid() === 0) {
  args.push('--no-sandbox');  // Chromium refuses to run as root otherwise
}
const browser = await Browser.launch({ args, userDataDir: fs.mkdtempSync(path.join(outDir, 'profile-')) });
let failed = null;
try {
  await playThrough(browser, url);
  await keepsProgressWhenTheTabGoes(browser, url);
} catch (error) {
  failed = error;
  await lastPage?.screenshot().then((png) => fs.writeFileSync(path.join(outDir, 'failure.png'), png)).catch(() => {});
} finally {
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  await browser.close();
  server.close();
}
if (failed) {
  for (const log of consoleLogs) {
    console.error(`--- a page's console:\n${log.lines.join('\n')}`);
  }
  console.error(`FAILED: ${failed instanceof Failure ? failed.message : failed.stack}`);
  process.exit(1);
}
