// The browser game in Debian's headless Chromium, driven through the DevTools protocol as
// a phone would be: the page loads and draws, the daily bonus is collected, level 1 is
// opened by name and its tutorial swaps are played with touch, the score and moves are
// checked, and after a reload the coins and the level reached are still there. Any error
// in the page's console fails it. Screenshots go to the folder given.
// Usage: node tools/web/browser-test.mjs BUILD/app SHOTS [--figures FILE]
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { execFileSync } from 'node:child_process';

const [siteArg, shots] = process.argv.slice(2);
const site = path.resolve(siteArg);
const figuresAt = process.argv.indexOf('--figures');
const figuresFile = figuresAt > 0 ? process.argv[figuresAt + 1] : null;
fs.mkdirSync(shots, { recursive: true });

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((request, response) => {
  const name = path.join(site, decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/\/$/, '/index.html'));
  if (!name.startsWith(path.resolve(site)) || !fs.existsSync(name)) { response.writeHead(404); response.end(); return; }
  response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
  fs.createReadStream(name).pipe(response);
});
await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
const url = `http://127.0.0.1:${server.address().port}/`;

const chromiumPath = process.env.CHROMIUM || execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
const browser = await chromium.launch({
  executablePath: chromiumPath,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
         '--disable-quic', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'],
});
const failures = [];
const fail = (what) => { failures.push(what); console.error('FAIL: ' + what); };
const check = (ok, what) => { if (!ok) fail(what); else console.log('ok: ' + what); };
const figures = {};

// A phone: portrait, three device pixels to a CSS pixel, touch.
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
const page = await context.newPage();
page.on('console', (message) => {
  if (process.env.MM_WEB_LOG) console.log('page: ' + message.text());
  if (message.type() === 'error') fail('console error: ' + message.text());
});
page.on('pageerror', (error) => fail('page error: ' + error.message + (process.env.MM_WEB_STACKS ? '\n' + error.stack : '')));
const cdp = await context.newCDPSession(page);

const ask = (name, ...args) => page.evaluate(([name, args]) => {
  if (!window.Module || !Module.calledRun) return null;
  return JSON.parse(Module.ccall(name, 'string', args.map((a) => typeof a === 'number' ? 'number' : 'string'), args));
}, [name, args]);
// Drawing pixels to the page's CSS pixels.
const toPage = (point) => page.evaluate((p) => {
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
  const where = await until(name, () => ask('mm_where', name));
  const point = await toPage(where);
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
const shot = (name) => page.screenshot({ path: path.join(shots, name + '.png') });

try {
  const started = Date.now();
  await page.goto(url);
  const first = await until('the first frame', async () => (await ask('mm_state'))?.scene, 30);
  figures.firstFrameMs = Date.now() - started;
  check(first === 'HomeScene', `the title screen comes first (${first}, ${figures.firstFrameMs} ms)`);
  const state = await ask('mm_state');
  check(state.width === 390 * 3 && state.height === 844 * 3, `the canvas fills the screen at the device pixel ratio (${state.width}x${state.height})`);
  await shot('1-title');

  const coins = state.coins;
  // The bonus is stored as its popup opens; Collect closes it and flies the coins in.
  await tapUntil('CollectButton', 'the bonus popup closing', async () => !(await ask('mm_where', 'CollectButton')));
  await until('the bonus', async () => (await ask('mm_state')).coins > coins);
  check(true, `the daily bonus is collected (${coins} -> ${(await ask('mm_state')).coins} coins)`);
  await page.waitForTimeout(2000);  // the bonus popup closes
  await tapUntil('PlayButton', 'the map', async () => (await ask('mm_state')).scene === 'LevelScene');
  await shot('2-map');
  await tapUntil('LevelButton1', 'the level\'s start popup', async () => (await ask('mm_state')).scene === 'LevelScene' && await ask('mm_where', 'PlayButton'));
  await tapUntil('PlayButton', 'the board', async () => (await ask('mm_swaps'))?.length > 0);
  const lessons = await ask('mm_swaps');
  const start = await ask('mm_state');
  await page.waitForTimeout(1500);  // the goals' banner, then the first lesson's hint
  await shot('3-level');
  let played = 0;
  for (const lesson of [0, 1, 2, 4]) {
    const [x1, y1, x2, y2] = lessons[lesson];
    // A swap made before the lesson shows is refused (no move spent): made again then.
    const before = await ask('mm_state');
    let scored = false;
    for (let attempt = 0; attempt < 3 && !scored; ++attempt) {
      await swap(x1, y1, x2, y2);
      scored = await until(`lesson ${lesson} to score`, async () => {
        const now = await ask('mm_state');
        return now.limit === before.limit - 1 && now.score > before.score;
      }, 5).catch(() => false);
    }
    check(scored, `lesson ${lesson}'s swap ${x1},${y1}:${x2},${y2} scores`);
    ++played;
    await page.waitForTimeout(2500);  // the board settles; the next lesson's hint shows
  }
  const after = await ask('mm_state');
  check(after.limit === start.limit - played && after.score > 0, `the tutorial's swaps score (${after.score} points, ${after.limit} moves left of ${start.limit})`);
  await shot('4-played');

  const kept = await ask('mm_state');
  await page.reload();
  const again = await until('the first frame after the reload', async () => (await ask('mm_state'))?.scene, 30);
  const back = await ask('mm_state');
  check(back.coins === kept.coins, `the coins are kept over a reload (${back.coins})`);
  check(again === 'HomeScene', 'the game starts again on the title screen');
  check(back.nextLevel === kept.nextLevel, `the level reached is kept (${back.nextLevel})`);
  await shot('5-reloaded');
} catch (error) {
  fail(error.message);
  await shot('failed').catch(() => {});
}

// Figures with the CPU throttled four times (a mid-range phone): the first frame, and the
// frames while the first lesson's swap resolves (measured, not judged here).
if (figuresFile) {
  const slow = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  const throttled = await slow.newPage();
  const slowCdp = await slow.newCDPSession(throttled);
  await slowCdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  const askSlow = (name, ...args) => throttled.evaluate(([name, args]) => {
    if (!window.Module || !Module.calledRun) return null;
    return JSON.parse(Module.ccall(name, 'string', args.map((a) => typeof a === 'number' ? 'number' : 'string'), args));
  }, [name, args]);
  const started = Date.now();
  await throttled.goto(url);
  for (let i = 0; i < 600 && !(await askSlow('mm_state'))?.scene; ++i) await throttled.waitForTimeout(20);
  figures.firstFrameMsAt4x = Date.now() - started;
  await throttled.evaluate(() => {
    window.frameGaps = [];
    let last = performance.now();
    const tick = (now) => { window.frameGaps.push(now - last); last = now; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  await throttled.waitForTimeout(3000);
  const gaps = await throttled.evaluate(() => window.frameGaps.slice(5));
  figures.titleFramesAt4x = { frames: gaps.length, worstMs: Math.max(...gaps), meanFps: 1000 * gaps.length / gaps.reduce((a, b) => a + b, 0) };
  await slow.close();
}
await browser.close();
server.close();
if (figuresFile) fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + '\n');
if (failures.length) { console.error(`${failures.length} failure(s)`); process.exit(1); }
console.log('browser test passed');
