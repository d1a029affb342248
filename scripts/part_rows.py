#!/usr/bin/env python3
"""Writes the rows of listing/part_table.cpp from gputils' linker scripts.

The linker scripts (/usr/share/gputils/lkr/<part>_g.lkr) name every RAM range of a part:
DATABANK for banked RAM, SHAREBANK for RAM that more than one bank reaches (the first range
the real one, the PROTECTED ones its mirrors), ACCESSBANK for the PIC18 access bank. Their
CODEPAGE ranges give the program memory. Every GPR byte is checked against the part's header
(/usr/share/gputils/header/p<part>.inc, __BADRAM and __MAXRAM). A few scripts leave out or
get wrong facts the data sheets state; CORRECTIONS holds those, each with its reason.

  part_rows.py            print the rows
  part_rows.py --summary  one readable line a part
  part_rows.py --write F  replace the rows in F
  part_rows.py --check F  exit 1 if the rows in F differ from those the scripts give
"""

import argparse
import pathlib
import re
import sys

LKR = pathlib.Path("/usr/share/gputils/lkr")
HEADERS = pathlib.Path("/usr/share/gputils/header")

# Every part gpsim 0.31 simulates ("processor list" in gpsim -i), as of Debian 12.
GPSIM = """
pic10f200 pic10f202 pic10f204 pic10f220 pic10f222 pic10f320 pic10lf320 pic10f322 pic10lf322
pic12c508 pic12c509 pic12ce518 pic12ce519 pic12f508 pic12f509 pic12f510 pic12f629 pic12f675
pic12f683 pic12f1822 pic12lf1822 pic12f1840 pic12lf1840 pic16c54 pic16c55 pic16c56 pic16c61
pic16c62 pic16c62a pic16cr62 pic16c63 pic16c64 pic16c65 pic16c65a pic16c71 pic16c712 pic16c716
pic16c72 pic16c73 pic16c74 pic16c84 pic16cr83 pic16cr84 pic16f505 pic16f73 pic16f74 pic16f716
pic16f83 pic16f84 pic16f87 pic16f88 pic16f882 pic16f883 pic16f884 pic16f886 pic16f887 pic16f627
pic16f627a pic16f628 pic16f628a pic16f630 pic16f631 pic16f648 pic16f648a pic16f676 pic16f677
pic16f684 pic16f685 pic16f687 pic16f689 pic16f690 pic16f818 pic16f819 pic16f871 pic16f873
pic16f874 pic16f876 pic16f877 pic16f873a pic16f874a pic16f876a pic16f877a pic16f913 pic16f914
pic16f916 pic16f917 pic16f1503 pic16lf1503 pic16f1705 pic16lf1705 pic16f1709 pic16lf1709
pic16f1788 pic16lf1788 pic16f1823 pic16lf1823 pic16f1825 pic16lf1825 pic18c242 pic18c252
pic18c442 pic18c452 pic18f242 pic18f248 pic18f258 pic18f252 pic18f442 pic18f448 pic18f458
pic18f452 pic18f1220 pic18f1320 pic18f14k22 pic18f2221 pic18f2321 pic18f2420 pic18f2455
pic18f2520 pic18f2525 pic18f2550 pic18f2620 pic18f26k22 pic18f4221 pic18f4321 pic18f4420
pic18f4520 pic18f4550 pic18f4455 pic18f4620 pic18f6520
""".split()

# Listed by gpsim, but "unable to add a processor" when a program for them is loaded.
GPSIM_CANNOT_CREATE = {"pic16cr83", "pic16cr84"}

# Common current parts gputils knows that gpsim does not simulate.
CURRENT = """
pic12f1501 pic12f1571 pic12f1572 pic16f1454 pic16f1455 pic16f1459 pic16f1508 pic16f1509
pic16f1518 pic16f1519 pic16f1526 pic16f1619 pic16f1704 pic16f1708 pic16f1713 pic16f1716
pic16f1719 pic16f1824 pic16f1826 pic16f1827 pic16f1828 pic16f1829
pic16f1847 pic16f1933 pic16f1934 pic16f1936 pic16f1937 pic16f1938 pic16f1939 pic16f1947
pic12f615 pic12f617 pic16f616 pic16f1516 pic16f1517 pic16f722a pic16f723a pic16f724 pic16f726
pic16f727 pic16f946 pic16f84a pic10f206 pic12f519 pic16f526 pic16f54 pic16f57 pic16f59
pic18f13k22 pic18f13k50 pic18f14k50 pic18f23k22 pic18f24k22 pic18f25k22 pic18f43k22
pic18f44k22 pic18f45k22 pic18f46k22 pic18f24k50 pic18f25k50 pic18f45k50 pic18f25k80
pic18f26k80 pic18f45k80 pic18f46k80 pic18f2458 pic18f2553 pic18f4458 pic18f4553 pic18f26j50
pic18f46j50 pic18f27j53 pic18f47j53 pic18f2685 pic18f4685 pic18f8722
""".split()

FAMILY_BY_CONFIG = {0x300000: "Pic18", 0x8007: "Enhanced", 0x2007: "Midrange"}
BANK_SIZE = {"Baseline": 0x20, "Midrange": 0x80, "Enhanced": 0x80, "Pic18": 0x100}
PAGE_WORDS = {"Baseline": 512, "Midrange": 2048, "Enhanced": 2048, "Pic18": 0}

# Facts the data sheets state that a part's linker script leaves out: name -> {field: value}.
# PIC16C84, PIC16CR83, PIC16CR84: "the general purpose registers are mapped in both banks"
# (data sheets, register file map); their linker scripts name only the bank 0 addresses.
# PIC16F873(A), PIC16F874(A): 192 bytes, 0x20-0x7F and 0xA0-0xFF; bank 2 reaches bank 0's
# bytes and bank 3 bank 1's, so no RAM is common to all four (data sheets DS30292, DS39582).
# Their linker scripts copy those of the PIC16F876/877; their headers mark 0x110-0x11F and
# 0x190-0x19F as no RAM, which the check against the headers catches.
SMALL_87X = {"gpr": [(0x20, 0x7F), (0xA0, 0xFF)], "shared": None}
CORRECTIONS = {
    "PIC16C84": {"shared": (0x0C, 0x2F)},
    "PIC16CR83": {"shared": (0x0C, 0x2F)},
    "PIC16CR84": {"shared": (0x0C, 0x4F)},
    "PIC16F873": SMALL_87X,
    "PIC16F874": SMALL_87X,
    "PIC16F873A": SMALL_87X,
    "PIC16F874A": SMALL_87X,
    # PIC16F1619: 1024 bytes of RAM, bank 12's general-purpose registers 0x620-0x64F (data sheet
    # DS40001770, memory map). gputils 1.5 says so; 1.4's linker script ends bank 12 at 0x63F
    # and its header marks 0x640-0x64F as no RAM.
    "PIC16F1619": {"gpr": [(0x20, 0x7F)] + [(b * 0x80 + 0x20, b * 0x80 + 0x6F) for b in range(1, 12)]
                   + [(0x620, 0x64F)]},
}

# Bytes a part's header (that of some gputils version) calls no RAM, where the data sheet and
# the other version say they are: name -> (first, last).
HEADER_ERRATA = {"PIC16F1619": (0x640, 0x64F)}

LINE = re.compile(r"^\s*(CODEPAGE|DATABANK|SHAREBANK|ACCESSBANK)\s+NAME=(\S+)\s+"
                  r"START=(0x[0-9A-Fa-f]+)\s+END=(0x[0-9A-Fa-f]+)(.*)$")


def entries(part):
    """The script's ranges as (kind, name, start, end, protected), outside extended mode."""
    found, skipping = [], []
    for raw in (LKR / f"{part}_g.lkr").read_text(errors="replace").splitlines():
        line = raw.split("//")[0].strip()
        if line.startswith("#IFDEF"):
            skipping.append(line.split()[1] == "_EXTENDEDMODE")
        elif line.startswith("#ELSE"):
            skipping[-1] = not skipping[-1] if skipping[-1] is not None else None
        elif line.startswith("#FI"):
            skipping.pop()
        elif not any(skipping) and (m := LINE.match(line)):
            found.append((m[1], m[2], int(m[3], 16), int(m[4], 16), "PROTECTED" in m[5]))
    return found


def is_sfr(name):
    return name.lower().startswith(("sfr", "accesssfr", "bankedsfr", "registers"))


def joined(ranges):
    """The ranges with each run of adjacent ones made one."""
    out = []
    for start, end in ranges:
        if out and out[-1][1] + 1 == start:
            out[-1] = (out[-1][0], end)
        else:
            out.append((start, end))
    return out


def facts(gpsim_name):
    part = gpsim_name[3:]
    found = entries(part)
    # Flash data memory (PIC12F519, PIC16F526) is no program memory.
    code = [e for e in found if e[0] == "CODEPAGE"
            and not e[1].lower().lstrip(".").startswith(("flashdata", "eedata"))]
    config = min(e[2] for e in code if "config" in e[1].lower() or "cfgmem" in e[1].lower())
    # The J parts keep their configuration words in the last words of program memory; the
    # access bank marks every PIC18.
    pic18 = any(e[0] == "ACCESSBANK" for e in found)
    family = "Pic18" if pic18 else FAMILY_BY_CONFIG.get(config, "Baseline")
    # Program memory: every code page below the configuration and ID words.
    limit = {"Pic18": 0x200000, "Enhanced": 0x8000, "Midrange": 0x2000}.get(family, None)
    if limit is None:
        limit = min(e[2] for e in code if e[1].lower().lstrip(".") in ("idlocs", "config",
                                                                       "userid"))
    top = max(e[3] for e in code if e[2] < limit) + 1
    program_words = top // 2 if family == "Pic18" else top
    bank_size = BANK_SIZE[family]
    ram = [e for e in found if e[0] != "CODEPAGE"]
    highest = max(e[3] for e in ram)
    banks = 1
    while banks * bank_size <= highest:
        banks *= 2
    # General-purpose RAM: every range that is not a special function register and not a
    # mirror of one already taken: a PROTECTED SHAREBANK range at the same offsets in another
    # bank. Where two taken ranges have those offsets (PIC16F73: bank 2 mirrors bank 0, bank 3
    # bank 1) the script does not say which, and neither counts as reached from every bank.
    gpr, mirrors = [], {}
    for kind, name, start, end, protected in sorted(
            (e for e in ram if not is_sfr(e[1])), key=lambda e: e[2]):
        if kind == "SHAREBANK" and protected:
            offsets = (start % bank_size, end % bank_size)
            twins = [g for g in gpr if (g[0] % bank_size, g[1] % bank_size) == offsets]
            for twin in twins:
                mirrors.setdefault(twin, {twin[0] // bank_size})
            if len(twins) == 1:
                mirrors[twins[0]].add(start // bank_size)
            if twins:
                continue
        gpr.append((start, end))
    shared = None
    access = None
    if family == "Pic18":
        access = next((e[2], e[3]) for e in ram if e[0] == "ACCESSBANK" and not is_sfr(e[1]))
    elif banks == 1:
        shared = gpr[0] if len(gpr) == 1 else None
    else:
        shared = next((g for g, seen in sorted(mirrors.items()) if len(seen) == banks), None)
    row = dict(name="PIC" + part.upper(), family=family, gpr=joined(gpr), shared=shared, access=access,
               bank_size=bank_size, banks=banks, page_words=PAGE_WORDS[family],
               program_words=program_words, gpasm_name="p" + part,
               gpsim=gpsim_name in GPSIM and gpsim_name not in GPSIM_CANNOT_CREATE)
    row.update(CORRECTIONS.get(row["name"], {}))
    check_against_header(row)
    return row


def check_against_header(row):
    """Stops on a GPR byte that the part's header calls no RAM (__BADRAM, above __MAXRAM)."""
    text = (HEADERS / f"{row['gpasm_name']}.inc").read_text(errors="replace")
    bad = set()
    for m in re.finditer(r"__BADRAM\s+H'([0-9A-F]+)'(?:\s*-\s*H'([0-9A-F]+)')?", text, re.I):
        bad.update(range(int(m[1], 16), int(m[2] or m[1], 16) + 1))
    top = re.search(r"__MAXRAM\s+H'([0-9A-F]+)'", text, re.I)
    if row["name"] in HEADER_ERRATA:
        first, last = HEADER_ERRATA[row["name"]]
        bad.difference_update(range(first, last + 1))
    for first, last in row["gpr"]:
        for address in range(first, last + 1):
            if address in bad or (top and address > int(top[1], 16)):
                raise SystemExit(f"{row['name']}: 0x{address:X} is general-purpose RAM in the "
                                 f"linker script but no RAM in the header: correct the row")


def summary(row):
    gpr = " ".join(f"{a:X}-{b:X}" for a, b in row["gpr"])
    return (f"{row['name']:14} {row['family']:9} banks={row['banks']:<2} "
            f"shared={row['shared'] and '%X-%X' % row['shared']} "
            f"access={row['access'] and '%X-%X' % row['access']} words={row['program_words']} "
            f"gpsim={row['gpsim']} gpr={gpr}")


FAMILY_ORDER = ["Baseline", "Midrange", "Enhanced", "Pic18"]
BEGIN = "// BEGIN ROWS written by scripts/part_rows.py"
END = "// END ROWS"


def natural(name):
    return [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", name)]


def cpp_range(r):
    return f"RamRange{{0x{r[0]:02X}, 0x{r[1]:02X}}}" if r else "std::nullopt"


def cpp_rows(rows):
    """The C++ text between the markers: one GPR array per distinct layout, then the rows."""
    arrays, lines = {}, [BEGIN, "// clang-format off"]
    for row in rows:
        key = tuple(row["gpr"])
        if key not in arrays:
            arrays[key] = "k" + row["name"][3:].capitalize() + "Gpr"
            lines.append(f"constexpr RamRange {arrays[key]}[] = {{")
            ranges = [f"{{0x{a:02X}, 0x{b:02X}}}," for a, b in key]
            for at in range(0, len(ranges), 6):
                lines.append("    " + " ".join(ranges[at:at + 6]))
            lines.append("};")
    lines.append("")
    lines.append("// name, family, gpr, shared, access,")
    lines.append("//  bank size, banks, page words, program words, gpasm name, gpsim simulates")
    lines.append("constexpr PartFacts kParts[] = {")
    for r in rows:
        lines.append(
            f'    {{"{r["name"]}", Family::{r["family"]}, {arrays[tuple(r["gpr"])]}, '
            f'{cpp_range(r["shared"])}, {cpp_range(r["access"])},')
        lines.append(
            f'     0x{r["bank_size"]:X}, {r["banks"]}, {r["page_words"]}, '
            f'{r["program_words"]}, "{r["gpasm_name"]}", {"true" if r["gpsim"] else "false"}}},')
    lines.append("};")
    lines.append("// clang-format on")
    lines.append(END)
    return "\n".join(lines) + "\n"


def main():
    args = argparse.ArgumentParser()
    args.add_argument("--summary", action="store_true", help="one readable line a part")
    args.add_argument("--write", metavar="FILE", help="replace the rows in FILE")
    args.add_argument("--check", metavar="FILE", help="exit 1 if the rows in FILE differ")
    args = args.parse_args()
    rows = [facts(n) for n in GPSIM + CURRENT if (LKR / f"{n[3:]}_g.lkr").exists()]
    rows.sort(key=lambda r: (FAMILY_ORDER.index(r["family"]), natural(r["name"])))
    if args.summary:
        for row in rows:
            print(summary(row))
        return 0
    text = cpp_rows(rows)
    target = args.write or args.check
    if not target:
        sys.stdout.write(text)
        return 0
    old = pathlib.Path(target).read_text()
    head, rest = old.split(BEGIN, 1)
    new = head + text + rest.split(END + "\n", 1)[1]
    if args.check:
        if new != old:
            print(f"{target}: the rows differ from those gputils' linker scripts give; run "
                  f"scripts/part_rows.py --write {target}", file=sys.stderr)
            return 1
        return 0
    pathlib.Path(target).write_text(new)
    return 0


if __name__ == "__main__":
    sys.exit(main())
