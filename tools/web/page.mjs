// What the browser test and the measurements share: the built page served on localhost,
// Debian's Chromium, a phone's tab, and the game's own lookups asked through the page.
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { execFileSync } from 'node:child_process';

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// Serves the folder on a free port; resolves to { url, server }.
export async function serve(folder) {
  const site = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = path.join(site, decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/\/$/, '/index.html'));
    if (!name.startsWith(site) || !fs.existsSync(name)) { response.writeHead(404); response.end(); return; }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(name).pipe(response);
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  return { url: `http://127.0.0.1:${server.address().port}/`, server };
}

export function launch() {
  const executablePath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  return chromium.launch({
    executablePath,
    // Sound waits for the player's first touch as on a phone (user-gesture-required lets
    // a headless page start it unasked).
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=document-user-activation-required'],
  });
}

// A phone: portrait, three device pixels to a CSS pixel, touch.
export const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

// The game in one tab: its questions (app/BrowserLoop.cpp), touches in CSS pixels, waits.
export async function gamePage(context) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  // Runs fn(arg) in the page. Not through page.evaluate: that counts as a user gesture,
  // and the first would turn sound on before any touch.
  const run = async (fn, arg = null) => {
    const answer = await cdp.send('Runtime.evaluate', {
      expression: `(${fn})(${JSON.stringify(arg)})`, returnByValue: true, awaitPromise: true, userGesture: false });
    if (answer.exceptionDetails)
      throw new Error(answer.exceptionDetails.exception?.description || answer.exceptionDetails.text);
    return answer.result.value;
  };
  const ask = (name, ...args) => run(([name, args]) => {
    if (!window.Module || !Module.calledRun) return null;
    return JSON.parse(Module.ccall(name, 'string', args.map((a) => typeof a === 'number' ? 'number' : 'string'), args));
  }, [name, args]);
  // Drawing pixels to the page's CSS pixels.
  const toPage = (point) => run((p) => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { x: box.left + p.x * box.width / canvas.width, y: box.top + p.y * box.height / canvas.height };
  }, point);
  const until = async (what, test, seconds = 20) => {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      const value = await test();
      if (value) return value;
      if (Date.now() > end) throw new Error('timed out waiting for ' + what);
      await page.waitForTimeout(50);
    }
  };
  const touch = (type, point) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x: point.x, y: point.y }] });
  const tap = async (name) => {
    const point = await toPage(await until(name, () => ask('mm_where', name)));
    await touch('touchStart', point);
    await touch('touchEnd', point);
  };
  const swap = async (x1, y1, x2, y2) => {
    const from = await toPage(await ask('mm_cell', x1, y1));
    const to = await toPage(await ask('mm_cell', x2, y2));
    await touch('touchStart', from);
    for (let step = 1; step <= 4; ++step)
      await touch('touchMove', { x: from.x + (to.x - from.x) * step / 4, y: from.y + (to.y - from.y) * step / 4 });
    await touch('touchEnd', to);
  };
  // Taps `name` until `done` holds: a tap during a screen's entrance may go unheard.
  const tapUntil = async (name, what, done) => {
    for (let attempt = 0; attempt < 4; ++attempt) {
      await tap(name);
      if (await until(what, done, 5).catch(() => false)) return;
    }
    throw new Error(`tapping ${name} never led to ${what}`);
  };
  return { page, cdp, run, ask, toPage, until, touch, tap, swap, tapUntil };
}
