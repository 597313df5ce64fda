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

// Headless chromium (--chromium PATH, $CHROMIUM, or the one on PATH) drawing WebGL in software.
export function launchChromium() {
  return chromium.launch({
    executablePath: arg('--chromium', process.env.CHROMIUM || findChromium()),
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run'],
  });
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
