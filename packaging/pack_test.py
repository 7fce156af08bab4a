#!/usr/bin/env python3
"""scripts/pack.py on stages a release never makes but a user's folder may
hold: every refusal is one line and an exit status, with nothing written;
what it packs is the same bytes whatever the inodes and however the stage is
named.

    pack_test.py PACK_SCRIPT
"""
import io
import os
import socket
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile

PACK = None


def run(args, cwd=None, env=None):
    environ = dict(os.environ)
    environ.pop("SOURCE_DATE_EPOCH", None)
    environ.update(env or {})
    # The timeout only keeps a hanging packer from stalling the suite.
    return subprocess.run([sys.executable, PACK] + args, cwd=cwd, env=environ, capture_output=True, timeout=120)


def make_stage(top):
    stage = os.path.join(top, "swell-9.9.9-test")
    os.makedirs(os.path.join(stage, "docs"))
    with open(os.path.join(stage, "README.md"), "w") as f:
        f.write("readme\n")
    with open(os.path.join(stage, "docs", "notes.md"), "w") as f:
        f.write("notes\n")
    return stage


def add_fifo(stage):
    os.mkfifo(os.path.join(stage, "docs", "pipe"))


def add_socket(stage):
    s = socket.socket(socket.AF_UNIX)
    s.bind(os.path.join(stage, "docs", "socket"))
    s.close()


def add_bad_name(stage):
    with open(os.fsencode(os.path.join(stage, "docs")) + b"/caf\xe9.md", "wb") as f:
        f.write(b"x")


def add_link(stage):
    os.symlink("README.md", os.path.join(stage, "link"))


def add_backslash_name(stage):
    with open(os.path.join(stage, "docs", "..\\..\\Windows\\evil.txt"), "w") as f:
        f.write("x")


def add_case_twin(stage):
    with open(os.path.join(stage, "readme.md"), "w") as f:
        f.write("another\n")


def add_case_twin_folder(stage):
    os.makedirs(os.path.join(stage, "Docs"))


def add_absolute_link(stage):
    os.symlink("/etc/hostname", os.path.join(stage, "docs", "host"))


def add_climbing_link(stage):
    os.symlink("../../outside.txt", os.path.join(stage, "docs", "out"))


def add_link_climbing_through_a_link(stage):
    # "here/.." is the stage's own folder only as text: here is the stage.
    os.symlink(".", os.path.join(stage, "here"))
    os.symlink("../here/../outside.txt", os.path.join(stage, "docs", "sly"))


def add_link_through_an_absolute_one(stage):
    os.symlink("/etc", os.path.join(stage, "etc"))
    os.symlink("../etc/hostname", os.path.join(stage, "docs", "sly"))


def add_link_loop(stage):
    os.symlink("b", os.path.join(stage, "a"))
    os.symlink("a", os.path.join(stage, "b"))


def nothing(stage):
    pass


# (title, format, change to the stage, SOURCE_DATE_EPOCH or None, output inside
# the stage, status, what the one line says)
REFUSALS = [
    ("fifo", "tgz", add_fifo, None, False, 1, "docs/pipe: a FIFO cannot be packed"),
    ("fifo_zip", "zip", add_fifo, None, False, 1, "docs/pipe: a FIFO cannot be packed"),
    ("socket", "tgz", add_socket, None, False, 1, "docs/socket: a socket cannot be packed"),
    ("name_not_utf8", "tgz", add_bad_name, None, False, 1, "docs/caf\\xe9.md: the name is not UTF-8"),
    ("name_not_utf8_zip", "zip", add_bad_name, None, False, 1, "docs/caf\\xe9.md: the name is not UTF-8"),
    ("epoch_not_a_number", "tgz", nothing, "abc", False, 1,
     "SOURCE_DATE_EPOCH must be a whole number of seconds since 1970, got 'abc'"),
    ("epoch_negative", "zip", nothing, "-5", False, 1, "got '-5'"),
    ("epoch_float", "tgz", nothing, "1.5e9", False, 1, "got '1.5e9'"),
    ("epoch_empty", "tgz", nothing, "", False, 1, "got ''"),
    ("epoch_after_2107_zip", "zip", nothing, "4354819200", False, 1, "is after 2107, which a zip cannot hold"),
    ("output_inside_the_stage", "tgz", nothing, None, True, 1, "is inside the stage"),
    ("output_inside_the_stage_zip", "zip", nothing, None, True, 1, "is inside the stage"),
    ("link_in_a_zip", "zip", add_link, None, False, 1, "link: a zip holds no links"),
    ("backslash", "tgz", add_backslash_name, None, False, 1,
     "evil.txt: the name holds a backslash, which Windows reads as a folder separator"),
    ("backslash_zip", "zip", add_backslash_name, None, False, 1, "the name holds a backslash"),
    ("case_twins", "tgz", add_case_twin, None, False, 1,
     "swell-9.9.9-test/readme.md: the names differ only in case"),
    ("case_twins_zip", "zip", add_case_twin, None, False, 1, "the names differ only in case"),
    ("case_twin_folders", "zip", add_case_twin_folder, None, False, 1, "the names differ only in case"),
    ("absolute_link", "tgz", add_absolute_link, None, False, 1,
     "docs/host: the link's target is an absolute path (/etc/hostname)"),
    ("climbing_link", "tgz", add_climbing_link, None, False, 1,
     "docs/out: the link leads out of the stage (../../outside.txt)"),
    ("link_climbing_through_a_link", "tgz", add_link_climbing_through_a_link, None, False, 1,
     "docs/sly: the link leads out of the stage"),
    ("link_through_an_absolute_link", "tgz", add_link_through_an_absolute_one, None, False, 1,
     "the link's target is an absolute path (/etc)"),
    ("link_loop", "tgz", add_link_loop, None, False, 1, "the link goes round in a loop"),
]


class Refusals(unittest.TestCase):
    def test_each_is_one_line_and_writes_nothing(self):
        for title, kind, change, epoch, inside, status, says in REFUSALS:
            with self.subTest(title), tempfile.TemporaryDirectory() as top:
                stage = make_stage(top)
                change(stage)
                output = os.path.join(stage if inside else top, "out." + kind)
                before = sorted(os.listdir(top)), sorted(os.listdir(stage))
                result = run([kind, stage, output], env=None if epoch is None else {"SOURCE_DATE_EPOCH": epoch})
                err = result.stderr.decode("utf-8", "replace")
                self.assertEqual(result.returncode, status, err)
                self.assertEqual(err.count("\n"), 1, err)
                self.assertTrue(err.startswith("pack.py: "), err)
                self.assertIn(says, err)
                self.assertNotIn("Traceback", err)
                self.assertFalse(os.path.exists(output))
                self.assertEqual((sorted(os.listdir(top)), sorted(os.listdir(stage))), before, "something was written")

    def test_usage(self):
        with tempfile.TemporaryDirectory() as top:
            for args, says in [([], "usage: pack.py zip|tgz STAGE OUTPUT"),
                               (["rar", top, top + "/x"], "usage: pack.py zip|tgz STAGE OUTPUT"),
                               (["tgz", top + "/missing", top + "/x"], "is not a folder")]:
                with self.subTest(args=args):
                    result = run(args)
                    self.assertEqual(result.returncode, 2)
                    self.assertEqual(result.stderr.decode().count("\n"), 1)
                    self.assertIn(says, result.stderr.decode())


def members(kind, path):
    """(name, type, bytes) of every entry, in archive order."""
    if kind == "zip":
        with zipfile.ZipFile(path) as z:
            return [(i.filename, "dir" if i.is_dir() else "file", z.read(i)) for i in z.infolist()]
    with tarfile.open(path) as t:
        out = []
        for m in t.getmembers():
            kind_name = "file" if m.isreg() else "dir" if m.isdir() else "link" if m.issym() else "hardlink"
            out.append((m.name, kind_name, t.extractfile(m).read() if m.isreg() else b""))
        return out


class Packs(unittest.TestCase):
    def test_hard_links_are_whole_files_and_bytes_do_not_depend_on_inodes(self):
        for kind in ("tgz", "zip"):
            with self.subTest(kind), tempfile.TemporaryDirectory() as top:
                linked = make_stage(os.path.join(top, "a"))
                os.link(os.path.join(linked, "README.md"), os.path.join(linked, "docs", "README.md"))
                copied = make_stage(os.path.join(top, "b"))
                with open(os.path.join(copied, "docs", "README.md"), "w") as f:
                    f.write("readme\n")
                outs = []
                for stage in (linked, copied):
                    outs.append(os.path.join(top, os.path.basename(os.path.dirname(stage)) + "." + kind))
                    result = run([kind, stage, outs[-1]], env={"SOURCE_DATE_EPOCH": "1798634592"})
                    self.assertEqual(result.returncode, 0, result.stderr)
                entries = members(kind, outs[0])
                self.assertIn(("swell-9.9.9-test/docs/README.md", "file", b"readme\n"), entries)
                with open(outs[0], "rb") as a, open(outs[1], "rb") as b:
                    self.assertEqual(a.read(), b.read(), "a hard link packed otherwise than a copy")

    def test_the_stage_is_named_by_its_folder_however_it_is_given(self):
        for kind in ("tgz", "zip"):
            with self.subTest(kind), tempfile.TemporaryDirectory() as top:
                stage = make_stage(top)
                outs = {}
                for label, args, cwd in [("path", [stage], None), ("dot", ["."], stage),
                                         ("slash", [stage + "/"], None), ("dot_slash", ["./"], stage),
                                         ("relative", ["./swell-9.9.9-test"], top)]:
                    outs[label] = os.path.join(top, label + "." + kind)
                    result = run([kind] + args + [outs[label]], cwd=cwd)
                    self.assertEqual(result.returncode, 0, (label, result.stderr))
                names = [name for name, _, _ in members(kind, outs["path"])]
                self.assertTrue(all(n.startswith("swell-9.9.9-test") for n in names), names)
                for label, path in outs.items():
                    with open(path, "rb") as a, open(outs["path"], "rb") as b:
                        self.assertEqual(a.read(), b.read(), label)

    def test_the_temporary_is_a_new_file(self):
        """A file or link placed where a temporary might go is never written
        through: one under the name the packer's own process id would give,
        planted by the shell that becomes the packer."""
        for kind in ("tgz", "zip"):
            with self.subTest(kind), tempfile.TemporaryDirectory() as top:
                stage = make_stage(top)
                victim = os.path.join(top, "victim.txt")
                with open(victim, "w") as f:
                    f.write("mine\n")
                output = os.path.join(top, "out." + kind)
                script = (f'ln -s "{victim}" "{top}/.out.{kind}.$$.tmp" && '
                          f'exec "{sys.executable}" "{PACK}" {kind} "{stage}" "{output}"')
                result = subprocess.run(["sh", "-c", script], capture_output=True, timeout=120)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(victim) as f:
                    self.assertEqual(f.read(), "mine\n")
                self.assertFalse(os.path.islink(output))
                self.assertIn("swell-9.9.9-test/README.md", [n for n, _, _ in members(kind, output)])
                # What is left of temporaries is the planted link alone.
                left = [n for n in os.listdir(top) if n.endswith(".tmp")]
                self.assertEqual(len(left), 1, left)
                self.assertTrue(os.path.islink(os.path.join(top, left[0])))

    def test_links_within_the_stage_are_kept(self):
        with tempfile.TemporaryDirectory() as top:
            stage = make_stage(top)
            os.symlink("docs", os.path.join(stage, "folder-link"))
            os.symlink("../README.md", os.path.join(stage, "docs", "up"))
            os.symlink("../folder-link/notes.md", os.path.join(stage, "docs", "through"))
            result = run(["tgz", stage, os.path.join(top, "out.tgz")])
            self.assertEqual(result.returncode, 0, result.stderr)
            with tarfile.open(os.path.join(top, "out.tgz")) as t:
                self.assertEqual(t.getmember("swell-9.9.9-test/docs/through").linkname, "../folder-link/notes.md")

    def test_links_in_a_tgz_are_links(self):
        with tempfile.TemporaryDirectory() as top:
            stage = make_stage(top)
            add_link(stage)
            result = run(["tgz", stage, os.path.join(top, "out.tgz")])
            self.assertEqual(result.returncode, 0, result.stderr)
            with tarfile.open(os.path.join(top, "out.tgz")) as t:
                self.assertEqual(t.getmember("swell-9.9.9-test/link").linkname, "README.md")


if __name__ == "__main__":
    PACK = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
