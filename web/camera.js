// The picture's camera under the pointer and the keys: a drag sideways
// orbits (the yaw), a drag up or down raises or lowers the eye (its height
// entry), the wheel, a pinch or the Up/Down keys bring it nearer or farther,
// Left/Right turn it. Nothing here touches the sun.

const kYawPerPixel = 0.005;      // radians
const kHeightPerPixel = 0.004;   // of the height, as a power of e
const kDistancePerWheel = 0.001; // of the distance per wheel unit, as a power of e
const kYawKeyStep = 0.05;        // radians
const kDistanceKeyStep = 0.1;    // of the distance, as a power of e
const kDistanceRange = [1, 400];
const kSettleMs = 250;           // after the last wheel turn, the link is written

const clamp = (value, [low, high]) => Math.min(high, Math.max(low, value));
const rounded = (value, digits) => Number(value.toFixed(digits));

// The yaw kept within -pi to pi, so the link's value stays in the control's range.
function wrapped(yaw) {
  const turn = 2 * Math.PI;
  return yaw - turn * Math.round(yaw / turn);
}

export class Camera {
  // `place` has get() -> {yaw, distance, elevation}, set(those), settled()
  // (a move has ended: keep it) and heights, the elevation's [lowest,
  // highest].
  constructor(canvas, place) {
    this.canvas = canvas;
    this.place = place;
    this.pointers = new Map();  // id -> {x, y}
    this.timer = 0;
    canvas.tabIndex = 0;
    canvas.setAttribute('aria-keyshortcuts', 'ArrowLeft ArrowRight ArrowUp ArrowDown');
    canvas.style.touchAction = 'none';
    canvas.addEventListener('pointerdown', (e) => this.down(e));
    canvas.addEventListener('pointermove', (e) => this.move(e));
    for (const name of ['pointerup', 'pointercancel']) canvas.addEventListener(name, (e) => this.up(e));
    canvas.addEventListener('wheel', (e) => this.wheel(e), { passive: false });
    canvas.addEventListener('keydown', (e) => this.key(e));
  }

  change(fn) {
    const now = this.place.get();
    const next = fn({ ...now });
    this.place.set({ yaw: rounded(wrapped(next.yaw), 4), distance: rounded(clamp(next.distance, kDistanceRange), 3),
      elevation: rounded(clamp(next.elevation, this.place.heights), 3) });
  }

  down(e) {
    this.canvas.setPointerCapture(e.pointerId);
    this.pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
  }

  move(e) {
    const last = this.pointers.get(e.pointerId);
    if (!last) return;
    const others = [...this.pointers.entries()].filter(([id]) => id !== e.pointerId);
    if (others.length === 1) {  // a pinch: the distance follows the spread of two pointers
      const [, other] = others[0];
      const before = Math.hypot(last.x - other.x, last.y - other.y);
      const after = Math.hypot(e.clientX - other.x, e.clientY - other.y);
      if (before > 0 && after > 0) this.change((c) => ({ ...c, distance: c.distance * (before / after) }));
    } else {
      const dx = e.clientX - last.x, dy = e.clientY - last.y;
      this.change((c) => ({ ...c, yaw: c.yaw - dx * kYawPerPixel, elevation: c.elevation * Math.exp(dy * kHeightPerPixel) }));
    }
    this.pointers.set(e.pointerId, { x: e.clientX, y: e.clientY });
  }

  up(e) {
    if (!this.pointers.delete(e.pointerId)) return;
    this.place.settled();
  }

  wheel(e) {
    e.preventDefault();
    this.change((c) => ({ ...c, distance: c.distance * Math.exp(e.deltaY * kDistancePerWheel) }));
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.place.settled(), kSettleMs);
  }

  key(e) {
    const moves = {
      ArrowLeft: (c) => ({ ...c, yaw: c.yaw + kYawKeyStep }),
      ArrowRight: (c) => ({ ...c, yaw: c.yaw - kYawKeyStep }),
      ArrowUp: (c) => ({ ...c, distance: c.distance * Math.exp(-kDistanceKeyStep) }),
      ArrowDown: (c) => ({ ...c, distance: c.distance * Math.exp(kDistanceKeyStep) }),
    };
    const move = moves[e.key];
    if (!move) return;
    e.preventDefault();
    this.change(move);
    this.place.settled();
  }
}
