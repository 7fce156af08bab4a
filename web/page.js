// The tuning page: swell's water live in the browser, the same texels as the
// native library and the same look as swell-preview and swell-viewer.
//
// Two modes, by the query:
//   interactive  the water animates on the real clock; the controls tune it and
//                the tuning is kept in the query, so a link reproduces it
//   scripted     with `frames` in the query (swell-preview's options by the
//                same names: size octaves falloff speed multiplier set frames
//                fps width height), construction at 0 ms, update k at
//                floor(k * 1000 / fps) ms; the last frame is drawn into the
//                canvas #water at width x height, the set-up block goes into
//                #setup, window.swellTexels(texture, level) gives the texels,
//                and document.body.dataset.ready = "1" (or .error = reason)
// `module=plain` or `module=simd` forces a build; otherwise the SIMD128 one
// runs wherever wasm SIMD does.
import { SwellModule, hasWasmSimd, kSide } from './swell-module.js';
import { WaterRenderer } from './water-gl.js';
import { kSize, entryGroups, argumentEntries, sizeRefusal } from './controls.js';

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

// The water and the texture views, drawn from one generator.
class Views {
  constructor(canvas) {
    this.canvas = canvas;
    this.renderer = null;
  }

  async start(vertexUrl, fragmentUrl) {
    const [vertex, fragment] = await Promise.all([fetchText(vertexUrl), fetchText(fragmentUrl)]);
    const { renderer, reason } = WaterRenderer.create(this.canvas, vertex, fragment);
    this.renderer = renderer;
    return reason;
  }

  // Draws the generator's textures; returns the microseconds spent handing
  // the texels to WebGL (the page's counterpart of the viewer's locks).
  draw(generator) {
    if (!this.renderer) return 0;
    const before = performance.now();
    this.renderer.upload((t, level) => generator.levelTexels(t, level));
    const uploadUs = (performance.now() - before) * 1000;
    this.renderer.draw(generator.look(this.canvas.width, this.canvas.height));
    return uploadUs;
  }
}

// One level of a texture as a picture: the texels stretched from their
// lowest to their highest (a flat level reads mid grey), each texel a block.
function drawTextureLevel(canvas, texels, side) {
  const context = canvas.getContext('2d');
  let low = 65535, high = 0;
  for (const t of texels) {
    if (t < low) low = t;
    if (t > high) high = t;
  }
  const image = context.createImageData(side, side);
  const range = high - low;
  for (let i = 0; i < texels.length; ++i) {
    const v = range > 0 ? Math.round(((texels[i] - low) * 255) / range) : 128;
    image.data.set([v, v, v, 255], i * 4);
  }
  const scratch = document.createElement('canvas');
  scratch.width = side;
  scratch.height = side;
  scratch.getContext('2d').putImageData(image, 0, 0);
  context.imageSmoothingEnabled = false;
  context.clearRect(0, 0, canvas.width, canvas.height);
  context.drawImage(scratch, 0, 0, canvas.width, canvas.height);
  return { low, high };
}

// ---------------------------------------------------------------------------
// Scripted mode

async function runScripted(query) {
  const module = await loadModule(query.get('module'));
  const options = module.parse(queryArguments(query));
  if (options.error) throw new Error(options.error);
  for (const line of options.warnings) say(line);
  const generator = module.create(options, options.settings, 0);
  for (let k = 1; k <= options.frames; ++k) generator.update(module.updateMs(k, options.fps));

  document.body.classList.add('scripted');
  const canvas = $('water');
  canvas.width = options.width;
  canvas.height = options.height;
  canvas.style.width = `${options.width}px`;
  canvas.style.height = `${options.height}px`;
  const views = new Views(canvas);
  const missing = await views.start('water.vert.glsl', 'water.frag.glsl');
  $('setup').textContent = generator.setupText();
  window.swellTexels = (texture, level) => generator.levelTexels(texture, level);
  window.swellModule = module.name;
  window.swellWasm = module.m;  // the module itself, for the benchmark (web/bench.js)
  if (missing) throw new Error(missing);
  views.draw(generator);
  views.renderer.gl.finish();
  document.body.dataset.module = module.name;
  document.body.dataset.ready = '1';
}

// ---------------------------------------------------------------------------
// Interactive mode

class Tuner {
  constructor(module, defaults) {
    this.module = module;
    this.defaults = defaults;
    this.arguments = argumentEntries(defaults);  // the entries Noiseinit's arguments set
    this.init = {};  // Noiseinit's size and the four arguments, by name
    this.generator = null;
    this.inputs = new Map();  // entry index or 'size' -> its inputs
    this.costs = [];
    this.frames = 0;
    this.clockStart = performance.now();
  }

  // The names of Noiseinit's arguments, as the link writes them.
  initKeys() { return [kSize.key, ...this.arguments.map((e) => e.argument)]; }

  // (Re)makes the generator from the init arguments, then the settings.
  restart(settings) {
    if (this.generator) this.generator.destroy();
    this.generator = this.module.create(this.init, settings, this.clock());
    this.refreshControls();
  }

  clock() { return Math.floor(performance.now() - this.clockStart) >>> 0; }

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
    return query;
  }

  saveInUrl() {
    const query = this.query();
    const forced = new URLSearchParams(location.search).get('module');
    if (forced) query.append('module', forced);  // a forced build stays forced
    const text = query.toString().replace(/\+/g, '%20');
    history.replaceState(null, '', text ? `?${text}` : location.pathname);
    $('setup').textContent = this.generator.setupText();
  }

  refreshControls() {
    this.show(kSize.key, String(this.init.size));
    for (const e of this.defaults.entries) if (e.shown) this.show(e.index, this.generator.valueText(e.index));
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
  control(parent, key, label, spec, hint, take) {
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
    if (spec.kind === 'bool') {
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
        input.min = spec.min;
        input.max = spec.max;
        input.step = input === slider ? spec.step : spec.kind === 'integer' ? 1 : 'any';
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
  frame(views) {
    const before = performance.now();
    this.generator.update(this.clock());
    const updateUs = (performance.now() - before) * 1000;
    const uploadUs = views.draw(this.generator);
    this.costs.push([updateUs, uploadUs]);
    if (this.costs.length > kCostWindow) this.costs.shift();
    ++this.frames;
    if (this.frames === 1 || this.frames % kCostRefresh === 0) {
      const mean = (k) => this.costs.reduce((sum, c) => sum + c[k], 0) / this.costs.length;
      const paused = this.generator.paused() ? ' (animation paused)' : '';
      $('cost').textContent = `update ${mean(0).toFixed(0)} us per frame, then ${mean(1).toFixed(0)} us ` +
        `handing the texels to WebGL (means of the last ${this.costs.length} frames; ${this.module.name} module)` +
        paused;
    }
    this.drawTextures();
  }

  drawTextures() {
    const level = Number($('level').value);
    const side = kSide >> level;
    for (let t = 0; t < 2; ++t) {
      const { low, high } = drawTextureLevel($(`texture${t}`), this.generator.levelTexels(t, level), side);
      $(`texture${t}-range`).textContent = `level ${level}, ${side} x ${side}: texels ${low} to ${high}`;
    }
  }
}

async function runInteractive(query) {
  const module = await loadModule(query.get('module'));
  const defaults = module.defaults();
  let options = module.parse(queryArguments(query));
  if (options.error) {
    say(`The link's tuning was refused (${options.error}); the page starts from the defaults.`, 'error');
    options = module.parse([]);
  }
  for (const line of options.warnings) say(line);
  const tuner = new Tuner(module, defaults);
  for (const key of tuner.initKeys()) tuner.init[key] = options[key];
  tuner.build();
  tuner.restart(options.settings);
  tuner.followEntries();
  tuner.saveInUrl();
  $('version').textContent = `libswell ${module.version()}, ${module.name} module`;

  const views = new Views($('water'));
  const missing = await views.start('water.vert.glsl', 'water.frag.glsl');
  if (missing) say(`${missing}: the water cannot be drawn here; the texture views below still show the noise.`, 'error');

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
    for (const key of tuner.initKeys()) tuner.init[key] = defaults[key];
    tuner.restart([]);
    tuner.saveInUrl();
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
  const scripted = query.has('frames');
  try {
    if (scripted) await runScripted(query);
    else await runInteractive(query);
  } catch (error) {
    const reason = error && error.message ? error.message : String(error);
    say(reason, 'error');
    document.body.dataset.error = reason;
  }
}

main();
