#!/usr/bin/env python3
"""Packs a staged directory into a reproducible .zip or .tar.gz.

    pack.py zip|tgz STAGE OUTPUT

Every entry is stored under the name of the folder STAGE is (also when it is
given as "." or with a trailing "/"), in sorted order, with the time of
SOURCE_DATE_EPOCH (the commit time; 0 when unset, and in a zip at
least 1980, where its time stamps start), owner and group 0, and mode
0755 for directories and executables, 0644 otherwise. A file with several hard
links is stored whole under each of its names. So the same staged files give
the same bytes.

The stage may hold folders, regular files and (in a .tar.gz only) symbolic
links, all with UTF-8 names. Anything else (a FIFO, a socket, a device, a
name that is not UTF-8), an output inside the stage, or a SOURCE_DATE_EPOCH
that is not a whole number of seconds (or for a zip lies after 2107) is
refused with one line and exit status 1, before anything is written; bad
usage exits with 2.
The archive appears whole at OUTPUT or not at all.
"""
import gzip
import io
import os
import stat
import sys
import tarfile
import time
import zipfile

USAGE = "usage: pack.py zip|tgz STAGE OUTPUT"

# The times both formats hold: a zip's DOS time stamps run from 1980 to the
# end of 2107 (in two-second steps).
EARLIEST = 315532800
LATEST = 4354819198


class Refusal(Exception):
    """One line saying why nothing was packed."""


def shown(path):
    """The path as text, with bytes that are not UTF-8 escaped."""
    return os.fsencode(path).decode("utf-8", "backslashreplace")


def kind_of(mode):
    for test, kind in ((stat.S_ISFIFO, "a FIFO"), (stat.S_ISSOCK, "a socket"), (stat.S_ISCHR, "a character device"),
                       (stat.S_ISBLK, "a block device")):
        if test(mode):
            return kind
    return "not a file, folder or link"


class Entry:
    def __init__(self, name, path, info):
        self.name, self.path, self.info = name, path, info

    @property
    def is_dir(self):
        return stat.S_ISDIR(self.info.st_mode)

    @property
    def is_link(self):
        return stat.S_ISLNK(self.info.st_mode)

    @property
    def mode(self):
        if self.is_dir or (self.info.st_mode & 0o111):
            return 0o755
        return 0o644


def entries(stage, output, links_allowed):
    """Every folder, file and link below stage (its own folder first), sorted
    by archive name, each checked before anything is written."""
    root = os.path.basename(os.path.abspath(stage))
    if not root:
        raise Refusal(f"the stage {shown(stage)} is the root folder; give a folder below it")
    stage_real = os.path.realpath(stage)
    output_real = os.path.realpath(output)
    if output_real == stage_real or output_real.startswith(stage_real.rstrip(os.sep) + os.sep):
        raise Refusal(f"the output {shown(output)} is inside the stage {shown(stage)}; it would pack itself")

    def failed_walk(error):
        raise Refusal(f"cannot read {shown(error.filename)}: {error.strerror}")

    found = [Entry(root, stage, os.lstat(stage))]
    for folder, dirs, files in os.walk(stage, onerror=failed_walk):
        for name in dirs + files:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, stage).replace(os.sep, "/")
            try:
                (root + "/" + relative).encode("utf-8")
            except UnicodeEncodeError:
                raise Refusal(f"{shown(path)}: the name is not UTF-8; archives name their entries in UTF-8") from None
            info = os.lstat(path)
            if stat.S_ISLNK(info.st_mode):
                if not links_allowed:
                    raise Refusal(f"{shown(path)}: a zip holds no links")
            elif not (stat.S_ISDIR(info.st_mode) or stat.S_ISREG(info.st_mode)):
                raise Refusal(f"{shown(path)}: {kind_of(info.st_mode)} cannot be packed")
            found.append(Entry(root + "/" + relative, path, info))
    return sorted(found, key=lambda e: e.name)


def read(entry):
    try:
        with open(entry.path, "rb") as f:
            return f.read()
    except OSError as error:
        raise Refusal(f"cannot read {shown(entry.path)}: {error.strerror}") from None


def write_zip(found, out, epoch):
    stamp = time.gmtime(epoch)[:6]
    with zipfile.ZipFile(out, "w") as archive:
        for e in found:
            info = zipfile.ZipInfo(e.name + "/" if e.is_dir else e.name, stamp)
            info.create_system = 3  # Unix, so that the modes below are read
            info.external_attr = ((stat.S_IFDIR if e.is_dir else stat.S_IFREG) | e.mode) << 16
            if e.is_dir:
                archive.writestr(info, b"")
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(info, read(e), compresslevel=9)


def write_tgz(found, out, epoch):
    buffer = io.BytesIO()
    with tarfile.open(fileobj=buffer, mode="w", format=tarfile.GNU_FORMAT) as archive:
        for e in found:
            # Built from the entry alone (not gettarinfo): no inode, device,
            # link count or owner of this machine reaches the archive, and a
            # hard-linked file is a whole file under each name.
            info = tarfile.TarInfo(e.name)
            info.mtime = epoch
            info.uid = info.gid = 0
            info.uname = info.gname = ""
            if e.is_link:
                info.type = tarfile.SYMTYPE
                info.linkname = os.readlink(e.path)
                info.mode = 0o777
                archive.addfile(info)
            elif e.is_dir:
                info.type = tarfile.DIRTYPE
                info.mode = 0o755
                archive.addfile(info)
            else:
                data = read(e)
                info.type = tarfile.REGTYPE
                info.mode = e.mode
                info.size = len(data)
                archive.addfile(info, io.BytesIO(data))
    # No name and a zero time in the gzip header.
    with gzip.GzipFile(filename="", mode="wb", fileobj=out, mtime=0, compresslevel=9) as z:
        z.write(buffer.getvalue())


def epoch_from(environ, kind):
    """SOURCE_DATE_EPOCH as seconds (0 when unset); a zip raises times before
    1980, where its time stamps start, to 1980."""
    text = environ.get("SOURCE_DATE_EPOCH", "0")
    if not text.isascii() or not text.isdigit():
        raise Refusal(f"SOURCE_DATE_EPOCH must be a whole number of seconds since 1970, got {text[:40]!r}")
    epoch = int(text)
    if kind == "zip":
        if epoch > LATEST:
            raise Refusal(f"SOURCE_DATE_EPOCH {text[:40]} is after 2107, which a zip cannot hold")
        epoch = max(epoch, EARLIEST)
    elif epoch >= 8 ** 11:
        raise Refusal(f"SOURCE_DATE_EPOCH {text[:40]} is beyond what a tar header holds")
    return epoch


def pack(kind, stage, output, environ):
    epoch = epoch_from(environ, kind)
    found = entries(stage, output, links_allowed=(kind == "tgz"))
    folder = os.path.dirname(os.path.abspath(output))
    temporary = os.path.join(folder, "." + os.path.basename(output) + f".{os.getpid()}.tmp")
    try:
        with open(temporary, "wb") as out:
            (write_zip if kind == "zip" else write_tgz)(found, out, epoch)
        os.replace(temporary, output)
    except OSError as error:
        raise Refusal(f"cannot write {shown(output)}: {error.strerror}") from None
    finally:
        if os.path.exists(temporary):
            os.remove(temporary)


def main(argv, environ):
    if len(argv) != 4 or argv[1] not in ("zip", "tgz"):
        print(USAGE, file=sys.stderr)
        return 2
    if not os.path.isdir(argv[2]):
        print(f"pack.py: the stage {shown(argv[2])} is not a folder", file=sys.stderr)
        return 2
    try:
        pack(argv[1], argv[2], argv[3], environ)
    except Refusal as refusal:
        print(f"pack.py: {refusal}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv, os.environ))
