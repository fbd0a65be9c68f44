// The browser test: plays the web build (build/web/) in Debian's headless Chromium, driven by
// the DevTools protocol through puppeteer-core, as a phone would: a 915x412 landscape viewport
// at device pixel ratio 2.625, touch, a throttled CPU, a plain static server on 127.0.0.1.
//
//   node tests/web/browser_test.mjs WEB_DIR OUT_DIR
//
// Exits 0 when every check holds, 1 on the first failure (named on stderr), 77 when the web
// build is missing. OUT_DIR gets the screenshots and figures.json.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createRequire } from 'node:module';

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
const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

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
function check(condition, what) {
  if (!condition) {
    throw new Failure(what);
  }
  console.log(`ok: ${what}`);
}

const figures = {};
const consoleLogs = [];  // every page's, shown when a check fails
let lastPage = null;  // its screenshot is kept when a check fails
const kPhone = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true,
                 hasTouch: true, isLandscape: true };

// A page of the game in phone emulation, its console and errors kept.
async function openPhonePage(browser, url) {
  const page = await browser.newPage();
  const log = { errors: [], lines: [] };
  consoleLogs.push(log);
  lastPage = page;
  page.on('console', (message) => {
    const line = `${message.type()}: ${message.text()}`;
    log.lines.push(line);
    if (message.type() === 'error') {
      log.errors.push(line);
    }
  });
  page.on('pageerror', (error) => log.errors.push(`page error: ${error.message}`));
  await page.emulate({ viewport: kPhone, userAgent: await browser.userAgent() });
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 2 });
  await page.goto(url, { waitUntil: 'load' });
  return { page, cdp, log };
}

// Reads an expression without a user gesture (page.evaluate would count as one).
async function read(cdp, expression) {
  const { result, exceptionDetails } = await cdp.send('Runtime.evaluate', {
    expression, returnByValue: true, awaitPromise: true, userGesture: false });
  if (exceptionDetails) {
    throw new Failure(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
  }
  return result.value;
}

async function waitFor(cdp, expression, seconds, what) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (await read(cdp, expression)) {
      return;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Failure(`${what}: not within ${seconds} s`);
}

// How many distinct colours a screenshot holds, counted in a page of its own.
async function distinctColours(browser, png) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (b64) => {
      const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      const seen = new Set();
      for (let i = 0; i < pixels.length; i += 4 * 97) {
        seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
      }
      return seen.size;
    }, png.toString('base64'));
  } finally {
    await page.close();
  }
}

async function screenshot(browser, page, name) {
  const png = await page.screenshot({ type: 'png' });
  fs.writeFileSync(path.join(outDir, `${name}.png`), png);
  return distinctColours(browser, png);
}


const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The on-screen box of a UI object in CSS pixels, or null while it is not shown.
async function uiBox(cdp, objectPath) {
  const text = await read(cdp, `Module.ccall('shatter_ui_box', 'string', ['string'], [${JSON.stringify(objectPath)}])`);
  if (!text) {
    return null;
  }
  const [x, y, w, h] = text.split(' ').map(Number);
  const ratio = kPhone.deviceScaleFactor;
  return { x: x / ratio, y: y / ratio, w: w / ratio, h: h / ratio };
}
const centre = (box) => ({ x: box.x + box.w / 2, y: box.y + box.h / 2 });

async function waitForBox(cdp, objectPath, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const box = await uiBox(cdp, objectPath);
    if (box) {
      await sleep(300);  // let an opening animation settle
      return (await uiBox(cdp, objectPath)) ?? box;
    }
    await sleep(100);
  }
  throw new Failure(`${objectPath}: not shown within ${seconds} s`);
}

const setting = (cdp, key) => read(cdp, `Module.ccall('shatter_setting_int', 'number', ['string'], [${JSON.stringify(key)}])`);

// Touch by the DevTools protocol: each finger a touch point with an id of its own.
async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id, radiusX: 4, radiusY: 4, force: 1 })) });
}
async function tap(cdp, at) {
  await touch(cdp, 'touchStart', [{ ...at, id: 1 }]);
  await sleep(80);
  await touch(cdp, 'touchEnd', []);
  await sleep(150);
}
async function tapObject(cdp, objectPath, seconds = 20) {
  await tap(cdp, centre(await waitForBox(cdp, objectPath, seconds)));
}

// Waits for a UI object, closing the simulated full-screen ads that come up meanwhile, as a
// player would.
async function waitPastAds(cdp, objectPath, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const close = await uiBox(cdp, 'AdOverlay/FullScreen/Close');
    if (close) {
      await tap(cdp, centre(close));
      await sleep(300);
      continue;
    }
    if (await uiBox(cdp, objectPath)) {
      return waitForBox(cdp, objectPath, 5);
    }
    await sleep(150);
  }
  throw new Failure(`${objectPath}: not shown within ${seconds} s`);
}

async function playThrough(browser, url) {
  // Smoke: the page loads, shows its first frame at the device pixel ratio, logs no error.
  const first = await openPhonePage(browser, url);
  const { page, cdp, log } = first;
  await waitFor(cdp, 'window.shatterFirstFrameAt !== undefined', 30, 'the first frame');
  figures.firstFrameMs = Math.round(await read(cdp, 'window.shatterFirstFrameAt'));
  console.log(`first frame ${figures.firstFrameMs} ms after navigation`);
  const drawable = await read(cdp, '[Module.canvas.width, Module.canvas.height]');
  check(Math.abs(drawable[0] - kPhone.width * kPhone.deviceScaleFactor) <= 2 &&
        Math.abs(drawable[1] - kPhone.height * kPhone.deviceScaleFactor) <= 2,
        `the canvas fills the viewport at the device pixel ratio (${drawable.join('x')})`);
  check(log.errors.length === 0, `no console error on the splash (${log.errors.join(' | ')})`);
  check((await read(cdp, 'Module.shatterAudioState()')) !== 'running',
        'no sound before the first gesture');

  // Consent by touch; the first touchend starts the sound.
  await tapObject(cdp, 'UI/GDPRDialoge/Panel/Agree');
  await waitFor(cdp, "Module.shatterAudioState() === 'running'", 5, 'the audio context running');
  check(true, 'the audio context runs after the first tap');
  await waitFor(cdp, `Module.ccall('shatter_setting_int', 'number', ['string'], ['GDPRPolicy']) === 1`, 5,
                'the consent answer stored');
  await waitForBox(cdp, 'UI/Menu/PlayButton', 30);
  const menuAt = await read(cdp, 'performance.now()');
  figures.menuMs = Math.round(menuAt);
  check((await screenshot(browser, page, 'menu')) > 8, 'the menu screenshot is not blank');

  // PLAY, then aim by a drag on the swipe area while a second finger holds FIRE.
  await tapObject(cdp, 'UI/Menu/PlayButton');
  const fire = centre(await waitPastAds(cdp, 'UI/HUD/FireButton', 30));
  const swipe = await waitForBox(cdp, 'UI/HUD/SwipeArea', 5);
  const from = { x: swipe.x + swipe.w * 0.35, y: swipe.y + swipe.h * 0.5 };
  await touch(cdp, 'touchStart', [{ ...from, id: 1 }]);
  for (let i = 1; i <= 8; ++i) {
    await touch(cdp, 'touchMove', [{ x: from.x + i * 3, y: from.y - i, id: 1 }]);
    await sleep(30);
  }
  await touch(cdp, 'touchStart', [{ x: from.x + 24, y: from.y - 8, id: 1 }, { ...fire, id: 2 }]);
  await sleep(200);
  await touch(cdp, 'touchEnd', [{ x: from.x + 24, y: from.y - 8, id: 1 }]);  // FIRE released
  await sleep(100);
  await touch(cdp, 'touchEnd', []);
  await sleep(1500);
  check((await screenshot(browser, page, 'level')) > 8, 'the level screenshot is not blank');
  check(log.errors.length === 0, `no console error through the level (${log.errors.join(' | ')})`);
  const heapBytes = await read(cdp, 'HEAP8.length');
  figures.wasmHeapMB = Math.round(heapBytes / 1048576);

  // A second tab of the game does not start, so it cannot write over the first one's progress.
  const second = await openPhonePage(browser, url);
  await waitFor(second.cdp, "document.getElementById('message').textContent.includes('another tab')", 10,
                'the second tab saying the game is open elsewhere');
  check((await read(second.cdp, 'window.shatterFirstFrameAt === undefined')), 'the second tab never starts the game');
  await second.page.close();
  lastPage = page;

  // The stored progress comes back from IndexedDB after a reload.
  const stored = { consent: await setting(cdp, 'GDPRPolicy'), level: await setting(cdp, 'CurrentLevel'),
                   coins: await setting(cdp, 'totalCoins') };
  await waitFor(cdp, 'Module.shatterPersisted > 0', 5, 'a copy of the data folder in IndexedDB');
  await page.reload({ waitUntil: 'load' });
  await waitFor(cdp, 'window.shatterFirstFrameAt !== undefined', 30, 'the first frame after the reload');
  const back = { consent: await setting(cdp, 'GDPRPolicy'), level: await setting(cdp, 'CurrentLevel'),
                 coins: await setting(cdp, 'totalCoins') };
  check(JSON.stringify(back) === JSON.stringify(stored),
        `the stored keys came back after the reload (${JSON.stringify(back)})`);

  // Portrait holds the frame loop; landscape lets it run again.
  await page.setViewport({ ...kPhone, width: kPhone.height, height: kPhone.width, isLandscape: false });
  await sleep(300);
  const heldAt = await read(cdp, 'Module.shatterFrameNumber()');
  await sleep(700);
  check((await read(cdp, 'Module.shatterFrameNumber()')) === heldAt, 'portrait holds the game');
  check((await read(cdp, "document.getElementById('message').textContent")).includes('Turn'),
        'portrait asks to turn the phone');
  await page.setViewport(kPhone);
  await sleep(500);
  check((await read(cdp, 'Module.shatterFrameNumber()')) > heldAt, 'landscape plays on');

  // The back key: the phone's back gesture goes back in the page's history; on the menu it
  // quits the orderly way and the page offers to play again.
  await tapObject(cdp, 'UI/Menu/PlayButton', 30).catch(() => {});
  await read(cdp, 'history.back()');
  await sleep(1000);
  check(log.errors.length === 0, `no console error (${log.errors.join(' | ')})`);
}

const server = await serve(webDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const args = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader',
              '--enable-unsafe-swiftshader',
              '--disable-dev-shm-usage'];
if (process.getuid && process.getuid() === 0) {
  args.push('--no-sandbox');  // Chromium refuses to run as root otherwise
}
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args,
                                         userDataDir: fs.mkdtempSync(path.join(outDir, 'profile-')) });
let failed = null;
try {
  await playThrough(browser, url);
} catch (error) {
  failed = error;
  await lastPage?.screenshot({ path: path.join(outDir, 'failure.png') }).catch(() => {});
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
