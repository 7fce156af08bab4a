#!/usr/bin/env python3
"""The measured figures, in one file (bench/figures.md), and the documents
that quote them.

  figures.py section NAME CAPTION     the last Markdown table of standard input
                                      as a section of the figures file
  figures.py gbench NAME CAPTION [ROW_HEADER]
                                      Google Benchmark JSON on standard input
                                      (benchmarks named FUNCTION/ROW, with a
                                      median aggregate) as such a section: a row
                                      per ROW (an octave count, say), a column
                                      per function, in microseconds
  figures.py costs NAME CAPTION ROW   the cost lines of swell-host --time and
                                      swell-viewer (named ROW) as such a section
  figures.py write [FILES]            fills every generated block of the
                                      documents from the figures file
  figures.py --self-test              the check against documents of its own
  figures.py check [FILES]            fails on a generated block that differs
                                      from the figures file, and on any figure
                                      in the documents' text that the file
                                      does not hold

The figures file: a title, a list of what was measured where ("- machine:",
"- commit:", "- date:", "- load:"), then one section per table, "## NAME", a
line saying what the table is, and the table. A document quotes a table
between "<!-- figures: NAME -->" and "<!-- /figures -->", which `write`
replaces with the table ("<!-- figures: NAME: COLUMN, COLUMN -->" takes only
those columns).

A figure in a document's text is a number with a unit of time, size or rate
(us, µs, ms, KB, KiB, MB, bytes, per second) or a ratio (1.42x, "20 to 47
times"), outside code and outside generated blocks. Every number of it must
be a figure of the file: an amount must be a table cell, as written or
rounded to fewer decimals; a ratio may also be the ratio of two cells of one
row, so rounded. Settings and rules that carry
such units (a clock step of 16 ms, 2^31 ms) are written without a digit next
to the unit or inside code, so that what remains is what was measured.

The documents are README.md, docs/*.md and packaging/*.md unless FILES are
given (the text of docs/reliability.md, whose figures come from the fuzz and
long runs, is left out). Paths are taken from the top of the tree.
"""
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FIGURES = ROOT / "bench" / "figures.md"
BLOCK = re.compile(r"(<!-- figures: ([\w.-]+)(?:: ([^>]*?))? -->\n)(.*?)(<!-- /figures -->)", re.S)
UNIT = r"(?:µs|us|ms|ns|KB|KiB|MB|MiB|bytes|B/s|MB/s|per second)"
NUMBER = r"\d[\d,]*(?:\.\d+)?"
FIGURE = re.compile(
    rf"(?<![\w.^/-])({NUMBER})(?:\s*(?:to|and|-|–)\s*({NUMBER}))?\s*(?:({UNIT})(?!\w)|(x)(?![\w.]|\s*\d)|(times\b))")


def last_table(text):
    tables, current = [], []
    for line in text.splitlines():
        if line.startswith("|"):
            current.append(line.rstrip())
        elif current:
            tables.append(current)
            current = []
    if current:
        tables.append(current)
    if not tables:
        raise SystemExit("figures.py: no table in the input")
    return tables[-1]


def section(name, caption, table):
    return "\n".join([f"## {name}", "", caption, ""] + table) + "\n"


def gbench_table(data, row_header="octaves"):
    """Medians of benchmarks named FUNCTION/ROW: a row per ROW (numbers in
    order), a column per FUNCTION, in microseconds."""
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    medians, rows, functions = {}, [], []
    for run in data["benchmarks"]:
        if run.get("aggregate_name") != "median":
            continue
        function, _, row = run["run_name"].partition("/")
        medians[(row, function)] = run["real_time"] * scale[run.get("time_unit", "ns")]
        rows += [row] if row not in rows else []
        functions += [function] if function not in functions else []
    if all(r.isdigit() for r in rows):
        rows.sort(key=int)
    table = [f"| {row_header} | " + " | ".join(functions) + " |", "|" + "---|" * (len(functions) + 1)]
    for row in rows:
        cells = [f"{medians[(row, f)]:.2f}" if (row, f) in medians else "" for f in functions]
        table.append(f"| {row} | " + " | ".join(cells) + " |")
    return table


COST = re.compile(r"^(?:NoiseUpdate on the real device, (.*)|update): ([0-9.]+) us per frame = ([0-9.]+) us in "
                  r"LockRect/UnlockRect \+ ([0-9.]+) us own work \(mean of (\d+) frames\)")


def cost_table(text, viewer_row):
    """The cost lines of swell-host --time and swell-viewer as a table."""
    table = ["| frame | NoiseUpdate | in LockRect/UnlockRect | own work | frames |", "|---|---|---|---|---|"]
    for line in text.replace("\r", "").splitlines():
        m = COST.match(line.strip())
        if m:
            what = m.group(1) or viewer_row
            table.append(f"| {what} | {m.group(2)} | {m.group(3)} | {m.group(4)} | {m.group(5)} |")
    if len(table) == 2:
        raise SystemExit("figures.py: no cost lines in the input")
    return table


def read_figures(path=FIGURES):
    """The file's tables by name (lists of rows of cells)."""
    tables, name = {}, None
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            name = line[3:].strip()
            tables[name] = []
        elif name and line.startswith("|") and not re.match(r"^\|[-| ]+\|$", line):
            tables[name].append([c.strip() for c in line.strip().strip("|").split("|")])
    return tables


def table_text(tables, name, source, columns=None):
    """The table as Markdown; with `columns` (names separated by commas) only
    those columns, in that order."""
    if name not in tables:
        raise KeyError(f"{source}: the figures file has no table '{name}'")
    rows = tables[name]
    if columns:
        wanted = [c.strip() for c in columns.split(",")]
        missing = [c for c in wanted if c not in rows[0]]
        if missing:
            raise KeyError(f"{source}: the table '{name}' has no column {', '.join(missing)}")
        at = [rows[0].index(c) for c in wanted]
        rows = [[r[i] if i < len(r) else "" for i in at] for r in rows]
    lines = ["| " + " | ".join(rows[0]) + " |", "|" + "---|" * len(rows[0])]
    lines += ["| " + " | ".join(r) + " |" for r in rows[1:]]
    return "\n".join(lines) + "\n"


def value(cell):
    cell = cell.replace(",", "").rstrip("x").strip()
    try:
        return float(cell)
    except ValueError:
        return None


def known_figures(tables):
    """Every number the file states, as the text a document may write it in:
    (amounts) each cell as written and rounded to fewer decimals; (ratios)
    those, and the ratio of any two cells of one row rounded the same way."""
    amounts, ratios = set(), set()

    def add(into, number, digits):
        for d in range(0, digits + 1):
            into.add(f"{number:.{d}f}")
            if number >= 1000:
                into.add(f"{number:,.{d}f}".replace(",", ""))

    for rows in tables.values():
        for row in rows[1:]:
            numbers = [value(c) for c in row]
            for cell, number in zip(row, numbers):
                if number is None:
                    continue
                written = cell.replace(",", "").rstrip("x")
                digits = len(written.partition(".")[2])
                amounts.add(written)
                add(amounts, number, digits)
            present = [n for n in numbers[1:] if n]
            for a in present:
                for b in present:
                    if a != b:
                        add(ratios, a / b, 2)
    return amounts, amounts | ratios


def prose(text):
    """The document's text without fenced code, code spans, generated blocks
    and HTML comments, line by line (line numbers kept)."""
    text = BLOCK.sub(lambda m: m.group(1) + "\n" * m.group(4).count("\n") + m.group(5), text)
    lines, fenced = [], False
    for line in text.splitlines():
        if line.lstrip().startswith("```"):
            fenced = not fenced
            lines.append("")
            continue
        if fenced:
            lines.append("")
            continue
        line = re.sub(r"`[^`]*`", "", line)
        lines.append(re.sub(r"<!--.*?-->", "", line))
    return lines


# Documents whose figures come from runs bench.sh does not make; their
# generated blocks are still checked.
PROSE_UNCHECKED = {
    "docs/reliability.md": "the fuzz runs, the long run and the reload counts (scripts/fuzz.sh, scripts/long-run.sh)",
}


def documents(paths):
    if paths:
        return [ROOT / p for p in paths]
    return [ROOT / "README.md"] + sorted((ROOT / "docs").glob("*.md")) + sorted((ROOT / "packaging").glob("*.md"))


def check(paths, figures=FIGURES, root=ROOT):
    tables = read_figures(figures)
    amounts, ratios = known_figures(tables)
    problems = []
    for path in documents(paths):
        name = path.relative_to(root)
        text = path.read_text(encoding="utf-8")
        for m in BLOCK.finditer(text):
            try:
                want = table_text(tables, m.group(2), name, m.group(3))
            except KeyError as e:
                problems.append(str(e.args[0]))
                continue
            if m.group(4) != want:
                problems.append(f"{name}: the block '{m.group(2)}' differs from the figures file "
                                f"(run scripts/figures.py write)")
        if str(name) in PROSE_UNCHECKED:
            continue
        for number, line in enumerate(prose(text), 1):
            for m in FIGURE.finditer(line):
                known = amounts if m.group(3) else ratios
                for figure in (m.group(1), m.group(2)):
                    if figure is None:
                        continue
                    if figure.replace(",", "") not in known:
                        problems.append(f"{name}:{number}: '{m.group(0).strip()}' is not in bench/figures.md")
    for p in problems:
        print(p)
    return 1 if problems else 0


def write(paths):
    tables = read_figures()
    missing = []

    def fill(m, path):
        try:
            return m.group(1) + table_text(tables, m.group(2), path.relative_to(ROOT), m.group(3)) + m.group(5)
        except KeyError as e:
            missing.append(str(e.args[0]))
            return m.group(0)

    for path in documents(paths):
        text = path.read_text(encoding="utf-8")
        new = BLOCK.sub(lambda m: fill(m, path), text)
        if new != text:
            path.write_text(new, encoding="utf-8")
            print(f"wrote {path.relative_to(ROOT)}")
    for m in missing:
        print(m)
    return 1 if missing else 0


def self_test():
    """The check must fail on a stale table, on a figure of the text that the
    file lacks and on a missing table, and pass on the right ones."""
    import tempfile
    figures_text = ("# Measured figures\n\n## t\n\nx\n\n| octaves | a | b | a / b |\n|---|---|---|---|\n"
                    "| 8 | 13.64 | 6.82 | 2.00x |\n| 32 | 20.74 | 9.72 | 2.13x |\n")
    table = "| octaves | a |\n|---|---|\n| 8 | 13.64 |\n| 32 | 20.74 |\n"
    cases = [
        (f"It costs 13.64 us, about 21 µs at 32, 2 to 2.13 times b.\n<!-- figures: t: octaves, a -->\n{table}"
         "<!-- /figures -->\n", 0),
        ("It costs 28 µs per frame.\n", 1),
        ("It is 47 times faster.\n", 1),
        (f"<!-- figures: t: octaves, a -->\n{table.replace('13.64', '13.65')}<!-- /figures -->\n", 1),
        ("<!-- figures: gone -->\n<!-- /figures -->\n", 1),
        ("A clock step of `16 ms` in code, a 128 x 128 texture.\n", 0),
    ]
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        (root / "figures.md").write_text(figures_text, encoding="utf-8")
        for text, expected in cases:
            doc = root / "doc.md"
            doc.write_text(text, encoding="utf-8")
            got = check([doc], root / "figures.md", root)
            if got != expected:
                print(f"self-test: {text!r} gave {got}, not {expected}")
                failures += 1
    print("self-test: " + ("failed" if failures else f"{len(cases)} cases held"))
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) >= 4 and argv[1] == "section":
        sys.stdout.write(section(argv[2], argv[3], last_table(sys.stdin.read())))
        return 0
    if len(argv) >= 4 and argv[1] == "gbench":
        sys.stdout.write(section(argv[2], argv[3], gbench_table(json.load(sys.stdin), *argv[4:5])))
        return 0
    if len(argv) >= 5 and argv[1] == "costs":
        sys.stdout.write(section(argv[2], argv[3], cost_table(sys.stdin.read(), argv[4])))
        return 0
    if len(argv) >= 2 and argv[1] == "check":
        return check(argv[2:])
    if len(argv) >= 2 and argv[1] == "write":
        return write(argv[2:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
