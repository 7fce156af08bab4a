#!/usr/bin/env python3
"""Plants small, realistic faults one at a time and reports which test catches each.

Each fault below is a few exact text replacements in one source file. The
script copies the working tree (tracked and untracked files, not build/) to
build/plant-faults/tree, builds it once with the preset of the suite that is
to see the fault, checks that the suite passes there, and then for each fault:
plants it, rebuilds (-j4, only what the change touches), runs the suite,
notes the failing tests, and puts the file back. One build tree per preset
serves every fault. A fault whose text is no longer in its file is reported
as such, not planted.

    scripts/plant-faults.py                 every fault
    scripts/plant-faults.py NAME...         the named ones
    scripts/plant-faults.py --native-only   leaves out the faults only the
                                            Windows suite (under Wine) can see
    scripts/plant-faults.py --list          names, files and suites

It exits with 1 when a planted fault is not caught, or is caught without the
test named for it failing. Run on demand, not by CI: the native faults take
some minutes, the Windows ones a few minutes each.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
from dataclasses import dataclass, field

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRATCH = os.path.join(ROOT, "build", "plant-faults")
TREE = os.path.join(SCRATCH, "tree")
MARKER = ".plant-faults-copy"
JOBS = "4"


@dataclass
class Fault:
    name: str
    path: str  # relative to the tree
    edits: list  # (text, replacement) pairs, each text found exactly once
    catcher: str  # a pattern (re.search) of the test names of which one must fail
    suite: str = "native"  # or "windows": seen only under Wine
    what: str = ""


FAULTS = [
    # --- Caught before the tests of the floating-point guard, the engine's
    # layout and the kernels' choice were written ---
    Fault("scale-up-in-float", "src/params/parameter_table.cpp",
          [("case Edit::ScaleUp: f = static_cast<float>(static_cast<double>(f) * kScaleUpFactor); break;",
            "case Edit::ScaleUp: f = f * static_cast<float>(kScaleUpFactor); break;")],
          "ParameterTableEditing.FloatEntriesStepScaleAndReset",
          what="the table's scaleUp multiplies in float"),
    Fault("mip-chain-of-seven", "src/noise/texture_upload.cpp",
          [("if (levels > kMaxLevels) levels = kMaxLevels;", "if (levels > 7) levels = 7;")],
          "TextureFixture.",
          what="the mip chain is clamped to 7 levels"),
    Fault("rounding-mean", "src/noise/simd_plain.cpp",
          [("dst[r * side + k] = sum >> 2;", "dst[r * side + k] = wrapAdd(sum, 2) >> 2;")],
          "FastPath.",
          what="the 2 x 2 mean rounds instead of flooring"),
    Fault("wrap-taken-for-going-back", "src/noise/clock_step.h",
          [("return stepMs < kClockWentBack;", "return now >= last;")],
          r"AnimationClock\.",
          what="a wrap of the millisecond clock is taken for the clock going back"),
    Fault("pitch-of-one-byte-per-texel", "src/textures/texture_sink.cpp",
          [("lock.pitch < 2 * side", "lock.pitch < side")],
          r"LockRule\.",
          what="a texture sink accepts a pitch of one byte per texel"),
    Fault("height-query-unguarded", "src/capi/core_bridge.cpp",
          [("    const FpEnvironmentGuard environment;\n    return instance.water.generator().heightAt(x, z);",
            "    return instance.water.generator().heightAt(x, z);")],
          "CoreLibrary.",
          what="the height query runs outside the floating-point guard"),
    Fault("amplitude-sum-in-double", "src/noise/animation.cpp",
          [("    float sum = 0.0f;", "    double sum = 0.0;"),
           ("sum = static_cast<float>(sum + g.amplitude[i]);", "sum = sum + g.amplitude[i];"),
           ("g.amplitude[i] = g.amplitude[i] / sum;", "g.amplitude[i] = static_cast<float>(g.amplitude[i] / sum);")],
          "Amplitudes.AreTheNormalisedPowersOfTheFalloff",
          what="the amplitude sum is kept in double"),
    # --- Seen by no test before ---
    Fault("first-use-picks-plain", "src/noise/simd_dispatch.cpp",
          [("level = static_cast<int>(s.levels[s.count - 1]);", "level = static_cast<int>(s.levels[0]);")],
          "LevelList.TheFirstUseChoosesTheBestLevelAndItsKernels",
          what="the first use picks the plain level instead of the best one"),
    Fault("bitmap-texture-at-byte-40", "include/swell.h",
          [("#define SWELL_BITMAP_TEXTURE_OFFSET 36", "#define SWELL_BITMAP_TEXTURE_OFFSET 40")],
          "EngineLayout.TheHeaderStatesTheEnginesOffsets",
          what="the bitmap record's texture word at byte 40 instead of 36"),
    Fault("guard-flushes-to-zero", "src/platform/fp_environment.h",
          [("constexpr std::uint32_t kComputeMxcsr = 0x1F80;", "constexpr std::uint32_t kComputeMxcsr = 0x9FC0;")],
          "GuardOnHostWords.",
          what="the guard's MXCSR has flush-to-zero and denormals-are-zero on"),
    Fault("set-bool-low-byte", "src/capi/core.cpp",
          [("setBool(index, value != 0);", "setBool(index, static_cast<unsigned char>(value) != 0);")],
          "CoreLibrary.TableEntries",
          what="swell_set_bool keeps only the low byte, so 256 becomes false"),
    Fault("rebinding-keeps-draw-begin", "src/plugin/entry_points.cpp",
          [("    g_engineVars = engineVars;\n    g_drawBegin = nullptr;\n", "    g_engineVars = engineVars;\n")],
          "Misuse.DoesNoHarm/BoundAgain",
          what="A6_DLLAPI bound again without a resolver keeps the earlier draw_begin"),
    # --- Faults of our own choosing, where a gap was suspected ---
    Fault("guard-x87-double-precision", "src/platform/fp_environment.h",
          [("constexpr std::uint16_t kComputeX87Control = 0x037F;",
            "constexpr std::uint16_t kComputeX87Control = 0x027F;")],
          "GuardOnHostWords.",
          what="the guard's x87 word sets 53-bit precision instead of 64-bit"),
    Fault("resolver-at-byte-2612", "include/swell.h",
          [("#define SWELL_RESOLVER_OFFSET 2608", "#define SWELL_RESOLVER_OFFSET 2612")],
          "EngineLayout.TheHeaderStatesTheEnginesOffsets",
          what="the engine block's resolver read at byte 2612 instead of 2608"),
    Fault("active-kernels-always-plain", "src/noise/simd_dispatch.cpp",
          [("    return *descriptor(level).kernels;\n}", "    return *descriptor(SimdLevel::Plain).kernels;\n}")],
          "LevelList.TheFirstUseChoosesTheBestLevelAndItsKernels",
          what="the frame driver runs the plain table whatever level is chosen"),
    Fault("set-level-takes-any-level", "src/noise/simd_dispatch.cpp",
          [("        if (available != level) continue;\n", "        if (available > level) continue;\n")],
          "SimdLevels.PlainComesFirstAndEveryAvailableLevelCanBeChosen",
          what="setSimdLevel accepts a level above the best one available"),
    Fault("creation-doubles-a-live-texture", "src/noise/generator_textures.cpp",
          [("        if (slot != nullptr) continue;  // a live texture is kept, never doubled\n", "")],
          "CreationRefused.",
          what="creating again replaces a live texture instead of keeping it"),
    Fault("normals-without-vertices", "src/mesh/height_grid.cpp",
          [("void HeightGrid::computeNormals() {\n    if (!vertices) return;\n",
            "void HeightGrid::computeNormals() {\n    if (!vertices) {\n        floatWidth = 0.0f;\n        return;\n    }\n")],
          "HeightGrid.",
          what="computeNormals on a grid without vertices clears its float width"),
    Fault("version-number-off-by-one", "src/capi/core.cpp",
          [("SWELL_VERSION_NUMBER;", "SWELL_VERSION_NUMBER + 1;")],
          "Header.StatusTextsVersionNumberAndKinds",
          what="swell_version_number answers another version than the project's"),
    # --- Seen only by the Windows suite: the DLL itself under Wine ---
    Fault("export-list-without-recreate", "src/plugin/swell.def",
          [("    recreate_noise\n", "")],
          "host", suite="windows",
          what="the DLL's export list leaves out recreate_noise"),
    Fault("unload-keeps-the-textures", "src/plugin/dll_main.cpp",
          [("        swell::releaseForUnload();\n", "")],
          "dll_reload", suite="windows",
          what="FreeLibrary no longer releases live textures"),
]


def run(cmd, log, cwd=TREE, env=None):
    with open(log, "w") as out:
        return subprocess.run(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, env=env).returncode


def sync_tree():
    """Copies the working tree's files into TREE, writing only files whose
    content differs, so that the build there sees only real changes, and
    removes the files of an earlier copy that the working tree no longer has.
    Returns an error text when TREE is not this script's own copy."""
    marker = os.path.join(TREE, MARKER)
    if os.path.lexists(TREE) and not os.path.isfile(marker):
        return f"{TREE} exists and is not a copy this script made; move it away"
    os.makedirs(TREE, exist_ok=True)
    with open(marker, "w") as f:
        f.write("a scratch copy of the working tree made by scripts/plant-faults.py\n")
    listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=ROOT,
                            capture_output=True, check=True).stdout.decode().split("\0")
    wanted = set()
    for rel in filter(None, listed):
        src = os.path.join(ROOT, rel)
        if os.path.islink(src) or not os.path.isfile(src):
            continue  # links and deleted files are not copied
        wanted.add(rel)
        dst = os.path.join(TREE, rel)
        if os.path.islink(dst) or os.path.islink(os.path.dirname(dst)):
            return f"{dst} is a link; the copy is not written through links"
        with open(src, "rb") as f:
            data = f.read()
        if os.path.isfile(dst):
            with open(dst, "rb") as f:
                if f.read() == data:
                    continue
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        with open(dst, "wb") as f:
            f.write(data)
        shutil.copymode(src, dst)
    for folder, dirs, files in os.walk(TREE):
        if folder == TREE:
            dirs[:] = [d for d in dirs if d != "build"]  # the build trees stay
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), TREE)
            if rel != MARKER and rel not in wanted:
                os.remove(os.path.join(folder, name))
    return None


def rewrite(rel, data):
    """Writes the file afresh (a new modification time, so that the build
    notices a file put back as well as a planted one)."""
    with open(os.path.join(TREE, rel), "w") as f:
        f.write(data)


def failed_tests(log):
    failed, listing = [], False
    with open(log, errors="replace") as f:
        for line in f:
            if line.startswith("The following tests FAILED:"):
                listing = True
            elif listing:
                m = re.match(r"\s*\d+ - (.+?) \((\w+)\)", line)
                if m:
                    failed.append(m.group(1).split("  # GetParam()")[0])  # gtest's note of the parameter
                elif line.strip() and not line.startswith("\t"):
                    listing = False
    return failed


def first_error(log):
    with open(log, errors="replace") as f:
        for line in f:
            if "error:" in line or "Error " in line:
                return line.strip()[:160]
    return "the build failed"


class Suite:
    def __init__(self, preset):
        self.preset = preset
        self.logs = os.path.join(SCRATCH, "logs", preset)
        os.makedirs(self.logs, exist_ok=True)
        self.env = dict(os.environ)

    def build(self, tag):
        log = os.path.join(self.logs, tag + ".build.log")
        ok = run(["cmake", "--preset", self.preset], log, env=self.env) == 0
        ok = ok and run(["cmake", "--build", "--preset", self.preset, "-j", JOBS], log + ".2", env=self.env) == 0
        return ok, log + ".2"

    def test(self, tag):
        log = os.path.join(self.logs, tag + ".test.log")
        run(["ctest", "--preset", self.preset, "-j", JOBS, "--timeout", "600"], log, env=self.env)
        return failed_tests(log), log


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("names", nargs="*")
    parser.add_argument("--native-only", action="store_true")
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()

    if args.list:
        for f in FAULTS:
            with open(os.path.join(ROOT, f.path)) as source:
                text = source.read()
            applies = all(text.count(t) == 1 for t, _ in f.edits)
            print(f"{f.name:32} {f.suite:8} {'' if applies else '(text missing) '}{f.path}: {f.what}")
        return 0
    unknown = set(args.names) - {f.name for f in FAULTS}
    if unknown:
        print("plant-faults: no fault named " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 2
    chosen = [f for f in FAULTS if (not args.names or f.name in args.names)
              and not (args.native_only and f.suite == "windows")]

    subprocess.run([os.path.join(ROOT, "scripts", "setup.sh")], check=True)
    refused = sync_tree()
    if refused:
        print("plant-faults: " + refused, file=sys.stderr)
        return 2

    suites, baseline, rows, status = {}, {}, [], 0
    for fault in chosen:
        if fault.suite not in suites:
            suite = Suite(fault.suite)
            ok, log = suite.build("baseline")
            if not ok:
                print(f"plant-faults: the {fault.suite} build fails without any fault (see {log})", file=sys.stderr)
                return 1
            baseline[fault.suite], _ = suite.test("baseline")
            if baseline[fault.suite]:
                print(f"plant-faults: without any fault the {fault.suite} suite already fails "
                      f"{', '.join(baseline[fault.suite])}; those tests are not counted", file=sys.stderr)
            suites[fault.suite] = suite
        suite = suites[fault.suite]

        with open(os.path.join(TREE, fault.path)) as f:
            original = f.read()
        planted = original
        missing = [text for text, _ in fault.edits if planted.count(text) != 1]
        if missing:
            rows.append((fault, "NOT PLANTED", "its text is no longer in " + fault.path))
            status = 1
            continue
        for text, replacement in fault.edits:
            planted = planted.replace(text, replacement)
        rewrite(fault.path, planted)
        try:
            ok, log = suite.build(fault.name)
            if not ok:
                verdict, detail = "CAUGHT", "by the build: " + first_error(log)
            else:
                failed, log = suite.test(fault.name)
                failed = [t for t in failed if t not in baseline[fault.suite]]
                named = [t for t in failed if re.search(fault.catcher, t)]
                if not failed:
                    verdict, detail = "MISSED", "no test failed"
                    status = 1
                elif not named:
                    verdict, detail = "CAUGHT", f"but not by {fault.catcher}: " + ", ".join(failed[:4])
                    status = 1
                else:
                    others = len(failed) - len(named)
                    detail = ", ".join(named[:3]) + (f" (+{len(named) - 3} more)" if len(named) > 3 else "")
                    if others:
                        detail += f"; {others} other test{'s' if others > 1 else ''}"
                    verdict = "CAUGHT"
        finally:
            rewrite(fault.path, original)
        rows.append((fault, verdict, detail))
        print(f"plant-faults: {fault.name}: {verdict} {detail}", flush=True)

    print()
    print(f"{'fault':32} {'suite':8} verdict")
    for fault, verdict, detail in rows:
        print(f"{fault.name:32} {fault.suite:8} {verdict}: {detail}")
        print(f"{'':41} ({fault.path}: {fault.what})")
    return status


if __name__ == "__main__":
    sys.exit(main())
