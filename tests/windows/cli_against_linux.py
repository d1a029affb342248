"""The Windows command line under wine against the Linux one, byte for byte: exit status,
standard output and standard error, on every argument set of argument_sets.py.

    cli_against_linux.py WINDOWS_EXE LINUX_CLI [JOBS]
"""

import concurrent.futures
import sys

import argument_sets
import wine_run


# Status 1 with nothing written: wine's own failure to start a program. The program's status 1,
# a conversion fault, always comes with its message.
_WINE_DID_NOT_START = (1, b"", b"")


# --verify runs gputils and gpsim, which the Windows program does not: it writes what the Linux
# program writes without --verify, then one line, and exits with 7.
VERIFY_UNAVAILABLE = (b"tardimancer-cli: --verify needs gputils and gpsim, which this build "
                      b"does not run: use the Linux program\n")
VERIFY_CASES = [["--verify", "--include", "--cycles", "2000"],
                ["--clock", "4MHz", "--delay", "Wait=1ms", "--module", "--verify"]]


def _shown(data, limit=300):
    text = repr(data)
    return text if len(text) <= limit else text[:limit] + "..."


def main():
    exe, linux = sys.argv[1], sys.argv[2]
    jobs = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    cases = argument_sets.argument_sets()

    def both(case):
        env = dict(case.env)
        return (wine_run.run(wine_run.wine(exe), case.args, env),
                wine_run.run([linux], case.args, env))

    # A few at a time: each wine start waits on the one wineserver much of its time.
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(both, cases))

    differences = 0
    restarted = 0
    statuses = {}
    for case, (windows, ours) in zip(cases, results):
        statuses[ours[0]] = statuses.get(ours[0], 0) + 1
        if windows != ours and windows == _WINE_DID_NOT_START:
            # Once seen in thousands of runs; the program itself never ends so.
            restarted += 1
            print("wine did not start the program for", _shown(case.args), "; run again")
            windows = wine_run.run(wine_run.wine(exe), case.args, dict(case.env))
        if windows != ours:
            differences += 1
            if differences <= 10:
                print("differs:", _shown(case.args), "env", case.env)
                for label, a, b in zip(("status", "stdout", "stderr"), windows, ours):
                    if a != b:
                        print("  %s: windows %s\n  %s  linux   %s" %
                              (label, _shown(a), " " * len(label), _shown(b)))
    for args in VERIFY_CASES:
        windows = wine_run.run(wine_run.wine(exe), args)
        unverified = wine_run.run([linux], [word for word in args if word != "--verify"])
        if windows != (7, unverified[1], VERIFY_UNAVAILABLE):
            differences += 1
            print("--verify differs:", _shown(args), _shown(windows[0]), _shown(windows[2]))
    summary = ", ".join("%d with status %d" % (n, s) for s, n in sorted(statuses.items()))
    print("%d argument sets (%s) and %d with --verify: %d differ" %
          (len(cases), summary, len(VERIFY_CASES), differences) +
          (", %d run again after wine did not start the program" % restarted if restarted else ""))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
