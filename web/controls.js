// What the page lets one tune. The table's entries and their groups come
// from the module, each with its description (name, kind, range, step, unit,
// meaning, group, what reads it, the initialisation argument that sets it):
// the page writes down no entry of its own. The one value it adds is
// Noiseinit's size, which is no entry of the table.

// A control's range as its hint and its refusal word it, from its limits.
const withRange = (c) => ({ ...c, range: `${c.min} to ${c.max} (${c.unit})` });

export const kSize = withRange({
  key: 'size', label: 'size (Noiseinit\'s first argument)', kind: 'integer', min: 1, max: 1024, step: 1,
  unit: 'vertices per side', meaning: 'the generator\'s vertex grid only; the textures are always 128 x 128',
});

// The entries of each group, in the module's order of groups; the entries
// nothing here draws are listed apart (`shown` false).
export function entryGroups(defaults) {
  return defaults.groups.map((g) => ({ ...g, entries: defaults.entries.filter((e) => e.group === g.key) }));
}

// The entries that Noiseinit's arguments set, with the argument's name.
export function argumentEntries(defaults) {
  return defaults.entries.filter((e) => e.argument);
}

// The size's own refusal, worded as the module words an entry's.
export function sizeRefusal(text) {
  const value = Number(text);
  if (text !== '' && Number.isInteger(value) && value >= kSize.min && value <= kSize.max) return '';
  return `"size" takes ${kSize.range}, not '${text}'`;
}

// The entry of that name, with its description.
export function entryNamed(defaults, name) {
  return defaults.entries.find((e) => e.name === name);
}

// The options beside the table: the mesh material's wind and the camera,
// by swell-preview's names (`key`) and the module's fields. The eye's height
// is the table's "Projector elevation"; the yaw and the distance are no
// entry's.
export const kViewControls = [
  { key: 'wind-direction', field: 'windDirection', label: 'wind direction', kind: 'float', min: -3.1416, max: 3.1416,
    step: 0.01, unit: 'radians', hint: 'the way the wind blows, about the up axis from +x towards +z, as the sun\'s azimuth' },
  { key: 'wind-speed', field: 'windSpeed', label: 'wind speed', kind: 'float', min: 0, max: 20, step: 0.05,
    unit: 'world units per second', hint: 'how fast the water drifts along the wind' },
  { key: 'yaw', field: 'yaw', label: 'camera yaw', kind: 'float', min: -3.1416, max: 3.1416, step: 0.01,
    unit: 'radians', hint: 'the way the camera faces, from +x towards +z' },
  { key: 'distance', field: 'distance', label: 'camera distance', kind: 'float', min: 1, max: 400, step: 0.5,
    unit: 'world units', hint: 'how far along the water the camera is from the point it looks at and orbits' },
].map(withRange);
