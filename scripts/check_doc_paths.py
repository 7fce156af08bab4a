#!/usr/bin/env python3
"""Checks that every file or folder a document names in backticks exists.

A name counts as a path when it has a slash or a source file's extension;
it is looked up from the top of the tree, then under src/ and include/ (where the
documents name the library's files as noise/water.h and the like). A name
with a placeholder (<level>) or a wildcard is a pattern, not a path.
Prints each missing path as file:line and exits 1 when there is one.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
EXTENSIONS = (".h", ".cpp", ".inc", ".in", ".md", ".txt", ".cmake", ".py", ".sh", ".def", ".map", ".json")
TOKEN = re.compile(r"`([^`\s]+)`")


def looks_like_path(token):
    if any(c in token for c in "<>*$()=:,"):
        return False
    return "/" in token or token.endswith(EXTENSIONS)


def exists(token):
    token = token.rstrip("/")
    return any((base / token).exists() for base in (ROOT, ROOT / "src", ROOT / "include"))


def main(argv):
    documents = argv[1:] or ["docs/architecture.md"]
    missing = []
    for document in documents:
        path = ROOT / document
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            for token in TOKEN.findall(line):
                if looks_like_path(token) and not exists(token):
                    missing.append(f"{document}:{number}: {token}")
    for entry in missing:
        print(f"missing: {entry}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
