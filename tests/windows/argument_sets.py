"""The argument sets the Windows command line is held to the Linux one on: every option, road,
family and form, refusals, faults and bad input, made the same on every run (a fixed table and
a seeded random mix). Only what a Windows command line can carry: no invalid UTF-8, no NUL."""

import random
from typing import NamedTuple


class Case(NamedTuple):
    args: tuple
    env: tuple = ()  # (name, value) pairs over wine_run.BASE; a value of None unsets


FAMILIES = ["midrange", "enhanced", "baseline", "pic18"]

# Counts at the edges of the shapes and of what three loops reach, and beyond.
COUNTS = ["1", "2", "3", "4", "5", "11", "12", "13", "20", "255", "256", "257", "767", "768",
          "769", "1027", "2000", "65535", "65536", "196608", "452956", "1000000", "60937859",
          "60937860", "123456789", "587465768", "587465769", "2147483647"]
BAD_COUNTS = ["0", "-5", "+7", "12.5", "1e3", "12x", "", " 12", "2147483648",
              "99999999999999999999999", "abc", "２０００", "٢٠٠٠", "\x1b[2J\n999",
              "9" * 80 + "…", "0x10", "1,000", "\t7"]

MHZ = ["4", "3.58", "20", "0.032768", "6", "48", "", "1e39", "1e-38", "abc", "0", "-4",
       "4,5", "1E1", ".5", "4.", "３.５８", "1e-3"]
MS = ["1", "0.5", "1000", "100000", "200000", "", "-1", "0", "-.5", "2147484", "1e3", "abc",
      "0.001", "２"]

CLOCKS = ["4MHz", "20MHz", "32.768kHz", "3.579545MHz", "1Hz", "32.768 kHz", "48MHz", "6MHz",
          "4mhz", "4", "4,5MHz", "0MHz", "1e6Hz", "-4MHz", "4 MHz", "4MHz ", "4ＭHz", ""]
DELAYS = ["1ms", "1s", "1.5ms", "100ns", "10us", "7cycles", "A=1.5cycles", "Wait1ms=1ms",
          "Wait1s=1s", "Big=60937860cycles", "1..5ms", "-1ms", "=1ms", "2147.483648s", "100s",
          "0.1s", "1 parsec", "5", "x-y=1ms", "1ms=2", "Ωmega=1ms", ""]
ROUNDS = ["nearest", "up", "down", "sideways", "UP", ""]
PRINTS = ["listing", "period", "cycles", "assembly", ""]

NAMES = ["Wait", "_x", "DEMORA", "Delay_2ms", "a" * 32, "a" * 33, "9bad", "Wait-1", "",
         "Ünï", "PLoop0", "Vako0"]
REGISTERS = ["R0,R1,R2", "a,b", "x", "a,a,b", "", "1x,b,c", "A,B,C,D", "r0, r1", "R0,R1,R2,R3,R4"]
DECLARES = ["cblock", "none", "cblock=0x40", "cblock=0x1000", "cblock=zz", "cblock 0x20",
            "cblock=0x7f", "CBLOCK"]
BAD_FAMILIES = ["z80", "", "PIC18", "mid"]
PARTS = ["16f877a", "PIC18F4550", "16F84A", "10f200", "12f1822", "16f1827", "pic16f628a",
         "18f452", "12f508", "16f54"]
BAD_PARTS = ["zzz", "", "16f87７a", "PIC 16F84A"]

EPOCHS = ["0", "59", "86399", "86400", "951782400", "951868799", "2147483647", "2147483648",
          "4107542399", "4107542400", "13569465599", "253402300799", "253402300800", "", "abc",
          "-1", "1.5", " 1", "+1", "99999999999999999999", "９２０８１５５０９"]


def _fixed():
    cases = []
    add = lambda *args, env=(): cases.append(Case(tuple(args), tuple(env)))

    for args in ([], ["--help"], ["-h"], ["--version"], ["--cycles", "5", "--help"],
                 ["--version", "--help"], ["--frobnicate", "--help"], ["stray", "-h"],
                 ["--include=yes", "--help"], ["--mhz", "--help"], ["--help", "--cycles"],
                 ["--delay", "1 parsec", "--version", "--help"], ["--frobnicate"], ["2000"],
                 ["-x"], ["-"], ["--"], ["--cycles"], ["--cycles", "-h"], ["--cycles="],
                 ["--\x07" + "x" * 70], ["--include", "--name", "--cycles", "5"]):
        add(*args)
    for count in COUNTS:
        add("--cycles", count)
        add("--cycles=" + count, "--any-count")
        add("--include", "--cycles", count)
    for count in BAD_COUNTS:
        add("--cycles", count)
    for family in FAMILIES + BAD_FAMILIES:
        for road in (["--cycles", "2000"], ["--mhz", "4", "--ms", "2"],
                     ["--clock", "4MHz", "--delay", "2ms"], ["--cycles", "60937860"],
                     ["--any-count", "--cycles", "60937860"]):
            add(*road, "--family", family)
            add("--include", *road, "--family=" + family)
    for mhz in MHZ:
        add("--mhz", mhz, "--print", "period")
        add("--mhz", mhz, "--ms", "10")
    for ms in MS:
        add("--mhz", "4", "--ms", ms, "--print", "cycles")
        add("--mhz=3.58", "--ms=" + ms)
    for clock in CLOCKS:
        add("--clock", clock, "--delay", "1ms", "--print", "cycles")
    for delay in DELAYS:
        add("--clock", "4MHz", "--delay", delay)
        add("--include", "--clock", "3.579545MHz", "--delay", delay, "--round", "up")
    for mode in ROUNDS:
        add("--clock", "3.579545MHz", "--delay", "1s", "--round", mode, "--print", "cycles")
    for what in PRINTS:
        add("--mhz", "4", "--ms", "1", "--print", what)
        add("--clock", "4MHz", "--delay", "a=1ms", "--delay", "b=1s", "--print=" + what)
    for part in PARTS + BAD_PARTS:
        add("--include", "--cycles", "2000", "--part", part)
        add("--clock", "4MHz", "--delay", "1ms", "--part=" + part)
        add("--include", "--any-count", "--cycles", "60937860", "--part", part, "--declare",
            "cblock=0x40")
    add("--part", "16f877a", "--family", "pic18", "--cycles", "2000")
    for family in FAMILIES:
        for road in (["--cycles", "452956"], ["--clock", "20MHz", "--delay", "W=1s"]):
            add("--module", *road, "--family", family)
            add("--module", "--no-clrwdt", "--declare", "none", *road, "--family", family)
            add("--include", "--no-clrwdt", *road, "--family", family)
            add("--no-clrwdt", *road, "--family", family)
    for lang in ("es", "en", "EN", "fr", ""):
        add("--include", "--part", "16f877a", "--clock", "3.579545MHz", "--delay", "Wait=1s",
            "--lang", lang)
        add("--module", "--no-clrwdt", "--cycles", "452956", "--lang=" + lang)
        add("--clock", "4MHz", "--delay", "1ms", "--round", "down", "--lang", lang)
    for family in FAMILIES:
        add("--include", "--compact", "--clock", "4MHz", "--delay", "A1=20us", "--delay",
            "A2=1ms", "--delay", "A3=100ms", "--delay", "A4=13cycles", "--family", family)
        add("--include", "--clock", "3.579545MHz", "--delay-w", "Wms=1ms", "--family", family)
    add("--module", "--compact", "--delay-w", "Wq=10cycles", "--delay", "A1=2576cycles")
    add("--compact", "--cycles", "2000")
    add("--include", "--delay-w", "Wq=9cycles")
    add("--include", "--delay-w", "Wq=1ms")
    add("--include", "--module", "--cycles", "2000")
    add("--module=x", "--cycles", "5")
    add("--module", "--module", "--cycles", "5")
    add("--module", "--part", "16f877a", "--delay", "1000cycles")
    for name in NAMES:
        add("--include", "--cycles", "2000", "--name", name)
    for registers in REGISTERS:
        add("--include", "--cycles", "452956", "--registers", registers)
        add("--cycles", "123456789", "--any-count", "--registers=" + registers)
    for declare in DECLARES:
        add("--include", "--cycles", "2000", "--declare", declare)
        add("--cycles", "2000", "--declare", declare)
    for epoch in EPOCHS:
        add("--cycles", "20", env=[("SOURCE_DATE_EPOCH", epoch)])
        add("--include", "--clock", "4MHz", "--delay", "1s", env=[("SOURCE_DATE_EPOCH", epoch)])
    # Many routines in one file, and options given twice.
    many = []
    for i in range(120):
        many += ["--delay", "D%d=%dcycles" % (i, 4 + 7919 * i * i)]
    add("--include", "--any-count", *many)
    add("--cycles", "5", "--cycles", "6")
    add("--cycles", "5", "--any-count", "--any-count")
    add("--clock", "4MHz", "--delay", "1ms", "--clock", "8MHz")
    add("--include", "--include", "--cycles", "20")
    add("--include", "--clock", "4MHz", "--delay", "W=1ms", "--delay", "W=2ms")
    add("--include", "--clock", "4MHz", "--delay", "Wait1ms=1ms", "--delay", "Big=60937860cycles")
    add("--cycles", "2000", "--mhz", "4")
    add("--clock", "4MHz")
    add("--delay", "60937860cycles")
    add("--delay", "60937860cycles", "--any-count")
    add("--mhz", "4", "--delay", "5cycles")
    add("--name", "Wait", "--registers", "a,b,c", "--delay", "7cycles", "--delay", "1cycles")
    return cases


# The options that take no value.
_FLAGS = ("--include", "--module", "--no-clrwdt", "--any-count")


def _one_of(rng, good, bad, bad_share=0.2):
    return rng.choice(bad if rng.random() < bad_share else good)


def _random(count, seed):
    rng = random.Random(seed)
    cases = []
    good_counts = COUNTS + [str(rng.randint(1, 2147483647)) for _ in range(40)]
    while len(cases) < count:
        road = rng.choice(["cycles", "window", "exact", "exact", "cycles-delay"])
        args = []
        if road == "cycles":
            args += ["--cycles", _one_of(rng, good_counts, BAD_COUNTS, 0.1)]
        elif road == "window":
            args += ["--mhz", _one_of(rng, MHZ[:6], MHZ[6:])]
            args += ["--ms", _one_of(rng, MS[:5], MS[5:])]
        else:
            if road == "exact":
                args += ["--clock", _one_of(rng, CLOCKS[:8], CLOCKS[8:], 0.15)]
            for _ in range(rng.choice([1, 1, 2, 3])):
                delay = _one_of(rng, DELAYS[:9], DELAYS[9:], 0.15)
                if road == "cycles-delay":
                    delay = "%s%dcycles" % (rng.choice(["", "R%d=" % rng.randint(0, 99)]),
                                            rng.randint(1, 700000000))
                args += ["--delay", delay]
            if rng.random() < 0.3:
                args += ["--round", _one_of(rng, ROUNDS[:3], ROUNDS[3:], 0.1)]
        form = rng.random()
        if form < 0.4:
            args.append("--include")
        elif form < 0.55:
            args.append("--module")
        if rng.random() < 0.15:
            args.append("--no-clrwdt")
        if rng.random() < 0.4:
            args += ["--family", _one_of(rng, FAMILIES, BAD_FAMILIES, 0.05)]
        if rng.random() < 0.25:
            args += ["--part", _one_of(rng, PARTS, BAD_PARTS, 0.1)]
        if rng.random() < 0.25:
            args += ["--name", _one_of(rng, NAMES[:6], NAMES[6:], 0.2)]
        if rng.random() < 0.25:
            args += ["--registers", _one_of(rng, REGISTERS[:4], REGISTERS[4:], 0.2)]
        if rng.random() < 0.2:
            args += ["--declare", _one_of(rng, DECLARES[:3], DECLARES[3:], 0.2)]
        if rng.random() < 0.3:
            args.append("--any-count")
        if rng.random() < 0.25:
            args += ["--print", rng.choice(PRINTS)]
        # Values inline with '=' now and then, and the options in any order.
        words = []
        i = 0
        while i < len(args):
            if args[i].startswith("--") and i + 1 < len(args) and not args[i + 1].startswith("--") \
                    and args[i] not in _FLAGS and rng.random() < 0.3:
                words.append([args[i] + "=" + args[i + 1]])
                i += 2
            elif args[i] in _FLAGS or i + 1 >= len(args):
                words.append([args[i]])
                i += 1
            else:
                words.append(args[i:i + 2])
                i += 2
        rng.shuffle(words)
        env = []
        if rng.random() < 0.1:
            env.append(("SOURCE_DATE_EPOCH", rng.choice(EPOCHS)))
        cases.append(Case(tuple(w for pair in words for w in pair), tuple(env)))
    return cases


def argument_sets(random_count=400, seed=17):
    """The fixed table, then `random_count` random sets; duplicates dropped, order kept."""
    seen = set()
    cases = []
    for case in _fixed() + _random(random_count, seed):
        if case not in seen:
            seen.add(case)
            cases.append(case)
    return cases


if __name__ == "__main__":
    sets = argument_sets()
    print(len(sets), "argument sets")
