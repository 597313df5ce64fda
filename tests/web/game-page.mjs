// The browser build served from a folder on 127.0.0.1 and the system's chromium started headless to play
// it; shared by the browser test and the frame-rate measurement.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync, spawn } from 'node:child_process';
import { chromium } from 'playwright-core';

const here = dirname(fileURLToPath(import.meta.url));

// The value after `name` on the command line, or `fallback`.
export const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 && process.argv[i + 1] ? process.argv[i + 1] : fallback;
};

const findChromium = () => {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH; name one with --chromium PATH');
};

// Serves `root` on a free port with the project's static server (scripts/web-serve.py: compressed copies
// with their encoding, revalidation by date); resolves to the game's address, the origin and a close function.
export async function serveGame(root) {
  const server = spawn('python3', [join(here, '../../scripts/web-serve.py'), root, '0', '127.0.0.1'],
                       { stdio: ['ignore', 'pipe', 'ignore'] });
  const origin = await new Promise((ok, fail) => {
    let text = '';
    server.stdout.on('data', (chunk) => {
      text += chunk;
      const found = /on (http:\/\/[^/\s]+)\//.exec(text);
      if (found) ok(found[1]);
    });
    server.on('exit', (code) => fail(new Error(`the web server ended (${code})`)));
  });
  return { url: `${origin}/snacksprint.html`, origin, close: () => server.kill() };
}

const chromiumPath = () => arg('--chromium', process.env.CHROMIUM || findChromium());
// Software WebGL; the sound waits for a touch, as a phone's browser makes it.
const chromiumArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                      '--disable-component-update', '--disable-sync', '--no-first-run',
                      '--autoplay-policy=user-gesture-required'];

// Headless chromium (--chromium PATH, $CHROMIUM, or the one on PATH) drawing WebGL in software.
export function launchChromium() {
  return chromium.launch({ executablePath: chromiumPath(), args: chromiumArgs });
}

// The two phone screens: 390x844 CSS pixels at a pixel ratio of 3 (1170x2532), upright and turned.
export const PHONE_SIZES = { portrait: { width: 390, height: 844 }, landscape: { width: 844, height: 390 } };

// Chromium with a profile of its own in `profileDir`, as a phone: touch only, mobile viewport. A
// persistent profile is what an installed app gets (a fresh context counts as incognito, which no page
// can install from). Every page counts its vibration calls in window.snackVibrations.
export async function launchPhone(profileDir, viewport) {
  const context = await chromium.launchPersistentContext(profileDir, {
    executablePath: chromiumPath(), args: chromiumArgs, viewport, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
  });
  await context.addInitScript(() => {
    window.snackVibrations = [];
    const real = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
    navigator.vibrate = (pattern) => {
      window.snackVibrations.push(Array.isArray(pattern) ? pattern : [pattern]);
      return real ? real(pattern) : true;
    };
  });
  return { context, page: context.pages()[0] || await context.newPage() };
}

// Bytes that came over the network (headers and encoded bodies, the service worker's own fetches
// included) for the requests of `context` from now on; read it with .bytes.
export function countBytes(context) {
  const counter = { bytes: 0, requests: 0 };
  context.on('requestfinished', async (request) => {
    const sizes = await request.sizes().catch(() => null);
    if (!sizes) return;
    counter.bytes += sizes.responseBodySize + sizes.responseHeadersSize;
    counter.requests++;
  });
  return counter;
}

// The network of a phone: DevTools' throttling of `page` (Mbit/s down and up, milliseconds of delay).
export async function throttle(context, page, { mbit, delayMs }) {
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: delayMs, downloadThroughput: (mbit * 1e6) / 8, uploadThroughput: (mbit * 1e6) / 8,
  });
  return cdp;
}

// A phone-shaped page (540x960, touch) of `browser`.
export async function newGamePage(browser) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, hasTouch: true });
  return { context, page: await context.newPage() };
}

// Resolves once the game has drawn `n` frames.
export const framesDrawn = (page, n) =>
  page.waitForFunction((n) => window.Module && Module.snackFrames >= n, n, { timeout: 60000 });

// Frames drawn a second over the next `ms` milliseconds.
export async function frameRate(page, ms) {
  const f0 = await page.evaluate(() => Module.snackFrames);
  const t0 = Date.now();
  await page.waitForTimeout(ms);
  return ((await page.evaluate(() => Module.snackFrames)) - f0) / ((Date.now() - t0) / 1000);
}
