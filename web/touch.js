// Touch: a tap presses the button under it; during play a finger on the
// left half of the picture is a stick that steers plane 1 by how far it has
// moved from where it came down, and a finger on the right half fires; the
// pause mark in the top corner pauses, and a tap on the pause resumes. The
// marks that show them are drawn on the page's own layer over the picture,
// never into the game's picture.
'use strict';
(() => {
  const canvas = document.getElementById('screen');
  const marks = document.getElementById('marks');
  const kDeadZone = 12;   // window pixels the stick moves before it steers
  const kStickRadius = 60;
  const kHints = { stick: [120, 470], fire: [680, 470] };
  const kPauseMark = { x: 760, y: 62, r: 26 };
  let stick = null;       // { id, x0, y0, x, y }
  const fires = new Map();  // id -> { x, y }
  let touched = false;    // the marks show once the player has touched the screen

  const ready = () => window.Module && Module.skyrend?.started && !Module.skyrend.ended;

  function windowPoint(t) {
    const r = canvas.getBoundingClientRect();
    return { x: (t.clientX - r.left) * 800 / r.width, y: (t.clientY - r.top) * 600 / r.height };
  }

  function steer() {
    if (!ready()) return;
    let [up, down, left, right] = [0, 0, 0, 0];
    if (stick) {
      const dx = stick.x - stick.x0, dy = stick.y - stick.y0;
      left = dx < -kDeadZone ? 1 : 0;
      right = dx > kDeadZone ? 1 : 0;
      up = dy < -kDeadZone ? 1 : 0;
      down = dy > kDeadZone ? 1 : 0;
    }
    Module._skyrend_touch(up, down, left, right, fires.size > 0 ? 1 : 0);
  }

  function began(e) {
    e.preventDefault();  // no page zoom or scroll, and no mouse events after
    touched = true;
    const screen = ready() ? Module._skyrend_playing() : 0;
    for (const t of e.changedTouches) {
      const p = windowPoint(t);
      if (ready()) Module._skyrend_pointer(1, Math.floor(p.x), Math.floor(p.y));
      const onPauseMark = Math.hypot(p.x - kPauseMark.x, p.y - kPauseMark.y) < kPauseMark.r * 1.5;
      if ((screen === 1 && onPauseMark) || screen === 2) {
        Module._skyrend_touch_pause();
        continue;
      }
      if (p.x < 400 && !stick) stick = { id: t.identifier, x0: p.x, y0: p.y, x: p.x, y: p.y };
      else fires.set(t.identifier, p);
    }
    steer();
  }

  function moved(e) {
    e.preventDefault();
    for (const t of e.changedTouches) {
      const p = windowPoint(t);
      if (stick && stick.id === t.identifier) Object.assign(stick, p);
      else if (fires.has(t.identifier)) fires.set(t.identifier, p);
    }
    steer();
  }

  function ended(e) {
    e.preventDefault();
    for (const t of e.changedTouches) {
      const p = windowPoint(t);
      // A cancelled touch lets go outside every button.
      const [x, y] = e.type === 'touchcancel' ? [-1, -1] : [Math.floor(p.x), Math.floor(p.y)];
      if (ready()) Module._skyrend_pointer(0, x, y);
      if (stick && stick.id === t.identifier) stick = null;
      fires.delete(t.identifier);
    }
    steer();
  }

  for (const [type, handler] of [['touchstart', began], ['touchmove', moved], ['touchend', ended],
                                 ['touchcancel', ended]])
    canvas.addEventListener(type, handler, { passive: false });

  function ring(c, x, y, r, fill) {
    c.beginPath();
    c.arc(x, y, r, 0, 2 * Math.PI);
    if (fill) { c.fillStyle = fill; c.fill(); }
    c.stroke();
  }

  function draw() {
    requestAnimationFrame(draw);
    if (!touched) return;
    const c = marks.getContext('2d');
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.clearRect(0, 0, marks.width, marks.height);
    if (!ready() || Module._skyrend_playing() !== 1) return;
    c.setTransform(marks.width / 800, 0, 0, marks.height / 600, 0, 0);
    c.lineWidth = 3;
    c.strokeStyle = 'rgba(255, 255, 255, 0.45)';
    const [sx, sy] = stick ? [stick.x0, stick.y0] : kHints.stick;
    ring(c, sx, sy, kStickRadius, 'rgba(255, 255, 255, 0.08)');
    if (stick) {
      const dx = stick.x - sx, dy = stick.y - sy;
      const k = Math.min(1, kStickRadius / Math.max(1, Math.hypot(dx, dy)));
      ring(c, sx + dx * k, sy + dy * k, 24, 'rgba(255, 255, 255, 0.35)');
    }
    c.strokeStyle = 'rgba(255, 80, 60, 0.6)';
    const shots = fires.size ? [...fires.values()] : [{ x: kHints.fire[0], y: kHints.fire[1] }];
    for (const f of shots) ring(c, f.x, f.y, 40, fires.size ? 'rgba(255, 80, 60, 0.35)' : 'rgba(255, 80, 60, 0.1)');
    c.strokeStyle = 'rgba(255, 255, 255, 0.45)';
    ring(c, kPauseMark.x, kPauseMark.y, kPauseMark.r, 'rgba(255, 255, 255, 0.08)');
    c.fillStyle = 'rgba(255, 255, 255, 0.6)';
    c.fillRect(kPauseMark.x - 9, kPauseMark.y - 10, 6, 20);
    c.fillRect(kPauseMark.x + 3, kPauseMark.y - 10, 6, 20);
    c.font = "bold 14px 'Liberation Sans', Arial, sans-serif";
    c.textAlign = 'center';
    c.textBaseline = 'middle';
    if (!fires.size) c.fillText('开火 FIRE', kHints.fire[0], kHints.fire[1]);
  }
  requestAnimationFrame(draw);
})();
