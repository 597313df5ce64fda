// The browser build's start-up and frame rate at 540x960 in headless chromium, over several page loads:
// the time to the first drawn frame, frames a second on the begin panel and in the start area after the
// tap, and the CPU time the browser's GPU process spends per frame (software WebGL draws there, so this
// is the game's drawing cost, and it depends less than the frame rate on what else the machine runs), and
// in the start area that of the page's process too, where the game's wasm runs.
// Prints each load and the medians, with the machine's load average. Build first (scripts/web-test.sh
// does, and installs playwright-core into tests/web).
//   node bench/web/frame-rate.mjs [--dir build/web/app] [--runs 5] [--chromium PATH]
import { readFileSync, readdirSync } from 'node:fs';
import { loadavg } from 'node:os';
import { resolve } from 'node:path';
import { arg, serveGame, launchChromium, newGamePage, framesDrawn, frameRate } from '../../tests/web/game-page.mjs';

const root = resolve(arg('--dir', 'build/web/app'));
const runs = Math.max(1, Number(arg('--runs', '5')));

// CPU milliseconds used so far by the GPU processes (or, with type 'renderer', the page's processes, where
// the game's own wasm runs) among this program's descendants (Linux /proc).
function gpuProcessCpuMs(type = 'gpu-process') {
  const procs = [];
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      procs.push({ pid: Number(pid), ppid: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]),
                   gpu: readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes(`--type=${type}`) });
    } catch { /* it ended meanwhile */ }
  }
  const mine = new Set([process.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of procs) if (!mine.has(p.pid) && mine.has(p.ppid)) { mine.add(p.pid); grew = true; }
  }
  return procs.filter((p) => p.gpu && mine.has(p.pid)).reduce((sum, p) => sum + p.ticks * 10, 0);  // 100 ticks a second
}

async function measure(page, ms) {
  const cpu0 = gpuProcessCpuMs(), game0 = gpuProcessCpuMs('renderer');
  const f0 = await page.evaluate(() => Module.snackFrames);
  const fps = await frameRate(page, ms);
  const frames = Math.max((await page.evaluate(() => Module.snackFrames)) - f0, 1);
  return { fps, gpuMsPerFrame: (gpuProcessCpuMs() - cpu0) / frames, gameMsPerFrame: (gpuProcessCpuMs('renderer') - game0) / frames };
}

const server = await serveGame(root);
const browser = await launchChromium();
const rows = [];
try {
  for (let run = 0; run < runs; run++) {
    const { context, page } = await newGamePage(browser);
    await page.goto(server.url);
    await framesDrawn(page, 5);
    const firstFrameMs = await page.evaluate(() => Module.snackFirstFrameMs);
    await page.waitForTimeout(1000);
    const begin = await measure(page, 4000);
    await page.touchscreen.tap(270, 684);
    await page.waitForTimeout(1500);
    const play = await measure(page, 4000);
    rows.push({ firstFrameMs, beginFps: begin.fps, playFps: play.fps, beginGpuMs: begin.gpuMsPerFrame, playGpuMs: play.gpuMsPerFrame,
                playGameMs: play.gameMsPerFrame });
    console.log(`load ${run + 1}: first frame ${firstFrameMs.toFixed(0)} ms; begin panel ${begin.fps.toFixed(1)} fps ` +
                `(${begin.gpuMsPerFrame.toFixed(1)} ms GPU process CPU a frame); start area ${play.fps.toFixed(1)} fps ` +
                `(${play.gpuMsPerFrame.toFixed(1)} ms; the page's process ${play.gameMsPerFrame.toFixed(1)} ms)`);
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
const median = (key) => {
  const v = rows.map((r) => r[key]).sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};
console.log(`median of ${runs} loads at 540x960: first frame ${median('firstFrameMs').toFixed(0)} ms; ` +
            `begin panel ${median('beginFps').toFixed(1)} fps (${median('beginGpuMs').toFixed(1)} ms GPU process CPU a frame); ` +
            `start area ${median('playFps').toFixed(1)} fps (${median('playGpuMs').toFixed(1)} ms; the page's process ` +
            `${median('playGameMs').toFixed(1)} ms); ` +
            `load average ${loadavg().map((l) => l.toFixed(1)).join(' ')}`);
