#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz target (fuzz/corpus/) from readable
programs. Each program is a list of operations of fuzz/operations.h; integers
and floats are written in full (0x80 then four little-endian bytes), so the
seeds do not depend on the order of the interpreter's tables of edge values.

    python3 fuzz/make_seeds.py
"""
import math
import os
import struct

OPS = """Bind DrawBeginResult DeviceInit Init Update HandOver HandOverUnder Reset Recreate Clock
Select SetValue Edit HeightAt HeightAtFixed RefuseCreate RefuseLock ReportedLevels PitchPadding
FailAllocation Grid UpdateBurst VectorLevel GeneratorStep ReplaceDevice HostileFp RefuseHeap""".split()
OP = {name: code for code, name in enumerate(OPS)}

# Parameter indices and editing operations.
STRENGTH, FALLOFF, SCALE, SMOOTH, REFL, OCTAVES = 0, 1, 2, 3, 4, 5
SPEED, MULTI, PAUSED = 7, 8, 9
STEP_UP, STEP_DOWN, SCALE_UP, SCALE_DOWN, RESET, DESCRIBE = range(6)
PLAIN, SSE2, SSE41, AVX2 = range(4)


def i32(v):
    return bytes([0x80]) + struct.pack("<i", v)


def f32(v):
    return bytes([0x80]) + struct.pack("<f", v)


def f32bits(bits):
    return bytes([0x80]) + struct.pack("<I", bits)


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def op(name, *args):
    out = bytes([OP[name]])
    for a in args:
        out += bytes([a]) if isinstance(a, int) else a
    return out


def bind(kind=2):  # 0 null block, 1 no resolver, 2 knows draw_begin, 3 does not, 4 knows, odd address
    return op("Bind", kind)


def init(size=128, octaves=8, falloff=0.5, speed=1.0, multi=1.0, ignored=0):
    fl = f32bits(falloff) if isinstance(falloff, int) else f32(falloff)
    sp = f32bits(speed) if isinstance(speed, int) else f32(speed)
    mu = f32bits(multi) if isinstance(multi, int) else f32(multi)
    return op("Init", i32(size), i32(ignored), i32(octaves), fl, sp, mu)


def burst(frames):
    return op("UpdateBurst", frames - 1)


def set_int(index, v):
    return op("SetValue", index, 0, i32(v))


def set_float(index, v):
    return op("SetValue", index, 1, f32bits(v) if isinstance(v, int) else f32(v))


def set_bool(index, v):
    return op("SetValue", index, 2, 1 if v else 0)


def set_byte(index, v):
    return op("SetValue", index, 3, v)


def clock_set(ms):
    return op("Clock", 0, u32(ms))


def clock_jump(ms):
    return op("Clock", 2, u32(ms))


def clock_near_wrap(before):
    return op("Clock", 3, before)


def bitmap(which, target):  # target 0, 1, 2 (null) or 3 (at an odd address)
    return op("HandOver" if which == 0 else "HandOverUnder", target)


def height(x, z):
    return op("HeightAt", f32bits(x) if isinstance(x, int) else f32(x),
              f32bits(z) if isinstance(z, int) else f32(z))


def height_fixed(u, v):
    return op("HeightAtFixed", i32(u), i32(v))


NAN, NEG_NAN, SNAN = 0x7FC00000, 0xFFC00000, 0x7F800001
INF, NEG_INF = math.inf, -math.inf
INT_MIN, INT_MAX = -2**31, 2**31 - 1

start = bind(2) + op("DeviceInit") + init()

SEEDS = {
    "script_order": start + bitmap(0, 0) + bitmap(1, 1) + burst(30) + op("Reset") + op("Update")
    + op("Recreate") + bitmap(0, 0) + bitmap(1, 1) + burst(10),
    "before_noiseinit": bind(2) + op("Update") + bitmap(0, 0) + bitmap(1, 2) + op("Reset") + op("Recreate")
    + height(1.0, 2.0) + height_fixed(5, 5) + op("Select", 3) + op("Edit", DESCRIBE) + op("Grid", 1)
    + op("DeviceInit") + init() + burst(2),
    "no_device_then_adopt": bind(3) + op("DeviceInit") + init() + burst(3) + bitmap(0, 0) + op("Recreate")
    + bind(2) + op("DeviceInit") + op("Recreate") + bitmap(0, 0) + bitmap(1, 1) + burst(3),
    "null_engine_block": bind(0) + op("DeviceInit") + init() + burst(2) + bind(1) + op("DeviceInit")
    + op("Recreate") + burst(2),
    "draw_begin_returns_null": bind(2) + op("DrawBeginResult", 1) + op("DeviceInit") + init() + burst(2)
    + op("DrawBeginResult", 0) + op("DeviceInit") + op("Reset") + op("Recreate") + burst(2),
    "init_twice": start + burst(4) + init(size=-5, octaves=17, falloff=-1.0, speed=-3.0, multi=2.0, ignored=77)
    + burst(4) + op("Recreate") + burst(2),
    "octave_extremes": start + set_int(OCTAVES, INT_MIN) + burst(2) + height(3.0, 4.0) + set_int(OCTAVES, -1)
    + burst(1) + set_int(OCTAVES, 0) + burst(1) + set_int(OCTAVES, 5) + burst(1) + height_fixed(-1, 4096)
    + set_int(OCTAVES, 16) + burst(1) + height(0.5, 0.25) + set_int(OCTAVES, 17) + burst(1)
    + set_int(OCTAVES, 31) + burst(1) + height(7.0, 9.0) + set_int(OCTAVES, 32) + burst(1)
    + set_int(OCTAVES, 33) + burst(1) + set_int(OCTAVES, INT_MAX) + burst(1) + height_fixed(INT_MAX, INT_MIN),
    "init_octave_extremes": bind(2) + op("DeviceInit") + init(octaves=INT_MIN) + burst(2) + height(1.0, 1.0)
    + init(octaves=INT_MAX) + burst(2) + height(1.0, 1.0),
    "zero_amplitude_sum": start + set_float(FALLOFF, -1.0) + burst(3) + height(1.5, 2.5)
    + set_int(OCTAVES, 32) + burst(2) + height(1.5, 2.5),
    "falloff_near_minus_one": bind(2) + op("DeviceInit") + init(octaves=31, falloff=-0.99999994) + burst(3)
    + height(10.0, 10.0) + set_float(FALLOFF, -1.0000001) + set_int(OCTAVES, 30) + burst(3),
    "non_finite_arguments": bind(2) + op("DeviceInit") + init(octaves=8, falloff=NAN, speed=INF, multi=NAN)
    + burst(3) + set_float(SPEED, NEG_INF) + burst(2) + set_float(FALLOFF, INF) + burst(2)
    + set_float(MULTI, SNAN) + set_float(SPEED, 3.4e38) + burst(3) + height(INF, NEG_INF)
    + height(NAN, 1.0) + set_float(SCALE, NAN) + height(1.0, 1.0) + set_float(STRENGTH, INF) + height(2.0, 2.0),
    "huge_speed_and_multiplier": bind(2) + op("DeviceInit") + init(octaves=32, speed=1e30, multi=1e20)
    + burst(5) + clock_jump(0x7FFFFFFF) + burst(2),
    "clock_wraps": start + clock_near_wrap(3) + burst(5) + clock_near_wrap(0) + op("Update")
    + clock_set(0) + op("Update") + clock_set(0xFFFFFFFF) + op("Update") + clock_jump(0x80000000) + op("Update")
    + clock_jump(0xFFFFFFFF) + op("Update"),
    "paused": start + set_bool(PAUSED, True) + burst(4) + set_byte(PAUSED, 0xFE) + burst(2) + set_bool(PAUSED, False)
    + burst(2),
    "creation_refused": bind(2) + op("DeviceInit") + op("RefuseCreate", 1, 0) + init() + burst(2)
    + bitmap(0, 0) + bitmap(1, 1) + op("Recreate") + op("RefuseCreate", 0, 0) + op("Recreate") + bitmap(0, 0)
    + burst(2) + op("RefuseCreate", 2, 1) + op("Reset") + op("Recreate") + bitmap(1, 1) + burst(2)
    + op("RefuseCreate", 3, 0) + op("Reset") + op("Recreate") + burst(1),
    "lock_refused": start + op("RefuseLock", 1, 0) + burst(2) + op("RefuseLock", 2, 0) + burst(1)
    + op("RefuseLock", 2, 1) + burst(1) + op("RefuseLock", 3, 1) + burst(1) + op("RefuseLock", 4, 3) + burst(1)
    + op("RefuseLock", 0, 0) + burst(1),
    "level_counts": start + op("ReportedLevels", i32(0)) + burst(1) + op("ReportedLevels", i32(1)) + burst(1)
    + op("ReportedLevels", i32(2)) + burst(1) + op("ReportedLevels", i32(7)) + burst(1)
    + op("ReportedLevels", i32(9)) + burst(1) + op("ReportedLevels", i32(INT_MAX)) + burst(1)
    + op("ReportedLevels", i32(-2)) + burst(1) + op("ReportedLevels", i32(3)) + burst(1),
    "odd_and_short_pitches": bind(2) + op("DeviceInit") + op("PitchPadding", 5) + init() + burst(2)
    + op("Reset") + op("PitchPadding", 0) + op("Recreate") + burst(2) + op("Reset") + op("PitchPadding", 2)
    + op("Recreate") + burst(2) + op("Reset") + op("PitchPadding", 255) + op("Recreate") + burst(2),
    "reset_twice_recreate_twice": start + bitmap(0, 0) + op("Reset") + op("Reset") + bitmap(0, 0) + bitmap(1, 1)
    + op("Update") + op("Recreate") + op("Recreate") + bitmap(0, 0) + burst(2) + op("Reset") + op("Recreate"),
    "out_of_memory": bind(2) + op("DeviceInit") + op("FailAllocation", 1) + init() + op("Update")
    + bitmap(0, 0) + op("FailAllocation", 2) + init() + op("FailAllocation", 0) + init() + burst(2),
    "parameter_editing": start
    + b"".join(op("Select", i) + op("Edit", e) for i in range(24) for e in (STEP_UP, DESCRIBE, SCALE_DOWN,
                                                                           DESCRIBE, RESET, DESCRIBE)),
    "describe_long_floats": start + set_float(REFL, 3.4e38) + op("Select", REFL) + op("Edit", DESCRIBE)
    + set_float(REFL, -1e10) + op("Edit", DESCRIBE) + set_float(REFL, NAN) + op("Edit", DESCRIBE)
    + set_float(REFL, INF) + op("Edit", DESCRIBE) + op("Select", OCTAVES) + set_int(OCTAVES, INT_MIN)
    + op("Edit", DESCRIBE) + op("Edit", STEP_DOWN) + op("Edit", DESCRIBE) + op("Edit", SCALE_UP)
    + op("Select", SMOOTH) + set_byte(SMOOTH, 0x80) + op("Edit", STEP_UP) + op("Edit", DESCRIBE)
    + op("Select", STRENGTH) + set_float(STRENGTH, 3.4e38) + op("Edit", SCALE_UP) + op("Edit", DESCRIBE),
    "height_queries": start + burst(3) + set_int(OCTAVES, 16) + burst(1) + height_fixed(INT_MIN, INT_MAX)
    + height_fixed(-1, -1) + height_fixed(524288, 0) + height(-0.75, 0.75) + height(3.4e38, -3.4e38)
    + set_float(SCALE, 3.4e38) + height(1.0, -1.0) + set_float(SCALE, -0.0) + height(5.0, 5.0),
    "odd_addresses": bind(4) + op("DeviceInit") + init() + bitmap(0, 3) + bitmap(1, 3) + burst(2) + op("Reset")
    + bitmap(0, 3) + op("Recreate") + bitmap(1, 3),
    "vector_levels": start + set_int(OCTAVES, 16) + op("VectorLevel", AVX2) + burst(2) + op("VectorLevel", PLAIN)
    + height(3.0, 7.0) + op("VectorLevel", SSE41) + burst(1) + set_int(OCTAVES, 9) + op("VectorLevel", SSE2)
    + burst(1) + op("VectorLevel", AVX2) + height(1.0, 2.0) + set_int(OCTAVES, 4) + burst(1)
    + op("RefuseLock", 2, 0) + burst(1) + op("Reset") + op("Update") + op("Recreate") + op("VectorLevel", SSE2)
    + burst(1) + set_int(OCTAVES, 14) + op("PitchPadding", 7) + op("Reset") + op("Recreate") + burst(2)
    + height_fixed(-1, 65536),
    "generator_steps": start + set_int(OCTAVES, 16) + op("GeneratorStep", 0) + op("GeneratorStep", 1)
    + op("GeneratorStep", 2) + op("VectorLevel", PLAIN) + op("GeneratorStep", 0) + op("GeneratorStep", 1)
    + op("VectorLevel", AVX2) + burst(1) + op("GeneratorStep", 1) + op("Reset") + op("GeneratorStep", 1)
    + op("GeneratorStep", 0) + op("Recreate") + op("GeneratorStep", 1) + height(2.0, 3.0),
    "device_replaced_after_reset": start + bitmap(0, 0) + bitmap(1, 1) + burst(4) + op("Reset")
    + op("ReplaceDevice") + op("DeviceInit") + op("Update") + op("Recreate") + bitmap(0, 0) + bitmap(1, 1)
    + burst(4) + op("Reset") + op("Recreate") + burst(2),
    "device_replaced_while_alive": start + burst(3) + op("ReplaceDevice") + op("Update") + op("DeviceInit")
    + op("Update") + bitmap(0, 0) + op("GeneratorStep", 1) + op("Recreate") + bitmap(0, 0) + burst(2)
    + op("ReplaceDevice") + op("DrawBeginResult", 1) + op("DeviceInit") + op("Update") + op("Recreate")
    + op("DrawBeginResult", 0) + op("DeviceInit") + op("Recreate") + bitmap(1, 1) + burst(2)
    + op("RefuseCreate", 1, 0) + op("ReplaceDevice") + op("DeviceInit") + op("Recreate") + burst(1),
    "hostile_fp_environment": op("HostileFp", 1) + bind(2) + op("DeviceInit") + init(octaves=2, falloff=-1.0)
    + burst(3) + init(octaves=40, falloff=100.0) + burst(3) + init(speed=NAN, multi=1e20) + burst(2)
    + init() + burst(3) + bitmap(0, 0) + op("Reset") + op("Recreate") + op("HostileFp", 0) + burst(2)
    + op("HostileFp", 1) + burst(2),
    "refusing_heap": bind(2) + op("DeviceInit") + op("RefuseHeap", 1) + init() + op("Update") + bitmap(0, 0)
    + op("Reset") + op("Recreate") + init() + op("RefuseHeap", 0) + init() + op("RefuseHeap", 1) + burst(32)
    + init(octaves=16) + op("Reset") + op("Recreate") + burst(4) + op("RefuseHeap", 0) + burst(2),
    "poisoned_speed": start + burst(8) + set_float(SPEED, NAN) + burst(20) + set_float(SPEED, INF) + burst(10)
    + set_float(SPEED, 1e20) + burst(10) + init(speed=1.0) + burst(8) + set_float(SPEED, 3e14) + burst(30)
    + init(speed=-1.0) + burst(4),
    "grid": start + op("Grid", 0, 5, 4) + op("Grid", 1) + op("Grid", 0, 0, 20) + op("Grid", 1)
    + op("Grid", 0, 0xF0, 4) + op("Grid", 0, 0xF2, 0xF3) + op("Grid", 1) + op("Grid", 0, 0xF1, 0xF1)
    + op("Grid", 1) + op("Grid", 2) + op("Grid", 1),
}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(folder, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    print(f"{len(SEEDS)} seeds in {folder}")


if __name__ == "__main__":
    main()
