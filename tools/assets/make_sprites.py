#!/usr/bin/env python3
"""Draws the project's own sprite sheets and tray pictures (Python 3 standard library only).

Writes into assets/resources/:
  i16 ... i128   shared image list sheets (PNG, no extension), one for every standard sprite size
                 (16, 20, 24, 30, 32, 36, 48, 64, 80, 96, 128), each drawn at its own size, 32 cells
                 per row; the pictures sit at the same indexes in every sheet, the indexes the
                 program uses, and every other cell is transparent
  tray.png       the three 16 x 16 tray pictures side by side: grey card and reader; coloured
                 with the reader light off; coloured with a green light
Usage: tools/assets/make_sprites.py [OUTPUT_DIR]
"""
import math
import os
import sys

from raster import png

COLUMNS = 32
# Every standard sprite size of the toolkit, each drawn at its own size (crisp at every scaling).
STANDARD_SIZES = (16, 20, 24, 30, 32, 36, 48, 64, 80, 96, 128)
SS = 4  # supersampling per axis


class Cell:
    """A square picture drawn in unit coordinates (0..1) with coverage-based anti-aliasing."""

    def __init__(self, size):
        self.n = size * SS
        self.size = size
        self.buf = [[(0, 0, 0, 0)] * self.n for _ in range(self.n)]

    def _paint(self, inside, color):
        n = self.n
        for y in range(n):
            fy = (y + 0.5) / n
            row = self.buf[y]
            for x in range(n):
                if inside((x + 0.5) / n, fy):
                    row[x] = color

    def rect(self, x0, y0, x1, y1, color):
        self._paint(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, color)

    def round_rect(self, x0, y0, x1, y1, r, color):
        def inside(x, y):
            if not (x0 <= x <= x1 and y0 <= y <= y1):
                return False
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self._paint(inside, color)

    def circle(self, cx, cy, r, color):
        self._paint(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color)

    def ring(self, cx, cy, r, w, color, start=0.0, end=360.0):
        def inside(x, y):
            d = math.hypot(x - cx, y - cy)
            if abs(d - r) > w / 2:
                return False
            a = math.degrees(math.atan2(cy - y, x - cx)) % 360
            return start <= a <= end
        self._paint(inside, color)

    def polygon(self, pts, color):
        def inside(x, y):
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        self._paint(inside, color)

    def line(self, pts, w, color):
        def inside(x, y):
            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                dx, dy = bx - ax, by - ay
                t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1)))
                if math.hypot(x - ax - t * dx, y - ay - t * dy) <= w / 2:
                    return True
            return False
        self._paint(inside, color)

    def pixels(self):
        out = []
        for y in range(self.size):
            row = []
            for x in range(self.size):
                acc = [0, 0, 0, 0]
                for sy in range(SS):
                    for sx in range(SS):
                        r, g, b, a = self.buf[y * SS + sy][x * SS + sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                a = acc[3]
                row.append((0, 0, 0, 0) if a == 0 else
                           (acc[0] // a, acc[1] // a, acc[2] // a, a // (SS * SS)))
            out.append(row)
        return out


BLUE = (40, 100, 200, 255)
DARK = (50, 50, 60, 255)
GREEN = (40, 170, 60, 255)
RED = (210, 50, 40, 255)
YELLOW = (250, 210, 70, 255)
WHITE = (255, 255, 255, 255)
GREY = (150, 150, 150, 255)


def refresh(c):  # 418: the refresh-list button
    c.ring(0.5, 0.5, 0.32, 0.12, BLUE, 40, 330)
    c.polygon([(0.62, 0.12), (0.95, 0.22), (0.70, 0.45)], BLUE)


def sound(c):  # 238: play a sound after reading
    c.polygon([(0.12, 0.38), (0.3, 0.38), (0.55, 0.15), (0.55, 0.85), (0.3, 0.62), (0.12, 0.62)], DARK)
    c.ring(0.55, 0.5, 0.2, 0.07, BLUE, -50 % 360, 360)
    c.ring(0.55, 0.5, 0.2, 0.07, BLUE, 0, 50)
    c.ring(0.55, 0.5, 0.34, 0.07, BLUE, 0, 45)
    c.ring(0.55, 0.5, 0.34, 0.07, BLUE, 315, 360)


def balloon(c):  # 129: show balloons
    c.round_rect(0.08, 0.12, 0.92, 0.68, 0.14, YELLOW)
    c.polygon([(0.25, 0.6), (0.45, 0.6), (0.2, 0.92)], YELLOW)
    c.rect(0.22, 0.3, 0.78, 0.36, DARK)
    c.rect(0.22, 0.45, 0.62, 0.51, DARK)


def number_format(c):  # 84: card number format
    c.round_rect(0.06, 0.2, 0.94, 0.8, 0.08, BLUE)
    for i in range(4):
        c.rect(0.16 + i * 0.19, 0.42, 0.28 + i * 0.19, 0.58, WHITE)


def autostart(c):  # 150: start with Windows
    c.ring(0.5, 0.55, 0.3, 0.12, GREEN, 125, 360)
    c.ring(0.5, 0.55, 0.3, 0.12, GREEN, 0, 55)
    c.rect(0.44, 0.08, 0.56, 0.5, GREEN)


def enter(c):  # 202: ENTER after the number
    c.line([(0.8, 0.15), (0.8, 0.6), (0.3, 0.6)], 0.13, DARK)
    c.polygon([(0.1, 0.6), (0.38, 0.36), (0.38, 0.84)], DARK)


def show(c):  # 161: show the window
    c.rect(0.08, 0.15, 0.92, 0.85, BLUE)
    c.rect(0.15, 0.32, 0.85, 0.78, WHITE)


def help_icon(c):  # 8: help
    c.circle(0.5, 0.5, 0.44, BLUE)
    c.ring(0.5, 0.38, 0.15, 0.11, WHITE, 0, 200)
    c.ring(0.5, 0.38, 0.15, 0.11, WHITE, 270, 360)
    c.rect(0.445, 0.5, 0.555, 0.64, WHITE)
    c.circle(0.5, 0.77, 0.07, WHITE)


def close(c):  # 95: end the program
    c.line([(0.2, 0.2), (0.8, 0.8)], 0.16, RED)
    c.line([(0.8, 0.2), (0.2, 0.8)], 0.16, RED)


def wavy(c):  # 590: the wavy underline
    # The text engine tiles this cell from the text's baseline down, clipped to the line: only the
    # top rows (the descent) show, so the wave runs there.
    pts = [(x / 20.0, 0.1 + 0.05 * math.sin(x / 20.0 * 4 * math.pi)) for x in range(21)]
    c.line(pts, 0.08, RED)


def combo_button(c):  # 558: the combo box's open button
    c.polygon([(0.25, 0.38), (0.75, 0.38), (0.5, 0.66)], DARK)


def drop_down_arrow(c):  # 359: the arrow on drop-down buttons; a touch smaller and softer than 558
    c.polygon([(0.3125, 0.4375), (0.6875, 0.4375), (0.5, 0.63)], (60, 66, 78, 255))


def check_mark(c):  # 96: a checked menu item
    c.line([(0.2, 0.52), (0.42, 0.74), (0.8, 0.26)], 0.14, DARK)


def radio_dot(c):  # 169: a checked radio menu item
    c.circle(0.5, 0.5, 0.2, DARK)


PICTURES = {418: refresh, 238: sound, 129: balloon, 84: number_format, 150: autostart, 202: enter,
            161: show, 8: help_icon, 95: close, 590: wavy, 558: combo_button,
            359: drop_down_arrow, 96: check_mark, 169: radio_dot}


def sheet(size):
    rows = max(PICTURES) // COLUMNS + 1
    width, height = COLUMNS * size, rows * size
    pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]
    for index, draw in PICTURES.items():
        cell = Cell(size)
        draw(cell)
        ox, oy = (index % COLUMNS) * size, (index // COLUMNS) * size
        for y, row in enumerate(cell.pixels()):
            pixels[oy + y][ox:ox + size] = row
    return png(width, height, pixels)


def tray_picture(state):
    """0: grey card and reader; 1: coloured, light off; 2: coloured with a green light."""
    c = Cell(16)
    body = GREY if state == 0 else DARK
    card = (200, 200, 200, 255) if state == 0 else BLUE
    c.round_rect(0.05, 0.55, 0.95, 0.95, 0.08, body)          # the reader
    c.polygon([(0.2, 0.05), (0.85, 0.15), (0.75, 0.6), (0.1, 0.5)], card)  # the card above it
    c.rect(0.25, 0.2, 0.45, 0.32, (230, 230, 230, 255) if state == 0 else YELLOW)  # its chip
    light = (120, 120, 120, 255) if state == 0 else (70, 90, 70, 255) if state == 1 else (60, 230, 60, 255)
    c.circle(0.78, 0.76, 0.1, light)
    return c.pixels()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "resources")
    os.makedirs(out, exist_ok=True)
    for size in STANDARD_SIZES:
        with open(os.path.join(out, "i%d" % size), "wb") as f:
            f.write(sheet(size))
    pictures = [tray_picture(s) for s in range(3)]
    rows = [sum((p[y] for p in pictures), []) for y in range(16)]
    with open(os.path.join(out, "tray.png"), "wb") as f:
        f.write(png(48, 16, rows))


if __name__ == "__main__":
    main()
