// The browser build in headless Chromium, against the page served on
// 127.0.0.1:
//   node browser_test.mjs WEB_DIR NATIVE_SKYREND REPLAY_DIR OUT_DIR
// 1. live play: the page loads without errors, the title shows its logo, a
//    click on SINGLE GAME starts play, held keys move and fire player 1, and
//    W/A/S/D/J player 2 in a two-player game; Esc ends;
// 2. the same bits: a two-player replay recorded by the desktop build, and
//    one through the pause and the options, give byte-identical dumps and
//    window pixels at chosen steps in both builds (the captions, which the
//    browser writes itself, must each show their text);
// 3. the test pilot's replay reaches the victory screen in the browser;
// 4. pads, kept settings, pause and options, offline play and touch
//    (page_comforts.mjs).
// Screenshots go to OUT_DIR; measure.mjs gives the speed figures.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../../web/serve.mjs';
import { pageComforts } from './page_comforts.mjs';

const [webDir, nativeSkyrend, replayDir, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node browser_test.mjs WEB_DIR NATIVE_SKYREND REPLAY_DIR OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

fs.mkdirSync(path.join(outDir, 'made'), { recursive: true });
const server = await serve({ '/': webDir, '/replays/': replayDir, '/made/': path.join(outDir, 'made') }, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-quic', '--autoplay-policy=no-user-gesture-required'],
});

// A page at `query`, in `context` (the browser's own by default), with
// `beforeLoad` run in it before any of its scripts.
async function openPage(query = '', { context = browser, beforeLoad } = {}) {
  const page = await context.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.setViewport({ width: 800, height: 632 });  // the canvas at scale 1 over the bar
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('requestfailed', (r) => errors.push('request failed: ' + r.url()));
  await page.goto(base + query, { waitUntil: 'load' });
  await page.waitForFunction((manual) => window.Module?.skyrend?.started &&
                             (manual || Module.skyrend.firstPictureMs > 0), { timeout: 20000 },
                             query.includes('manual'));
  return { page, errors };
}

const dump = (page) => page.evaluate(() => Module.UTF8ToString(Module._skyrend_dump()));
const state = async (page) => JSON.parse(await dump(page));

// Waits until the game's state satisfies `test`, up to a few seconds.
async function waitForState(page, test, what) {
  for (let i = 0; i < 100; i++) {
    const s = await state(page);
    if (test(s)) return s;
    await new Promise((r) => setTimeout(r, 50));
  }
  check(false, what + ' (timed out)');
  return state(page);
}

// A click on a window point, through the page's scaled canvas.
async function clickWindow(page, x, y) {
  const box = await (await page.$('#screen')).boundingBox();
  await page.mouse.click(box.x + (x + 0.5) * box.width / 800, box.y + (y + 0.5) * box.height / 600);
}

const canvasPixels = (page) => page.evaluate(() => {
  const c = document.getElementById('screen');
  return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
});

const bulletsAlive = (s) => s.Bullets.filter((b) => b.Alive).length;

async function livePlay() {
  const { page, errors } = await openPage();
  const title = await state(page);
  check(title.screen === 'title', 'the page starts on the title');
  // The logo is drawn over a black canvas: its area has many colours.
  const logoColours = await page.evaluate(() => {
    const d = Module.skyrend.context.getImageData(240, 200, 324, 94).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  });
  await waitForState(page, (s) => s.MenuShown === 1, 'the menu shows');
  await page.screenshot({ path: path.join(outDir, 'title.png') });
  check(logoColours > 20, `the logo shows (${logoColours} colours)`);

  await clickWindow(page, 600 + 75, 400 + 25);  // SINGLE GAME
  const start = await waitForState(page, (s) => s.screen === 'play' && s.Players === 1,
                                   'a click on SINGLE GAME starts a one-player game');
  await page.keyboard.down('ArrowRight');
  await page.keyboard.down('ArrowDown');
  await page.keyboard.down('ControlLeft');
  const moved = await waitForState(page, (s) => s.P1X > start.P1X + 40 && s.P1Y > start.P1Y + 20 &&
                                   bulletsAlive(s) > 0, 'held arrows and Ctrl move and fire player 1');
  check(moved.P1X > start.P1X && bulletsAlive(moved) > 0,
        `player 1 moved from ${start.P1X},${start.P1Y} to ${moved.P1X},${moved.P1Y} and fired`);
  await page.screenshot({ path: path.join(outDir, 'play.png') });
  await page.keyboard.up('ControlLeft');
  await page.keyboard.up('ArrowDown');
  await page.keyboard.up('ArrowRight');
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => Module._skyrend_ended() === 1, { timeout: 5000 })
    .then(() => check(true, 'Esc ends the game'), () => check(false, 'Esc ends the game'));
  check(errors.length === 0, 'no errors on the page' + (errors.length ? ': ' + errors.join('; ') : ''));
  await page.close();
}

async function twoPlayers() {
  const { page, errors } = await openPage();
  await waitForState(page, (s) => s.MenuShown === 1, 'the menu shows');
  await page.keyboard.press('Digit2');
  const start = await waitForState(page, (s) => s.screen === 'play' && s.Players === 2,
                                   'key 2 starts a two-player game');
  for (const k of ['KeyD', 'KeyS', 'KeyJ']) await page.keyboard.down(k);
  const moved = await waitForState(page, (s) => s.P2X > start.P2X + 40 && s.P2Y > start.P2Y + 20 &&
                                   bulletsAlive(s) > 0, 'held D, S and J move and fire player 2');
  check(moved.P1X === start.P1X && moved.P1Y === start.P1Y, 'player 1 stays put meanwhile');
  for (const k of ['KeyJ', 'KeyS', 'KeyD']) await page.keyboard.up(k);
  await page.keyboard.down('KeyW');
  await page.keyboard.down('KeyA');
  const back = await waitForState(page, (s) => s.P2X < moved.P2X - 20 && s.P2Y < moved.P2Y - 20,
                                  'held W and A move player 2 back');
  check(back.P2X < moved.P2X, `player 2 went ${start.P2X},${start.P2Y} -> ${moved.P2X},${moved.P2Y} -> ${back.P2X},${back.P2Y}`);
  await page.screenshot({ path: path.join(outDir, 'two_players.png') });
  check(errors.length === 0, 'no errors on the two-player page' + (errors.length ? ': ' + errors.join('; ') : ''));
  await page.close();
}

// The desktop's headless replay, with dumps and shots at `steps`.
function nativeRun(replay, steps, dir) {
  fs.mkdirSync(dir, { recursive: true });
  const args = ['--headless', '--replay', replay];
  for (const s of steps) args.push('--dump', `${s}:${dir}/${s}.json`, '--shot', `${s}:${dir}/${s}.png`);
  execFileSync(nativeSkyrend, args, { stdio: 'inherit', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
}

// A desktop recording through the pause and the options (a change made,
// "back" clicked), served beside the page as made/options.txt.
function recordThroughTheOptions() {
  const made = path.join(outDir, 'made');
  fs.mkdirSync(made, { recursive: true });
  const script = path.join(made, 'options.script');
  fs.writeFileSync(script, ['190 click CM1', '240 hold right ctrl', '300 release right ctrl',
    '320 hold p', '321 release p', '340 hold o', '341 release o', '350 hold right', '351 release right',
    '362 click 200 535', '380 hold p', '381 release p'].join('\n') + '\n');
  execFileSync(nativeSkyrend, ['--headless', '--seed', '9', '--script', script, '--steps', '430',
    '--record', path.join(made, 'options.txt')],
  { stdio: 'inherit', env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' } });
  return 'made/options.txt';
}

function pngPixels(file) {
  return execFileSync('convert', [file, '-depth', '8', 'rgba:-'], { maxBuffer: 1 << 24 });
}

// Pixels of the caption's own colour inside its box: the browser drew its text.
function captionPixels(pixels, l) {
  const want = [(l.colour >> 16) & 255, (l.colour >> 8) & 255, l.colour & 255];
  let n = 0;
  for (let y = Math.max(l.y, 0); y < Math.min(l.y + l.h, 600); y++) {
    for (let x = Math.max(l.x, 0); x < Math.min(l.x + l.w, 800); x++) {
      const i = (y * 800 + x) * 4;
      const off = Math.abs(pixels[i] - want[0]) + Math.abs(pixels[i + 1] - want[1]) + Math.abs(pixels[i + 2] - want[2]);
      if (off < 60) n++;
    }
  }
  return n;
}

// A desktop replay (in REPLAY_DIR, or made by `made/`), played in both
// builds: the same dumps, the same pixels outside the captions' boxes, and
// text in every caption's box.
async function sameBits(replayName, steps) {
  const dir = path.join(outDir, 'native-' + path.basename(replayName, '.txt'));
  const made = replayName.startsWith('made/');
  nativeRun(made ? path.join(outDir, replayName) : path.join(replayDir, replayName), steps, dir);
  const { page, errors } = await openPage(`?manual&replay=${made ? '' : 'replays/'}${replayName}`);
  let done = 0;
  for (const target of steps) {
    done = await page.evaluate((n) => Module._skyrend_advance(n), target + 1 - done);
    const web = await dump(page);
    const native = fs.readFileSync(path.join(dir, `${target}.json`), 'utf8');
    check(web === native, `${replayName} step ${target}: the dump is byte-identical`);
    if (web !== native) fs.writeFileSync(path.join(dir, `${target}.web.json`), web);
    const pixels = await canvasPixels(page);
    // Labels are the browser's own text: their boxes are left out.
    const labels = JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._skyrend_labels())));
    const inLabel = (x, y) => labels.some((l) => x >= l.x && x < l.x + l.w && y >= l.y && y < l.y + l.h);
    const expected = pngPixels(path.join(dir, `${target}.png`));
    let differ = 0;
    const box = [800, 600, -1, -1];
    for (let i = 0; i < expected.length; i++) {
      if (pixels[i] === expected[i]) continue;
      const x = (i >> 2) % 800, y = Math.floor((i >> 2) / 800);
      if (inLabel(x, y)) continue;
      differ++;
      box[0] = Math.min(box[0], x); box[1] = Math.min(box[1], y);
      box[2] = Math.max(box[2], x); box[3] = Math.max(box[3], y);
    }
    if (differ) console.log(`     differing pixels lie within ${box.join(',')}`);
    check(differ === 0 && pixels.length === expected.length,
          `${replayName} step ${target}: the canvas is pixel-identical outside ${labels.length} labels (${differ} bytes differ)`);
    const blank = labels.filter((l) => l.text && captionPixels(pixels, l) < 8);
    check(blank.length === 0, `${replayName} step ${target}: every caption's box holds its text` +
          (blank.length ? ` (${blank.length} empty, the first at ${blank[0].x},${blank[0].y})` : ''));
    if (target === steps[1]) await page.screenshot({ path: path.join(outDir, 'replay.png') });
  }
  check(errors.length === 0, 'no errors on the replay page' + (errors.length ? ': ' + errors.join('; ') : ''));
  await page.close();
}

async function pilotWins(replayName) {
  const { page, errors } = await openPage(`?manual&replay=replays/${replayName}`);
  const screens = new Set();
  while (!(await page.evaluate(() => Module._skyrend_ended()))) {
    await page.evaluate(() => Module._skyrend_advance(250));
    const s = await state(page);
    screens.add(s.screen);
    if (s.screen === 'victory' && !fs.existsSync(path.join(outDir, 'victory.png'))) {
      await page.screenshot({ path: path.join(outDir, 'victory.png') });
    }
  }
  check(screens.has('victory'), `${replayName} plays to the victory screen (saw ${[...screens].join(', ')})`);
  check(errors.length === 0, 'no errors on the pilot page' + (errors.length ? ': ' + errors.join('; ') : ''));
  await page.close();
}

try {
  await livePlay();
  await twoPlayers();
  await pageComforts({ browser, base, outDir, check, openPage, state, waitForState });
  // Across stage clears to the victory, with both players.
  await sameBits('pilot-23.txt', [0, 300, 1500, 4000, 8000, 14000, 14900]);
  await sameBits(recordThroughTheOptions(), [330, 345, 355, 370, 400]);
  await pilotWins('pilot-11.txt');
} catch (e) {
  check(false, 'the browser test ran to its end: ' + (e.stack || e));
} finally {
  await browser.close();
  server.close();
}
console.log(failures ? `${failures} browser checks failed` : 'all browser checks passed');
process.exit(failures ? 1 : 0);
