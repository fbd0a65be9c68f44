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
const kPhone = { width: 915, height: 412, deviceScaleFactor: 2.625, isMobile: true,
                 hasTouch: true, isLandscape: true };

// A page of the game in phone emulation, its console and errors kept.
async function openPhonePage(browser, url) {
  const page = await browser.newPage();
  const log = { errors: [], lines: [] };
  consoleLogs.push(log);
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

const server = await serve(webDir);
const url = `http://127.0.0.1:${server.address().port}/`;
const args = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader',
              '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required',
              '--disable-dev-shm-usage'];
if (process.getuid && process.getuid() === 0) {
  args.push('--no-sandbox');  // Chromium refuses to run as root otherwise
}
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', args,
                                         userDataDir: fs.mkdtempSync(path.join(outDir, 'profile-')) });
let failed = null;
try {
  // Smoke: the page loads, shows its first frame, logs no error.
  const { page, cdp, log } = await openPhonePage(browser, url);
  await waitFor(cdp, 'window.shatterFirstFrameAt !== undefined', 30, "the first frame");
  figures.firstFrameMs = Math.round(await read(cdp, 'window.shatterFirstFrameAt'));
  console.log(`first frame ${figures.firstFrameMs} ms after navigation`);
  await new Promise((r) => setTimeout(r, 1500));
  check((await screenshot(browser, page, 'splash')) > 8, 'the splash screenshot is not blank');
  check(log.errors.length === 0, `no console error (${log.errors.join(' | ')})`);
} catch (error) {
  failed = error;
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
