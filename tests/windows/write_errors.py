"""The Windows command line where standard output takes nothing: a closed output, a full disk
(/dev/full, which wine hands on as a file that is always full), a pipe whose reader has gone,
made by the caller and made by Windows itself. Each is exit status 4 and one line naming the
system's reason. Then --output: a file made or replaced whole, with nothing left beside it,
and one that cannot be written left as it was.

    write_errors.py WINDOWS_EXE CLOSED_PIPE_LAUNCHER_EXE
"""

import os
import subprocess
import sys
import tempfile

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


def output_file(exe):
    """The problems found with --output (none: an empty list)."""
    problems = []
    request = ["--include", "--cycles", "2000"]
    environment = {"SOURCE_DATE_EPOCH": "0"}
    _, expected, _ = wine_run.run(wine_run.wine(exe), request, environment)
    with tempfile.TemporaryDirectory() as folder:
        target = os.path.join(folder, "delay.inc")
        for before in (None, b"old text\r\n"):
            if before is not None:
                with open(target, "wb") as old:
                    old.write(before)
            status, out, err = wine_run.run(
                wine_run.wine(exe), request + ["--output", "Z:" + target.replace("/", "\\")],
                environment)
            with open(target, "rb") as written:
                text = written.read()
            if (status, out, err, text) != (0, b"", b"", expected):
                problems.append("--output over %s: status %d, %r" %
                                ("an old file" if before else "nothing", status, err))
        if os.listdir(folder) != ["delay.inc"]:
            problems.append("--output left %r beside the file" % os.listdir(folder))
        status, _, err = wine_run.run(wine_run.wine(exe),
                                      request + ["--output", "Z:" + folder.replace("/", "\\")])
        if status != 4 or not err.startswith(b"tardimancer-cli: cannot write ") or \
                err.count(b"\n") != 1:
            problems.append("--output on a folder: status %d, %r" % (status, err))
    return problems


def main():
    exe, launcher = sys.argv[1], sys.argv[2]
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
    problems = output_file(exe)
    for problem in problems:
        print(problem)
    print("--output: %d problems" % len(problems))
    return 1 if failures or problems else 0


if __name__ == "__main__":
    sys.exit(main())
