#!/usr/bin/env python3
"""Draws the program's icon (Python 3 standard library only): a contactless card held over a
card reader whose light is green, with the reader's waves between them.

Writes assets/icon/vuzedo.ico: 16, 20, 24, 32, 40, 48 and 64 pixels as 32-bit bitmaps with alpha
(and the mask that older systems draw with), 256 pixels as PNG, as the system's icon format has it.
The small sizes leave out what would only blur there (the waves, the card's stripe).
Usage: tools/assets/make_icon.py [OUTPUT_FILE]
"""
import math
import os
import struct
import sys

from make_sprites import Cell, png

SIZES = (16, 20, 24, 32, 40, 48, 64, 256)

OUTLINE = (25, 35, 55, 255)
READER = (55, 65, 82, 255)
READER_TOP = (95, 108, 128, 255)
SLOT = (30, 36, 48, 255)
CARD = (35, 110, 215, 255)
CARD_LIGHT = (95, 165, 245, 255)
STRIPE = (235, 240, 250, 255)
CHIP = (245, 200, 70, 255)
CHIP_LINE = (190, 140, 30, 255)
WAVE = (255, 255, 255, 255)
LIGHT = (70, 225, 90, 255)

ANGLE = math.radians(-14)  # the card leans, as one held over the reader


def card_frame(cx, cy):
    """Turns picture coordinates into the card's own (centred at cx, cy, turned by ANGLE)."""
    cos, sin = math.cos(ANGLE), math.sin(ANGLE)

    def local(x, y):
        dx, dy = x - cx, y - cy
        return dx * cos + dy * sin, -dx * sin + dy * cos
    return local


def round_rect_test(half_w, half_h, radius):
    def inside(u, v):
        if abs(u) > half_w or abs(v) > half_h:
            return False
        qx = max(abs(u) - (half_w - radius), 0.0)
        qy = max(abs(v) - (half_h - radius), 0.0)
        return qx * qx + qy * qy <= radius * radius
    return inside


def card_shape(c, local, x0, y0, x1, y1, radius, color):
    """A rounded rectangle given in the card's frame (centre 0, 0)."""
    hw, hh = (x1 - x0) / 2, (y1 - y0) / 2
    test = round_rect_test(hw, hh, radius)
    ox, oy = (x0 + x1) / 2, (y0 + y1) / 2
    c._paint(lambda x, y: test(*(a - b for a, b in zip(local(x, y), (ox, oy)))), color)


def draw(c, size):
    small = size <= 24
    edge = 0.035 if size >= 32 else 0.0
    # The reader: a box with a lighter top face, a slot for the card and its light.
    if edge:
        c.round_rect(0.06 - edge, 0.52 - edge, 0.94 + edge, 0.95 + edge, 0.12, OUTLINE)
    c.round_rect(0.06, 0.52, 0.94, 0.95, 0.1, READER)
    c.round_rect(0.06, 0.52, 0.94, 0.64, 0.06, READER_TOP)
    c.rect(0.18, 0.60, 0.70, 0.64, SLOT)
    c.circle(0.80, 0.82, 0.085 if small else 0.065, LIGHT)
    # The card above it.
    local = card_frame(0.47, 0.31)
    if edge:
        card_shape(c, local, -0.36 - edge, -0.22 - edge, 0.36 + edge, 0.22 + edge, 0.07, OUTLINE)
    card_shape(c, local, -0.36, -0.22, 0.36, 0.22, 0.06, CARD)
    if not small:
        card_shape(c, local, -0.36, -0.22, 0.36, -0.08, 0.06, CARD_LIGHT)
        card_shape(c, local, -0.36, 0.06, 0.36, 0.12, 0.0, STRIPE)
    card_shape(c, local, -0.28, -0.10, -0.10, 0.04, 0.025, CHIP)
    if size >= 48:
        card_shape(c, local, -0.28, -0.035, -0.10, -0.025, 0.0, CHIP_LINE)
        card_shape(c, local, -0.195, -0.10, -0.185, 0.04, 0.0, CHIP_LINE)
    # The reader's field: arcs rising from the light towards the card.
    if size >= 32:
        for r in (0.13, 0.22):
            c.ring(0.80, 0.82, r, 0.045, WAVE, 55, 125)


def bitmap_entry(pixels, size):
    """BITMAPINFOHEADER, the colour rows (bottom up, BGRA) and the 1-bit mask (bottom up)."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(bytes((b, g, r, a)) for row in reversed(pixels) for (r, g, b, a) in row)
    stride = (size + 31) // 32 * 4
    mask = b""
    for row in reversed(pixels):
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + colour + mask


def icon(sizes):
    images = []
    for size in sizes:
        cell = Cell(size)
        draw(cell, size)
        pixels = cell.pixels()
        images.append(png(size, size, pixels) if size >= 256 else bitmap_entry(pixels, size))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        side = 0 if size >= 256 else size
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "icon",
                                                             "vuzedo.ico")
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with open(out, "wb") as f:
        f.write(icon(SIZES))


if __name__ == "__main__":
    main()
