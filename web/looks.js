// A few named looks of the water, each a link: the tuning options of
// swell-preview by their names, so that a look is also a command line.

export const kLooks = [
  { name: 'calm', hint: 'a slow, low swell under a light air',
    options: [['speed', '1'], ['falloff', '0.5'], ['wind-speed', '0.3'], ['wind-direction', '0.4'],
      ['set', 'Noise strength=0.4'], ['set', 'Sun strength=16']] },
  { name: 'breeze', hint: 'the default water with a steady wind',
    options: [['wind-speed', '1.5'], ['wind-direction', '0.8']] },
  { name: 'choppy', hint: 'more, faster octaves and a strong wind',
    options: [['octaves', '10'], ['falloff', '0.8'], ['speed', '3'], ['multiplier', '1.4'], ['wind-speed', '3'],
      ['wind-direction', '0.8'], ['set', 'Noise strength=1.2']] },
  { name: 'storm', hint: 'high, fast, dark water in a gale',
    options: [['octaves', '12'], ['falloff', '0.85'], ['speed', '5'], ['multiplier', '1.5'], ['wind-speed', '8'],
      ['wind-direction', '2.2'], ['set', 'Noise strength=2'], ['set', 'water colour Green=0.2'],
      ['set', 'Sun strength=3']] },
];

// The query of a look, as the page keeps a tuning in its address.
export function lookQuery(look) {
  const query = new URLSearchParams(look.options);
  return query.toString().replace(/\+/g, '%20');
}
