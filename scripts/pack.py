#!/usr/bin/env python3
"""Packs a staged directory into a reproducible .zip or .tar.gz.

    pack.py zip|tgz STAGE OUTPUT

Every entry is stored under the directory name STAGE has, in sorted order,
with the time of SOURCE_DATE_EPOCH (the commit time; 0 when unset), owner and
group 0, and mode 0755 for directories and executables, 0644 otherwise. So the
same staged files give the same bytes.
"""
import gzip
import io
import os
import sys
import tarfile
import time
import zipfile


def entries(stage):
    """(archive name, path) of every directory, file and link below stage, sorted."""
    root = os.path.basename(os.path.normpath(stage))
    found = [(root, stage)]
    for folder, dirs, files in os.walk(stage):
        for name in dirs + files:
            path = os.path.join(folder, name)
            found.append((root + "/" + os.path.relpath(path, stage).replace(os.sep, "/"), path))
    return sorted(found)


def mode_of(path):
    if os.path.isdir(path) or (os.path.isfile(path) and os.access(path, os.X_OK)):
        return 0o755
    return 0o644


def write_zip(stage, output, epoch):
    # DOS time stamps start in 1980 and count in two-second steps.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(output, "w") as archive:
        for name, path in entries(stage):
            if os.path.islink(path):
                raise SystemExit(f"pack.py: {path}: a zip holds no links")
            info = zipfile.ZipInfo(name + "/" if os.path.isdir(path) else name, stamp)
            info.create_system = 3  # Unix, so that the modes below are read
            info.external_attr = ((0o040000 if os.path.isdir(path) else 0o100000) | mode_of(path)) << 16
            if os.path.isdir(path):
                archive.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                with open(path, "rb") as f:
                    archive.writestr(info, f.read(), compresslevel=9)


def write_tgz(stage, output, epoch):
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.GNU_FORMAT) as archive:
        for name, path in entries(stage):
            info = archive.gettarinfo(path, name)
            info.mtime = epoch
            info.uid = info.gid = 0
            info.uname = info.gname = ""
            if info.issym():
                info.mode = 0o777
                archive.addfile(info)
            elif info.isdir():
                info.mode = 0o755
                archive.addfile(info)
            else:
                info.mode = mode_of(path)
                with open(path, "rb") as f:
                    archive.addfile(info, f)
    # No name and a zero time in the gzip header.
    with open(output, "wb") as raw, gzip.GzipFile(filename="", mode="wb", fileobj=raw, mtime=0, compresslevel=9) as z:
        z.write(buffer.getvalue())


def main(argv):
    if len(argv) != 4 or argv[1] not in ("zip", "tgz") or not os.path.isdir(argv[2]):
        raise SystemExit(__doc__)
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    (write_zip if argv[1] == "zip" else write_tgz)(argv[2], argv[3], epoch)


if __name__ == "__main__":
    main(sys.argv)
