#!/usr/bin/env python3
"""Writes the masks of the navigation panel's two wrapping strips.

The compass strip scrolls sideways behind a 102-pixel window and holds one
turn in 321 pixels; the altitude gear scrolls up and down behind a 40-pixel
window with a period of 300 pixels. Each strip is one period plus one window,
and every mark is drawn once per period offset (-1, 0 and +1 periods), so
that the strip's first window repeats exactly after one period: the seams
match pixel for pixel however the marks fall.

    gen_nav_strips.py DIR            write both masks into DIR
    gen_nav_strips.py --check DIR    exit 1 when a mask in DIR differs
"""
import os
import sys

COMPASS_TURN = 321
COMPASS_WINDOW = 102
COMPASS_HEIGHT = 33
GEAR_PERIOD = 300
GEAR_WINDOW = 40
GEAR_WIDTH = 28

# Stroke letters, 6 x 8 with the top-left at (0, 0).
LETTERS = {
    "N": "M0 8 L0 0 L6 8 L6 0",
    "E": "M6 0 L0 0 L0 8 L6 8 M0 4 L4.5 4",
    "S": "M6 0.5 L1 0.5 L0 1.5 L0 3 L1 4 L5 4 L6 5 L6 6.5 L5 7.5 L0 7.5",
    "W": "M0 0 L1.5 8 L3 3 L4.5 8 L6 0",
}


def header(width, height, note):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!-- %s\n     Written by scripts/gen_nav_strips.py; do not edit. -->\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '  <rect x="0" y="0" width="%d" height="%d" fill="#000000"/>\n'
            % (note, width, height, width, height, width, height))


def compass():
    width = COMPASS_TURN + COMPASS_WINDOW
    out = [header(width, COMPASS_HEIGHT,
                  "The compass strip's marks, %d x %d: one turn in %d pixels plus the %d-pixel window;"
                  " heading 0 (N) sits at the window's centre x %d, east a quarter turn to the right."
                  " White takes the mark colour."
                  % (width, COMPASS_HEIGHT, COMPASS_TURN, COMPASS_WINDOW, COMPASS_WINDOW // 2))]
    centre = COMPASS_WINDOW // 2
    for shift in (-COMPASS_TURN, 0, COMPASS_TURN):
        for k in range(36):
            x = centre + shift + k * COMPASS_TURN / 36.0
            if x < -10 or x > width + 10:
                continue
            long_tick = k % 9 == 0
            top = 20 if long_tick else 24
            out.append('  <rect x="%.4f" y="%d" width="1" height="%d" fill="#ffffff"/>\n'
                       % (x - 0.5, top, COMPASS_HEIGHT - 2 - top))
            if long_tick:
                letter = "NESW"[k // 9]
                out.append('  <path transform="translate(%.4f 7)" d="%s" stroke="#ffffff" stroke-width="1.4"'
                           ' fill="none"/>\n' % (x - 3, LETTERS[letter]))
    out.append("</svg>\n")
    return "".join(out)


def gear():
    height = GEAR_PERIOD + GEAR_WINDOW
    out = [header(GEAR_WIDTH, height,
                  "The altitude gear's teeth, %d x %d: one period of %d pixels plus the %d-pixel window,"
                  " a tooth every 10 pixels. White takes the tooth colour."
                  % (GEAR_WIDTH, height, GEAR_PERIOD, GEAR_WINDOW))]
    for shift in (-GEAR_PERIOD, 0, GEAR_PERIOD):
        for k in range(GEAR_PERIOD // 10):
            y = shift + k * 10
            if y < -10 or y > height + 10:
                continue
            out.append('  <rect x="3" y="%d" width="%d" height="3" fill="#ffffff"/>\n' % (y, GEAR_WIDTH - 6))
    out.append("</svg>\n")
    return "".join(out)


FILES = {"bui_nav_comp_words_mask.svg": compass, "nav_alt_gear_mask.svg": gear}


def main(argv):
    check = len(argv) == 3 and argv[1] == "--check"
    if not check and len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    directory = argv[-1]
    status = 0
    for name, make in FILES.items():
        path = os.path.join(directory, name)
        text = make()
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                sys.stderr.write("%s is not the generator's output\n" % path)
                status = 1
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
