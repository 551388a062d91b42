// What the page gives a player beyond the game: pads, kept settings, pause
// and options, offline play, and a phone's touch screen. Each check drives
// the live page as a player would (keys, a simulated pad, touches) and reads
// the game's state through skyrend_dump.
import path from 'node:path';

// t: { browser, base, outDir, check, openPage, state, waitForState }
export async function pageComforts(t) {
  await padPlays(t);
  await settingsSurviveReload(t);
  await pauseAndOptions(t);
  await scalingFollowsTheSetting(t);
  await offlineAfterOneVisit(t);
  await phoneTouch(t);
}

const noErrors = (t, errors, what) =>
  t.check(errors.length === 0, `no errors ${what}` + (errors.length ? ': ' + errors.join('; ') : ''));

// A pad in the standard layout, replaced before the page's program runs.
function installFakePads() {
  const pad = (index) => ({
    id: 'Test pad', index, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })),
  });
  window.testPads = [null, null];
  navigator.getGamepads = () => window.testPads;
  window.plugPad = (i) => {
    window.testPads[i] = pad(i);
    window.dispatchEvent(new Event('gamepadconnected'));
  };
  window.unplugPad = (i) => {
    window.testPads[i] = null;
    window.dispatchEvent(new Event('gamepaddisconnected'));
  };
  window.padButton = (i, b, down) => { window.testPads[i].buttons[b] = { pressed: down, value: down ? 1 : 0 }; };
  window.padAxis = (i, a, v) => { window.testPads[i].axes[a] = v; };
}

const kStart = 9, kSouth = 0;

async function padPlays(t) {
  const { page, errors } = await t.openPage('', { beforeLoad: installFakePads });
  await t.waitForState(page, (s) => s.MenuShown === 1, 'the menu shows');
  // Plugged in after the page started, as a player would.
  await page.evaluate(() => window.plugPad(0));
  await page.evaluate((b) => window.padButton(0, b, true), kStart);
  const start = await t.waitForState(page, (s) => s.screen === 'play' && s.Players === 1,
                                     "the pad's Start begins a one-player game");
  await page.evaluate((b) => window.padButton(0, b, false), kStart);
  await page.evaluate((b) => { window.padAxis(0, 0, 0.9); window.padButton(0, b, true); }, kSouth);
  const flown = await t.waitForState(page, (s) => s.P1X > start.P1X + 40 &&
                                     s.Bullets.some((b) => b.Alive), 'the stick flies plane 1 and A fires');
  t.check(flown.P1X > start.P1X, `the pad flew plane 1 from x ${start.P1X} to ${flown.P1X} and fired`);
  await page.evaluate((b) => { window.padAxis(0, 0, 0.2); window.padButton(0, b, false); }, kSouth);
  const rest = (await t.state(page)).P1X;
  await new Promise((r) => setTimeout(r, 300));
  t.check((await t.state(page)).P1X === rest, 'a stick inside the dead zone leaves plane 1 still');
  await page.evaluate(() => window.unplugPad(0));
  await t.waitForState(page, (s) => s.screen === 'paused', 'unplugging the pad in use pauses');
  // Plugged in again: Back held for a second quits.
  await page.evaluate(() => { window.plugPad(0); window.padButton(0, 8, true); });
  await page.waitForFunction(() => Module._skyrend_ended() === 1, { timeout: 5000 })
    .then(() => t.check(true, "holding the pad's Back quits"), () => t.check(false, "holding the pad's Back quits"));
  noErrors(t, errors, 'on the pad page');
  await page.close();
}

const kept = (page) => page.evaluate(() => localStorage.getItem('skyrend-settings') || '');

async function press(page, ...codes) {
  for (const code of codes) {
    await page.keyboard.press(code);
    await new Promise((r) => setTimeout(r, 60));  // a few steps apart
  }
}

async function settingsSurviveReload(t) {
  const context = await t.browser.createBrowserContext();
  let { page, errors } = await t.openPage('', { context });
  await t.waitForState(page, (s) => s.MenuShown === 1, 'the menu shows');
  await press(page, 'KeyO');
  await t.waitForState(page, (s) => s.screen === 'options', 'O opens the options on the title');
  // Music 25 -> 30, mute on, plane 1 fires with K (the twelfth row).
  await press(page, 'ArrowRight', 'ArrowDown', 'ArrowDown', 'Enter');
  await press(page, ...Array(9).fill('ArrowDown'), 'Enter', 'KeyK', 'Backspace');
  await t.waitForState(page, (s) => s.screen === 'title', 'Backspace leaves the options');
  const text = await kept(page);
  t.check(/music-volume = 30/.test(text) && /mute = yes/.test(text) && /p1-fire = 14/.test(text),
          'the changed settings are kept in the browser in the settings text');
  await page.close();

  ({ page, errors } = await t.openPage('', { context }));
  await t.waitForState(page, (s) => s.MenuShown === 1, 'the menu shows after a reload');
  const sound = await page.evaluate(() => Module.skyrend.soundState());
  t.check(sound.volumes.music === 0 && sound.volumes.cues === 0, 'mute survives a reload');
  await press(page, 'Digit1');
  await t.waitForState(page, (s) => s.screen === 'play', 'key 1 starts a game');
  await page.keyboard.down('KeyK');
  await t.waitForState(page, (s) => s.Bullets.some((b) => b.Alive), 'K, bound before the reload, fires');
  await page.keyboard.up('KeyK');
  await press(page, 'KeyP', 'KeyO', 'ArrowRight', 'Backspace');
  t.check(/music-volume = 35/.test(await kept(page)), 'the volume goes on from the kept 30');
  noErrors(t, errors, 'on the settings page');

  // A damaged line keeps its default and says so once; the others hold.
  const warnings = [];
  page.on('console', (m) => {
    if (/^warn/.test(m.type()) && /^skyrend:/.test(m.text())) warnings.push(m.text());
  });
  await page.evaluate(() => localStorage.setItem('skyrend-settings', 'music-volume = loud\nmute = yes\n'));
  await page.reload({ waitUntil: 'load' });
  await page.waitForFunction(() => window.Module?.skyrend?.started, { timeout: 20000 });
  const damaged = await page.evaluate(() => Module.skyrend.soundState());
  t.check(warnings.length === 1 && /music-volume/.test(warnings[0]),
          `a damaged entry gives one console line (${warnings.join(' | ')})`);
  t.check(damaged.volumes.music === 0 && damaged.volumes.cues === 0, 'the lines around it still apply');
  await page.close();
  await context.close();
}

async function pauseAndOptions(t) {
  const { page, errors } = await t.openPage();
  await t.waitForState(page, (s) => s.MenuShown === 1, 'the menu shows');
  await press(page, 'Digit1');
  await t.waitForState(page, (s) => s.screen === 'play', 'key 1 starts a game');
  await page.waitForFunction(() => Module.skyrend.soundState().context === 'running', { timeout: 5000 })
    .catch(() => t.check(false, 'the sound starts with the first key'));
  for (const key of ['KeyP', 'Pause']) {
    await press(page, key);
    await t.waitForState(page, (s) => s.screen === 'paused', `${key} pauses`);
    await page.waitForFunction(() => Module.skyrend.soundState().context === 'suspended', { timeout: 3000 })
      .then(() => t.check(true, 'the sound stops with the pause'), () => t.check(false, 'the sound stops with the pause'));
    if (key === 'KeyP') {
      await page.screenshot({ path: path.join(t.outDir, 'paused.png') });
      await press(page, 'KeyO');
      await t.waitForState(page, (s) => s.screen === 'options', 'O in the pause opens the options');
      await page.screenshot({ path: path.join(t.outDir, 'options.png') });
      await press(page, 'Backspace');
      await t.waitForState(page, (s) => s.screen === 'paused', 'Backspace goes back to the pause');
    }
    await press(page, key);
    await t.waitForState(page, (s) => s.screen === 'play', `${key} again resumes`);
    await page.waitForFunction(() => Module.skyrend.soundState().context === 'running', { timeout: 3000 })
      .then(() => t.check(true, 'the sound resumes'), () => t.check(false, 'the sound resumes'));
  }
  // The page pauses by itself when it loses focus or its tab is hidden.
  await page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await t.waitForState(page, (s) => s.screen === 'paused', 'losing focus pauses');
  await press(page, 'KeyP');
  await t.waitForState(page, (s) => s.screen === 'play', 'P resumes after the focus pause');
  const showPage = (shown) => page.evaluate((shown) => {
    Object.defineProperty(document, 'visibilityState', { value: shown ? 'visible' : 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: !shown, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, shown);
  await showPage(false);
  await t.waitForState(page, (s) => s.screen === 'paused', 'a hidden tab pauses');
  await showPage(true);
  // Full screen by Alt+Enter, and back.
  await page.keyboard.down('AltLeft');
  await page.keyboard.press('Enter');
  await page.keyboard.up('AltLeft');
  const full = await page.waitForFunction(() => !!document.fullscreenElement, { timeout: 3000 })
    .then(() => true, () => false);
  t.check(full, 'Alt+Enter puts the page in full screen');
  await page.keyboard.down('AltLeft');
  await page.keyboard.press('Enter');
  await page.keyboard.up('AltLeft');
  const left = await page.waitForFunction(() => !document.fullscreenElement, { timeout: 3000 })
    .then(() => true, () => false);
  t.check(left, 'Alt+Enter again leaves full screen');
  noErrors(t, errors, 'on the pause page');
  await page.close();
}

// Sharp pixels only at whole multiples: between them the picture is
// smoothed, or thin strokes drop out; "whole" scales down to the largest
// whole multiple instead.
async function scalingFollowsTheSetting(t) {
  const context = await t.browser.createBrowserContext();
  const canvasAt = async (page) => page.evaluate(() => {
    const c = document.getElementById('screen');
    return { width: c.getBoundingClientRect().width, sharp: c.classList.contains('whole') };
  });
  for (const [scaling, width, sharp] of [['fit', 1690, false], ['whole', 1600, true]]) {
    const { page } = await t.openPage('', { context });
    await page.evaluate((s) => localStorage.setItem('skyrend-settings', `scaling = ${s}\n`), scaling);
    await page.setViewport({ width: 1700, height: 1300 });
    await page.reload({ waitUntil: 'load' });
    await page.waitForFunction(() => window.Module?.skyrend?.started, { timeout: 20000 });
    const c = await canvasAt(page);
    t.check(Math.abs(c.width - width) < 2 && c.sharp === sharp,
            `scaling ${scaling} at 1700x1300: ${c.width.toFixed(0)} wide, ${c.sharp ? 'sharp' : 'smoothed'}`);
    await page.close();
  }
  await context.close();
}

async function offlineAfterOneVisit(t) {
  const context = await t.browser.createBrowserContext();
  let { page, errors } = await t.openPage('', { context });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => !!navigator.serviceWorker.controller, { timeout: 10000 })
    .catch(() => page.reload({ waitUntil: 'load' }));
  const cacheNames = await page.evaluate(() => caches.keys());
  t.check(cacheNames.length === 1 && /^skyrend-[0-9a-f]{16}$/.test(cacheNames[0]),
          `one cache named by the build (${cacheNames.join(', ')})`);
  // A stage's music is heard (and kept) on the first visit.
  await t.waitForState(page, (s) => s.MenuShown === 1, 'the menu shows');
  await press(page, 'Digit1');
  await page.waitForFunction(async () => (await (await caches.open((await caches.keys())[0])).keys())
    .some((r) => /music\//.test(r.url)), { timeout: 10000 })
    .then(() => t.check(true, 'music is kept once heard'), () => t.check(false, 'music is kept once heard'));
  await page.close();

  page = await context.newPage();
  errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  await page.setViewport({ width: 800, height: 632 });
  await page.setOfflineMode(true);
  await page.goto(t.base, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module?.skyrend?.started && Module.skyrend.firstPictureMs > 0,
                             { timeout: 20000 });
  await t.waitForState(page, (s) => s.MenuShown === 1, 'offline, the title comes up');
  await press(page, 'Digit1');
  const start = await t.waitForState(page, (s) => s.screen === 'play', 'offline, key 1 starts a game');
  await page.keyboard.down('ArrowRight');
  await t.waitForState(page, (s) => s.P1X > start.P1X + 20, 'offline, plane 1 flies');
  await page.keyboard.up('ArrowRight');
  noErrors(t, errors, 'offline (music never fetched stays silent)');
  await page.close();
  await context.close();
}

async function phoneTouch(t) {
  const page = await t.browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  // A phone held upright first: the note asks to turn it.
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  await page.goto(t.base, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module?.skyrend?.firstPictureMs > 0, { timeout: 20000 });
  const upright = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
  t.check(upright !== 'none', 'an upright phone is asked to turn sideways');
  await page.screenshot({ path: path.join(t.outDir, 'phone-upright.png') });
  await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  await new Promise((r) => setTimeout(r, 200));
  const box = await (await page.$('#screen')).boundingBox();
  t.check(Math.abs(box.width / box.height - 4 / 3) < 0.01 && box.height > 300,
          `the picture fits the phone sideways (${box.width.toFixed(0)}x${box.height.toFixed(0)})`);
  await t.waitForState(page, (s) => s.MenuShown === 1, 'the menu shows on the phone');
  const at = (x, y) => [box.x + (x + 0.5) * box.width / 800, box.y + (y + 0.5) * box.height / 600];
  await page.touchscreen.tap(...at(600 + 75, 400 + 25));  // SINGLE GAME
  const start = await t.waitForState(page, (s) => s.screen === 'play' && s.Players === 1,
                                     'a tap on SINGLE GAME starts a one-player game');
  // Two fingers: the left steers right and down, then the right fires.
  const client = await page.createCDPSession();
  const touch = (type, ...points) => client.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  const stick = at(150, 300), moved = [stick[0] + 40, stick[1] + 20];
  await touch('touchStart', stick);
  await touch('touchMove', moved);
  const steered = await t.waitForState(page, (s) => s.P1X > start.P1X + 30 && s.P1Y > start.P1Y + 10,
                                       'a drag on the left half steers plane 1');
  t.check(steered.P1X > start.P1X, `plane 1 went from ${start.P1X},${start.P1Y} to ${steered.P1X},${steered.P1Y}`);
  await touch('touchStart', moved, at(650, 300));
  await t.waitForState(page, (s) => s.Bullets.some((b) => b.Alive), 'a second finger on the right half fires');
  await page.screenshot({ path: path.join(t.outDir, 'phone-play.png') });
  await touch('touchEnd');
  // No keys on a phone: the pause mark pauses, a tap on the pause resumes.
  await page.touchscreen.tap(...at(760, 62));
  await t.waitForState(page, (s) => s.screen === 'paused', 'a tap on the pause mark pauses');
  await page.touchscreen.tap(...at(400, 300));
  await t.waitForState(page, (s) => s.screen === 'play', 'a tap on the pause resumes');
  noErrors(t, errors, 'on the phone');
  await page.close();
}
