"""The header's date and time from the Windows command line under wine: SOURCE_DATE_EPOCH up
to the last second of the year 9999 against Python's own calendar, the local clock, and the
forms a Windows user's locale gives (and the defaults that LC_ALL=C and the like ask for).

    header_dates.py WINDOWS_EXE [LOCPATH]

LOCPATH, when given, holds a de_DE.UTF-8 locale (localedef), through which wine takes German
as the Windows user's locale.
"""

import datetime
import re
import sys

import wine_run

HEADER = re.compile(rb"; Generado con VAKO ver SP  r 1\.0  el (.*) Hs (.*)\r\n")

# 2000-02-29, 2038-01-19 (both sides of 2^31), 2100-03-01 (no leap day), 2399-12-31, and the end.
INSTANTS = [0, 59, 86399, 920815509, 951782400, 951868799, 2147483647, 2147483648,
            4107542399, 4107542400, 13569465599, 253402300799]


def default_forms(moment):
    """m/d/yy and a 12-hour clock, worked here from the calendar."""
    hour = moment.hour % 12 or 12
    return ("%d/%d/%02d" % (moment.month, moment.day, moment.year % 100),
            "%d:%02d:%02d %s" % (hour, moment.minute, moment.second,
                                 "am" if moment.hour < 12 else "pm"))


def header(exe, overrides):
    status, out, err = wine_run.run(wine_run.wine(exe), ["--cycles", "20"], overrides)
    match = HEADER.search(out)
    if status != 0 or not match:
        return "status %d %r" % (status, err)
    return match.group(1).decode(), match.group(2).decode()


def main():
    exe = sys.argv[1]
    locpath = sys.argv[2] if len(sys.argv) > 2 else None
    wrong = []
    checks = [0]

    def expect(what, got, wanted):
        checks[0] += 1
        ok = wanted.fullmatch(" ".join(got)) if isinstance(wanted, re.Pattern) else got == wanted
        if not ok:
            wrong.append("%s: %r, expected %r" % (what, got, wanted))

    for seconds in INSTANTS:
        moment = datetime.datetime.fromtimestamp(seconds, datetime.timezone.utc)
        expect("SOURCE_DATE_EPOCH=%d" % seconds,
               header(exe, {"SOURCE_DATE_EPOCH": str(seconds)}), default_forms(moment))
    status, _, err = wine_run.run(wine_run.wine(exe), ["--cycles", "20"],
                                  {"SOURCE_DATE_EPOCH": "253402300800"})
    expect("SOURCE_DATE_EPOCH=253402300800", (str(status), err.decode()),
           ("2", "tardimancer-cli: SOURCE_DATE_EPOCH '253402300800' is beyond the year 9999\n"))

    # The local clock: the header's moment lies between the two readings here.
    before = datetime.datetime.now().replace(microsecond=0)
    local = header(exe, {"SOURCE_DATE_EPOCH": None})
    after = datetime.datetime.now()
    checks[0] += 1
    if not any(default_forms(before + datetime.timedelta(seconds=s)) == local
               for s in range(int((after - before).total_seconds()) + 1)):
        wrong.append("local time %r not between %s and %s" % (local, before, after))

    # The Windows user's forms, where no variable asks for the defaults; under wine the
    # user's locale follows the POSIX locale wine starts in, en-US when that is C.
    no_locale = {"LC_ALL": None, "LC_TIME": None, "LANG": None}
    expect("no locale variable (en-US)", header(exe, no_locale), ("3/7/1999", "2:05:09 PM"))
    for name, value in [("LC_TIME", "POSIX"), ("LANG", "C"), ("LC_ALL", "C.UTF-8")]:
        expect("%s=%s" % (name, value), header(exe, dict(no_locale, **{name: value})),
               ("3/7/99", "2:05:09 pm"))
    if locpath:
        german = dict(no_locale, LOCPATH=locpath, LANG="de_DE.UTF-8")
        # Day first with full stops and a 24-hour clock; whether day and month have a leading
        # zero differs between Windows releases.
        expect("LANG=de_DE.UTF-8", header(exe, german),
               re.compile(r"0?7\.0?3\.1999 14:05:09"))
        expect("LANG=de_DE.UTF-8 LC_TIME=C", header(exe, dict(german, LC_TIME="C")),
               ("3/7/99", "2:05:09 pm"))

    for line in wrong:
        print(line)
    print("header dates: %d instants, the local clock and the locale settings: %d checks, "
          "%d wrong" % (len(INSTANTS) + 1, checks[0], len(wrong)))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
