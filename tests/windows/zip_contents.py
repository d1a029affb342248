"""The Windows release zip: one folder named as the zip holding the exe that was built, its
README for Windows, the command line's guide and the license as Windows text files (CR LF,
the same text as in the source tree). The README opens with what the program is, how to run
it and --output.

    zip_contents.py ZIP EXE
"""

import os
import sys
import zipfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TEXTS = {"README.txt": "packaging/windows/README.txt", "COMMAND-LINE.txt": "docs/command-line.md",
         "LICENSE.txt": "LICENSE"}


def main():
    zip_path, exe = sys.argv[1], sys.argv[2]
    folder = os.path.basename(zip_path)[:-len(".zip")]
    wrong = []
    with zipfile.ZipFile(zip_path) as archive:
        names = sorted(archive.namelist())
        wanted = sorted(folder + "/" + name for name in ["tardimancer-cli.exe", *TEXTS])
        if names != wanted:
            wrong.append("members %s, expected %s" % (names, wanted))
        else:
            with open(exe, "rb") as built:
                if archive.read(folder + "/tardimancer-cli.exe") != built.read():
                    wrong.append("the zip's exe is not the one built")
            for name, source in TEXTS.items():
                data = archive.read(folder + "/" + name)
                with open(os.path.join(ROOT, source), "rb") as original:
                    text = original.read()
                if data.count(b"\n") != data.count(b"\r\n") or data.count(b"\n") == 0:
                    wrong.append(name + " has a line end that is not CR LF")
                if data.replace(b"\r\n", b"\n") != text:
                    wrong.append(name + " is not " + source)
            opening = archive.read(folder + "/README.txt")[:1500]
            for words in (b"tardimancer-cli.exe", b"PIC", b"PowerShell", b"--output"):
                if words not in opening:
                    wrong.append("README.txt does not open with " + words.decode())
    for line in wrong:
        print(zip_path + ": " + line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
