#!/usr/bin/env python3
"""Decodes PNGs with Python's own zlib, independently of the writer.

  check_png.py samples DIR            the files of png_samples, against their formulas
  check_png.py files [--varied N] F.. any greyscale (8, 16 bits) or RGB (8 bits) PNGs:
                                      structure, CRCs, stream; --varied N also asks
                                      for N distinct pixel values or more

Every chunk CRC, the zlib stream (header, blocks, Adler-32), the scanline
filters and the image size are checked. Exits 1 on the first bad file.
"""
import os
import re
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


class PngError(Exception):
    pass


def chunks(data):
    if data[:8] != SIGNATURE:
        raise PngError("bad signature")
    at = 8
    while at < len(data):
        if at + 12 > len(data):
            raise PngError("truncated chunk header at byte %d" % at)
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        if len(body) != length or at + 12 + length > len(data):
            raise PngError("chunk %r runs past the file" % kind)
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise PngError("CRC mismatch in chunk %r" % kind)
        yield kind, body
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode(path):
    """Returns (width, height, depth, channels, rows of pixel values).

    A greyscale pixel is its sample, an RGB pixel an (r, g, b) tuple."""
    with open(path, "rb") as f:
        data = f.read()
    header = None
    idat = b""
    seen = []
    for kind, body in chunks(data):
        seen.append(kind)
        if kind == b"IHDR":
            if len(seen) != 1 or len(body) != 13:
                raise PngError("IHDR must come first with 13 bytes")
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            if body:
                raise PngError("IEND carries data")
    if not seen or seen[-1] != b"IEND" or seen.count(b"IEND") != 1:
        raise PngError("the file must end with one IEND chunk")
    if header is None:
        raise PngError("no IHDR")
    width, height, depth, colour, compression, filtering, interlace = header
    if width == 0 or height == 0:
        raise PngError("empty image")
    if not ((colour == 0 and depth in (8, 16)) or (colour == 2 and depth == 8)):
        raise PngError("not 8- or 16-bit greyscale nor 8-bit RGB (colour %d, depth %d)" % (colour, depth))
    channels = 3 if colour == 2 else 1
    if (compression, filtering, interlace) != (0, 0, 0):
        raise PngError("unexpected compression/filter/interlace method")

    if len(idat) < 2 or ((idat[0] << 8) | idat[1]) % 31 != 0 or idat[0] & 0x0F != 8:
        raise PngError("bad zlib header")
    inflater = zlib.decompressobj()
    raw = inflater.decompress(idat)  # verifies every block and the Adler-32
    raw += inflater.flush()
    if not inflater.eof or inflater.unused_data:
        raise PngError("zlib stream incomplete or followed by junk")

    bpp = channels * depth // 8
    stride = width * bpp
    if len(raw) != height * (stride + 1):
        raise PngError("inflated %d bytes, expected %d" % (len(raw), height * (stride + 1)))
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            if kind == 0:
                pass
            elif kind == 1:
                cur[i] = (cur[i] + a) & 0xFF
            elif kind == 2:
                cur[i] = (cur[i] + b) & 0xFF
            elif kind == 3:
                cur[i] = (cur[i] + ((a + b) >> 1)) & 0xFF
            elif kind == 4:
                cur[i] = (cur[i] + paeth(a, b, c)) & 0xFF
            else:
                raise PngError("unknown filter type %d in row %d" % (kind, y))
        if depth == 16:
            rows.append([(cur[2 * x] << 8) | cur[2 * x + 1] for x in range(width)])
        elif channels == 3:
            rows.append([tuple(cur[3 * x:3 * x + 3]) for x in range(width)])
        else:
            rows.append(list(cur))
        previous = cur
    return width, height, depth, channels, rows


SAMPLE_NAMES = [
    "sample16_1x1.png", "sample16_3x5.png", "sample16_300x200.png",
    "sample8_1x1.png", "sample8_7x3.png", "sample8_256x300.png",
    "samplergb_1x1.png", "samplergb_5x4.png", "samplergb_200x120.png",
]


def formula(kind, x, y):
    if kind == "16":
        return (263 * x + 4099 * y + 17 * x * y) & 0xFFFF
    if kind == "rgb":
        return ((5 * x + 3 * y) & 0xFF, (x * y + 11) & 0xFF, (x + 2 * y * y) & 0xFF)
    return (7 * x + 13 * y + x * y) & 0xFF


def check_samples(directory):
    for name in SAMPLE_NAMES:
        path = os.path.join(directory, name)
        kind, want_w, want_h = re.match(r"sample(16|8|rgb)_(\d+)x(\d+)\.png", name).groups()
        want = (int(want_w), int(want_h), 8 if kind == "rgb" else int(kind), 3 if kind == "rgb" else 1)
        width, height, depth, channels, rows = decode(path)
        if (width, height, depth, channels) != want:
            raise PngError("%s: decoded as %dx%d at %d bits, %d channels" % (name, width, height, depth, channels))
        for y, row in enumerate(rows):
            for x, value in enumerate(row):
                if value != formula(kind, x, y):
                    raise PngError("%s: pixel (%d, %d) is %s, expected %s"
                                   % (name, x, y, value, formula(kind, x, y)))
        print("ok %s: %dx%d, %d-bit, %d channels" % (name, width, height, depth, channels))


def check_files(paths, varied):
    if not paths:
        raise PngError("no files given")
    for path in paths:
        width, height, depth, channels, rows = decode(path)
        values = [v for row in rows for v in row]
        distinct = len(set(values))
        if distinct < varied:
            raise PngError("%s: only %d distinct pixel values, expected at least %d" % (path, distinct, varied))
        if channels == 3:
            print("ok %s: %dx%d, 8-bit RGB, %d distinct colours" % (os.path.basename(path), width, height, distinct))
        else:
            print("ok %s: %dx%d, %d-bit, samples %d..%d, %d distinct"
                  % (os.path.basename(path), width, height, depth, min(values), max(values), distinct))


def main(argv):
    try:
        if len(argv) == 2 and argv[0] == "samples":
            check_samples(argv[1])
        elif argv and argv[0] == "files":
            rest = argv[1:]
            varied = 1
            if len(rest) >= 2 and rest[0] == "--varied":
                varied = int(rest[1])
                rest = rest[2:]
            check_files(rest, varied)
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except (PngError, OSError, zlib.error) as error:
        print("FAIL: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
