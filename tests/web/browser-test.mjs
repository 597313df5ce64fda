// Plays the browser build in headless chromium: the begin panel, a tap to start, a walk into the orange
// shop, a purchase, a reload that must keep the food and the money, and a race to its result panel: a
// walk around the stalls to the start line, taps through the countdown, the run. On the way: the sound
// plays once the page has been touched and falls silent while it is hidden. Keeps a screenshot of each
// step and prints the time to the first frame and the frame rate.
//   node browser-test.mjs [--dir build/web/app] [--out build/web/shots] [--chromium PATH]
import { mkdir } from 'node:fs/promises';
import { join, resolve } from 'node:path';
import { arg, serveGame, launchChromium, newGamePage, framesDrawn as drawn, frameRate } from './game-page.mjs';

const root = resolve(arg('--dir', 'build/web/app'));
const out = resolve(arg('--out', 'build/web/shots'));
const server = await serveGame(root);
const url = server.url;

let passed = 0, failed = 0;
const check = (what, ok, detail = '') => {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ': ' + detail : ''}`);
};

await mkdir(out, { recursive: true });
const browser = await launchChromium();
try {
  const { page } = await newGamePage(browser);
  page.on('pageerror', (e) => console.log('page error:', e.message));
  const prefs = async () => JSON.parse((await page.evaluate(() => localStorage.getItem('snacksprint.prefs'))) || '{}');
  const shot = (name) => page.screenshot({ path: join(out, name) });
  const framesDrawn = (n) => drawn(page, n);

  // The begin panel.
  const started = Date.now();
  await page.goto(url);
  await framesDrawn(5);
  const firstFrameMs = await page.evaluate(() => Module.snackFirstFrameMs);
  check('the page draws frames', true, `first frame after ${Math.round(firstFrameMs)} ms (${Date.now() - started} ms with start-up)`);
  await shot('01-begin.png');
  const fresh = await prefs();
  check('a fresh page starts without money or food saved', fresh.PlayerMoney === undefined && fresh.CurFoods === undefined);

  // The game's sound is made at boot; a browser may hold it until the page is touched.
  const sound = () => page.evaluate(() => ({
    state: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none',
    blocks: Module._snack_audio_blocks_mixed(),
    peak: Module._snack_audio_peak(),
  }));
  // (Whether it does depends on the browser's autoplay rules; headless chromium sometimes lets it play.)
  const silent = await sound();
  check('nothing is mixed while the browser holds the sound', silent.state !== 'none' &&
        (silent.state !== 'suspended' || silent.blocks === 0), JSON.stringify(silent));

  // A tap (a touch, as on a phone) starts; a mouse drag walks into the orange shop, whose panel opens.
  await page.touchscreen.tap(270, 684);
  await page.waitForTimeout(800);
  await shot('02-started.png');
  const heard = await sound();
  check('the touch starts the sound and the music is mixed', heard.state === 'running' && heard.blocks > 0 && heard.peak > 0,
        JSON.stringify(heard));
  // A hidden page (the phone shows another app) falls silent and plays on when it is shown again. The
  // browser's own signal is played here, since a headless page is never hidden.
  const setHidden = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await page.waitForTimeout(300);
  const away = await sound();
  await page.waitForTimeout(500);
  const stillAway = await sound();
  await setHidden(false);
  await page.waitForTimeout(500);
  const back = await sound();
  check('a hidden page is silent and plays on when shown', away.state === 'suspended' && stillAway.blocks === away.blocks &&
        back.state === 'running' && back.blocks > away.blocks, JSON.stringify({ away, stillAway, back }));
  // Short drags to the left, standing still after each, until the shop's panel takes the tap on its
  // small tier (the walk's length per drag follows the frame rate, which differs between machines).
  let bought = {};
  for (let step = 0; step < 16 && bought.PlayerMoney !== 0; step++) {
    await page.mouse.move(300, 800);
    await page.mouse.down();
    for (let i = 1; i <= 5; i++) {
      await page.mouse.move(300 - i * 5, 800 - i);
      await page.waitForTimeout(30);
    }
    await page.mouse.up();
    await page.waitForTimeout(900);
    if (step === 0) await shot('03-walking.png');
    // Buy the small orange for all ten coins once its panel is up.
    await page.touchscreen.tap(110, 895);
    await page.waitForTimeout(600);
    bought = await prefs();
  }
  await shot('04-bought.png');
  check('the purchase is saved', bought.PlayerMoney === 0 && bought.CurFoods === '2.', JSON.stringify({ PlayerMoney: bought.PlayerMoney, CurFoods: bought.CurFoods }));

  // A reload keeps them.
  await page.reload();
  await framesDrawn(5);
  await page.waitForTimeout(500);
  await shot('05-reloaded.png');
  const kept = await prefs();
  check('money and food survive a reload', kept.PlayerMoney === 0 && kept.CurFoods === '2.');

  // The frame rate at 540x960, over three seconds of the begin panel.
  console.log(`frame rate at 540x960, begin panel: ${(await frameRate(page, 3000)).toFixed(1)} fps`);

  // A race. The game's own event log (its analytics file in the page's memory) tells when the run starts
  // and ends; the walk goes by time, so the route keeps wide of every stall, whose panels would open.
  const events = () => page.evaluate(() => {
    try { return FS.readFile('/data/analytics.jsonl', { encoding: 'utf8' }); } catch { return ''; }
  });
  const eventually = async (what, seconds) => {
    for (const until = Date.now() + seconds * 1000; Date.now() < until; await page.waitForTimeout(250))
      if (await what()) return true;
    return false;
  };
  // Holds a drag from the middle of the screen in one direction (screen up is up the track) for as long
  // as the character should walk at its 0.7 units a second.
  const walk = async (dx, dy, units) => {
    await page.mouse.move(270, 600);
    await page.mouse.down();
    await page.waitForTimeout(150);  // the press is read in a frame of its own, then the drag
    for (let i = 1; i <= 4; i++) {
      await page.mouse.move(270 + dx * i * 12, 600 + dy * i * 12);
      await page.waitForTimeout(20);
    }
    await page.waitForTimeout((units / 0.7) * 1000);
    await page.mouse.up();
    await page.waitForTimeout(300);
  };
  await page.touchscreen.tap(270, 684);
  await page.waitForTimeout(800);
  // From the middle of the start area: left past the orange stall, up past the meat stall, right and up
  // onto the start line, where standing still starts the countdown.
  await walk(-1, 0, 2.9);
  await walk(0, -1, 3.2);
  await walk(1, 0, 0.9);
  await walk(0, -1, 1.2);
  // Standing still on the line walks the character to its middle (about two seconds), then the three
  // seconds of countdown run; taps from now on add power to the run.
  const onLine = Date.now();
  let running = false, countdownShot = false;
  while (!running && Date.now() - onLine < 12000) {
    await page.touchscreen.tap(270, 600);
    await page.waitForTimeout(120);
    if (!countdownShot && Date.now() - onLine > 3500) {
      await shot('06-countdown.png');
      countdownShot = true;
    }
    running = (await events()).includes('StartRun');
  }
  check('standing on the start line starts the race after the countdown', running);
  await page.waitForTimeout(1500);
  await shot('07-race.png');
  console.log(`frame rate at 540x960, race: ${(await frameRate(page, 3000)).toFixed(1)} fps`);
  const finished = running && await eventually(async () => (await events()).includes('RunComplete'), 60);
  check('the race ends', finished);
  await page.waitForTimeout(2000);
  await shot('08-result.png');
  const after = await prefs();
  check('the race pays into the saved money', after.PlayerMoney > 0, `PlayerMoney ${after.PlayerMoney}`);

  check('the page is still running', await page.evaluate(() => !Module.snackFailed && Module.snackFrames > 0));
} finally {
  await browser.close();
  server.close();
}
console.log(`screenshots in ${out}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
