// How fast the browser game is, measured from outside in Debian's headless Chromium on a
// phone's tab: the first frame (from the navigation to the first animation frame after the
// canvas was first drawn), unthrottled and with the CPU throttled four times (a mid-range
// phone); then, at four times, the frames of the title screen, of the map and of a cascade
// of special pieces (a colour bomb swapped with a striped piece on a board set through the
// page) on level 2, from the browser's animation-frame timestamps.
// Usage: node tools/web/measure.mjs BUILD/app [--runs N] [--rate R] [--scale S] [--json FILE] [--profile DIR]
// --profile writes a DevTools CPU profile (.cpuprofile) of each throttled phase into DIR.
import fs from 'node:fs';
import path from 'node:path';
import { gamePage, launch, phone, serve } from './page.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => (args.includes(name) ? args[args.indexOf(name) + 1] : fallback);
const site = args[0];
const runs = Number(option('--runs', 3));
const rate = Number(option('--rate', 4));
const jsonFile = option('--json', null);
const profileDir = option('--profile', null);
// Device pixels to a CSS pixel (the phone's 3 unless asked): what the canvas's size costs.
const scale = Number(option('--scale', phone.deviceScaleFactor));
if (!site) { console.error('usage: node tools/web/measure.mjs BUILD/app [--runs N] [--rate R] [--scale S] [--json FILE] [--profile DIR]'); process.exit(2); }
if (profileDir) fs.mkdirSync(profileDir, { recursive: true });

// Notes the first WebGL draw of the page and the animation frame after it, then a gap
// for every animation frame while window.mmFrames is an array.
const recorder = () => {
  window.mmFirstDraw = null;
  window.mmFirstFrame = null;
  window.mmFrames = null;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const context = getContext.apply(this, args);
    if (context && /webgl/.test(args[0]) && !context.mmWatched) {
      context.mmWatched = true;
      for (const name of ['drawElements', 'drawArrays']) {
        const draw = context[name];
        context[name] = function (...drawArgs) {
          if (window.mmFirstDraw === null) {
            window.mmFirstDraw = performance.now();
            requestAnimationFrame(() => { window.mmFirstFrame = performance.now(); });
          }
          delete context.drawElements;  // the prototype's, unwrapped, from here on
          delete context.drawArrays;
          return draw.apply(this, drawArgs);
        };
      }
    }
    return context;
  };
  let last = null;
  // The time the callback runs, not the frame's own timestamp: after a long task that
  // one can be older than the task.
  const tick = () => {
    const now = performance.now();
    if (window.mmFrames && last !== null) window.mmFrames.push(now - last);
    last = now;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
};

// A 9 x 9 board with a colour bomb beside a horizontal striped red, other specials about.
const comboBoard = [
  'B  O  Y  P  G  O  B  Y  P',
  'O  P  Y  Rv Gh B  O  P  G',
  'Y  G  B  O  P  Y  G  B  O',
  'G  B  O  Y  G  Bw Gw O  Y',
  'P  Y  G  B  O  P  B  G  P',
  'B  O  R  G  Y  B  O  Y  B',
  'O  P  *  Rh Y  R  P  G  O',
  'Y  R  P  O  B  Y  O  R  Y',
  'G  B  O  P  R  G  B  O  G'].join('\n');

const { url, server } = await serve(site);
const browser = await launch();
const results = { rate, scale, firstFrameMs: [], firstFrameMsThrottled: [] };

const open = async (throttle) => {
  const context = await browser.newContext({ ...phone, deviceScaleFactor: scale });
  const game = await gamePage(context);
  game.page.on('pageerror', (error) => console.error('page error: ' + error.message));
  await game.page.addInitScript(recorder);
  if (throttle) await game.cdp.send('Emulation.setCPUThrottlingRate', { rate });
  return { context, ...game };
};
const firstFrame = async (game) => {
  await game.page.goto(url);
  await game.until('the first frame', () => game.run(() => window.mmFirstFrame), 60);
  await game.until('the game', async () => (await game.ask('mm_state'))?.scene, 60);
  return Math.round(await game.run(() => window.mmFirstFrame));
};
const summary = (gaps) => {
  const sorted = [...gaps].sort((a, b) => a - b);
  const total = gaps.reduce((a, b) => a + b, 0);
  return {
    frames: gaps.length,
    fps: +(1000 * gaps.length / total).toFixed(1),
    worstMs: +sorted[sorted.length - 1].toFixed(1),
    p95Ms: +sorted[Math.floor(0.95 * (sorted.length - 1))].toFixed(1),
    over33: gaps.filter((gap) => gap > 33.4).length,
  };
};
// Frames while `during` runs (or for `seconds`), profiled into `name` when asked.
const frames = async (game, name, during) => {
  if (profileDir) {
    await game.cdp.send('Profiler.enable');
    await game.cdp.send('Profiler.setSamplingInterval', { interval: 200 });
    await game.cdp.send('Profiler.start');
  }
  await game.run(() => { window.mmFrames = []; });
  await during();
  const gaps = await game.run(() => { const gaps = window.mmFrames; window.mmFrames = null; return gaps; });
  if (profileDir) {
    const { profile } = await game.cdp.send('Profiler.stop');
    fs.writeFileSync(path.join(profileDir, name + '.cpuprofile'), JSON.stringify(profile));
  }
  return summary(gaps);
};
const wait = (game, seconds) => () => game.page.waitForTimeout(seconds * 1000);

try {
  for (let i = 0; i < runs; ++i) {
    const game = await open(false);
    results.firstFrameMs.push(await firstFrame(game));
    await game.context.close();
  }
  for (let i = 0; i < runs; ++i) {
    const game = await open(true);
    results.firstFrameMsThrottled.push(await firstFrame(game));
    await game.context.close();
  }
  console.log(`first frame: ${results.firstFrameMs.join(', ')} ms; at ${rate}x: ${results.firstFrameMsThrottled.join(', ')} ms`);

  const game = await open(true);
  await firstFrame(game);
  await game.page.waitForTimeout(500);
  results.title = await frames(game, 'title', wait(game, 3));
  await game.tapUntil('CollectButton', 'the bonus popup closing', async () => !(await game.ask('mm_where', 'CollectButton')));
  await game.page.waitForTimeout(3000);  // the coins fly in, the popup closes
  await game.tapUntil('PlayButton', 'the map', async () => (await game.ask('mm_state')).scene === 'LevelScene');
  results.map = await frames(game, 'map', wait(game, 3));

  // Level 1 is the tutorial, which takes only its lessons' swaps: the store is given level
  // 1 as won (the game writes it whole, so only between a write and the reload).
  await game.run(() => {
    const store = JSON.parse(localStorage.getItem('monster-match/store'));
    store.next_level = 2;
    localStorage.setItem('monster-match/store', JSON.stringify(store));
  });
  await game.page.reload();
  await game.until('the game', async () => (await game.ask('mm_state'))?.scene, 60);
  await game.page.waitForTimeout(1000);
  await game.tapUntil('PlayButton', 'the map', async () => (await game.ask('mm_state')).scene === 'LevelScene');
  await game.tapUntil('LevelButton2', 'the level\'s start popup', async () => await game.ask('mm_where', 'PlayButton'));
  await game.tapUntil('PlayButton', 'the board', async () => (await game.ask('mm_swaps'))?.length > 0);
  await game.page.waitForTimeout(3000);  // the goals' banner comes and goes
  const set = await game.ask('mm_board', comboBoard);
  if (set.error) throw new Error('the combo board: ' + set.error);
  await game.until('a still board', async () => (await game.ask('mm_state')).settled, 20);
  await game.page.waitForTimeout(500);
  const before = await game.ask('mm_state');
  results.cascade = await frames(game, 'cascade', async () => {
    await game.swap(2, 6, 3, 6);
    await game.until('the cascade', async () => (await game.ask('mm_state')).score > before.score, 10);
    await game.until('the cascade to settle', async () => (await game.ask('mm_state')).settled, 60);
  });
  results.cascade.points = (await game.ask('mm_state')).score - before.score;
  await game.context.close();
  for (const phase of ['title', 'map', 'cascade']) {
    const s = results[phase];
    console.log(`${phase} at ${rate}x: ${s.fps} frames a second over ${s.frames}, worst ${s.worstMs} ms, 95% under ${s.p95Ms} ms, ${s.over33} over 33 ms`);
  }
} finally {
  await browser.close();
  server.close();
}
if (jsonFile) fs.writeFileSync(jsonFile, JSON.stringify(results, null, 2) + '\n');
