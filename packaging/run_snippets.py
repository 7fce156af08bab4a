#!/usr/bin/env python3
"""Runs the build snippets of the unpacked tar.gz's README as printed.

  run_snippets.py ROOT GOLDEN

ROOT is the unpacked package; its README is share/doc/swell/README.md.
Every fenced block of the section "Building against it" runs:
  - a cmake block is the body of a game's CMakeLists.txt (after a
    project line) around the consumer example's main.c; the sh block that
    configures "-S ." builds that project, once with the line as printed and
    once with each commented alternative target in its place;
  - an sh block runs line by line, in one session with the blocks before it
    (their exports stay), in a scratch folder that holds the
    package's lib/, include/ and share/ (so that "$PWD" is the package),
    with /path/to/<package name> meaning ROOT;
and every program a block makes ("-o consumer", "cmake --build ... &&
PROGRAM") must run as a shell would run it and print GOLDEN. Exits 1 with the
block and its output on the first failure.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile


def blocks(readme, heading):
    text = readme.read_text(encoding="utf-8")
    start = text.index(f"\n## {heading}\n")
    end = text.find("\n## ", start + 1)
    section = text[start:end if end >= 0 else len(text)]
    return re.findall(r"```(\w+)\n(.*?)```", section, re.S)


def run(command, cwd, what):
    result = subprocess.run(["sh", "-ec", command], cwd=cwd, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit(f"run_snippets: {what} failed ({result.returncode}):\n{command}\n"
                         f"{result.stdout}{result.stderr}")
    return result.stdout


def expect_golden(output, golden, what):
    if output.strip() != golden:
        raise SystemExit(f"run_snippets: {what} printed\n  {output.strip()}\nexpected\n  {golden}")
    print(f"{what}: {golden}")


def main(argv):
    root, golden = pathlib.Path(argv[1]).resolve(), argv[2]
    readme = root / "share/doc/swell/README.md"
    placeholder = "/path/to/" + root.name
    found = blocks(readme, "Building against it")
    cmake_bodies = [body for kind, body in found if kind == "cmake"]
    shell = [body.replace(placeholder, str(root)) for kind, body in found if kind == "sh"]
    if not cmake_bodies or not shell:
        raise SystemExit("run_snippets: the README shows no cmake or no sh block to build with")
    main_c = root / "share/doc/swell/examples/consumer/main.c"
    env_keys = ("PKG_CONFIG_PATH", "LD_LIBRARY_PATH")
    saved = {k: os.environ.pop(k, None) for k in env_keys}
    try:
        with tempfile.TemporaryDirectory() as scratch:
            scratch = pathlib.Path(scratch)
            for part in ("lib", "include", "share", "bin"):
                (scratch / part).symlink_to(root / part)
            for body in cmake_bodies:
                # The lines as printed, then each commented alternative.
                lines = body.splitlines()
                variants = [body]
                for i, line in enumerate(lines):
                    alternative = re.match(r"#\s*(target_link_libraries\(.*)", line)
                    if alternative:
                        printed = [j for j, l in enumerate(lines) if l.startswith("target_link_libraries(")]
                        changed = list(lines)
                        changed[printed[0]] = alternative.group(1)
                        variants.append("\n".join(changed))
                configure = [b for b in shell if re.search(r"cmake -S \. ", b)]
                if not configure:
                    raise SystemExit("run_snippets: no sh block configures the game project ('cmake -S .')")
                for n, variant in enumerate(variants):
                    game = scratch / f"game-{n}"
                    game.mkdir()
                    shutil.copy(main_c, game / "main.c")
                    (game / "CMakeLists.txt").write_text(
                        "cmake_minimum_required(VERSION 3.25)\nproject(game C)\nadd_executable(game main.c)\n" +
                        variant, encoding="utf-8")
                    run(configure[0], game, f"the cmake snippet (variant {n})")
                    run("cmake --build build", game, f"building the cmake snippet (variant {n})")
                    expect_golden(run("./build/game", game, "the game"), golden, f"cmake snippet, variant {n}")
            # One shell session for the blocks, as a reader types them: an
            # export stays for the blocks after it.
            state = ""
            for number, body in enumerate(shell):
                if re.search(r"cmake -S \. ", body):
                    continue
                # Line by line, joining continued lines, as a shell reads it;
                # each program made is run as soon as it is made.
                joined = re.sub(r"\\\n\s*", " ", body)
                for line in joined.splitlines():
                    if not line.strip() or line.lstrip().startswith("#"):
                        continue
                    if line.startswith("export "):
                        state += line + "\n"
                        continue
                    output = run(state + line, scratch, f"sh block {number + 1}")
                    made = re.search(r"-o (\S+)\s*$", line)
                    if made:
                        output = run(state + "./" + made.group(1), scratch, f"the program of sh block {number + 1}")
                    if made or "&&" in line:
                        expect_golden(output.splitlines()[-1] if output else "", golden, f"sh block {number + 1}")
    finally:
        for k, v in saved.items():
            if v is not None:
                os.environ[k] = v
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
