// libswell as a WebAssembly module, wrapped for JavaScript: the page and the
// node benchmark use it. A module is the object emscripten's factory
// (createSwellModule in swell-simd.js or swell-plain.js) resolves to.

// A module that validates only where the engine has wasm SIMD128: one
// function returning i8x16.popcnt(i8x16.splat(0)). wasm has no CPUID, so
// this is how a page chooses between the two builds.
const kSimdProbe = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11,
]);

export function hasWasmSimd() {
  try {
    return typeof WebAssembly === 'object' && WebAssembly.validate(kSimdProbe);
  } catch {
    return false;
  }
}

export const kSide = 128;
export const kLevels = 8;
const kLookFloats = 36;

export class SwellModule {
  constructor(module, name) {
    this.m = module;
    this.name = name;  // "simd128" or "plain"
    this.texels = module._malloc(kSide * kSide * 2);
    this.look = module._malloc(kLookFloats * 4);
  }

  // Calls fn with a NUL-terminated copy of `text` in the module's memory.
  withText(text, fn) {
    const m = this.m;
    const bytes = m.lengthBytesUTF8(text) + 1;
    const at = m._malloc(bytes);
    m.stringToUTF8(text, at, bytes);
    try {
      return fn(at, bytes - 1);
    } finally {
      m._free(at);
    }
  }

  version() { return this.m.UTF8ToString(this.m._swell_version()); }

  // The preview's options from its argument list ("--octaves", "12", ...):
  // the parsed options, or {error}. Each argument reaches the module whole,
  // by its length, so no character in a value can make it two.
  // The interactive page (`interactive` true) takes none of the run options.
  parse(args, interactive = false) {
    for (const arg of args) this.withText(arg, (at, length) => this.m._swell_page_argument(at, length));
    return JSON.parse(this.m.UTF8ToString(this.m._swell_page_parse(interactive ? 1 : 0)));
  }

  // The defaults and the table's entries, each with its description (name,
  // kind, range, step, unit, meaning, group, reader, argument, shown), and
  // the groups in order.
  defaults() { return JSON.parse(this.m.UTF8ToString(this.m._swell_page_defaults())); }

  // The scripted clock: update k at fps reads this many milliseconds.
  updateMs(k, fps) { return this.m._swell_page_update_ms(k, fps) >>> 0; }

  // How long the wind has blown at animation time `time` with the
  // "Animation speed" `speed` (the preview's rule).
  windSeconds(time, speed) { return this.m._swell_page_wind_seconds(time, speed); }

  // A generator as Noiseinit(size, 0, octaves, falloff, speed, multiplier)
  // makes it at clock reading `clockMs` (swell_create_seeded's water when
  // options.seed is a number), then the settings ([index, text] pairs, the
  // text as --set reads it) in order.
  create(options, settings, clockMs) {
    const seeded = typeof options.seed === 'number';
    const handle = seeded
      ? this.m._swell_create_seeded(options.size, options.octaves, options.falloff, options.speed,
                                    options.multiplier, clockMs >>> 0, options.seed >>> 0)
      : this.m._swell_create(options.size, options.octaves, options.falloff, options.speed,
                             options.multiplier, clockMs >>> 0);
    if (!handle) throw new Error('the module ran out of memory for a generator');
    const generator = new Generator(this, handle, options.size);
    for (const [index, text] of settings) {
      const refusal = generator.set(index, text);
      if (refusal) throw new Error(refusal);
    }
    return generator;
  }
}

// Each change of any generator's water gets a new number, its revision.
let revisions = 0;

export class Generator {
  constructor(module, handle, size) {
    this.module = module;
    this.handle = handle;
    this.size = size;
    this.revision = ++revisions;  // what its water is at: new at every set, update and seek
  }

  destroy() {
    this.module.m._swell_destroy(this.handle);
    this.handle = 0;
  }

  // Gives entry `index` its value from `text` (true/false or a number, as
  // --set reads it): '' when taken, else the one-line refusal, which names
  // the entry's range and unit.
  set(index, text) {
    this.revision = ++revisions;
    return this.module.withText(String(text), (at) =>
      this.module.m.UTF8ToString(this.module.m._swell_page_set(this.handle, index, at)));
  }

  paused() { return this.module.m._swell_page_paused(this.handle) !== 0; }

  // The entry's value as --set reads it back.
  valueText(index) { return this.module.m.UTF8ToString(this.module.m._swell_page_value(this.handle, index)); }

  update(clockMs) {
    this.revision = ++revisions;
    this.module.m._swell_update(this.handle, clockMs >>> 0);
  }

  // The water at animation time `time` (base-frame steps), by swell_seek.
  seek(time) {
    this.revision = ++revisions;
    if (this.module.m._swell_seek(this.handle, time) !== 0) throw new Error(`the water cannot be sought to ${time}`);
  }

  // The animation time the textures show (swell_time).
  time() { return this.module.m._swell_time(this.handle); }

  // Level `level` of texture `texture`, row by row, in the module's own
  // memory: good until the next call into the module, for a caller that
  // copies it at once (WebGL's upload does).
  levelView(texture, level) {
    const m = this.module.m;
    const side = kSide >> level;
    if (m._swell_read_level(this.handle, texture, level, this.module.texels, side * 2) !== 0)
      throw new Error(`no level ${level} of texture ${texture}`);
    const start = this.module.texels >> 1;
    return m.HEAPU16.subarray(start, start + side * side);
  }

  // A copy of that level.
  levelTexels(texture, level) { return this.levelView(texture, level).slice(); }

  // The shader constants c0..c5 and the corner rays for a width x height
  // picture, with the view's wind (blown for windSeconds) and camera.
  look(width, height, view) {
    const m = this.module.m;
    m._swell_page_look(this.handle, width, height, this.module.look, view.windDirection, view.windSpeed,
                       view.windSeconds, view.yaw, view.distance);
    const start = this.module.look >> 2;
    return m.HEAPF32.slice(start, start + kLookFloats);
  }

  // The set-up block, as swell-preview --setup prints it for these options.
  setupText(view) {
    const seed = typeof view.seed === 'number' ? view.seed : -1;
    return this.module.m.UTF8ToString(this.module.m._swell_page_setup(this.handle, this.size, seed,
      view.windDirection, view.windSpeed, view.yaw, view.distance));
  }
}
