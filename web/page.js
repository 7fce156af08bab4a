// The tuning page: swell's water live in the browser, the same texels as the
// native library and the same look as swell-preview and swell-viewer.
//
// Two modes, by the query:
//   interactive  the water animates on the real clock; the controls tune it and
//                the tuning is kept in the query, so a link reproduces it. A
//                link's option the page cannot take is left out, and one line
//                says which and why; the page never starts blank
//   scripted     with `frames` or `time` in the query (swell-preview's options
//                by the same names: size octaves falloff speed multiplier set
//                wind-direction wind-speed seed time yaw distance frames fps
//                width height), construction at 0 ms, update k at
//                floor(k * 1000 / fps) ms, or with `time` the one moment T
//                by a seek; the last frame is drawn into the canvas #water at
//                width x height, the set-up block goes into #setup,
//                window.swellTexels(texture, level) gives the texels, and
//                document.body.dataset.ready = "1" (or .error = reason)
// `module=plain` or `module=simd` forces a build; otherwise the SIMD128 one
// runs wherever wasm SIMD does.
import { SwellModule, hasWasmSimd, kSide, kLevels } from './swell-module.js';
import { WaterRenderer } from './water-gl.js';
import { kSize, entryGroups, argumentEntries, sizeRefusal, entryNamed, kViewControls } from './controls.js';
import { kLooks, lookQuery } from './looks.js';
import { textureFiles, rgbaPng, sampleRange, stretched } from './downloads.js';
import { Camera } from './camera.js';

// The interactive page's own key: the animation paused at that time.
const kPausedAt = 'paused-at';
const kShownLength = 40;  // of a name or a value in a notice
const kCostWindow = 30;   // frames in the shown mean, as the viewer
const kCostRefresh = 15;  // frames between refreshes of the shown mean

const $ = (id) => document.getElementById(id);

function say(text, kind = 'note') {
  const item = document.createElement('p');
  item.className = kind;
  item.textContent = text;
  $('messages').append(item);
}

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = src;
    script.onload = resolve;
    script.onerror = () => reject(new Error(`${src} could not be loaded`));
    document.head.append(script);
  });
}

async function loadModule(choice) {
  if (typeof WebAssembly !== 'object') throw new Error('this browser has no WebAssembly, which the page needs');
  const simd = hasWasmSimd();
  let build = choice === 'plain' ? 'plain' : choice === 'simd' ? 'simd' : simd ? 'simd' : 'plain';
  if (build === 'simd' && !simd) throw new Error('module=simd asked for, but this browser has no wasm SIMD');
  if (!simd) say('This browser has no WebAssembly SIMD: the page runs the plain module (the same texels, slower).');
  await loadScript(`swell-${build}.js`);
  const module = await window.createSwellModule();
  return new SwellModule(module, build === 'simd' ? 'simd128' : 'plain');
}

async function fetchText(name) {
  const response = await fetch(name);
  if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
  return response.text();
}

// The query as the preview's argument list, each name an option: the module
// refuses what the preview does not know and what the page has no use for
// (out, every, at, setup). `module` is the page's own choice of build.
function queryArguments(query) {
  const args = [];
  for (const [key, value] of query) if (key !== 'module') args.push(`--${key}`, value);
  return args;
}

// A name or a value as a notice quotes it: cut, with its length, when long.
function shown(text) {
  return text.length > kShownLength ? `${text.slice(0, kShownLength)}... (${text.length} characters)` : text;
}

// What of an interactive link the page can take: its options one by one, as
// the preview's parser judges each with those taken before (a name it does
// not know, a run option, a bad value, a value at odds with an earlier one
// are left out), the last of a repeated option (but --set, which repeats),
// the paused time, and for each part left out a few words saying what and
// why.
function interactiveArguments(module, query) {
  const taken = [];  // [key, value] in order
  const ignored = [];
  let pausedAt = null;
  const argsOf = (pairs) => pairs.flatMap(([key, value]) => [`--${key}`, value]);
  for (const [key, value] of query) {
    if (key === 'module') continue;
    if (key === kPausedAt) {
      const time = Number(value);
      if (value.trim() !== '' && Number.isFinite(time)) pausedAt = time;
      else ignored.push(`'${kPausedAt}=${shown(value)}' (not a finite number)`);
      continue;
    }
    const earlier = key === 'set' ? -1 : taken.findIndex(([k]) => k === key);
    const trial = taken.filter((_, i) => i !== earlier).concat([[key, value]]);
    const parsed = module.parse(argsOf(trial), true);
    if (parsed.error) {
      ignored.push(`'${shown(key)}=${shown(value)}' (${parsed.error})`);
      continue;
    }
    if (earlier >= 0) ignored.push(`'${key}=${shown(taken[earlier][1])}' (given again: the last one counts)`);
    taken.splice(0, taken.length, ...trial);
  }
  return { args: argsOf(taken), ignored, pausedAt };
}

// The water and the texture views, drawn from one generator.
class Views {
  constructor(canvas) {
    this.canvas = canvas;
    this.renderer = null;
  }

  // `shaders` resolves to the vertex and the fragment shader's sources.
  async start(shaders) {
    const [vertex, fragment] = await shaders;
    const { renderer, reason } = WaterRenderer.create(this.canvas, vertex, fragment);
    this.renderer = renderer;
    return reason;
  }

  // Draws the generator's textures with the view's wind and camera; returns
  // the microseconds spent handing the texels to WebGL (the page's
  // counterpart of the viewer's locks).
  draw(generator, view) {
    if (!this.renderer) return 0;
    const before = performance.now();
    this.renderer.upload((t, level) => generator.levelView(t, level));
    const uploadUs = (performance.now() - before) * 1000;
    this.renderer.draw(generator.look(this.canvas.width, this.canvas.height, view));
    return uploadUs;
  }
}

// One level of a texture as a picture: the texels stretched from their
// lowest to their highest as the 8-bit view file stretches them (a flat
// level reads mid grey), each texel a block. The level is put into a small
// canvas of its own side, kept from frame to frame, and scaled from there.
const scratches = new WeakMap();  // shown canvas -> {canvas, image} at one side
function drawTextureLevel(canvas, texels, side) {
  let scratch = scratches.get(canvas);
  if (!scratch || scratch.canvas.width !== side) {
    const small = document.createElement('canvas');
    small.width = side;
    small.height = side;
    scratch = { canvas: small, image: small.getContext('2d').createImageData(side, side) };
    scratches.set(canvas, scratch);
  }
  const { low, high } = sampleRange(texels);
  const grey = stretched(texels, low, high);
  const pixels = scratch.image.data;
  for (let i = 0; i < grey.length; ++i) {
    pixels[4 * i] = pixels[4 * i + 1] = pixels[4 * i + 2] = grey[i];
    pixels[4 * i + 3] = 255;
  }
  scratch.canvas.getContext('2d').putImageData(scratch.image, 0, 0);
  const context = canvas.getContext('2d');
  context.imageSmoothingEnabled = false;
  context.clearRect(0, 0, canvas.width, canvas.height);
  context.drawImage(scratch.canvas, 0, 0, canvas.width, canvas.height);
  return { low, high };
}

// The "Animation speed" entry of the table (base-frame steps per second,
// which turns an animation time into the wind's seconds): its index, looked
// up once, and its value in a generator.
function speedEntry(defaults) {
  return argumentEntries(defaults).find((e) => e.argument === 'speed').index;
}

function speedOf(generator, entry) {
  return Number(generator.valueText(entry));
}

// ---------------------------------------------------------------------------
// Scripted mode

async function runScripted(query, shaders) {
  const module = await loadModule(query.get('module'));
  const options = module.parse(queryArguments(query));
  if (options.error) throw new Error(options.error);
  for (const line of options.warnings) say(line);
  const generator = module.create(options, options.settings, 0);
  // With `time`, that one moment (the preview's --time); else the schedule.
  let windSeconds = 0;
  if (options.time !== null) {
    generator.seek(options.time);
    windSeconds = module.windSeconds(options.time, speedOf(generator, speedEntry(module.defaults())));
  } else {
    for (let k = 1; k <= options.frames; ++k) generator.update(module.updateMs(k, options.fps));
    windSeconds = options.frames > 0 ? module.updateMs(options.frames, options.fps) / 1000 : 0;
  }
  const view = { ...options, windSeconds };

  document.body.classList.add('scripted');
  const canvas = $('water');
  canvas.width = options.width;
  canvas.height = options.height;
  canvas.style.width = `${options.width}px`;
  canvas.style.height = `${options.height}px`;
  const views = new Views(canvas);
  const missing = await views.start(shaders);
  $('setup').textContent = generator.setupText(view);
  window.swellTexels = (texture, level) => generator.levelTexels(texture, level);
  window.swellModule = module.name;
  window.swellWasm = module.m;  // the module itself, for the benchmark (web/bench.js)
  window.swellDownloads = () => downloadsOf(generator, canvas, generator.setupText(view));
  if (missing) throw new Error(missing);
  views.draw(generator, view);
  views.renderer.gl.finish();
  document.body.dataset.module = module.name;
  document.body.dataset.ready = '1';
}

// The files the page offers, as {name: Blob}: both textures as swell-preview
// writes them (level 0 and the mip chain, 16-bit, each with its 8-bit view),
// the picture and the set-up block.
async function downloadsOf(generator, canvas, setup) {
  const files = {};
  for (let t = 0; t < 2; ++t) {
    const levels = [];
    for (let level = 0; level < kLevels; ++level) levels.push(generator.levelTexels(t, level));
    Object.assign(files, await textureFiles(t, levels, kSide));
  }
  files['shaded.png'] = await rgbaPng(canvas);
  files['setup.txt'] = new Blob([setup], { type: 'text/plain' });
  return files;
}

// ---------------------------------------------------------------------------
// Interactive mode

class Tuner {
  constructor(module, defaults) {
    this.module = module;
    this.defaults = defaults;
    this.arguments = argumentEntries(defaults);  // the entries Noiseinit's arguments set
    this.speedEntry = speedEntry(defaults);
    this.init = {};  // Noiseinit's size and the four arguments, by name
    this.view = {};  // the wind, the camera and the seed (null: the plug-in's water)
    this.take(defaults);
    this.pausedAt = null;  // the animation time the paused water shows; null while it runs
    this.generator = null;
    this.inputs = new Map();  // entry index or 'size' -> its inputs
    this.costs = [];
    this.frames = 0;  // frames drawn
    this.shown = null;  // what the last frame drawn while paused showed
    this.idle = false;  // paused, and nothing has changed since that frame
    this.clockStart = performance.now();
    this.pausedSince = null;  // the page clock stops while paused, so that resuming jumps nowhere
  }

  // The names of Noiseinit's arguments, as the link writes them.
  initKeys() { return [kSize.key, ...this.arguments.map((e) => e.argument)]; }

  // Noiseinit's arguments, the wind, the camera and the seed from parsed
  // options or from the defaults.
  take(options) {
    for (const key of this.initKeys()) this.init[key] = options[key];
    for (const c of kViewControls) this.view[c.field] = options[c.field];
    this.view.seed = options.seed;
  }

  // (Re)makes the generator from the init arguments and the seed, then the
  // settings; a paused water stays at its time.
  restart(settings) {
    if (this.generator) this.generator.destroy();
    this.generator = this.module.create({ ...this.init, seed: this.view.seed }, settings, this.clock());
    if (this.pausedAt !== null) this.generator.seek(this.pausedAt);
    this.refreshControls();
  }

  clock() {
    const now = this.pausedSince ?? performance.now();
    return Math.floor(now - this.clockStart) >>> 0;
  }

  // Holds the water at animation time `time` (a seek), or lets it run again
  // on the clock from where it is (null).
  pause(time) {
    if (time === null) {
      if (this.pausedSince !== null) this.clockStart += performance.now() - this.pausedSince;
      this.pausedSince = null;
      this.pausedAt = null;
    } else {
      if (this.pausedSince === null) this.pausedSince = performance.now();
      this.pausedAt = time;
      this.generator.seek(time);
    }
    this.showTime();
  }

  // The view as the module's look and block take it: the wind has blown
  // for as long as the clock takes to reach the water's time at its speed.
  lookView() {
    const speed = speedOf(this.generator, this.speedEntry);
    return { ...this.view, windSeconds: this.module.windSeconds(this.generator.time(), speed) };
  }

  showTime() {
    const time = this.generator.time();
    const paused = this.pausedAt !== null;
    $('pause').textContent = paused ? 'Resume' : 'Pause';
    $('pause').setAttribute('aria-pressed', String(paused));
    $('time-shown').textContent = `time ${time.toFixed(2)} base-frame steps${paused ? ' (paused)' : ''}`;
    if (document.activeElement !== $('time')) $('time').value = String(time % Number($('time').max));
  }

  // The generator's construction reads none of the four entries that
  // Noiseinit's arguments give: an argument and a later value of its entry
  // are that value as the argument, which is how the link and the set-up
  // block say it. So the arguments follow those entries.
  followEntries() {
    for (const e of this.arguments) this.init[e.argument] = Number(this.generator.valueText(e.index));
  }

  // The table entries that differ from the table Noiseinit makes of the
  // init arguments alone, as [index, text] pairs.
  settings() {
    const plain = this.module.create(this.init, [], 0);
    const out = [];
    for (const e of this.defaults.entries) {
      const text = this.generator.valueText(e.index);
      if (text !== plain.valueText(e.index)) out.push([e.index, text]);
    }
    plain.destroy();
    return out;
  }

  // The tuning as the query: the init arguments that differ from the
  // defaults, then a set=Name=value for each entry the tuning changed (the
  // four entries the arguments give follow their arguments).
  query() {
    const query = new URLSearchParams();
    for (const key of this.initKeys())
      if (this.init[key] !== this.defaults[key]) query.append(key, String(this.init[key]));
    for (const [index, text] of this.settings()) query.append('set', `${this.defaults.entries[index].name}=${text}`);
    for (const c of kViewControls)
      if (this.view[c.field] !== this.defaults[c.field]) query.append(c.key, String(this.view[c.field]));
    if (this.view.seed !== null) query.append('seed', String(this.view.seed));
    if (this.pausedAt !== null) query.append(kPausedAt, String(this.pausedAt));
    return query;
  }

  saveInUrl() {
    const query = this.query();
    const forced = new URLSearchParams(location.search).get('module');
    if (forced) query.append('module', forced);  // a forced build stays forced
    const text = query.toString().replace(/\+/g, '%20');
    history.replaceState(null, '', text ? `?${text}` : location.pathname);
    $('setup').textContent = this.generator.setupText(this.lookView());
  }

  refreshControls() {
    this.show(kSize.key, String(this.init.size));
    for (const e of this.defaults.entries) if (e.shown) this.show(e.index, this.generator.valueText(e.index));
    for (const c of kViewControls) this.show(c.key, String(this.view[c.field]));
    $('seed').value = this.view.seed === null ? '' : String(this.view.seed);
    this.showTime();
  }

  // Shows a value by its text (as --set reads it: true/false or a number).
  show(key, text) {
    const inputs = this.inputs.get(key);
    if (!inputs) return;
    for (const input of inputs) {
      if (input.type === 'checkbox') input.checked = text === 'true';
      else input.value = text;
    }
  }

  // A labelled control: a slider and a number box that follow each other,
  // or a check box for a bool. `take(text)` gives the value to the water and
  // returns '' or the refusal; a refused value stays out of the water and
  // the link, the control shows the value it had, and the refusal (with the
  // range and the unit) stands under it until a value is taken.
  control(parent, key, label, limits, hint, take) {
    const row = document.createElement('div');
    row.className = 'control';
    const id = `control-${String(key).replace(/\W+/g, '-')}`;
    const name = document.createElement('label');
    name.htmlFor = id;
    name.textContent = label;
    row.append(name);
    const note = document.createElement('span');
    note.className = 'hint';
    note.id = `${id}-hint`;
    note.textContent = hint;
    const refusal = document.createElement('span');
    refusal.className = 'refusal';
    refusal.id = `${id}-refusal`;
    refusal.setAttribute('role', 'alert');
    const inputs = [];
    const offer = (text) => {
      const why = take(text);
      refusal.textContent = why;
      for (const input of inputs) input.setAttribute('aria-invalid', why ? 'true' : 'false');
      if (why) this.refreshControls();
      return !why;
    };
    if (limits.kind === 'bool') {
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.id = id;
      box.addEventListener('change', () => offer(box.checked ? 'true' : 'false'));
      inputs.push(box);
      row.append(box);
    } else {
      const number = document.createElement('input');
      number.type = 'number';
      number.id = id;
      const slider = document.createElement('input');
      slider.type = 'range';
      slider.setAttribute('aria-label', `${label} (slider)`);
      for (const input of [number, slider]) {
        input.min = limits.min;
        input.max = limits.max;
        input.step = input === slider ? limits.step : limits.kind === 'integer' ? 1 : 'any';
        inputs.push(input);
      }
      // A number box holds '' for text that is no number; the refusal
      // quotes what was typed as far as the box keeps it.
      number.addEventListener('change', () => {
        if (offer(number.value)) slider.value = number.value;
      });
      slider.addEventListener('input', () => {
        if (offer(slider.value)) number.value = slider.value;
      });
      row.append(number, slider);
    }
    inputs[0].setAttribute('aria-describedby', `${note.id} ${refusal.id}`);
    row.append(note, refusal);
    parent.append(row);
    this.inputs.set(key, inputs);
  }

  build() {
    const panel = $('controls');
    const group = (title, text) => {
      const set = document.createElement('fieldset');
      const legend = document.createElement('legend');
      legend.textContent = title;
      set.append(legend);
      if (text) {
        const p = document.createElement('p');
        p.className = 'group-note';
        p.textContent = text;
        set.append(p);
      }
      panel.append(set);
      return set;
    };
    const init = group('Noiseinit(size, 0, octaves, falloff, speed, multiplier)',
      'A new size makes a new generator, as a script calling Noiseinit again would; the table entries tuned below ' +
      'stay. The other four arguments are the entries marked with their names below.');
    this.control(init, kSize.key, kSize.label, kSize,
      `${kSize.meaning} (${kSize.kind}, default ${this.defaults.size}, ${kSize.range})`, (text) => {
        const why = sizeRefusal(text);
        if (why) return why;
        this.init.size = Number(text);
        this.restart(this.settings());
        this.saveInUrl();
        return '';
      });
    const view = group('Wind and camera',
      'The wind drifts the water as the mesh material does; drag the picture to orbit, use the wheel or a pinch ' +
      'to come nearer or go farther, or the arrow keys on the picture. The sun stays where its entries put it.');
    for (const c of kViewControls)
      this.control(view, c.key, c.label, c, `${c.hint} (default ${this.defaults[c.field]}, ${c.range})`, (text) => {
        const parsed = this.module.parse([`--${c.key}`, text]);
        if (parsed.error) return parsed.error;
        this.view[c.field] = parsed[c.field];
        this.saveInUrl();
        return '';
      });
    const others = [];
    for (const g of entryGroups(this.defaults)) {
      const drawn = g.entries.filter((e) => e.shown);
      others.push(...g.entries.filter((e) => !e.shown));
      if (!drawn.length) continue;
      const set = group(g.title);
      for (const e of drawn) {
        const argument = e.argument ? ` (Noiseinit's ${e.argument})` : '';
        const range = e.kind === 'bool' ? '' : `, ${e.range}`;
        this.control(set, e.index, `#${e.index} ${e.name}${argument}`, e,
          `${e.meaning} (${e.kind}, default ${e.text}${range})`, (text) => {
            const why = this.generator.set(e.index, text);
            if (why) return why;
            if (e.argument) this.followEntries();
            this.saveInUrl();
            return '';
          });
      }
    }
    const rest = group('Not drawn here',
      'The game\'s own switches, which neither the noise nor this picture reads (set them with set= in the link): ' +
      others.map((e) => `#${e.index} ${e.name}`).join(', ') + '.');
    rest.classList.add('others');
  }

  // One frame: the update on the real clock, timed, then the views with the
  // texture upload timed apart. The line shows the means of the last frames,
  // refreshed as the viewer refreshes its own. (A browser's clock may be
  // as coarse as 0.1 ms: the mean of many frames is what it can tell.)
  //
  // A paused page draws again only when what it shows changes (the water,
  // its wind and camera, the texture level shown): left open paused, it
  // costs the browser's frame callback and nothing more.
  frame(views) {
    const paused = this.pausedAt !== null;
    const before = performance.now();
    if (!paused) this.generator.update(this.clock());
    const updateUs = (performance.now() - before) * 1000;
    const look = this.lookView();
    const shown = paused ? `${this.generator.revision} ${JSON.stringify(look)} ${$('level').value}` : null;
    if (shown !== null && shown === this.shown) {
      if (!this.idle) {
        this.idle = true;
        this.showCost();
      }
      return;
    }
    this.shown = shown;
    this.idle = false;
    const uploadUs = views.draw(this.generator, look);
    this.costs.push([updateUs, uploadUs]);
    if (this.costs.length > kCostWindow) this.costs.shift();
    window.swellFramesDrawn = ++this.frames;  // (for the browser tests)
    if (this.frames === 1 || this.frames % kCostRefresh === 0) this.showCost();
    this.drawTextures();
    this.showTime();
    // The first picture is on screen at the next frame: milliseconds since
    // the navigation began (for the benchmark).
    if (this.frames === 1) requestAnimationFrame(() => { window.swellFirstPicture = performance.now(); });
  }

  showCost() {
    const mean = (k) => this.costs.reduce((sum, c) => sum + c[k], 0) / this.costs.length;
    const paused = this.idle ? ' (paused: drawn again when something changes)'
      : this.pausedAt !== null ? ' (paused)' : this.generator.paused() ? ' (animation paused)' : '';
    $('cost').textContent = `update ${mean(0).toFixed(0)} us per frame, then ${mean(1).toFixed(0)} us ` +
      `handing the texels to WebGL (means of the last ${this.costs.length} frames; ${this.module.name} module)` +
      paused;
  }

  drawTextures() {
    const level = Number($('level').value);
    const side = kSide >> level;
    for (let t = 0; t < 2; ++t) {
      const { low, high } = drawTextureLevel($(`texture${t}`), this.generator.levelView(t, level), side);
      $(`texture${t}-range`).textContent = `level ${level}, ${side} x ${side}: texels ${low} to ${high}`;
    }
  }
}


// The seed control: empty for the plug-in's own water, else a whole number
// the preview's --seed takes; a refused value is said beside it and left.
function seedControl(tuner, module) {
  const box = $('seed');
  box.addEventListener('change', () => {
    const text = box.value.trim();
    let seed = null;
    if (text !== '') {
      const parsed = module.parse(['--seed', text]);
      if (parsed.error) {
        $('seed-state').textContent = parsed.error;
        return;
      }
      seed = parsed.seed;
    }
    $('seed-state').textContent = '';
    tuner.view.seed = seed;
    tuner.restart(tuner.settings());
    tuner.saveInUrl();
  });
}

// The pause button and the time scrubber, which seeks (and pauses).
function timeControls(tuner) {
  $('pause').addEventListener('click', () => {
    tuner.pause(tuner.pausedAt === null ? tuner.generator.time() : null);
    tuner.saveInUrl();
  });
  $('time').addEventListener('input', () => {
    tuner.pause(Number($('time').value));
    tuner.saveInUrl();
  });
}

// The download buttons: each file as swell-preview names it.
function downloadControls(tuner) {
  const save = (name, blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  };
  const files = () => downloadsOf(tuner.generator, $('water'), $('setup').textContent);
  window.swellDownloads = files;
  $('download-textures').addEventListener('click', async () => {
    const all = await files();
    for (const [name, blob] of Object.entries(all)) if (name.endsWith('.png') && name !== 'shaded.png') save(name, blob);
  });
  $('download-picture').addEventListener('click', async () => save('shaded.png', await rgbaPng($('water'))));
  $('download-setup').addEventListener('click', () =>
    save('setup.txt', new Blob([$('setup').textContent], { type: 'text/plain' })));
}

function lookLinks() {
  const list = $('looks');
  for (const look of kLooks) {
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.href = `?${lookQuery(look)}`;
    link.textContent = look.name;
    item.append(link, ` ${look.hint}`);
    list.append(item);
  }
}

async function runInteractive(query, shaders) {
  const module = await loadModule(query.get('module'));
  const defaults = module.defaults();
  const { args, ignored, pausedAt } = interactiveArguments(module, query);
  const options = module.parse(args, true);
  if (ignored.length)
    say(`The link's ${ignored.join('; ')} ${ignored.length > 1 ? 'were' : 'was'} left out; the page started from ` +
      'the rest of it.', 'note link-notice');
  for (const line of options.warnings) say(line);
  const tuner = new Tuner(module, defaults);
  tuner.take(options);
  lookLinks();
  tuner.build();
  tuner.restart(options.settings);
  if (pausedAt !== null) tuner.pause(pausedAt);
  tuner.followEntries();
  tuner.saveInUrl();
  $('version').textContent = `libswell ${module.version()}, ${module.name} module`;
  window.swellTexels = (texture, level) => tuner.generator.levelTexels(texture, level);
  seedControl(tuner, module);
  timeControls(tuner);
  downloadControls(tuner);

  const views = new Views($('water'));
  const missing = await views.start(shaders);
  if (missing) say(`${missing}: the water cannot be drawn here; the texture views below still show the noise.`, 'error');
  const eye = entryNamed(defaults, 'Projector elevation');  // the entry of the eye's height
  new Camera($('water'), {
    heights: [Math.max(eye.min, 0.1), eye.max],
    get: () => ({ yaw: tuner.view.yaw, distance: tuner.view.distance,
      elevation: Number(tuner.generator.valueText(eye.index)) }),
    set: ({ yaw, distance, elevation }) => {
      tuner.view.yaw = yaw;
      tuner.view.distance = distance;
      tuner.generator.set(eye.index, String(elevation));
      tuner.refreshControls();
    },
    settled: () => tuner.saveInUrl(),
  });

  $('copy-setup').addEventListener('click', async () => {
    const text = $('setup').textContent;
    try {
      await navigator.clipboard.writeText(text);
      $('copy-state').textContent = 'copied';
    } catch {
      const range = document.createRange();
      range.selectNodeContents($('setup'));
      getSelection().removeAllRanges();
      getSelection().addRange(range);
      $('copy-state').textContent = 'selected: press Ctrl+C to copy';
    }
  });
  $('reset').addEventListener('click', () => {
    tuner.take(defaults);
    tuner.pause(null);
    tuner.restart([]);
    tuner.saveInUrl();
    history.replaceState(null, '', location.pathname);  // no query at all, a forced build included
    for (const notice of document.querySelectorAll('#messages .link-notice')) notice.remove();
  });
  $('level').addEventListener('change', () => tuner.drawTextures());

  const tick = () => {
    tuner.frame(views);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
  document.body.dataset.module = module.name;
}

async function main() {
  const query = new URLSearchParams(location.search);
  const scripted = query.has('frames') || query.has('time');
  // The shaders load while the module does.
  const shaders = Promise.all([fetchText('water.vert.glsl'), fetchText('water.frag.glsl')]);
  shaders.catch(() => {});  // a failure is reported where the picture needs them
  try {
    if (scripted) await runScripted(query, shaders);
    else await runInteractive(query, shaders);
  } catch (error) {
    const reason = error && error.message ? error.message : String(error);
    say(reason, 'error');
    document.body.dataset.error = reason;
  }
}

main();
