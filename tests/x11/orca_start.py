#!/usr/bin/python3
"""Starts the installed Orca as its own launcher does, but without the
launcher's look for other Orca processes of the same user: that one refuses
to start beside any, and its --replace kills them all, while tests on other
displays and buses may each run an Orca of their own on this machine. This
process keeps its own name, so no other launcher finds it either.

    orca_start.py
"""
import sys

from orca import orca


def main() -> int:
    manager = orca.getSettingsManager()
    if not manager:
        print("orca_start: no settings manager", file=sys.stderr)
        return 1
    # The preferences of the test's own home, as Orca keeps them there.
    manager.activate(None, {})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    sys.exit(main())
