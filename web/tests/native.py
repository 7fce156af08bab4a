"""The native side of the browser tests: libswell (ctypes) for the texels,
swell-preview for the shaded view and the set-up block, and a PNG reader."""
import ctypes
import math
import struct
import subprocess
import tempfile
import zlib
from pathlib import Path

SIDE = 128
LEVELS = 8


def float32(value):
    return struct.unpack("f", struct.pack("f", float(value)))[0]


def update_ms(k, fps):
    """The scripted clock (tools/common/schedule.h): floor(k * 1000 / fps) ms,
    fps a 32-bit float, taken modulo 2^32."""
    ms = math.floor(k * 1000.0 / float32(fps))
    return 0 if not math.isfinite(ms) or ms < 0 else int(ms % 4294967296)


class Library:
    """libswell.so: the same options and schedule as the page's."""

    def __init__(self, path):
        lib = ctypes.CDLL(str(path))
        lib.swell_create.restype = ctypes.c_void_p
        lib.swell_create.argtypes = [ctypes.c_int32, ctypes.c_int32, ctypes.c_float, ctypes.c_float, ctypes.c_float,
                                     ctypes.c_uint32]
        lib.swell_destroy.argtypes = [ctypes.c_void_p]
        lib.swell_update.argtypes = [ctypes.c_void_p, ctypes.c_uint32]
        lib.swell_parameter_index.argtypes = [ctypes.c_char_p]
        lib.swell_parameter_kind.argtypes = [ctypes.c_int]
        lib.swell_set_float.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_float]
        lib.swell_set_int.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int32]
        lib.swell_set_bool.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        lib.swell_read_level.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_size_t]
        lib.swell_create_seeded.restype = ctypes.c_void_p
        lib.swell_create_seeded.argtypes = [ctypes.c_int32, ctypes.c_int32, ctypes.c_float, ctypes.c_float,
                                            ctypes.c_float, ctypes.c_uint32, ctypes.c_uint32]
        lib.swell_seek.argtypes = [ctypes.c_void_p, ctypes.c_double]
        self.lib = lib

    def texels(self, options):
        """Every level of both textures after the run (the schedule, or a
        seek to options["time"]; seeded with options["seed"]):
        {(texture, level): list}."""
        lib = self.lib
        arguments = (options.get("size", 128), options.get("octaves", 8), options.get("falloff", 0.7),
                     options.get("speed", 2.0), options.get("multiplier", 1.25), 0)
        g = (lib.swell_create_seeded(*arguments, int(options["seed"])) if "seed" in options
             else lib.swell_create(*arguments))
        assert g, "swell_create failed"
        try:
            for setting in options.get("set", []):
                name, value = setting.split("=", 1)
                index = lib.swell_parameter_index(name.encode())
                kind = lib.swell_parameter_kind(index)
                status = (lib.swell_set_bool(g, index, value == "true") if kind == 0
                          else lib.swell_set_int(g, index, int(value)) if kind == 2
                          else lib.swell_set_float(g, index, float(value)))
                assert status == 0, f"setting {setting} refused"
            if "time" in options:
                assert lib.swell_seek(g, float(options["time"])) == 0
            for k in range(1, options.get("frames", 0) + 1):
                lib.swell_update(g, update_ms(k, options["fps"]))
            out = {}
            for texture in range(2):
                for level in range(LEVELS):
                    side = SIDE >> level
                    buffer = (ctypes.c_uint16 * (side * side))()
                    assert lib.swell_read_level(g, texture, level, buffer, side * 2) == 0
                    out[(texture, level)] = list(buffer)
            return out
        finally:
            lib.swell_destroy(g)


TUNING_KEYS = ("size", "octaves", "falloff", "speed", "multiplier", "wind-direction", "wind-speed", "seed", "time",
               "yaw", "distance")


def preview_arguments(options):
    args = []
    for key in TUNING_KEYS + ("frames", "fps", "width", "height"):
        if key in options:
            args += [f"--{key}", str(options[key])]
    for setting in options.get("set", []):
        args += ["--set", setting]
    return args


def run_preview(program, options):
    """swell-preview's shaded.png (width, height, RGB bytes) and --setup text
    (the block it prints first on standard output and writes to setup.txt)."""
    with tempfile.TemporaryDirectory(prefix="swell-preview-") as out:
        # One animation frame is enough: only the last update is compared.
        result = subprocess.run([str(program), *preview_arguments(options), "--every",
                                 str(max(options.get("frames", 0), 1)),
                                 "--setup", "--out", out], capture_output=True, text=True, check=True)
        setup = (Path(out) / "setup.txt").read_text()
        assert result.stdout.startswith(setup), f"swell-preview printed {result.stdout!r}, setup.txt holds {setup!r}"
        return read_png(Path(out) / "shaded.png"), setup


def preview_textures(program, options):
    """swell-preview's texture images for the options, decoded:
    {name: (width, height, depth, samples)}."""
    with tempfile.TemporaryDirectory(prefix="swell-preview-") as out:
        subprocess.run([str(program), *preview_arguments(options), "--every", str(max(options.get("frames", 0), 1)),
                        "--out", out], capture_output=True, text=True, check=True)
        return {name: read_grey_png((Path(out) / name).read_bytes()) for name in TEXTURE_FILES}


TEXTURE_FILES = [f"{kind}{t}{view}.png" for t in (0, 1) for kind in ("texture", "mips") for view in ("", "_view")]


def unfilter(raw, height, stride, bpp):
    """The rows of a PNG's inflated image data, its filters undone."""
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up, corner = previous[i], previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return rows


def png_chunks(data, no_png):
    """A PNG's IHDR body and its IDAT bodies joined; `no_png` is the failure's
    words when the signature is missing."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", no_png
    at, header, idat = 8, b"", b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    return header, idat


def read_grey_png(data):
    """An 8- or 16-bit grey PNG's bytes as (width, height, depth, samples)."""
    header, idat = png_chunks(data, "no PNG")
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", header[:13])
    assert colour == 0 and depth in (8, 16) and interlace == 0, f"depth {depth}, colour type {colour}"
    bpp = depth // 8
    rows = unfilter(zlib.decompress(idat), height, width * bpp, bpp)
    samples = []
    for line in rows:
        samples += list(line) if bpp == 1 else [line[i] << 8 | line[i + 1] for i in range(0, len(line), 2)]
    return width, height, depth, samples


def read_png(path):
    """An 8-bit RGB or RGBA PNG as (width, height, RGB bytes)."""
    header, idat = png_chunks(Path(path).read_bytes(), f"{path} is no PNG")
    width, height, depth, colour = struct.unpack(">IIBB", header[:10])
    assert depth == 8 and colour in (2, 6), f"{path}: depth {depth}, colour type {colour}"
    channels = 3 if colour == 2 else 4
    rows = unfilter(zlib.decompress(idat), height, width * channels, channels)
    rgb = bytearray()
    for line in rows:
        for x in range(width):
            rgb += line[x * channels:x * channels + 3]
    return width, height, bytes(rgb)
