#!/usr/bin/env python3
"""Checks that the documents of an unpacked package name only what it holds.

    check_package_docs.py ROOT [--floor DOC]
    check_package_docs.py --self-test

Every Markdown file below ROOT is read. In each:

- every relative link, [text](target) or ![alt](target), must lead to a file
  or folder of the package (resolved from the document's folder), and a
  #fragment to a heading of the document it leads to;
- every file path in a code span or a code block must exist, resolved from the
  document's folder or from ROOT: a relative path with a '/' whose last part
  has an extension or that ends in '/' (`include/swell/core.h`, `lib/cmake/swell/`),
  and a bare name with one of the extensions of the package's own documents
  and sources (`water_mesh.fx`), which may lie anywhere in the package; a
  name in angle brackets (`<swell/core.h>`) is an include, found in include/.
  Names that start with a dot (`.pc`, `.h`) are kinds of files, not files.

CHANGELOG.md is the history of both packages and of the repository, so only
its links are checked.

With --floor DOC, DOC (relative to ROOT) must hold a table row for each file it
names in its first column, in the form

    | `lib/libswell.so.1.0.0` | GLIBC 2.29 | GLIBCXX 3.4.19, CXXABI 1.3.11 | ... |

and those must be the highest GLIBC, GLIBCXX and CXXABI symbol versions that
`objdump -T` (or $SWELL_OBJDUMP, a cross toolchain's) reads from the file (a version the file does not need must say
so by being absent from the row).
"""
import os
import re
import subprocess
import sys
import tempfile

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
FENCE = re.compile(r"^```[^\n]*\n(.*?)^```", re.S | re.M)
SPAN = re.compile(r"`([^`\n]+)`")
PATH = re.compile(r"(?<![\w./$-])((?:\.\.?/)?[A-Za-z0-9_.+-]+(?:/[A-Za-z0-9_.+-]+)*/?)")
BARE_EXTENSIONS = {"md", "h", "hpp", "hlsl", "fx", "asm", "pc", "cmake", "c", "cpp"}
VERSIONED = re.compile(r"\b(GLIBC|GLIBCXX|CXXABI)_([0-9]+(?:\.[0-9]+)*)\b")


def slug(heading):
    """The anchor a Markdown renderer gives a heading."""
    text = re.sub(r"[`*_]", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    with open(path, encoding="utf-8") as f:
        return {slug(m.group(1)) for m in re.finditer(r"^#+\s+(.*)$", f.read(), re.M)}


def all_names(root):
    names = set()
    for folder, dirs, files in os.walk(root):
        names.update(dirs)
        names.update(files)
    return names


def candidate_paths(text):
    """File paths named in the code spans and code blocks of a document."""
    code = [m.group(1) for m in FENCE.finditer(text)]
    prose = FENCE.sub("", text)
    code += [m.group(1) for m in SPAN.finditer(prose)]
    for piece in code:
        for m in PATH.finditer(piece):
            token = m.group(1)
            if "://" in piece[max(0, m.start() - 8):m.end()]:
                continue
            if token.startswith(".") and not token.startswith(("./", "../")):
                continue
            if m.start() > 0 and piece[m.start() - 1] == "<" and piece[m.end():m.end() + 1] == ">":
                yield "include/" + token, False
                continue
            last = token.rstrip("/").rsplit("/", 1)[-1]
            has_extension = re.search(r"\.[A-Za-z][A-Za-z0-9]*$", last) is not None
            if "/" in token.rstrip("/"):
                if token.endswith("/") or has_extension:
                    yield token, False
            elif has_extension and last.rsplit(".", 1)[1].lower() in BARE_EXTENSIONS:
                yield token, True


def check_document(root, path, names, problems):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    where = os.path.relpath(path, root)
    folder = os.path.dirname(path)
    for m in LINK.finditer(FENCE.sub("", text)):
        target = m.group(1)
        if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.I):
            continue  # a URL
        file_part, _, fragment = target.partition("#")
        resolved = os.path.normpath(os.path.join(folder, file_part)) if file_part else path
        if not os.path.exists(resolved) or not os.path.realpath(resolved).startswith(os.path.realpath(root)):
            problems.append(f"{where}: the link '{target}' leads to nothing in the package")
        elif fragment and resolved.endswith(".md") and fragment not in anchors(resolved):
            problems.append(f"{where}: the link '{target}' names no heading of {os.path.relpath(resolved, root)}")
    if os.path.basename(path) == "CHANGELOG.md":
        return
    for token, bare in candidate_paths(text):
        if bare:
            if token not in names:
                problems.append(f"{where}: names '{token}', which is nowhere in the package")
            continue
        plain = token.rstrip("/")
        if not any(os.path.exists(os.path.normpath(os.path.join(base, plain))) for base in (folder, root)):
            problems.append(f"{where}: names '{token}', which is not in the package")


def symbol_floor(path):
    objdump = os.environ.get("SWELL_OBJDUMP") or "objdump"
    out = subprocess.run([objdump, "-T", path], check=True, capture_output=True, text=True).stdout
    highest = {}
    for kind, version in VERSIONED.findall(out):
        key = tuple(int(p) for p in version.split("."))
        if kind not in highest or key > highest[kind]:
            highest[kind] = key
    return {kind: ".".join(map(str, v)) for kind, v in highest.items()}


def check_floor(root, doc, problems):
    with open(os.path.join(root, doc), encoding="utf-8") as f:
        rows = [line for line in f if re.match(r"^\|\s*`[^`]+`\s*\|", line)]
    checked = 0
    for row in rows:
        cells = [c.strip() for c in row.strip().strip("|").split("|")]
        name = cells[0].strip("`")
        stated = {kind: version for kind, version in re.findall(r"\b(GLIBC|GLIBCXX|CXXABI) ([0-9.]+[0-9])", row)}
        if not stated:
            continue
        path = os.path.join(root, name)
        if not os.path.isfile(path):
            problems.append(f"{doc}: the platform floor names '{name}', which is not in the package")
            continue
        measured = symbol_floor(path)
        checked += 1
        if stated != measured:
            said = ", ".join(f"{k} {v}" for k, v in sorted(stated.items()))
            found = ", ".join(f"{k} {v}" for k, v in sorted(measured.items()))
            problems.append(f"{doc}: '{name}' is said to need {said}; objdump -T reads {found}")
        else:
            print(f"{name}: " + ", ".join(f"{k} {v}" for k, v in sorted(measured.items())))
    if checked == 0:
        problems.append(f"{doc}: no platform floor rows found")


def check(root, floor=None):
    problems = []
    names = all_names(root)
    documents = []
    for folder, dirs, files in os.walk(root):
        documents += [os.path.join(folder, f) for f in files if f.endswith(".md")]
    if not documents:
        problems.append(f"{root}: no Markdown document in the package")
    for path in sorted(documents):
        check_document(root, path, names, problems)
    if floor:
        check_floor(root, floor, problems)
    return sorted(documents), problems


def self_test():
    """A package whose README names a missing file, a missing heading and a
    missing folder must fail; the same package with them present passes."""
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "include"))
        open(os.path.join(root, "include", "swell.h"), "w").close()
        readme = os.path.join(root, "README.md")
        with open(readme, "w", encoding="utf-8") as f:
            f.write("# Title\n\n## Two words\n\nSee [the header](include/swell.h), [up](#two-words),\n"
                    "`include/swell.h` and `water.hlsl`, and [docs](docs/viewer.md) and [there](#nowhere),\n"
                    "`examples/water_mesh.fx`, `lib/cmake/swell/`, `<swell/core.h>`, the `.pc` file.\n\n"
                    "```sh\nrun scripts/demo.sh --out x\n```\n")
        _, problems = check(root)
        expected = ["docs/viewer.md", "#nowhere", "'water.hlsl'", "examples/water_mesh.fx", "lib/cmake/swell/",
                    "include/swell/core.h", "scripts/demo.sh"]
        missed = [e for e in expected if not any(e in p for p in problems)]
        if missed or len(problems) != len(expected):
            print("self-test: expected problems with " + ", ".join(expected) + "; got:\n  " + "\n  ".join(problems))
            return 1
        for made in ("docs/viewer.md", "examples/water_mesh.fx", "lib/cmake/swell/x", "scripts/demo.sh", "water.hlsl",
                     "include/swell/core.h"):
            os.makedirs(os.path.join(root, os.path.dirname(made)), exist_ok=True)
            open(os.path.join(root, made), "w").close()
        with open(readme, "a", encoding="utf-8") as f:
            f.write("\n## Nowhere\n")
        _, problems = check(root)
        if problems:
            print("self-test: the repaired package still fails:\n  " + "\n  ".join(problems))
            return 1
    print("self-test: a broken link, heading and path are caught, and nothing else")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--floor"):
        print(__doc__)
        return 2
    root = argv[1]
    documents, problems = check(root, argv[3] if len(argv) == 4 else None)
    for path in documents:
        print(f"checked {os.path.relpath(path, root)}")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
