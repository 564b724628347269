#!/usr/bin/python3
"""Check that every lesson body piece fits its label.

Compiles a tiny program against content/lesson_texts.h that writes the nine
pieces, then wraps each one the way the label painter does: the body font
"MS Sans Serif" 9.75 pt is drawn at 96 dpi from the 16-pixel bitmap strike of
the Wine font file, lines break only at blanks, a line takes words while the
advance sum without its trailing blanks fits the width, blanks at a break are
dropped, and lines of ascent + descent pixels stack from the top of the box.
Glyphs are measured one by one: the font's ligatures ("TM" to a trademark
sign, "..." to an ellipsis) must stay off in the painter, and are left out here.

Usage: tools/text_fit.py [-v]     (-v prints the wrapped lines)
Exit status 1 if a piece does not fit.
"""

import os
import re
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

FONT_FILE = "/usr/share/wine/fonts/ms_sans_serif.ttf"
PPEM = 16
TWIPS_PER_PIXEL = 15

# piece: (label width, label height) in twips
BOXES = {
    "introductionBody": (7215, 2055),
    "startingBody1": (7215, 2775),
    "startingBody2": (7215, 2175),
    "continuingBody1": (7215, 2895),
    "continuingBody2": (7095, 1935),
    "linksBody": (7215, 3255),
    "textBody": (7215, 2295),
    "optimizeBody1": (7215, 2895),
    "optimizeBody2": (7095, 495),
}

# Intended length of each piece in characters.
TARGET_LENGTHS = {
    "introductionBody": 614,
    "startingBody1": 785,
    "startingBody2": 647,
    "continuingBody1": 990,
    "continuingBody2": 561,
    "linksBody": 948,
    "textBody": 708,
    "optimizeBody1": 974,
    "optimizeBody2": 114,
}

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def load_strike():
    """Advance widths (by Unicode code point) and line height of the strike."""
    font = TTFont(FONT_FILE)
    eblc = font["EBLC"]
    index = next(i for i, s in enumerate(eblc.strikes) if s.bitmapSizeTable.ppemY == PPEM)
    size_table = eblc.strikes[index].bitmapSizeTable
    glyphs = font["EBDT"].strikeData[index]

    # Formats 5 and 7 keep one metrics record per index subtable.
    shared = {}
    for sub in eblc.strikes[index].indexSubTables:
        metrics = getattr(sub, "metrics", None)
        if metrics is not None:
            for name in sub.names:
                shared[name] = metrics

    advances = {}
    for code, name in font.getBestCmap().items():
        if name not in glyphs:
            continue
        metrics = getattr(glyphs[name], "metrics", None) or shared.get(name)
        if metrics is not None:
            # Small metrics name it Advance, big metrics horiAdvance.
            if hasattr(metrics, "Advance"):
                advances[code] = metrics.Advance
            else:
                advances[code] = metrics.horiAdvance
    line_height = size_table.hori.ascender - size_table.hori.descender
    return advances, line_height


def dump_pieces():
    """Build and run a helper that prints each piece as 'name hexbytes'."""
    names = list(BOXES)
    lines = "\n".join(
        f'    dump("{n}", quillora::content::{n});' for n in names
    )
    source = f"""
#include "content/lesson_texts.h"
#include <cstdio>
#include <string_view>
static void dump(const char* name, std::string_view text) {{
    std::printf("%s ", name);
    for (unsigned char c : text) std::printf("%02x", c);
    std::printf("\\n");
}}
int main() {{
{lines}
}}
"""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "dump.cpp")
        exe = os.path.join(tmp, "dump")
        with open(src, "w") as out:
            out.write(source)
        subprocess.run(["g++", "-std=c++20", "-I", REPO, src, "-o", exe], check=True)
        output = subprocess.run([exe], check=True, capture_output=True, text=True).stdout
    pieces = {}
    for row in output.splitlines():
        name, hexbytes = row.split(" ", 1) if " " in row else (row, "")
        pieces[name] = bytes.fromhex(hexbytes)
    return pieces


def measure(text, advances):
    """Advance width of text in pixels; a character missing from the strike counts as "?"."""
    fallback = advances[ord("?")]
    return sum(advances.get(ord(c), fallback) for c in text)


def wrap(text, width, advances):
    """Split text (a str) into lines no wider than width pixels."""
    lines = []
    line_start = line_end = None
    for word in re.finditer(r"[^ ]+", text):
        if line_start is None:
            line_start = word.start()
        elif measure(text[line_start : word.end()], advances) > width:
            lines.append(text[line_start:line_end])
            line_start = word.start()
        line_end = word.end()
    if line_start is not None:
        lines.append(text[line_start:line_end])
    return lines


def main():
    verbose = "-v" in sys.argv[1:]
    advances, line_height = load_strike()
    pieces = dump_pieces()
    ok = True
    for name, (width_twips, height_twips) in BOXES.items():
        text = pieces[name].decode("cp1252")
        width = width_twips // TWIPS_PER_PIXEL
        capacity = (height_twips // TWIPS_PER_PIXEL) // line_height
        lines = wrap(text, width, advances)
        fits = len(lines) <= capacity
        # How many pixels narrower the box could be before a line is lost:
        # a margin against small differences in how a renderer measures.
        spare = 0
        while fits and len(wrap(text, width - spare - 1, advances)) <= capacity:
            spare += 1
        ok = ok and fits
        target = TARGET_LENGTHS[name]
        print(
            f"{name:17} {len(pieces[name]):4} chars (aim {target:4}, "
            f"{100.0 * (len(pieces[name]) - target) / target:+5.1f}%)  "
            f"{len(lines):2}/{capacity:2} lines  "
            + (f"ok, {spare} px to spare" if fits else "DOES NOT FIT")
        )
        if verbose:
            for line in lines:
                print(f"    {width - measure(line, advances):3} |{line}|")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
