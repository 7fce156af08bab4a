// The page's two WebAssembly modules under node (a ctest of the wasm preset):
// the plain module gives the SIMD module's texels, every level of both
// textures, over runs that reach every octave count the textures show and
// the clock's wrap, and seeded and sought; the scripted clock is the
// preview's; the preview's option parser answers inside the module.
//   node --no-experimental-fetch modules_test.cjs SITE
const assert = require('assert');
const path = require('path');

const site = path.resolve(process.argv[2]);
const kSide = 128;

function texels(m, g) {
  const out = [];
  const at = m._malloc(kSide * kSide * 2);
  for (let t = 0; t < 2; ++t)
    for (let level = 0; level < 8; ++level) {
      const side = kSide >> level;
      assert.strictEqual(m._swell_read_level(g, t, level, at, side * 2), 0);
      out.push(Array.from(m.HEAPU16.subarray(at >> 1, (at >> 1) + side * side)));
    }
  m._free(at);
  return out;
}

function text(m, s, fn) {
  const n = m.lengthBytesUTF8(s) + 1;
  const at = m._malloc(n);
  m.stringToUTF8(s, at, n);
  const result = fn(at, n - 1);
  m._free(at);
  return result;
}

// Each argument reaches the module whole, by its length.
function parse(m, args) {
  for (const arg of args) text(m, arg, (at, n) => m._swell_page_argument(at, n));
  return JSON.parse(m.UTF8ToString(m._swell_page_parse()));
}

// Noiseinit arguments, the clock of construction, the clock steps and a
// setting or two.
const kRuns = [
  { name: 'defaults', args: [128, 8, 0.7, 2.0, 1.25], start: 0, step: 33, settings: [] },
  { name: 'one octave', args: [128, 1, 0.7, 2.0, 1.25], start: 0, step: 16, settings: [] },
  { name: 'five octaves, tuned', args: [64, 5, 0.55, 3.5, 1.4], start: 1000, step: 17, settings: ['Noise falloff=0.9'] },
  { name: 'thirty-two fast octaves', args: [128, 32, 0.9, 40.0, 1.1], start: 77, step: 16, settings: [] },
  { name: 'across the clock wrap', args: [128, 12, 0.6, 2.0, 1.25], start: 0xFFFFF000, step: 100, settings: ['Animation multi=1.7'] },
];

async function main() {
  const simd = await require(path.join(site, 'swell-simd.js'))();
  const plain = await require(path.join(site, 'swell-plain.js'))();
  let checks = 0;

  for (const run of kRuns) {
    const results = [simd, plain].map((m) => {
      const g = m._swell_create(...run.args, run.start >>> 0);
      assert.ok(g, `${run.name}: no generator`);
      for (const s of run.settings)
        assert.strictEqual(text(m, s, (at) => m.UTF8ToString(m._swell_page_setting(g, at))), '', s);
      let clock = run.start;
      for (let k = 0; k < 60; ++k) m._swell_update(g, (clock = (clock + run.step) >>> 0));
      const out = texels(m, g);
      m._swell_destroy(g);
      return out;
    });
    for (let i = 0; i < results[0].length; ++i)
      assert.deepStrictEqual(results[1][i], results[0][i], `${run.name}: texture ${i >> 3} level ${i & 7}`);
    assert.ok(new Set(results[0][0]).size > 100, `${run.name}: texture 0 is flat`);
    ++checks;
  }

  // The scripted clock: floor(k * 1000 / fps) with fps a 32-bit float,
  // modulo 2^32.
  for (const fps of [30, 60, 7.3, 0.5, 144]) {
    const f = Math.fround(fps);
    for (const k of [0, 1, 2, 3, 89, 90, 1000, 123457, 5e9])
      assert.strictEqual(simd._swell_page_update_ms(k, f) >>> 0, Math.floor((k * 1000) / f) % 4294967296,
                         `update ${k} at ${fps} fps`);
  }
  ++checks;

  // The preview's parser, its refusals and its warnings.
  const good = parse(simd, ['--frames', '90', '--octaves', '32', '--set', 'Sun strength=6']);
  assert.strictEqual(good.frames, 90);
  assert.strictEqual(good.octaves, 32);
  assert.deepStrictEqual(good.settings, [[16, '6']]);
  const probe = parse(simd, ['probe', '--at', '1,2', '--octaves', '3']);
  assert.ok(probe.error && probe.error.includes('probe'), `probe ${JSON.stringify(probe)}`);
  for (const [args, says] of [[['--frames', '-1'], 'negative'], [['--fps', '0'], 'above zero'],
                              [['--octaves', '40'], '"Octaves" takes 1 to 32 (octaves)'],
                              [['--falloff', 'inf'], '"Noise falloff" takes -1 to 2 (ratio)'],
                              [['--octaves', '4\0--octaves\x0012'], "--octaves: '4\\x00--octaves\\x0012' holds a control"],
                              [['--frames', '4000\0--every\x0040'], 'holds a control character'],
                              [['--width', '8'], 'picture side'], [['--set', 'Nothing=1'], 'Nothing'],
                              [['--falloff'], 'needs a value'], [['probe'], 'probe']]) {
    const refused = parse(simd, args);
    assert.ok(refused.error && refused.error.includes(says), `${args.join(' ')}: ${JSON.stringify(refused)}`);
  }
  ++checks;
  // A seeded generator sought to a time: the same water in both modules,
  // another than the unseeded one's; the parser hands the seed, the time and
  // the camera over.
  const moment = parse(simd, ['--seed', '4000000000', '--time', '123.5', '--yaw', '0.25', '--distance', '12']);
  assert.deepStrictEqual([moment.seed, moment.time, moment.yaw, moment.distance], [4000000000, 123.5, 0.25, 12]);
  assert.strictEqual(moment.frames, 0);
  const sought = [simd, plain].map((m) => [4000000000, null].map((seed) => {
    const g = seed === null ? m._swell_create(128, 8, 0.7, 2.0, 1.25, 0)
      : m._swell_create_seeded(128, 8, 0.7, 2.0, 1.25, 0, seed >>> 0);
    assert.strictEqual(m._swell_seek(g, 123.5), 0);
    assert.strictEqual(m._swell_time(g), 123.5);
    const out = texels(m, g);
    m._swell_destroy(g);
    return out;
  }));
  assert.deepStrictEqual(sought[1], sought[0], 'seeded, sought: the plain module differs from the SIMD one');
  assert.notDeepStrictEqual(sought[0][0][0], sought[0][1][0], 'the seed gave the unseeded water');
  // The wind's seconds at a time: time / speed, none at speed 0.
  assert.strictEqual(simd._swell_page_wind_seconds(123.5, 2), Math.fround(61.75));
  assert.strictEqual(simd._swell_page_wind_seconds(123.5, 0), 0);
  ++checks;
  console.log(`${checks} groups of checks passed`);
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
