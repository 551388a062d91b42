// Speed figures of the browser build in headless Chromium:
//   node measure.mjs WEB_DIR REPLAY_FILE [LOADS]
// - from navigation to the first title picture, median over LOADS page loads;
// - one step (the game's work and putting the picture into the canvas),
//   median and 99th percentile over every step of the replay, each timed
//   alone;
// - the gzipped sizes of what the page downloads before it starts.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { serve } from '../../web/serve.mjs';

const [webDir, replayFile, loadsArg] = process.argv.slice(2);
if (!replayFile) {
  console.error('usage: node measure.mjs WEB_DIR REPLAY_FILE [LOADS]');
  process.exit(2);
}
const loads = Number(loadsArg || 5);
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];

const server = await serve({ '/': webDir, '/replays/': path.dirname(replayFile) }, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-quic'],
});
try {
  const title = [];
  for (let i = 0; i < loads; i++) {
    const page = await browser.newPage();
    await page.goto(base, { waitUntil: 'load' });
    await page.waitForFunction(() => window.Module?.skyrend?.firstPictureMs > 0, { timeout: 20000 });
    title.push(await page.evaluate(() => Module.skyrend.firstPictureMs));
    await page.close();
  }
  const page = await browser.newPage();
  await page.goto(`${base}?manual&replay=replays/${path.basename(replayFile)}`, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module?.skyrend?.started, { timeout: 20000 });
  // Timed inside the page, so the test harness's round trips do not count.
  const steps = await page.evaluate(() => {
    const times = [];
    while (!Module._skyrend_ended()) {
      const t0 = performance.now();
      Module._skyrend_advance(1);
      times.push(performance.now() - t0);
    }
    return times;
  });
  const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(webDir, f)), { level: 9 }).length;
  const kb = (n) => (n / 1024).toFixed(0) + ' KB';
  console.log(`title shown ${median(title).toFixed(0)} ms after navigation (median of ${loads}; ${title.map((t) => t.toFixed(0)).join(', ')})`);
  const sorted = [...steps].sort((a, b) => a - b);
  const percentile = (p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))].toFixed(2);
  console.log(`step ${median(steps).toFixed(2)} ms median over ${steps.length} steps (90th percentile ${percentile(0.9)} ms, 99th ${percentile(0.99)} ms)`);
  for (const f of ['skyrend.wasm', 'skyrend.js', 'skyrend.data', 'index.html']) {
    console.log(`${f}: ${kb(fs.statSync(path.join(webDir, f)).size)}, gzipped ${kb(gz(f))}`);
  }
  // Opus is what a browser fetches; Vorbis only where Opus cannot play.
  const music = fs.readdirSync(path.join(webDir, 'music'));
  for (const ext of ['.opus', '.ogg']) {
    const tracks = music.filter((f) => f.endsWith(ext));
    const bytes = tracks.reduce((n, f) => n + fs.statSync(path.join(webDir, 'music', f)).size, 0);
    console.log(`music ${ext}: ${tracks.length} tracks, ${kb(bytes)} (fetched when played)`);
  }
} finally {
  await browser.close();
  server.close();
}
