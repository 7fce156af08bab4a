// What the page lets one tune. The table's entries and their groups come
// from the module, each with its description (name, kind, range, step, unit,
// meaning, group, what reads it, the initialisation argument that sets it):
// the page writes down no entry of its own. The one value it adds is
// Noiseinit's size, which is no entry of the table.

export const kSize = {
  key: 'size', label: 'size (Noiseinit\'s first argument)', kind: 'integer', min: 1, max: 1024, step: 1,
  unit: 'vertices per side', range: '1 to 1024 (vertices per side)',
  meaning: 'the generator\'s vertex grid only; the textures are always 128 x 128',
};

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
