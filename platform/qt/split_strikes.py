#!/usr/bin/python3
"""Splits a bitmap-only TrueType font into one file per bitmap strike.

Qt registers a bitmap font file at the first of its pixel sizes only, so a
face with several strikes is usable at every size only when each strike is
a font file of its own. Usage: split_strikes.py FONT OUTDIR PREFIX
writes OUTDIR/PREFIX<ppem>.ttf for every strike.
"""
import copy
import os
import sys

from fontTools.ttLib import TTFont


def main():
    source, outdir, prefix = sys.argv[1:4]
    os.makedirs(outdir, exist_ok=True)
    font = TTFont(source)
    count = len(font["EBLC"].strikes)
    for keep in range(count):
        part = TTFont(source)
        eblc, ebdt = part["EBLC"], part["EBDT"]
        ppem = eblc.strikes[keep].bitmapSizeTable.ppemY
        eblc.strikes = [eblc.strikes[keep]]
        ebdt.strikeData = [ebdt.strikeData[keep]]
        if "EBSC" in part:
            del part["EBSC"]
        # Fixed timestamps keep the output the same from build to build.
        part["head"].modified = part["head"].created
        part.save(os.path.join(outdir, f"{prefix}{ppem}.ttf"))


if __name__ == "__main__":
    main()
