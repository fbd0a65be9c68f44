// A small DevTools-protocol client for Debian's headless Chromium, with nothing to install:
// the browser is started with --remote-debugging-pipe and spoken to over its file descriptors
// 3 (commands in) and 4 (answers and events out), one JSON message per NUL-terminated chunk.
// Each page is a target attached in flat mode, so its commands and events carry a session id.
//
// Every wait has a timeout, and its error names what was waited for.
import { spawn } from 'node:child_process';

export class CdpError extends Error {}

const kCommandSeconds = 30;

function withTimeout(promise, seconds, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new CdpError(`${what}: no answer within ${seconds} s`)), seconds * 1000);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

export class Browser {
  #process;
  #nextId = 1;
  #pending = new Map();  // id -> { resolve, reject, method }
  #listeners = new Set();  // (message) => void, for every event
  #stderr = '';
  #exited = null;  // why the browser is gone, once it is

  static async launch({ executable = '/usr/bin/chromium', args = [], userDataDir }) {
    const browser = new Browser();
    await browser.#start(executable, [...args, '--remote-debugging-pipe', '--no-first-run',
                                      '--no-default-browser-check', `--user-data-dir=${userDataDir}`,
                                      'about:blank']);
    return browser;
  }

  async #start(executable, args) {
    this.#process = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    this.#process.stderr.on('data', (chunk) => { this.#stderr = (this.#stderr + chunk).slice(-4000); });
    this.#process.on('error', (error) => this.#gone(`${executable} could not start: ${error.message}`));
    this.#process.on('exit', (code, signal) =>
      this.#gone(`${executable} exited (${signal ?? `code ${code}`}); its last output:\n${this.#stderr}`));
    let buffered = '';
    this.#process.stdio[4].on('data', (chunk) => {
      buffered += chunk.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const text = buffered.slice(0, end);
        buffered = buffered.slice(end + 1);
        this.#dispatch(JSON.parse(text));
      }
    });
    this.#process.stdio[3].on('error', () => {});  // a write after the exit; #gone reports it
    await this.send('Browser.getVersion', {}, undefined, 20);
  }

  #gone(why) {
    if (this.#exited) {
      return;
    }
    this.#exited = why;
    for (const { reject, method } of this.#pending.values()) {
      reject(new CdpError(`${method}: ${why}`));
    }
    this.#pending.clear();
  }

  #dispatch(message) {
    if (message.id !== undefined) {
      const waiter = this.#pending.get(message.id);
      this.#pending.delete(message.id);
      if (!waiter) {
        return;
      }
      if (message.error) {
        waiter.reject(new CdpError(`${waiter.method}: ${message.error.message}${message.error.data ? ` (${message.error.data})` : ''}`));
      } else {
        waiter.resolve(message.result);
      }
      return;
    }
    for (const listener of this.#listeners) {
      listener(message);
    }
  }

  // Sends a command, to the browser or, with a session id, to one page; resolves with its result.
  send(method, params = {}, sessionId = undefined, seconds = kCommandSeconds) {
    if (this.#exited) {
      return Promise.reject(new CdpError(`${method}: ${this.#exited}`));
    }
    const id = this.#nextId++;
    const answer = new Promise((resolve, reject) => this.#pending.set(id, { resolve, reject, method }));
    this.#process.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return withTimeout(answer, seconds, method).finally(() => this.#pending.delete(id));
  }

  // Calls listener(message) for each event; returns a function that stops it.
  listen(listener) {
    this.#listeners.add(listener);
    return () => this.#listeners.delete(listener);
  }

  // A new incognito-like context: its pages share storage with each other only.
  async newContext() {
    const { browserContextId } = await this.send('Target.createBrowserContext', {});
    return browserContextId;
  }

  async newPage(browserContextId = undefined) {
    // A window of its own: a tab opened in front of another hides it, and a hidden game page
    // goes to the background as an app does on a phone (its ads and waits follow that).
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', newWindow: true,
                                                                        browserContextId });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    return new Page(this, targetId, sessionId);
  }

  async close() {
    if (this.#exited) {
      return;
    }
    const exited = new Promise((resolve) => this.#process.once('exit', resolve));
    await this.send('Browser.close', {}, undefined, 10).catch(() => {});
    await withTimeout(exited, 10, 'the browser closing').catch(() => this.#process.kill('SIGKILL'));
  }
}

export class Page {
  constructor(browser, targetId, sessionId) {
    this.browser = browser;
    this.targetId = targetId;
    this.sessionId = sessionId;
  }

  send(method, params = {}, seconds = kCommandSeconds) {
    return this.browser.send(method, params, this.sessionId, seconds);
  }

  // Calls handler(params) for each event of this page named method.
  on(method, handler) {
    return this.browser.listen((message) => {
      if (message.sessionId === this.sessionId && message.method === method) {
        handler(message.params);
      }
    });
  }

  // Resolves with the params of the next event named method that satisfies accept.
  waitForEvent(method, seconds, what, accept = () => true) {
    let stop;
    const event = new Promise((resolve) => {
      stop = this.on(method, (params) => {
        if (accept(params)) {
          resolve(params);
        }
      });
    });
    return withTimeout(event, seconds, what).finally(() => stop());
  }

  // Navigates (or reloads, without a url) and waits for the load event.
  async load(url, seconds = 30) {
    const loaded = this.waitForEvent('Page.loadEventFired', seconds, `loading ${url ?? 'the page again'}`);
    if (url) {
      const { errorText } = await this.send('Page.navigate', { url });
      if (errorText) {
        throw new CdpError(`Page.navigate ${url}: ${errorText}`);
      }
    } else {
      await this.send('Page.reload', {});
    }
    await loaded;
  }

  // The value of a script's expression, run without a user gesture (so it cannot unlock audio).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
      expression, returnByValue: true, awaitPromise: true, userGesture: false });
    if (exceptionDetails) {
      throw new CdpError(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    }
    return result.value;
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  close() {
    return this.browser.send('Target.closeTarget', { targetId: this.targetId });
  }
}
