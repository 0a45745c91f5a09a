#!/usr/bin/env python3
"""Draws the main window's pictures (Python 3 standard library only).

Writes into assets/pictures/:
  reader.png  256 x 256: the card reader of the reader bar (the program's icon drawing at full
              size; the window squeezes it into its 34 x 40 place)
  logo.png    128 x 128: the program's own mark, a card over a key cap on a blue badge, with the
              reader's waves between them
Usage: tools/assets/make_pictures.py [OUTPUT_DIR]
"""
import os
import sys

import make_icon
from make_sprites import Cell, png

BADGE = (32, 76, 141, 255)
BADGE_LIGHT = (62, 116, 186, 255)
KEY = (245, 247, 250, 255)
KEY_SIDE = (190, 198, 212, 255)
CARD = (250, 210, 70, 255)
CHIP = (200, 150, 40, 255)
WAVE = (255, 255, 255, 255)


def reader():
    c = Cell(256)
    make_icon.draw(c, 256)
    return png(256, 256, c.pixels())


def logo():
    c = Cell(128)
    c.round_rect(0.04, 0.04, 0.96, 0.96, 0.2, BADGE)
    c.round_rect(0.04, 0.04, 0.96, 0.42, 0.2, BADGE_LIGHT)
    c.rect(0.04, 0.3, 0.96, 0.42, BADGE_LIGHT)
    # The key cap the number is typed with: its side, then its face.
    c.round_rect(0.24, 0.6, 0.76, 0.88, 0.06, KEY_SIDE)
    c.round_rect(0.28, 0.6, 0.72, 0.8, 0.05, KEY)
    # The card above it, with its chip, and the waves that carry the number down.
    c.round_rect(0.26, 0.12, 0.74, 0.4, 0.04, CARD)
    c.round_rect(0.32, 0.19, 0.44, 0.29, 0.015, CHIP)
    for r in (0.08, 0.14):
        c.ring(0.5, 0.44, r, 0.035, WAVE, 225, 315)
    return png(128, 128, c.pixels())


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "pictures")
    os.makedirs(out, exist_ok=True)
    for name, draw in (("reader.png", reader), ("logo.png", logo)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(draw())


if __name__ == "__main__":
    main()
