"""Runs the two command lines, the Windows one under wine, with the same arguments and
environment, and gives back what each wrote: (status, standard output, standard error)."""

import os
import subprocess

# Wine's own settings, passed on to every run; all else of the caller's environment is left
# out, so a run depends only on what a case says.
_WINE_VARIABLES = ("PATH", "HOME", "USER", "WINEPREFIX", "WINEDEBUG", "WINESERVER", "TMPDIR", "TZ")

# Arguments travel through wine as UTF-8 under a UTF-8 locale, and C.UTF-8 is also what asks
# both programs for the default date and time forms.
BASE = {"LC_ALL": "C.UTF-8", "SOURCE_DATE_EPOCH": "920815509"}


def environment(overrides):
    """The environment of a run: wine's variables, BASE, then `overrides` (None unsets)."""
    env = {name: os.environ[name] for name in _WINE_VARIABLES if name in os.environ}
    env.update(BASE)
    for name, value in overrides.items():
        if value is None:
            env.pop(name, None)
        else:
            env[name] = value
    return env


def run(command, args, overrides=None, stdout=subprocess.PIPE):
    """Runs `command` with `args`; standard output is read unless `stdout` says where it goes
    (then it comes back as None)."""
    completed = subprocess.run(
        command + list(args), env=environment(overrides or {}), stdin=subprocess.DEVNULL,
        stdout=stdout, stderr=subprocess.PIPE, timeout=120, check=False)
    return completed.returncode, completed.stdout, completed.stderr


def wine(exe):
    """The command that starts a Windows program."""
    return ["wine", exe]
