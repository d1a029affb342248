"""The Windows command line where standard output takes nothing: a closed output, a full disk
(/dev/full, which wine hands on as a file that is always full), a pipe whose reader has gone,
made by the caller and made by Windows itself. Each is exit status 4 and one line naming the
system's reason. Then --output: a file made or replaced whole, with nothing left beside it,
in folders past MAX_PATH too, after waiting for a program that held it open; and one that
cannot be written (a folder, a missing folder, a folder without write permission, a read-only
file, a file held open too long) left as it was, with one line that names the path as given.

    write_errors.py WINDOWS_EXE CLOSED_PIPE_LAUNCHER_EXE FILE_HOLDER_EXE
"""

import os
import re
import subprocess
import sys
import tempfile
import time

import wine_run

PREFIX = b"tardimancer-cli: cannot write to standard output: "
REQUESTS = [["--cycles", "2000"], ["--help"], ["--mhz", "4", "--print", "period"],
            ["--include", "--any-count", "--cycles", "2147483647"]]


def closed_output(exe, args):
    return wine_run.run(["bash", "-c", 'exec "$@" >&-', "-"] + wine_run.wine(exe), args)[::2]


def full_disk(exe, args):
    with open("/dev/full", "wb") as full:
        return wine_run.run(wine_run.wine(exe), args, stdout=full)[::2]


def unix_pipe_without_reader(exe, args):
    read_end, write_end = os.pipe()
    os.close(read_end)
    try:
        return wine_run.run(wine_run.wine(exe), args, stdout=write_end)[::2]
    finally:
        os.close(write_end)


def windows_pipe_without_reader(launcher, exe, args):
    status, out, err = wine_run.run(wine_run.wine(launcher), [exe] + args)
    if status != 0:
        raise RuntimeError("the launcher failed: %r" % err)
    first, _, rest = out.partition(b"\n")
    return int(first), rest


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def deep_folder(root, length):
    """A folder under `root` whose Windows path is `length` characters long (or one more),
    made of names of up to 100 characters (a Linux name holds at most 255 bytes)."""
    path = root
    while len(windows_path(path)) < length:
        room = length - len(windows_path(path)) - 1
        path = os.path.join(path, "d" * min(max(room, 1), 100))
    os.makedirs(path)
    return path


def unfinished(folder, name):
    """The files a run left beside `name`: .NAME.XXXXXX, the name the README gives."""
    pattern = r"\." + re.escape(name) + r"\.[A-Za-z0-9]{6}"
    return [n for n in os.listdir(folder) if re.fullmatch(pattern, n)]


class OutputFile:
    """--output under wine: its problems, none when all is well."""

    REQUEST = ["--include", "--cycles", "2000"]
    ENVIRONMENT = {"SOURCE_DATE_EPOCH": "0"}

    def __init__(self, exe, holder):
        self.exe, self.holder = exe, holder
        self.problems = []
        self.expected = self.run([])[1]

    def run(self, args):
        return wine_run.run(wine_run.wine(self.exe), self.REQUEST + args, self.ENVIRONMENT)

    def written(self, name, target, before=None):
        """The file made (before is None) or replaced whole, nothing left beside it."""
        if before is not None:
            with open(target, "wb") as old:
                old.write(before)
        status, out, err = self.run(["--output", windows_path(target)])
        with open(target, "rb") as written:
            text = written.read()
        if (status, out, err, text) != (0, b"", b"", self.expected):
            self.problems.append("%s: status %d, %r" % (name, status, err))
        if os.listdir(os.path.dirname(target)) != [os.path.basename(target)]:
            self.problems.append("%s: left %r beside the file" %
                                 (name, os.listdir(os.path.dirname(target))))

    def refused(self, name, target, reason, folder=None):
        """Status 4 and one line naming the path as given, its backslashes single, and
        `reason`; the file, if any, as it was, and nothing left in `folder` (the target's)."""
        before = open(target, "rb").read() if os.path.isfile(target) else None
        folder = folder or os.path.dirname(target)
        listed = sorted(os.listdir(folder)) if os.path.isdir(folder) else None
        status, out, err = self.run(["--output", windows_path(target)])
        line = ("tardimancer-cli: cannot write '%s': %s\n" %
                (windows_path(target), reason)).encode()
        if (status, out, err) != (4, b"", line):
            self.problems.append("%s: status %d, %r (expected 4, %r)" % (name, status, err, line))
        if before is not None and open(target, "rb").read() != before:
            self.problems.append("%s: the file was changed" % name)
        if listed is not None and sorted(os.listdir(folder)) != listed:
            self.problems.append("%s: left %r" % (name, sorted(os.listdir(folder))))

    def folder_without_room(self, root):
        """A folder that takes no new file: one without write permission, which only a user
        who is not root is held to (wine opens files in its server, as the user who runs it;
        a read-only mount in a namespace of the test's own would not reach that server)."""
        if os.geteuid() == 0:
            print("--output into a folder without write permission: not tried as root")
            return
        folder = os.path.join(root, "read-only")
        os.mkdir(folder, 0o555)
        target = os.path.join(folder, "delay.inc")
        line = ("tardimancer-cli: cannot write '%s': folder '%s': Access denied\n" %
                (windows_path(target), windows_path(folder))).encode()
        try:
            status, out, err = self.run(["--output", windows_path(target)])
        finally:
            os.chmod(folder, 0o755)
        if (status, out, err) != (4, b"", line):
            self.problems.append("--output into a folder without write permission: status %d, "
                                 "%r (expected 4, %r)" % (status, err, line))

    def held(self, target, seconds):
        """Runs with `target` held open by another program for `seconds`, then let go: the
        result, and what stood beside the target while the run waited for it."""
        holder = subprocess.Popen(wine_run.wine(self.holder) + [windows_path(target)],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  env=wine_run.environment({}))
        try:
            if holder.stdout.readline().strip() != b"open":
                raise RuntimeError("the holder did not open " + target)
            run = subprocess.Popen(
                wine_run.wine(self.exe) + self.REQUEST + ["--output", windows_path(target)],
                env=wine_run.environment(self.ENVIRONMENT), stdin=subprocess.DEVNULL,
                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            time.sleep(seconds)
            beside = unfinished(os.path.dirname(target), os.path.basename(target))
        finally:
            holder.stdin.close()
            holder.wait(timeout=60)
        out, err = run.communicate(timeout=60)
        return run.returncode, out, err, beside

    def check(self):
        with tempfile.TemporaryDirectory() as root:
            target = os.path.join(root, "delay.inc")
            self.written("--output over nothing", target)
            self.written("--output over an old file", target, b"old text\r\n")
            # Past MAX_PATH (260), where a fixed buffer of that size would overflow.
            for length in (300, 600):
                folder = deep_folder(os.path.join(root, "long%d" % length), length)
                self.written("--output into a folder of %d characters" % length,
                             os.path.join(folder, "delay.inc"), b"old text\r\n")
            self.refused("--output on a folder", root, "not a regular file", root)
            missing = os.path.join(root, "missing")
            self.refused("--output into a missing folder", os.path.join(missing, "delay.inc"),
                         "folder '%s': Path not found" % windows_path(missing))
            self.folder_without_room(root)
            # A read-only file (under wine, one without write permission) keeps its text and
            # its read-only attribute.
            os.chmod(target, 0o444)
            self.refused("--output over a read-only file", target, "the file is read-only")
            if os.stat(target).st_mode & 0o222:
                self.problems.append("--output over a read-only file made it writable")
            os.chmod(target, 0o644)
            # Held open briefly: the run waits for it, its unfinished file named as the README
            # says meanwhile, then replaces it.
            status, out, err, beside = self.held(target, 0.5)
            text = open(target, "rb").read()
            if (status, out, err, text) != (0, b"", b"", self.expected) or len(beside) != 1:
                self.problems.append("--output over a file held open for 0.5 s: status %d, %r, "
                                     "%r beside it" % (status, err, beside))
            # Held open for longer than the run waits: the file as it was, and why.
            with open(target, "wb") as old:
                old.write(b"old text\r\n")
            status, out, err, _ = self.held(target, 4)
            line = ("tardimancer-cli: cannot write '%s': the file is in use by another program\n"
                    % windows_path(target)).encode()
            if (status, out, err) != (4, b"", line) or \
                    open(target, "rb").read() != b"old text\r\n":
                self.problems.append("--output over a file held open: status %d, %r" %
                                     (status, err))
            if unfinished(root, "delay.inc"):
                self.problems.append("--output over a file held open left %r" %
                                     unfinished(root, "delay.inc"))
        return self.problems


def main():
    exe, launcher, holder = sys.argv[1], sys.argv[2], sys.argv[3]
    ways = [("a closed output", closed_output, b"Bad file descriptor"),
            ("a full disk", full_disk, b"No space left on device"),
            ("a pipe whose reader has gone", unix_pipe_without_reader, b"Broken pipe"),
            ("a Windows pipe whose reader has gone",
             lambda e, a: windows_pipe_without_reader(launcher, e, a), b"Broken pipe")]
    failures = 0
    for name, way, reason in ways:
        for args in REQUESTS:
            status, err = way(exe, args)
            expected = PREFIX + reason + b"\n"
            if (status, err) != (4, expected):
                failures += 1
                print("%s, %s: status %d, %r (expected 4, %r)" %
                      (name, " ".join(args), status, err, expected))
    print("write errors: %d ways x %d requests, %d wrong" %
          (len(ways), len(REQUESTS), failures))
    problems = OutputFile(exe, holder).check()
    for problem in problems:
        print(problem)
    print("--output: %d problems" % len(problems))
    return 1 if failures or problems else 0


if __name__ == "__main__":
    sys.exit(main())
