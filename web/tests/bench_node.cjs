// libswell's update in both WebAssembly modules under node (web/bench.js),
// one line per figure: "node MODULE OCTAVES MICROSECONDS".
//   node --no-experimental-fetch bench_node.cjs SITE
const path = require('path');
const { performance } = require('perf_hooks');

async function main() {
  const site = path.resolve(process.argv[2] || 'build/wasm/site');
  const { measure } = require(path.join(site, 'bench.js'));
  for (const [name, file] of [['simd128', 'swell-simd.js'], ['plain', 'swell-plain.js']]) {
    const module = await require(path.join(site, file))();
    for (const { octaves, us } of measure(module, () => performance.now()))
      console.log(`node ${name} ${octaves} ${us.toFixed(2)}`);
  }
}

main().catch((error) => {
  console.error(`bench_node: ${error.message}`);
  process.exit(1);
});
