// What the browser build costs a phone to load, in headless chromium as a phone (390x844 at pixel ratio
// 3): the bytes that come over the network on a first visit (the service worker's fetch of the whole
// build included) and on a later one, and the time to the first drawn frame on a first visit at
// 12 Mbit/s with 60 ms of delay and at 4 Mbit/s with 150 ms (DevTools' throttling), and on a later visit
// with the network off. Each figure is the median of several fresh profiles. Build first
// (scripts/web-test.sh does, and installs playwright-core into tests/web).
//   node bench/web/load.mjs [--dir build/web/app] [--runs 5] [--chromium PATH]
import { mkdtemp, rm } from 'node:fs/promises';
import { loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { arg, serveGame, launchPhone, PHONE_SIZES, countBytes, throttle } from '../../tests/web/game-page.mjs';

const root = resolve(arg('--dir', 'build/web/app'));
const runs = Math.max(1, Number(arg('--runs', '5')));
const networks = [{ name: '12 Mbit/s + 60 ms', mbit: 12, delayMs: 60 }, { name: '4 Mbit/s + 150 ms', mbit: 4, delayMs: 150 }];

const drawn = (page) => page.waitForFunction(() => window.Module && Module.snackFrames >= 1, null, { timeout: 120000 });
const firstFrame = (page) => page.evaluate(() => Module.snackFirstFrameMs);
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const server = await serveGame(root);
const scratch = await mkdtemp(join(tmpdir(), 'snack-load-'));
const rows = [];
try {
  for (let run = 0; run < runs; run++) {
    const row = {};
    for (const net of networks) {
      const { context, page } = await launchPhone(join(scratch, `${run}-${net.mbit}`), PHONE_SIZES.portrait);
      try {
        await throttle(context, page, net);
        await page.goto(server.url);
        await drawn(page);
        row[net.name] = await firstFrame(page);
      } finally {
        await context.close();
      }
    }
    // Unthrottled: a first visit until the service worker holds the build, a later one online, one offline.
    const { context, page } = await launchPhone(join(scratch, `${run}-visits`), PHONE_SIZES.portrait);
    try {
      const counter = countBytes(context);
      await page.goto(server.url);
      await drawn(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.waitForFunction(async () => (await caches.keys()).length === 1);
      await page.waitForTimeout(1000);  // the worker's last fetches settle
      row.firstBytes = counter.bytes;
      counter.bytes = 0;
      await page.reload();
      await drawn(page);
      await page.waitForTimeout(1000);
      row.laterBytes = counter.bytes;
      await context.setOffline(true);
      await page.reload();
      await drawn(page);
      row.offline = await firstFrame(page);
    } finally {
      await context.close();
    }
    rows.push(row);
    console.log(`profile ${run + 1}: first visit ${(row.firstBytes / 1e6).toFixed(3)} MB, later ${(row.laterBytes / 1e3).toFixed(1)} KB; ` +
                `first frame ${networks.map((n) => `${Math.round(row[n.name])} ms at ${n.name}`).join(', ')}, ` +
                `${Math.round(row.offline)} ms offline`);
  }
} finally {
  server.close();
  await rm(scratch, { recursive: true, force: true });
}
console.log(`median of ${runs}: first visit ${(median(rows.map((r) => r.firstBytes)) / 1e6).toFixed(3)} MB transferred, ` +
            `later visit ${(median(rows.map((r) => r.laterBytes)) / 1e3).toFixed(1)} KB; first frame ` +
            `${networks.map((n) => `${Math.round(median(rows.map((r) => r[n.name])))} ms at ${n.name}`).join(', ')}, ` +
            `${Math.round(median(rows.map((r) => r.offline)))} ms offline; load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
