// What the page lets one tune, grouped as the viewer's picture reads it:
// the initialisation arguments (a new generator), the table entries the
// noise reads, and those the look reads. The other table entries are the
// game's own switches, which nothing here draws; the page lists them only.
// Each control has its range and step here; its default comes from the
// module (the defaults every tool shares).

export const kInitArguments = [
  { key: 'size', label: 'size', kind: 'integer', min: 1, max: 1024, step: 1,
    hint: 'the generator\'s vertex grid only; the textures are always 128 x 128' },
  { key: 'octaves', label: 'octaves', kind: 'integer', min: 1, max: 32, step: 1,
    hint: 'octaves animated: 0 to 3 fill texture 0, 4 to 7 texture 1' },
  { key: 'falloff', label: 'falloff', kind: 'float', min: 0, max: 1.5, step: 0.01,
    hint: 'amplitude ratio between consecutive octaves' },
  { key: 'speed', label: 'speed', kind: 'float', min: 0, max: 20, step: 0.05,
    hint: 'base-frame steps per second of octave 0' },
  { key: 'multiplier', label: 'multiplier', kind: 'float', min: 0.25, max: 4, step: 0.01,
    hint: 'speed ratio between consecutive octaves' },
];

// Table entries by index (as the README's table numbers them).
export const kEntryGroups = [
  { title: 'Noise: the table entries the animation reads', entries: [
    { index: 1, min: 0, max: 1.5, step: 0.01 },
    { index: 5, min: 1, max: 32, step: 1 },
    { index: 7, min: 0, max: 20, step: 0.05 },
    { index: 8, min: 0.25, max: 4, step: 0.01 },
    { index: 9 },
  ] },
  { title: 'Placement: the water in the world and the eye above it', entries: [
    { index: 0, min: 0, max: 4, step: 0.01 },
    { index: 2, min: 0.02, max: 2, step: 0.01 },
    { index: 11, min: 0.5, max: 60, step: 0.1 },
  ] },
  { title: 'Sun', entries: [
    { index: 13, min: 0, max: 1.57, step: 0.01 },
    { index: 14, min: -3.14, max: 3.14, step: 0.01 },
    { index: 15, min: 1, max: 512, step: 1 },
    { index: 16, min: 0, max: 50, step: 0.1 },
  ] },
  { title: 'Water colour', entries: [
    { index: 17, min: 0, max: 1, step: 0.01 },
    { index: 18, min: 0, max: 1, step: 0.01 },
    { index: 19, min: 0, max: 1, step: 0.01 },
  ] },
];

// The entries the four initialisation arguments give the table.
export const kInitEntries = { octaves: 5, falloff: 1, speed: 7, multiplier: 8 };

export function shownEntries() {
  return new Set(kEntryGroups.flatMap((g) => g.entries.map((e) => e.index)));
}

// The table entry that holds the camera's height (what no entry holds, the
// yaw and the distance, are the view's own options).
export const kCameraEntries = { elevation: 11 };

// The options beside the table: the mesh material's wind and the camera,
// by swell-preview's names (`key`) and the module's fields.
export const kViewControls = [
  { key: 'wind-direction', field: 'windDirection', label: 'wind direction', min: -3.1416, max: 3.1416, step: 0.01,
    hint: 'radians about the up axis from +x towards +z, as the sun\'s azimuth' },
  { key: 'wind-speed', field: 'windSpeed', label: 'wind speed', min: 0, max: 20, step: 0.05,
    hint: 'world units per second; the water drifts along the wind' },
  { key: 'yaw', field: 'yaw', label: 'camera yaw', min: -3.1416, max: 3.1416, step: 0.01,
    hint: 'the way the camera faces, radians from +x towards +z' },
  { key: 'distance', field: 'distance', label: 'camera distance', min: 1, max: 400, step: 0.5,
    hint: 'world units along the water from the camera to the point it looks at and orbits' },
];
