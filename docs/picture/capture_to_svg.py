#!/usr/bin/env python3
"""Turns a tmux capture with its colours (capture-pane -p -e) into an SVG of
the terminal: one cell per column, colours and intensity from the SGR
sequences, trailing blank rows left out.

Usage: capture_to_svg.py CAPTURE COLUMNS > picture.svg
"""

import re
import sys
import unicodedata
from xml.sax.saxutils import escape

CELL_WIDTH = 8.4  # px: 0.6 of the font size, a monospace cell
ROW_HEIGHT = 18
FONT_SIZE = 14
PADDING = 12
BACKGROUND = "#1d1f21"
FOREGROUND = "#d8d8d8"
# The 16 colours of the terminal: normal, then bright.
PALETTE = [
    "#1d1f21", "#cc6666", "#b5bd68", "#f0c674", "#81a2be", "#b294bb", "#8abeb7", "#c5c8c6",
    "#666666", "#d54e53", "#b9ca4a", "#e7c547", "#7aa6da", "#c397d8", "#70c0b1", "#eaeaea",
]

SGR = re.compile(r"\x1b\[([0-9;:]*)m")


def colour_256(n):
    if n < 16:
        return PALETTE[n]
    if n < 232:
        n -= 16
        steps = [0, 95, 135, 175, 215, 255]
        return "#%02x%02x%02x" % (steps[n // 36], steps[n // 6 % 6], steps[n % 6])
    grey = 8 + 10 * (n - 232)
    return "#%02x%02x%02x" % (grey, grey, grey)


class Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg = None
        self.bg = None
        self.bold = False
        self.dim = False
        self.reverse = False

    def key(self):
        return (self.fg, self.bg, self.bold, self.dim, self.reverse)

    def apply(self, params):
        codes = [int(p) if p else 0 for p in re.split("[;:]", params)] if params else [0]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0:
                self.reset()
            elif c == 1:
                self.bold = True
            elif c == 2:
                self.dim = True
            elif c == 22:
                self.bold = self.dim = False
            elif c == 7:
                self.reverse = True
            elif c == 27:
                self.reverse = False
            elif 30 <= c <= 37:
                self.fg = PALETTE[c - 30]
            elif 90 <= c <= 97:
                self.fg = PALETTE[c - 90 + 8]
            elif c == 39:
                self.fg = None
            elif 40 <= c <= 47:
                self.bg = PALETTE[c - 40]
            elif 100 <= c <= 107:
                self.bg = PALETTE[c - 100 + 8]
            elif c == 49:
                self.bg = None
            elif c in (38, 48) and i + 1 < len(codes):
                if codes[i + 1] == 5 and i + 2 < len(codes):
                    value = colour_256(codes[i + 2])
                    i += 2
                elif codes[i + 1] == 2 and i + 4 < len(codes):
                    value = "#%02x%02x%02x" % tuple(codes[i + 2:i + 5])
                    i += 4
                else:
                    value = None
                if c == 38:
                    self.fg = value
                else:
                    self.bg = value
            # Anything else (italic, underline, blink...) is drawn plain.
            i += 1


def cells_of(ch):
    if unicodedata.combining(ch) or unicodedata.category(ch) in ("Mn", "Me", "Cf"):
        return 0
    return 2 if unicodedata.east_asian_width(ch) in ("W", "F") else 1


def runs_of(line):
    """(column, cells, text, pen key) for each run of one pen."""
    pen = Pen()
    runs = []
    column = 0
    at = 0
    for match in list(SGR.finditer(line)) + [None]:
        text = line[at:match.start() if match else len(line)]
        if text:
            cells = sum(cells_of(ch) for ch in text)
            runs.append((column, cells, text, pen.key()))
            column += cells
        if match is None:
            break
        pen.apply(match.group(1))
        at = match.end()
    return runs


def svg(lines, columns):
    while lines and not SGR.sub("", lines[-1]).strip():
        lines.pop()
    width = PADDING * 2 + columns * CELL_WIDTH
    height = PADDING * 2 + len(lines) * ROW_HEIGHT
    out = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%g" height="%g" viewBox="0 0 %g %g">'
        % (width, height, width, height),
        '<rect width="100%%" height="100%%" rx="6" fill="%s"/>' % BACKGROUND,
        '<g font-family="DejaVu Sans Mono, Menlo, Consolas, monospace" font-size="%d" '
        'xml:space="preserve">' % FONT_SIZE,
    ]
    for row, line in enumerate(lines):
        top = PADDING + row * ROW_HEIGHT
        for column, cells, text, (fg, bg, bold, dim, reverse) in runs_of(line):
            if reverse:
                fg, bg = bg or BACKGROUND, fg or FOREGROUND
            x = PADDING + column * CELL_WIDTH
            if bg:
                out.append('<rect x="%g" y="%g" width="%g" height="%d" fill="%s"/>'
                           % (x, top, cells * CELL_WIDTH, ROW_HEIGHT, bg))
            if not text.strip():
                continue
            attributes = ['x="%g"' % x, 'y="%g"' % (top + ROW_HEIGHT - 5),
                          'fill="%s"' % (fg or FOREGROUND)]
            if bold:
                attributes.append('font-weight="bold"')
            if dim:
                attributes.append('opacity="0.6"')
            # Each run held to its cells, whatever the font's advance.
            attributes.append('textLength="%g" lengthAdjust="spacingAndGlyphs"'
                              % (cells * CELL_WIDTH))
            out.append("<text %s>%s</text>" % (" ".join(attributes), escape(text)))
    out += ["</g>", "</svg>"]
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="utf-8") as capture:
        lines = capture.read().split("\n")
    sys.stdout.write(svg(lines, int(sys.argv[2])))


if __name__ == "__main__":
    main()
