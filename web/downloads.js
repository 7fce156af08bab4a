// The page's files as swell-preview writes them: PNG encoding of 16-bit grey
// texels and of their 8-bit views, in the preview's names and layout
// (texture0.png is level 0, mips0.png the chain of levels side by side at
// the top edge; each view stretches level 0's range of texels from black to
// white). The compression is the browser's own, so the bytes may differ from
// the preview's; the decoded samples are the same.

const kSignature = [137, 80, 78, 71, 13, 10, 26, 10];

const kCrcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = kCrcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
  const out = new Uint8Array(12 + body.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, body.length);
  for (let i = 0; i < 4; ++i) out[4 + i] = type.charCodeAt(i);
  out.set(body, 8);
  view.setUint32(8 + body.length, crc32(out.subarray(4, 8 + body.length)));
  return out;
}

async function zlib(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// A grey PNG of `width` x `height` samples (Uint16Array for depth 16,
// Uint8Array for 8), row by row.
export async function encodePng(width, height, depth, samples) {
  const bytesPerSample = depth / 8;
  const stride = width * bytesPerSample;
  const raw = new Uint8Array((stride + 1) * height);
  for (let y = 0; y < height; ++y) {
    const row = y * (stride + 1);  // filter type 0 at raw[row]
    for (let x = 0; x < width; ++x) {
      const v = samples[y * width + x];
      if (depth === 16) {
        raw[row + 1 + 2 * x] = v >> 8;
        raw[row + 2 + 2 * x] = v & 0xff;
      } else {
        raw[row + 1 + x] = v;
      }
    }
  }
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  header[8] = depth;
  header[9] = 0;  // grey
  const parts = [new Uint8Array(kSignature), chunk('IHDR', header), chunk('IDAT', await zlib(raw)),
    chunk('IEND', new Uint8Array(0))];
  return new Blob(parts, { type: 'image/png' });
}

// The levels (largest first, level m of side `side >> m`) side by side.
function mipChain(levels, side) {
  let width = 0;
  for (let m = 0; m < levels.length; ++m) width += side >> m;
  const chain = new Uint16Array(width * side);
  let left = 0;
  for (let m = 0; m < levels.length; ++m) {
    const s = side >> m;
    for (let y = 0; y < s; ++y) chain.set(levels[m].subarray(y * s, (y + 1) * s), y * width + left);
    left += s;
  }
  return { width, height: side, samples: chain };
}

// The lowest and the highest of 16-bit samples.
export function sampleRange(samples) {
  let low = 65535, high = 0;
  for (const v of samples) {
    if (v < low) low = v;
    if (v > high) high = v;
  }
  return { low, high };
}

// The 8-bit view of 16-bit samples: low to high onto 0 to 255, rounded as
// the preview rounds; mid grey where the range is empty.
export function stretched(samples, low, high) {
  const out = new Uint8Array(samples.length).fill(128);
  if (low >= high) return out;
  const span = high - low;
  for (let i = 0; i < samples.length; ++i) {
    const t = Math.min(high, Math.max(low, samples[i])) - low;
    out[i] = Math.floor((t * 255 + Math.floor(span / 2)) / span);
  }
  return out;
}

// Texture `t`'s four files, {name: Blob}.
export async function textureFiles(t, levels, side) {
  const { low, high } = sampleRange(levels[0]);
  const chain = mipChain(levels, side);
  return {
    [`texture${t}.png`]: await encodePng(side, side, 16, levels[0]),
    [`texture${t}_view.png`]: await encodePng(side, side, 8, stretched(levels[0], low, high)),
    [`mips${t}.png`]: await encodePng(chain.width, chain.height, 16, chain.samples),
    [`mips${t}_view.png`]: await encodePng(chain.width, chain.height, 8, stretched(chain.samples, low, high)),
  };
}

// The canvas's picture as a PNG.
export function rgbaPng(canvas) {
  return new Promise((resolve, reject) =>
    canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('the picture could not be encoded'))), 'image/png'));
}
