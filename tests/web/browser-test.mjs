// Plays the browser build as a phone would, by touch, at 390x844 (pixel ratio 3) and at 844x390 turned: the
// begin panel, a tap to start, a walk into the orange shop and a purchase, a walk onto the start line,
// taps through the countdown, the race to its result, back to the start, the level completed for its
// reward, the skin store opened and closed by its button. On the way: the sound waits for the first touch
// and a hidden page pauses; the screen is kept on from the countdown to the run's end; the vibration calls
// are counted. Then: the page is installable (its manifest and service worker), starts with the network
// off and plays on with the saved progress, Vibrate turned off vibrates no more, a new build replaces the
// cache at the next visit and leaves the save alone, a damaged save is kept aside, and the first frame is
// timed on throttled networks.
// Keeps a screenshot of each step in OUT/<size>/.
//   node browser-test.mjs [--dir build/web/app] [--out build/web/shots] [--chromium PATH] [--sizes portrait,landscape]
import { cp, mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { arg, serveGame, launchPhone, PHONE_SIZES, countBytes, throttle } from './game-page.mjs';
import { TouchPlayer } from './touch-player.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const build = resolve(arg('--dir', 'build/web/app'));
const out = resolve(arg('--out', 'build/web/shots'));
const sizes = arg('--sizes', 'portrait,landscape').split(',');

let passed = 0, failed = 0;
const check = (what, ok, detail = '') => {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
  return ok;
};

// The build is served from a copy, so that a new build can be made in it without touching the real one.
const scratch = await mkdtemp(join(tmpdir(), 'snack-web-'));
const served = join(scratch, 'site');
await cp(build, served, { recursive: true, filter: (src) => !/CMakeFiles|\.a$|cmake_install/.test(src) });
const server = await serveGame(served);

const patterns = { purchase: '[35]', tap: '[12]', wall: '[60]', reward: '[40,60,90]' };
const countOf = (list, pattern) => list.filter((p) => JSON.stringify(p) === pattern).length;

async function playThePhone(sizeName) {
  const viewport = PHONE_SIZES[sizeName];
  const shots = join(out, sizeName);
  await mkdir(shots, { recursive: true });
  const profile = join(scratch, `profile-${sizeName}`);
  let { context, page } = await launchPhone(profile, viewport);
  const tag = `${sizeName} ${viewport.width}x${viewport.height}`;
  try {
    page.on('pageerror', (e) => console.log('page error:', e.message));
    const said = [];
    page.on('console', (m) => said.push(m.text()));
    // emscripten says so when the wasm cannot be compiled as it downloads (a wrong type, a stored copy).
    const streamed = () => !said.some((t) => t.includes('falling back to ArrayBuffer'));
    const game = await TouchPlayer.open(context, page);
    const prefs = async () => JSON.parse((await page.evaluate(() => localStorage.getItem('snacksprint.prefs'))) || '{}');
    const log = () => page.evaluate(() => { try { return FS.readFile('/data/game.log', { encoding: 'utf8' }); } catch { return ''; } });
    const vibrations = () => page.evaluate(() => window.snackVibrations);
    let step = 0;
    const shot = (name) => page.screenshot({ path: join(shots, `${String(++step).padStart(2, '0')}-${name}.png`) });
    const sound = () => page.evaluate(() => ({
      state: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none',
      blocks: Module._snack_audio_blocks_mixed(), peak: Module._snack_audio_peak(),
    }));

    // The begin panel.
    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.snackFrames >= 5, null, { timeout: 60000 });
    const first = await page.evaluate(() => ({ frames: Module.snackFrames, ms: Module.snackFirstFrameMs,
                                              canvas: [Module.canvas.width, Module.canvas.height] }));
    check(`${tag}: the page draws frames on a canvas of the phone's pixels`,
          first.frames >= 5 && first.ms > 0 && first.canvas[0] === viewport.width * 3 && first.canvas[1] === viewport.height * 3,
          `first frame after ${Math.round(first.ms)} ms, canvas ${first.canvas.join('x')}`);
    check(`${tag}: the wasm is compiled while it downloads`, streamed());
    await shot('begin');
    const fresh = await prefs();
    check(`${tag}: a fresh page starts without money or food saved`, fresh.PlayerMoney === undefined && fresh.CurFoods === undefined);
    // A phone's browser holds a page's sound until it is touched. Headless chromium never does, so the
    // hold is made here the way the browser makes it: the game's audio suspended before any touch.
    await page.evaluate(() => Module.SDL2.audioContext.suspend());
    const held = await sound();
    await game.frames(30);
    const stillHeld = await sound();
    check(`${tag}: nothing is mixed while the sound is held`, held.state === 'suspended' && stillHeld.state === 'suspended' &&
          stillHeld.blocks === held.blocks, JSON.stringify({ held, stillHeld }));

    // A touch starts the level and the sound.
    await game.tapObject('BeginPanel/StartPanel');
    await game.until(() => game.active('GamingPanel'), 'the game panel');
    await game.until(async () => (await sound()).blocks > stillHeld.blocks, 'the music to be mixed', 300);
    const heard = await sound();
    check(`${tag}: the touch starts the sound and the music is mixed`, heard.state === 'running' && heard.peak > 0, JSON.stringify(heard));
    await shot('started');

    // A hidden page (another app in front) pauses the game and falls silent; shown again, it goes on.
    // Headless pages are never hidden, so the page's own signal is played.
    const setHidden = (hidden) => page.evaluate((hidden) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const time = () => page.evaluate(() => Module._snack_game_time());
    await setHidden(true);
    await game.frames(3);
    const [awayTime, away] = [await time(), await sound()];
    await game.frames(30);
    const [stillTime, stillAway] = [await time(), await sound()];
    await setHidden(false);
    await game.until(async () => (await time()) > stillTime && (await sound()).blocks > stillAway.blocks, 'the game to go on', 120);
    const back = await sound();
    const pausedLog = await log();
    check(`${tag}: a hidden page pauses, is silent and goes on when shown`,
          stillTime === awayTime && away.state === 'suspended' && stillAway.blocks === away.blocks && back.state === 'running' &&
          pausedLog.includes('Focus lost: the game is paused') && pausedLog.includes('Focus back: the game goes on'),
          JSON.stringify({ awayTime, stillTime, away: away.state, back: back.state }));

    // A walk into the orange shop, whose panel opens; a tap buys the small orange for all ten coins.
    await game.walkTo('Shops/Orange');
    await game.until(() => game.active('GamingPanel/BuyPanel'), 'the shop panel');
    await shot('shop');
    await game.tapObject('GamingPanel/BuyPanel/Tiers/Tier1');
    await game.until(async () => (await prefs()).PlayerMoney === 0, 'the purchase to be saved', 120);
    const bought = await prefs();
    check(`${tag}: the purchase is saved`, bought.CurFoods === '2.', JSON.stringify({ PlayerMoney: bought.PlayerMoney, CurFoods: bought.CurFoods }));
    check(`${tag}: the purchase vibrates`, countOf(await vibrations(), patterns.purchase) === 1, JSON.stringify(await vibrations()));
    await shot('bought');
    await game.tapObject('GamingPanel/BuyPanel/CloseBtn');
    await game.until(async () => !(await game.active('GamingPanel/BuyPanel')), 'the shop panel to close');

    // The start line: the character steps onto it and the countdown runs; taps add power.
    await game.walkTo('StartLine');
    await game.until(() => game.active('StartLine/Display/Timer'), 'the countdown');
    const awake = () => page.evaluate(() => Module.snackScreenAwake ? { ...Module.snackScreenAwake, lock: undefined, ask: undefined } : null);
    const countdownAwake = await awake();
    check(`${tag}: the screen is kept on through the countdown`, countdownAwake && countdownAwake.wanted === true, JSON.stringify(countdownAwake));
    await shot('countdown');
    let taps = 0;
    while (!(await game.text('StartLine/Display/Timer')).includes('RUN') && taps < 200) {
      await game.tap(0.5 * viewport.width, 0.5 * viewport.height);
      taps++;
    }
    const tapBuzz = countOf(await vibrations(), patterns.tap);
    check(`${tag}: countdown taps vibrate, briefly`, tapBuzz >= 1 && tapBuzz <= taps, `${tapBuzz} of ${taps} taps`);
    await game.frames(60);
    await shot('race');
    const racing = await awake();
    // The run: walls burst; the result panel comes when the clock runs out.
    await game.until(() => game.active('GamingPanel/Complete'), 'the result panel', 60 * 30);
    const afterRun = await awake();
    check(`${tag}: the screen was kept on in the race and may sleep at its result`, racing.wanted === true && afterRun.wanted === false,
          JSON.stringify({ racing, afterRun }));
    check(`${tag}: bursting walls vibrate`, countOf(await vibrations(), patterns.wall) >= 1);
    await game.frames(90);
    await shot('result');
    const paid = await prefs();
    check(`${tag}: the race pays into the saved money`, paid.PlayerMoney > 0, `PlayerMoney ${paid.PlayerMoney}`);

    // Take the result, then complete the level for its reward; the next level's begin panel follows.
    await game.tapObject('GamingPanel/Complete/BackBtn');
    await game.until(async () => !(await game.active('GamingPanel/Complete')), 'the result panel to close');
    await game.frames(90);
    await game.tapObject('GamingPanel/CompleteBtn');
    await game.until(() => game.active('GameCompletePanel'), 'the level-complete panel');
    await game.seconds(3.2);  // its Next button scales in from 2.8 s after the opening
    await shot('level-complete');
    await game.tapObject('GameCompletePanel/NextBtn');
    await game.until(() => game.active('BeginPanel'), 'the next begin panel');
    const next = await prefs();
    check(`${tag}: the completed level is saved with its reward`, next.GameLevel === 1 && next.PlayerMoney === paid.PlayerMoney + 20,
          JSON.stringify({ GameLevel: next.GameLevel, PlayerMoney: next.PlayerMoney }));
    check(`${tag}: the reward vibrates`, countOf(await vibrations(), patterns.reward) === 1);
    await game.frames(30);
    await shot('next-level');

    // The skin store, opened from the begin panel and closed by its own button (a phone has no back key).
    await game.tapObject('BeginPanel/ShopBtn');
    await game.until(() => game.active('StorePanel'), 'the skin store');
    await game.frames(40);
    await shot('store');
    const closed = await game.tapObject('StorePanel/Main/CloseBtn')
      .then(() => game.until(async () => !(await game.active('StorePanel')) && (await game.active('BeginPanel')), 'the store to close'))
      .then(() => '', (e) => e.message);
    check(`${tag}: the skin store closes by its button`, closed === '', closed);
    await game.frames(30);
    await shot('store-closed');
    const online = await vibrations();
    console.log(`${tag}: ${online.length} vibration calls with Vibrate on: ${JSON.stringify(online)}`);

    // Installable: the manifest and a service worker that controls the page.
    const cdp = await context.newCDPSession(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(`${tag}: the page is installable`, installabilityErrors.length === 0, JSON.stringify(installabilityErrors));
    const caches1 = await page.evaluate(() => caches.keys());
    check(`${tag}: the build is kept in one cache named after its content`, caches1.length === 1 && /^snacksprint-[0-9a-f]{16}$/.test(caches1[0]),
          JSON.stringify(caches1));

    // Offline: the game starts from the cache and plays on where it was.
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.snackFrames >= 5, null, { timeout: 60000 });
    const offlineMs = await page.evaluate(() => Module.snackFirstFrameMs);
    check(`${tag}: with the network off the game starts and shows the saved level`,
          (await game.text('BeginPanel/Level/Text')) === 'Level 2' && streamed(), `first frame after ${Math.round(offlineMs)} ms`);
    await shot('offline');
    // Vibrate off, in the settings, then a purchase: bought, not felt.
    await game.tapObject('BeginPanel/SettingBtn');
    await game.frames(30);
    await game.tapObject('BeginPanel/SettingBtn/Content/BG/Vibrate');
    await game.until(async () => (await prefs()).VibrateIsOn === 0, 'Vibrate to be off');
    await shot('vibrate-off');
    await game.tapObject('BeginPanel/SettingBtn');
    await game.frames(30);
    await game.tapObject('BeginPanel/StartPanel');
    await game.until(() => game.active('GamingPanel'), 'the game panel');
    const before = await prefs();
    await game.walkTo('Shops/Orange');
    await game.tapObject('GamingPanel/BuyPanel/Tiers/Tier1');
    await game.until(async () => (await prefs()).CurFoods === '2.2.', 'the offline purchase to be saved', 120);
    const offlineBought = await prefs();
    check(`${tag}: offline, the game plays on with the saved progress`,
          offlineBought.PlayerMoney === before.PlayerMoney - before.Orange1 && offlineBought.GameLevel === 1,
          JSON.stringify({ before: before.PlayerMoney, price: before.Orange1, after: offlineBought.PlayerMoney }));
    check(`${tag}: with Vibrate off nothing vibrates`, (await vibrations()).length === 0, JSON.stringify(await vibrations()));
    await shot('offline-bought');
    await context.setOffline(false);
    await context.close();
    context = null;
  } finally {
    if (context) await context.close();
  }
  return profile;
}

// A new build on the host: the next visit fills the new build's cache, drops the old one, keeps the save.
async function newBuildReplacesTheCache(profile) {
  const { context, page } = await launchPhone(profile, PHONE_SIZES.portrait);
  try {
    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.snackFrames >= 5, null, { timeout: 60000 });
    const before = { caches: await page.evaluate(() => caches.keys()),
                     save: await page.evaluate(() => localStorage.getItem('snacksprint.prefs')) };
    const html = join(served, 'snacksprint.html');
    await writeFile(html, (await readFile(html, 'utf8')) + '\n<!-- the next build -->\n');
    execFileSync('python3', [join(here, '../../app/web/package.py'), served, join(here, '../../app/web')]);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.snackFrames >= 5, null, { timeout: 60000 });
    const game = await TouchPlayer.open(context, page);
    await game.until(async () => {
      const names = await page.evaluate(() => caches.keys());
      return names.length === 1 && names[0] !== before.caches[0];
    }, 'the new build\'s cache', 600);
    const after = { caches: await page.evaluate(() => caches.keys()),
                    save: await page.evaluate(() => localStorage.getItem('snacksprint.prefs')) };
    check('a new build replaces the cache at the next visit and the save is untouched',
          after.save === before.save && before.caches.length === 1, JSON.stringify({ before: before.caches, after: after.caches }));
    await context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.Module && Module.snackFrames >= 5, null, { timeout: 60000 });
    const page2 = await page.evaluate(() => fetch('snacksprint.html').then((r) => r.text()));
    check('the new build starts offline', page2.includes('the next build') && (await page.evaluate(() => Module.snackFrames)) >= 5);
  } finally {
    await context.close();
  }
}

// Unreadable saved text (a JSON array, plain garbage) is kept under a key of its own, with one log line
// each, and a fresh save takes its place.
async function damagedSavesAreKept() {
  const { context, page } = await launchPhone(join(scratch, 'profile-damaged'), PHONE_SIZES.portrait);
  try {
    await page.goto(server.url);
    await page.waitForFunction(() => window.Module && Module.snackFrames >= 1, null, { timeout: 60000 });
    const seen = [];
    for (const damaged of ['[1, 2]', 'not a save {']) {
      await page.evaluate((text) => localStorage.setItem('snacksprint.prefs', text), damaged);
      await page.reload();
      await page.waitForFunction(() => window.Module && Module.snackFrames >= 5, null, { timeout: 60000 });
      seen.push(await page.evaluate(() => ({
        kept: Object.keys(localStorage).filter((k) => k.startsWith('snacksprint.prefs.corrupt-')).sort()
          .map((k) => [k, localStorage.getItem(k)]),
        fresh: localStorage.getItem('snacksprint.prefs'),
        lines: FS.readFile('/data/game.log', { encoding: 'utf8' }).split('\n').filter((l) => l.includes('Saved progress')),
      })));
    }
    const [array, garbage] = seen;
    check('a damaged save is kept under a key of its own with one log line, and a fresh save replaces it',
          JSON.stringify(array.kept) === JSON.stringify([['snacksprint.prefs.corrupt-1', '[1, 2]']]) &&
          JSON.stringify(garbage.kept) === JSON.stringify([['snacksprint.prefs.corrupt-1', '[1, 2]'],
                                                           ['snacksprint.prefs.corrupt-2', 'not a save {']]) &&
          array.lines.length === 1 && garbage.lines.length === 1 && garbage.lines[0].includes('corrupt-2') &&
          JSON.parse(garbage.fresh).constructor === Object,
          JSON.stringify(seen.map((v) => ({ kept: v.kept.map(([k]) => k), lines: v.lines }))));
  } finally {
    await context.close();
  }
}

// The first frame of a first visit on two phone networks, and the bytes it took.
async function throttledFirstFrames() {
  for (const net of [{ mbit: 12, delayMs: 60 }, { mbit: 4, delayMs: 150 }]) {
    const { context, page } = await launchPhone(join(scratch, `profile-${net.mbit}`), PHONE_SIZES.portrait);
    try {
      const counter = countBytes(context);
      await throttle(context, page, net);
      await page.goto(server.url);
      await page.waitForFunction(() => window.Module && Module.snackFrames >= 5, null, { timeout: 120000 });
      const ms = await page.evaluate(() => Module.snackFirstFrameMs);
      check(`first visit at ${net.mbit} Mbit/s and ${net.delayMs} ms draws`, ms > 0,
            `first frame after ${Math.round(ms)} ms, ${(counter.bytes / 1e6).toFixed(2)} MB so far`);
    } finally {
      await context.close();
    }
  }
}

try {
  let profile = null;
  for (const size of sizes) {
    const played = await playThePhone(size).catch((e) => { check(`${size}: the whole loop by touch`, false, e.message); return null; });
    profile = profile || played;
  }
  if (profile) await newBuildReplacesTheCache(profile).catch((e) => check('a new build replaces the cache', false, e.message));
  await damagedSavesAreKept().catch((e) => check('a damaged save is kept', false, e.message));
  await throttledFirstFrames().catch((e) => check('first frames on throttled networks', false, e.message));
} finally {
  server.close();
  await rm(scratch, { recursive: true, force: true });
}
console.log(`screenshots in ${out}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
