#!/usr/bin/env python3
"""Sets the figures of bench/library_timing.cpp (native, and the 64-bit Windows
build under Wine), web/tests/bench_node.cjs (node) and
web/tests/bench_chromium.py (Chromium) side by side: reads their lines ("WHERE
LEVEL OCTAVES MICROSECONDS") from standard input and prints a table of
microseconds per update with the SIMD128 module's and the Win64 build's
ratios to native SSE4.1."""
import sys


def main():
    figures = {}
    for line in sys.stdin:
        parts = line.split()
        if len(parts) == 4 and parts[0] in ("native", "win64", "node", "chromium"):
            figures[(parts[0], parts[1], int(parts[2]))] = float(parts[3])
    columns = [("native", "plain"), ("native", "sse4.1"), ("native", "avx2"), ("win64", "plain"),
               ("win64", "sse4.1"), ("win64", "avx2"), ("node", "plain"), ("node", "simd128"),
               ("chromium", "plain"), ("chromium", "simd128")]
    columns = [c for c in columns if any(k[:2] == c for k in figures)]
    octaves = sorted({k[2] for k in figures})
    header = ["octaves"] + [f"{where} {level}" for where, level in columns]
    # (where, its level) over native SSE4.1, for each that was measured
    ratios = [r for r in (("win64", "sse4.1"), ("node", "simd128"), ("chromium", "simd128"))
              if r in {k[:2] for k in figures}]
    header += [f"{w} {l} / native sse4.1" for w, l in ratios]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for n in octaves:
        row = [str(n)] + [f"{figures[(w, l, n)]:.1f}" if (w, l, n) in figures else "" for w, l in columns]
        for w, l in ratios:
            base, other = figures.get(("native", "sse4.1", n)), figures.get((w, l, n))
            row.append(f"{other / base:.2f}x" if base and other else "")
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
