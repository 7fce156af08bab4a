#!/usr/bin/env python3
"""Sets the figures of bench/library_timing.cpp (native), web/tests/bench_node.cjs
(node) and web/tests/bench_chromium.py (Chromium) side by side: reads their
lines ("WHERE LEVEL OCTAVES MICROSECONDS") from standard input and prints a
table of microseconds per update with the SIMD128 module's ratio to native
SSE4.1."""
import sys


def main():
    figures = {}
    for line in sys.stdin:
        parts = line.split()
        if len(parts) == 4 and parts[0] in ("native", "node", "chromium"):
            figures[(parts[0], parts[1], int(parts[2]))] = float(parts[3])
    columns = [("native", "plain"), ("native", "sse4.1"), ("native", "avx2"), ("node", "plain"),
               ("node", "simd128"), ("chromium", "plain"), ("chromium", "simd128")]
    columns = [c for c in columns if any(k[:2] == c for k in figures)]
    octaves = sorted({k[2] for k in figures})
    header = ["octaves"] + [f"{where} {level}" for where, level in columns]
    ratios = [w for w in ("node", "chromium") if (w, "simd128") in {k[:2] for k in figures}]
    header += [f"{w} simd128 / native sse4.1" for w in ratios]
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for n in octaves:
        row = [str(n)] + [f"{figures[(w, l, n)]:.1f}" if (w, l, n) in figures else "" for w, l in columns]
        for w in ratios:
            base, wasm = figures.get(("native", "sse4.1", n)), figures.get((w, "simd128", n))
            row.append(f"{wasm / base:.2f}x" if base and wasm else "")
        print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
