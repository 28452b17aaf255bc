// The browser game in Debian's headless Chromium, driven through the DevTools protocol as
// a phone would be: the page loads and draws, the first touch turns sound on, the daily
// bonus is collected, a hidden tab pauses the game and its sound and the tab's return
// resumes them, level 1 is opened by name and its tutorial swaps are played with touch,
// the score and moves are checked, the level is played on until it is won, and after a
// reload the coins and the level reached are still there. Any error in the page's console fails it. Screenshots go to the folder
// given. Speed is measured by tools/web/measure.mjs, not here.
// Usage: node tools/web/browser-test.mjs BUILD/app SHOTS
import fs from 'node:fs';
import path from 'node:path';
import { gamePage, launch, phone, serve } from './page.mjs';

const [siteArg, shots] = process.argv.slice(2);
fs.mkdirSync(shots, { recursive: true });
const { url, server } = await serve(siteArg);
const browser = await launch();
const failures = [];
const fail = (what) => { failures.push(what); console.error('FAIL: ' + what); };
const check = (ok, what) => { if (!ok) fail(what); else console.log('ok: ' + what); };

const context = await browser.newContext(phone);
const { page, run, ask, until, tapUntil, swap } = await gamePage(context);
page.on('console', (message) => {
  if (process.env.MM_WEB_LOG) console.log('page: ' + message.text());
  if (message.type() === 'error') fail('console error: ' + message.text());
});
page.on('pageerror', (error) => fail('page error: ' + error.message + (process.env.MM_WEB_STACKS ? '\n' + error.stack : '')));
const shot = (name) => page.screenshot({ path: path.join(shots, name + '.png') });
const sound = () => run(() => window.Module?.SDL2?.audioContext?.state ?? 'none');
// The tab put away and back, as the browser tells a page (headless Chromium's tabs are
// never hidden by themselves).
const setHidden = (hidden) => run((hidden) => {
  Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

try {
  await page.goto(url);
  const first = await until('the first frame', async () => (await ask('mm_state'))?.scene, 30);
  check(first === 'HomeScene', `the title screen comes first (${first})`);
  const state = await ask('mm_state');
  check(state.width === 390 * 3 && state.height === 844 * 3, `the canvas fills the screen at the device pixel ratio (${state.width}x${state.height})`);
  // Before any screenshot: Playwright's counts as the user's activation of the page.
  const silent = await until('the sound device', async () => (await sound()) !== 'none', 10).then(sound, () => 'none');
  check(silent === 'suspended', `sound waits for the first touch (${silent})`);
  await shot('1-title');

  const coins = state.coins;
  // The bonus is stored as its popup opens; Collect closes it and flies the coins in.
  await tapUntil('CollectButton', 'the bonus popup closing', async () => !(await ask('mm_where', 'CollectButton')));
  await until('the bonus', async () => (await ask('mm_state')).coins > coins);
  check(true, `the daily bonus is collected (${coins} -> ${(await ask('mm_state')).coins} coins)`);
  check(await until('sound', async () => (await sound()) === 'running', 5).catch(() => false),
        `the first touch turns sound on (${await sound()})`);

  await setHidden(true);
  const away = await until('the pause', async () => (await ask('mm_state')).paused && (await sound()) === 'suspended', 5).catch(() => false);
  check(away, `a hidden tab pauses the game and its sound (${await sound()})`);
  await setHidden(false);
  const returned = await until('the return', async () => !(await ask('mm_state')).paused && (await sound()) === 'running', 5).catch(() => false);
  check(returned, `the tab's return resumes them (${await sound()})`);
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

  // The lessons alone do not always win the level: play on until it is won, so that the
  // reload below has a level reached to keep. The tutorial may refuse a swap outside its
  // lessons, or spend a move on it without a match: the next possible one is tried then.
  const won = async () => (await ask('mm_state')).nextLevel >= 2;
  const tried = [];
  for (let refused = 0; !(await won());) {
    // The last lesson's cascade may still be falling: a moving board offers no swaps.
    await until('the board to settle', async () => (await won()) || (await ask('mm_state')).settled, 30);
    if (await won()) break;
    const now = await ask('mm_state');
    const choices = now.settled && now.limit > 0 && tried.length < 40 ? await ask('mm_swaps') : [];
    if (!choices?.length) {
      // Moves spent (or none to make): the win, or the end of the level, is on its way.
      if (!(await until('level 1 to be won', won, 15).catch(() => false)))
        throw new Error(`level 1 was not won (${JSON.stringify(await ask('mm_state'))}; swaps ${tried.join(' ')})`);
      break;
    }
    const [x1, y1, x2, y2] = choices[refused % choices.length];
    await swap(x1, y1, x2, y2);
    await until('the swap to spend a move', async () => (await won()) || (await ask('mm_state')).limit < now.limit, 3).catch(() => {});
    await until('the board to settle', async () => (await won()) || (await ask('mm_state')).settled, 30);
    const then = await ask('mm_state');
    tried.push(`${x1},${y1}:${x2},${y2}=${then.score - now.score}/${now.limit - then.limit}`);
    refused = then.score > now.score ? 0 : refused + 1;
  }
  check(await won(), `level 1 is won (${(await ask('mm_state')).score} points)`);

  const kept = await ask('mm_state');
  await page.reload();
  const again = await until('the first frame after the reload', async () => (await ask('mm_state'))?.scene, 30);
  const back = await ask('mm_state');
  check(back.coins === kept.coins, `the coins are kept over a reload (${back.coins})`);
  check(again === 'HomeScene', 'the game starts again on the title screen');
  check(back.nextLevel === kept.nextLevel && back.nextLevel >= 2, `the level reached is kept (${back.nextLevel})`);
  await shot('5-reloaded');
} catch (error) {
  fail(error.message);
  await shot('failed').catch(() => {});
}

await browser.close();
server.close();
if (failures.length) { console.error(`${failures.length} failure(s)`); process.exit(1); }
console.log('browser test passed');
