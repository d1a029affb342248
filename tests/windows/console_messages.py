"""The Windows command line's messages in a console: written as UTF-16, so that an argument
echoed in a message shows as typed whatever the console's code page (written as UTF-8 bytes,
a cp437 console would show ２ as ∩╝Æ). Under wine, a program whose standard error is a terminal
writes to a console, which wine draws on that terminal in UTF-8; `script` gives it one.

    console_messages.py WINDOWS_EXE
"""

import re
import shlex
import sys

import wine_run

# Cursor movements and the like, with which wine draws its console on the terminal.
_TERMINAL_CONTROL = re.compile(r"\x1b\[[0-9;?]*[A-Za-z]")

CASES = [(["--cycles", "２０００"],
          "tardimancer-cli: cycle count '２０００' is not a decimal number"),
         (["--clock", "4MHz", "--delay", "Ωmega=1ms"],
          "tardimancer-cli: --delay 'Ωmega=1ms': a name is letters, digits and _, "
          "not starting with a digit")]


def main():
    exe = sys.argv[1]
    wrong = 0
    for args, message in CASES:
        command = " ".join(shlex.quote(word) for word in wine_run.wine(exe) + args)
        status, out, _ = wine_run.run(["script", "-qec", command, "/dev/null"], [])
        shown = _TERMINAL_CONTROL.sub("", out.decode("utf-8", "replace"))
        # The terminal also shows what Debian's wine starter says to one (that wine32 is
        # missing); the message is the last. Blanks and line ends are as the console draws
        # them, which may be cursor movements and a wrap at 80 columns.
        shown = shown[shown.rfind("tardimancer-cli:"):]
        if status != 2 or re.sub(r"\s", "", shown) != re.sub(r"\s", "", message):
            wrong += 1
            print("%s: status %d, the console shows %r" % (" ".join(args), status, shown))
    print("console messages: %d cases, %d wrong" % (len(CASES), wrong))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
