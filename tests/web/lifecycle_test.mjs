// The web page's life as a phone's browser leads it: hidden and shown again (the game goes to
// the background and comes back, its waits held, its progress saved at once), a lost WebGL
// context (the game restarts cleanly once the browser gives it back), running out of memory
// and a browser without IndexedDB (each said on the page). Played in Debian's
// headless Chromium at a small phone's landscape viewport, served by scripts/serve-web.py.
//
//   node tests/web/lifecycle_test.mjs SOURCE_DIR WEB_DIR OUT_DIR
//
// Exits 0 when every check holds, 1 on the first failure (named on stderr), 77 when the web
// build is missing. OUT_DIR gets screenshots of the consent dialog on the small screen, of the game back and of
// the two messages.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { Browser } from './cdp.mjs';

const [sourceDir, webDir, outDir] = process.argv.slice(2);
if (!sourceDir || !webDir || !outDir) {
  console.error('usage: lifecycle_test.mjs SOURCE_DIR WEB_DIR OUT_DIR');
  process.exit(2);
}
if (!fs.existsSync(path.join(webDir, 'shatter.wasm'))) {
  console.error(`${webDir}: no web build (make web)`);
  process.exit(77);
}
fs.mkdirSync(outDir, { recursive: true });

class Failure extends Error {}
function check(condition, what) {
  if (!condition) {
    throw new Failure(what);
  }
  console.log(`ok: ${what}`);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The project's own static server on a free port; resolves with its address.
function serve() {
  const server = spawn('python3', [path.join(sourceDir, 'scripts/serve-web.py'), '--port', '0', webDir],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  return new Promise((resolve, reject) => {
    server.stdout.on('data', (chunk) => {
      const found = /http:\/\/127\.0\.0\.1:\d+\//.exec(chunk.toString());
      if (found) {
        resolve({ server, url: found[0] });
      }
    });
    server.on('exit', (code) => reject(new Error(`serve-web.py exited (${code})`)));
  });
}

async function waitFor(page, expression, seconds, what) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    if (await page.evaluate(expression)) {
      return;
    }
    await sleep(100);
  }
  throw new Failure(`${what}: not within ${seconds} s`);
}

const kRatio = 2.625;
// The on-screen box of a UI object in CSS pixels (the game gives canvas pixels), or null.
async function uiBox(page, objectPath) {
  const text = await page.evaluate(`Module.ccall('shatter_ui_box', 'string', ['string'], ['${objectPath}'])`);
  const [x, y, w, h] = text ? text.split(' ').map((v) => Number(v) / kRatio) : [];
  return text ? { x, y, w, h } : null;
}

const realSeconds = "Module.ccall('shatter_real_seconds', 'number', [], [])";
const setting = (key) => `Module.ccall('shatter_setting_int', 'number', ['string'], ['${key}'])`;
// The page told it is hidden or shown, as a phone's browser does on the home screen and back.
const visibility = (state) => `(() => {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => '${state}' });
  document.dispatchEvent(new Event('visibilitychange'));
  return performance.now();
})()`;

async function run(browser, url) {
  const page = await browser.newPage();
  const errors = [];
  page.on('Runtime.consoleAPICalled', (event) => {
    if (event.type === 'error') {
      errors.push(event.args.map((a) => a.value ?? a.description).join(' '));
    }
  });
  page.on('Runtime.exceptionThrown', ({ exceptionDetails }) =>
    errors.push(exceptionDetails.exception?.description ?? exceptionDetails.text));
  await Promise.all([page.send('Page.enable'), page.send('Runtime.enable')]);
  await page.send('Emulation.setDeviceMetricsOverride', {
    width: 915, height: 412, deviceScaleFactor: 2.625, mobile: true,
    screenOrientation: { type: 'landscapePrimary', angle: 90 } });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.load(url);
  await waitFor(page, 'window.shatterFirstFrameAt !== undefined', 30, 'the first frame');

  // The consent dialog on a small phone: its button a thumb's size, then agreed to by touch.
  const agreePath = 'UI/GDPRDialoge/Panel/Agree';
  await waitFor(page, `Module.ccall('shatter_ui_box', 'string', ['string'], ['${agreePath}']) !== ''`, 30,
                'the consent dialog');
  await sleep(500);  // its opening animation
  fs.writeFileSync(path.join(outDir, 'small-phone-consent.png'), await page.screenshot());
  const agree = await uiBox(page, agreePath);
  check(agree.h >= 40 && agree.w >= 40, `the consent button is a thumb's size (${agree.w.toFixed(0)}x${agree.h.toFixed(0)} CSS px)`);
  const at = { x: agree.x + agree.w / 2, y: agree.y + agree.h / 2, id: 1, radiusX: 4, radiusY: 4, force: 1 };
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  await sleep(80);
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await waitFor(page, `${setting('GDPRPolicy')} === 1`, 10, 'the consent answer stored');
  await waitFor(page, `${realSeconds} > 1`, 20, 'a second of play');

  // Hidden: the background. The game's real time (its splash delay, an ad's countdown) holds
  // while frames may still come, and the settings are on disk at once.
  const persistedBefore = await page.evaluate('Module.shatterPersisted || 0');
  await page.evaluate(visibility('hidden'));
  const hiddenAt = await page.evaluate(realSeconds);
  await sleep(2000);
  check(await page.evaluate(realSeconds) === hiddenAt, 'hidden, the game\'s real time holds');
  await waitFor(page, `(Module.shatterPersisted || 0) > ${persistedBefore}`, 5,
                'the data folder saved to IndexedDB on hiding');
  check(true, 'hidden, the data folder is saved to IndexedDB at once');

  // Shown again: the game goes on, its first frame back a bounded one. What its clock gained
  // since is at most that frame and the time since showing, never the two seconds away.
  const shownAt = await page.evaluate(visibility('visible'));
  await waitFor(page, `${realSeconds} > ${hiddenAt}`, 5, 'the game going on when shown');
  const [back, now] = await page.evaluate(`[${realSeconds}, performance.now()]`);
  const sinceShown = (now - shownAt) / 1000;
  check(back - hiddenAt <= sinceShown + 0.3,
        `the time away did not pass in the game (${(back - hiddenAt).toFixed(3)} s gained, ` +
        `${sinceShown.toFixed(3)} s since shown)`);

  fs.writeFileSync(path.join(outDir, 'small-phone-back.png'), await page.screenshot());

  // A lost WebGL context: a message, then a clean restart once the context comes back.
  await page.evaluate(`(() => {
    window.shatterBeforeLoss = true;
    window.shatterLoseContext = Module.canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
    window.shatterLoseContext.loseContext();
    return true;
  })()`);
  await waitFor(page, "!document.getElementById('message').hidden", 5, 'a message on a lost context');
  check(/picture/.test(await page.evaluate("document.getElementById('message').textContent")),
        'a lost context says so on the page');
  const reloaded = page.waitForEvent('Page.loadEventFired', 30, 'the restart after the context came back');
  await page.evaluate('window.shatterLoseContext.restoreContext(), true');
  await reloaded;
  await waitFor(page, 'window.shatterFirstFrameAt !== undefined', 30, 'the first frame after the restart');
  check(await page.evaluate('window.shatterBeforeLoss === undefined'), 'the page restarted');
  check(await page.evaluate(setting('GDPRPolicy')) === 1, 'the restarted game has the consent given before the loss');
  check(errors.length === 0, `no console error (${errors.join(' | ')})`);

  // Out of memory: the page says so rather than freezing.
  const thrown = await page.evaluate('(() => { try { for (let i = 0; i < 16; ++i) { Module._malloc(256 << 20); } } catch (e) { return String(e); } return "none"; })()');
  const said = await page.evaluate("document.getElementById('message').hidden ? '' : document.getElementById('message').textContent");
  check(/out of memory/.test(said), `running out of memory says so on the page (${thrown}: "${said}")`);
  fs.writeFileSync(path.join(outDir, 'out-of-memory.png'), await page.screenshot());
}

// Private browsing may refuse IndexedDB: the game plays and says it cannot save.
async function runWithoutStorage(browser, url) {
  const page = await browser.newPage();
  await page.send('Page.enable');
  await page.send('Page.addScriptToEvaluateOnNewDocument', {
    source: "Object.defineProperty(window, 'indexedDB', { get() { throw new Error('refused'); } });" });
  await page.load(url);
  await waitFor(page, 'window.shatterFirstFrameAt !== undefined', 30, 'the first frame without IndexedDB');
  check(/not let the game save/.test(await page.evaluate(
          "document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent")),
        'without IndexedDB the game plays and says it cannot save');
  fs.writeFileSync(path.join(outDir, 'no-storage.png'), await page.screenshot());
  await page.close();
}

const args = ['--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
              '--disable-dev-shm-usage'];
if (process.getuid && process.getuid() === 0) {
  args.push('--no-sandbox');  // Chromium refuses to run as root otherwise
}
const { server, url } = await serve();
const browser = await Browser.launch({ args, userDataDir: fs.mkdtempSync(path.join(outDir, 'profile-')) });
let failed = null;
try {
  await run(browser, url);
  await runWithoutStorage(browser, url);
} catch (error) {
  failed = error;
} finally {
  await browser.close();
  server.kill();
}
if (failed) {
  console.error(`FAILED: ${failed.message}`);
  process.exit(1);
}
