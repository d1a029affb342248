"""The Windows release zip: one folder named as the zip holding the exe that was built, its
README for Windows, the command line's guide and the license as Windows text files (CR LF,
the same text as in the source tree). The README opens with what the program is, how to run
it and --output. The exe carries its version and its manifest.

    zip_contents.py ZIP EXE
"""

import os
import sys
import zipfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
TEXTS = {"README.txt": "packaging/windows/README.txt", "COMMAND-LINE.txt": "docs/command-line.md",
         "LICENSE.txt": "LICENSE"}


def resources(exe, version):
    """What the exe carries for Windows: its version in the version resource (UTF-16, as
    Explorer's Properties read it) and a manifest that asks for long paths and no elevation."""
    with open(exe, "rb") as built:
        data = built.read()
    wrong = []
    for name, value in (("FileVersion", version), ("ProductVersion", version),
                        ("OriginalFilename", "tardimancer-cli.exe")):
        if (name + "\0\0" + value + "\0").encode("utf-16-le") not in data and \
                (name + "\0" + value + "\0").encode("utf-16-le") not in data:
            wrong.append("the exe's version resource has no %s %s" % (name, value))
    for words in (b"<ws2:longPathAware>true</ws2:longPathAware>", b'level="asInvoker"',
                  b'version="' + version.encode() + b'.0"'):
        if words not in data:
            wrong.append("the exe's manifest has no " + words.decode())
    return wrong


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
    wrong += resources(exe, folder.split("-")[2])
    for line in wrong:
        print(zip_path + ": " + line)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
