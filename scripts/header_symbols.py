#!/usr/bin/env python3
"""Writes listing/header_symbols.cpp: the symbols each part's gputils header defines.

A program for a part includes its header (/usr/share/gputils/header/p<part>.inc), which
defines every register, bit and configuration name of that part with EQU. A routine label or
counter of the same spelling would be defined twice and the program would not assemble, so
the writer refuses it for that part; gpasm compares symbols case by case, and so does the
table. The table holds every symbol once, sorted, and each part's set as the edits from a set
before it (most parts differ from a sibling by a few names), so that it stays small.

gputils 1.4 (Debian 12) and 1.5 (Debian 13) give some parts' headers other symbols; a name
either defines clashes for the users of that version. scripts/header_symbols_versions.txt
lists what each version's headers alone define: the other version's are added to the
installed headers, and the installed version's are checked against them, so that the table
is the same on both.

  header_symbols.py            print the file
  header_symbols.py --write F  write it to F
  header_symbols.py --check F  exit 1 if F differs from what the headers give
"""

import argparse
import pathlib
import re
import subprocess
import sys

HEADERS = pathlib.Path("/usr/share/gputils/header")
VERSIONS = pathlib.Path(__file__).resolve().parent / "header_symbols_versions.txt"
PARTS = pathlib.Path(__file__).resolve().parent.parent / "listing" / "part_table.cpp"
EQU = re.compile(r"^\s*([A-Za-z_]\w*)\s+EQU\s", re.IGNORECASE)
REMOVED = 0x8000


def part_names():
    """The gpasm names of the table's parts, in the table's order."""
    return re.findall(r'"(p1[0-9a-z]+)", (?:true|false)\}', PARTS.read_text())


def symbols(gpasm_name):
    found = set()
    for line in (HEADERS / f"{gpasm_name}.inc").read_text(errors="replace").splitlines():
        if m := EQU.match(line):
            found.add(m[1])
    return frozenset(found)


def installed_version():
    """gpasm's version, major and minor ("1.4")."""
    run = subprocess.run(["gpasm", "--version"], capture_output=True, text=True)
    banner = run.stdout + run.stderr
    m = re.match(r"gpasm-(\d+\.\d+)", banner)
    if not m:
        raise SystemExit(f"gpasm gave no version: {banner!r}")
    return m[1]


def version_symbols():
    """{part: symbols} that the installed version's headers do not define but another's do,
    after checking that those listed for the installed version are in its headers."""
    installed, others = installed_version(), {}
    for line in VERSIONS.read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        version, part, *names = line.split()
        if version == installed:
            stale = set(names) - symbols(part)
            if stale:
                raise SystemExit(f"{VERSIONS.name}: gputils {version}'s header of {part} does not "
                                 f"define {', '.join(sorted(stale))}")
        else:
            others.setdefault(part, set()).update(names)
    return others


def text():
    names = part_names()
    others = version_symbols()
    sets = {name: symbols(name) | others.get(name, frozenset()) for name in names}
    union = sorted(set().union(*sets.values()))
    index = {s: i for i, s in enumerate(union)}
    assert len(union) < REMOVED
    distinct, part_set = [], {}
    for name in names:
        if sets[name] not in distinct:
            distinct.append(sets[name])
        part_set[name] = distinct.index(sets[name])
    # Each set as edits from the earlier set nearest to it, or from nothing.
    rows, edits = [], []
    for at, s in enumerate(distinct):
        base, diff = -1, len(s)
        for b in range(at):
            if len(s ^ distinct[b]) < diff:
                base, diff = b, len(s ^ distinct[b])
        before = distinct[base] if base >= 0 else frozenset()
        mine = sorted([index[x] for x in s - before] +
                      [index[x] | REMOVED for x in before - s], key=lambda v: v & ~REMOVED)
        rows.append((base, len(edits), len(mine)))
        edits.extend(mine)
    out = ["// Written by scripts/header_symbols.py from gputils' headers: do not edit.",
           '#include "listing/header_symbols.h"', "", "#include <algorithm>", "#include <cstdint>",
           "#include <iterator>", "", "namespace tardimancer::listing {", "namespace {", "",
           "// clang-format off", "constexpr std::string_view kSymbols[] = {"]
    line = "   "
    for s in union:
        item = f' "{s}",'
        if len(line) + len(item) > 99:
            out.append(line)
            line = "   "
        line += item
    out += [line, "};", "",
            "// A symbol's index in kSymbols, with kRemoved where the set drops it from its base.",
            f"constexpr std::uint16_t kRemoved = 0x{REMOVED:X};",
            "constexpr std::uint16_t kEdits[] = {"]
    for at in range(0, len(edits), 12):
        out.append("    " + " ".join(f"{e}," for e in edits[at:at + 12]))
    out += ["};", "", "struct SymbolSet {", "    int base;  // the set it edits, or -1 for none",
            "    std::uint32_t first;  // its edits in kEdits, by symbol index",
            "    std::uint32_t count;", "};", "constexpr SymbolSet kSets[] = {"]
    for at in range(0, len(rows), 6):
        out.append("    " + " ".join(f"{{{b}, {f}, {c}}}," for b, f, c in rows[at:at + 6]))
    out += ["};", "", "struct PartSymbols {", "    std::string_view gpasm_name;",
            "    int set;", "};", "constexpr PartSymbols kParts[] = {"]
    items = [f'{{"{n}", {part_set[n]}}},' for n in names]
    for at in range(0, len(items), 5):
        out.append("    " + " ".join(items[at:at + 5]))
    out += ["};", "// clang-format on", "", "}  // namespace", "",
            "bool HeaderDefines(const PartFacts& part, std::string_view symbol) {",
            "    const auto* found = std::lower_bound(std::begin(kSymbols), std::end(kSymbols), symbol);",
            "    const auto* entry = std::find_if(std::begin(kParts), std::end(kParts),",
            "                                     [&](const PartSymbols& p) {",
            "                                         return p.gpasm_name == part.gpasm_name;",
            "                                     });",
            "    if (found == std::end(kSymbols) || *found != symbol || entry == std::end(kParts)) {",
            "        return false;", "    }",
            "    const auto index = static_cast<std::uint16_t>(found - std::begin(kSymbols));",
            "    // The nearest set in the chain that edits the symbol says whether the part has it.",
            "    for (int at = entry->set; at >= 0; at = kSets[at].base) {",
            "        const SymbolSet& set = kSets[at];",
            "        const auto* first = std::begin(kEdits) + set.first;",
            "        const auto* last = first + set.count;",
            "        const auto* edit = std::find_if(first, last, [&](std::uint16_t e) {",
            "            return (e & static_cast<std::uint16_t>(~kRemoved)) == index;",
            "        });",
            "        if (edit != last) {", "            return (*edit & kRemoved) == 0;", "        }",
            "    }", "    return false;", "}", "", "}  // namespace tardimancer::listing", ""]
    return "\n".join(out)


def main():
    args = argparse.ArgumentParser()
    args.add_argument("--write", metavar="FILE")
    args.add_argument("--check", metavar="FILE")
    args = args.parse_args()
    new = text()
    if args.write:
        pathlib.Path(args.write).write_text(new)
    elif args.check:
        if pathlib.Path(args.check).read_text() != new:
            print(f"{args.check} differs from what gputils' headers give: run "
                  f"scripts/header_symbols.py --write {args.check}", file=sys.stderr)
            return 1
    else:
        sys.stdout.write(new)
    return 0


if __name__ == "__main__":
    sys.exit(main())
