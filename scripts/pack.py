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
links that lead to an entry of the stage, all with UTF-8 names. Anything else
is refused with one line and exit status 1, before anything is written: a
FIFO, a socket, a device, a name that is not UTF-8 or that holds a backslash
(a folder separator on Windows), two names that differ only in case (one
file on a disk that ignores case), a link whose target is absolute or leads
out of the stage, an output inside the stage, or a SOURCE_DATE_EPOCH that is
not a whole number of seconds (or for a zip lies after 2107). Bad usage exits
with 2.
The archive is written to a new temporary file beside OUTPUT (made with
mkstemp, so no file or link of that name is followed) and appears whole at
OUTPUT or not at all.
"""
import gzip
import io
import os
import stat
import sys
import tarfile
import tempfile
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


# How many links one target may pass through before it counts as a loop.
MOST_LINKS = 40


def link_fault(stage, relative):
    """Why the link at `relative` (a "/"-separated path below `stage`) cannot
    be packed, or None: its target is absolute, or it climbs above the stage
    on the way (every link of the stage met on the way followed as the system
    follows it, so "d/.." where d is a link climbs from d's target), or it
    goes round in a loop."""
    todo = os.readlink(os.path.join(stage, relative)).split("/")
    place = relative.split("/")[:-1]  # the folder the link is in
    followed = 0
    if todo[0] == "":
        return "the link's target is an absolute path"
    while todo:
        part = todo.pop(0)
        if part in ("", "."):
            continue
        if part == "..":
            if not place:
                return "the link leads out of the stage"
            place.pop()
            continue
        place.append(part)
        path = os.path.join(stage, *place)
        if os.path.islink(path):
            followed += 1
            if followed > MOST_LINKS:
                return "the link goes round in a loop"
            target = os.readlink(path).split("/")
            if target[0] == "":
                return "the link leads through one whose target is an absolute path"
            place.pop()
            todo = target + todo
    return None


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
            if "\\" in relative:
                raise Refusal(f"{shown(path)}: the name holds a backslash, which Windows reads as a folder separator")
            info = os.lstat(path)
            if stat.S_ISLNK(info.st_mode):
                if not links_allowed:
                    raise Refusal(f"{shown(path)}: a zip holds no links")
                fault = link_fault(stage, relative)
                if fault:
                    raise Refusal(f"{shown(path)}: {fault} ({shown(os.readlink(path))}); only links within the stage are packed")
            elif not (stat.S_ISDIR(info.st_mode) or stat.S_ISREG(info.st_mode)):
                raise Refusal(f"{shown(path)}: {kind_of(info.st_mode)} cannot be packed")
            found.append(Entry(root + "/" + relative, path, info))
    found.sort(key=lambda e: e.name)
    seen = {}
    for e in found:
        other = seen.setdefault(e.name.casefold(), e)
        if other is not e:
            raise Refusal(f"{shown(other.path)} and {shown(e.path)}: the names differ only in case, "
                          "one file on a disk that ignores case")
    return found


def read(entry):
    """The file's bytes; a file that is no longer the regular file the walk
    found (replaced by a link, say) is refused, not followed."""
    try:
        fd = os.open(entry.path, os.O_RDONLY | getattr(os, "O_NOFOLLOW", 0) | getattr(os, "O_NONBLOCK", 0))
        with open(fd, "rb") as f:
            now = os.fstat(f.fileno())
            if not stat.S_ISREG(now.st_mode) or (now.st_dev, now.st_ino) != (entry.info.st_dev, entry.info.st_ino):
                raise Refusal(f"{shown(entry.path)}: changed while it was packed")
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
    temporary = None
    try:
        fd, temporary = tempfile.mkstemp(prefix="." + os.path.basename(output) + ".", suffix=".tmp", dir=folder)
        with open(fd, "wb") as out:
            (write_zip if kind == "zip" else write_tgz)(found, out, epoch)
        # mkstemp makes the file 0600; a package is an ordinary file.
        mask = os.umask(0)
        os.umask(mask)
        os.chmod(temporary, 0o666 & ~mask)
        os.replace(temporary, output)
        temporary = None
    except OSError as error:
        raise Refusal(f"cannot write {shown(output)}: {error.strerror}") from None
    finally:
        if temporary is not None:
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
