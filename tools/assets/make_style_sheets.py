#!/usr/bin/env python3
"""Draws the control toolkit's style sheets (Python 3 standard library only).

Writes <NAME>.png into assets/styles/, 8-bit RGBA:
  ZUSTYLE_BUTTON, _FLAT, _APPMODULELIST, _APPISMENU  eight 64 x 64 button cells at x = 66 k: pressed,
        hot and selected, selected, hot, normal, disabled, down, not visible
  ZUSTYLE_RADIOCHECK_SMALL  13 x 13 check box (row 0) and radio (row 16) layers at x = 15 k:
        six frames, three outlines, four marks
  ZUSTYLE_TABS, ZUSTYLE_TABS_WINDOWS  tab cells in the button order, each state named underneath
  ZUSTYLE_SCROLLBAR  a scroll bar thumb
The painters stretch thin strips of a cell (3-pixel frame, divider at x 47..49, drop-down body at
50..60, right frame at 61..63), so every body is horizontally uniform and every frame column
repeats its own row profile; only the corners hold curves.
Usage: tools/assets/make_style_sheets.py [OUTPUT_DIR]
"""
import os
import sys

from raster import Circle, Custom, Pixmap, Rect, RoundRect, Stroke, mix, vertical


def rgb(r, g, b, a=255):
    return (r, g, b, a)


WHITE = rgb(255, 255, 255)
CLEAR = rgb(0, 0, 0, 0)
INK = rgb(92, 98, 110)  # the state names under the tab cells

STATES = ("pressed", "hot sel", "selected", "hot", "normal", "disabled", "down", "hidden")


class Look:
    """One state of a button or tab: border, vertical body stops and the inner ring's three sides."""

    def __init__(self, border, body, top=rgb(255, 255, 255, 220), side=rgb(255, 255, 255, 90),
                 bottom=rgb(0, 0, 0, 10), shadow=16, line=None, light=rgb(255, 255, 255, 170)):
        self.border, self.body, self.shadow = border, body, shadow
        self.top, self.side, self.bottom = top, side, bottom
        self.line = line or mix(border, WHITE, 0.15)  # the drop-down divider line
        self.light = light  # the lit column beside it

    def ring(self, color):
        """The same look with an opaque accent ring just inside the border."""
        return Look(self.border, self.body, color, color, color, self.shadow, self.line, self.light)

    def inset(self, shade):
        """The same look pushed in: shaded at the top, lit at the bottom."""
        side = shade[:3] + (shade[3] * 2 // 5,)
        return Look(self.border, self.body, shade, side, rgb(255, 255, 255, 60),
                    self.shadow // 2, self.line, rgb(255, 255, 255, 60))


def stops(top, bottom):
    return [(0.0, top), (1.0, bottom)]


def gloss(top, mid_hi, mid_lo, bottom):
    """A glossy body: a lit upper half breaking sharply at the middle into a deeper lower half."""
    return [(0.0, top), (0.48, mid_hi), (0.5, mid_lo), (1.0, bottom)]


# ---- buttons ----

def button_cell(look):
    c = Pixmap(64, 64)
    if look is None:
        return c
    c.fill(RoundRect(0, 0, 64, 64, 3), rgb(20, 30, 50, look.shadow))  # soft halo
    c.fill(RoundRect(1, 2, 63, 64, 2.5), rgb(20, 30, 50, look.shadow))  # deeper under the bottom
    c.fill(RoundRect(1, 1, 63, 63, 2), look.border)
    inner = RoundRect(2, 2, 62, 62, 1)
    c.fill(inner, vertical(3, 61, look.body))
    c.fill(inner - Rect(3, 3, 61, 61),
           lambda x, y: look.top if y < 3 else look.bottom if y > 61 else look.side)
    # Divider, x 47..49: stretched from rows 3..5 on drop-down buttons, and the left edge (rows
    # 2..61) of the small buttons inside edit fields, so it is a plain line between two lit
    # columns on the body, the same on every row.
    c.fill(Rect(47, 2, 50, 62), look.light)
    c.fill(Rect(48, 2, 49, 62), look.line)
    return c


def button_sheet(looks):
    sheet = Pixmap(526, 64)
    for k, look in enumerate(looks):
        sheet.paste(button_cell(look), 66 * k, 0)
    return sheet


BASIC_NORMAL = Look(rgb(156, 163, 175), stops(rgb(253, 253, 254), rgb(231, 234, 240)))
BASIC_HOT = Look(rgb(110, 152, 212), stops(rgb(251, 253, 255), rgb(220, 234, 251)))
BASIC = [
    Look(rgb(78, 106, 150), stops(rgb(196, 209, 228), rgb(212, 222, 237))).inset(rgb(40, 60, 100, 80)),
    Look(rgb(16, 118, 240), BASIC_HOT.body, shadow=22).ring(rgb(150, 200, 255)),
    Look(rgb(30, 104, 210), BASIC_NORMAL.body, shadow=20).ring(rgb(140, 184, 240)),
    BASIC_HOT,
    BASIC_NORMAL,
    Look(rgb(198, 200, 204), stops(rgb(246, 246, 246), rgb(239, 239, 239)), rgb(255, 255, 255, 120),
         rgb(255, 255, 255, 40), CLEAR, 6, rgb(214, 214, 216), rgb(255, 255, 255, 90)),
    Look(rgb(60, 116, 194), stops(rgb(200, 221, 248), rgb(216, 231, 251))).inset(rgb(30, 80, 160, 70)),
    Look(rgb(196, 90, 90), stops(rgb(255, 234, 234), rgb(244, 202, 202))),
]

FLAT = [
    Look(rgb(92, 128, 182), stops(rgb(204, 219, 241), rgb(213, 226, 245)), shadow=0).inset(rgb(40, 70, 120, 60)),
    Look(rgb(20, 124, 240), stops(rgb(238, 246, 255), rgb(226, 238, 253)), shadow=0).ring(rgb(170, 210, 255)),
    Look(rgb(44, 114, 212), stops(rgb(246, 249, 254), rgb(236, 242, 251)), shadow=0).ring(rgb(196, 220, 248)),
    Look(rgb(150, 184, 230), stops(rgb(240, 246, 254), rgb(226, 237, 252)), rgb(255, 255, 255, 150),
         rgb(255, 255, 255, 60), CLEAR, 0),
    None,
    None,
    Look(rgb(106, 146, 204), stops(rgb(214, 229, 249), rgb(222, 235, 251)), shadow=0).inset(rgb(40, 90, 160, 50)),
    Look(rgb(214, 120, 120), stops(rgb(255, 238, 238), rgb(250, 222, 222)), shadow=0),
]

# A light list item: nearly flat, white at rest, blue when it is the current one.
LIST_HI = rgb(255, 255, 255, 110)
MODULE_LIST = [
    Look(rgb(58, 116, 196), stops(rgb(178, 208, 244), rgb(188, 215, 246)), shadow=0).inset(rgb(30, 70, 140, 50)),
    Look(rgb(40, 130, 236), stops(rgb(214, 233, 255), rgb(204, 227, 255)), LIST_HI, LIST_HI, CLEAR, 0),
    Look(rgb(84, 150, 228), stops(rgb(222, 237, 255), rgb(212, 231, 254)), LIST_HI, LIST_HI, CLEAR, 0),
    Look(rgb(176, 206, 242), stops(rgb(241, 247, 255), rgb(231, 241, 254)), LIST_HI, LIST_HI, CLEAR, 0),
    Look(rgb(226, 229, 234), stops(rgb(255, 255, 255), rgb(250, 251, 252)), LIST_HI, LIST_HI, CLEAR, 0),
    Look(rgb(232, 232, 232), stops(rgb(250, 250, 250), rgb(247, 247, 247)), CLEAR, CLEAR, CLEAR, 0,
         rgb(236, 236, 236), CLEAR),
    Look(rgb(60, 126, 214), stops(rgb(196, 222, 252), rgb(204, 227, 253)), shadow=0).inset(rgb(30, 80, 160, 40)),
    Look(rgb(220, 130, 130), stops(rgb(255, 236, 236), rgb(252, 226, 226)), LIST_HI, LIST_HI, CLEAR, 0),
]

GREEN_NORMAL = gloss(rgb(184, 230, 168), rgb(136, 206, 116), rgb(96, 178, 76), rgb(122, 202, 98))
GREEN_HOT = gloss(rgb(204, 242, 188), rgb(156, 224, 134), rgb(112, 198, 90), rgb(144, 222, 112))
GLOSS_TOP = rgb(255, 255, 255, 150)
APP_IS_MENU = [
    Look(rgb(34, 88, 30), gloss(rgb(98, 160, 82), rgb(104, 170, 86), rgb(86, 156, 68), rgb(110, 182, 90)),
         shadow=10).inset(rgb(20, 60, 20, 90)),
    Look(rgb(22, 96, 20), GREEN_HOT, shadow=22).ring(rgb(255, 238, 150)),
    Look(rgb(26, 86, 24), GREEN_NORMAL, shadow=20).ring(rgb(255, 222, 96)),
    Look(rgb(56, 140, 46), GREEN_HOT, GLOSS_TOP),
    Look(rgb(52, 124, 44), GREEN_NORMAL, GLOSS_TOP),
    Look(rgb(172, 188, 170), gloss(rgb(230, 238, 228), rgb(218, 229, 216), rgb(206, 220, 203),
                                   rgb(216, 228, 213)), rgb(255, 255, 255, 110), rgb(255, 255, 255, 40),
         CLEAR, 6),
    Look(rgb(40, 104, 34), gloss(rgb(118, 188, 100), rgb(112, 186, 94), rgb(92, 170, 74), rgb(108, 186, 88)),
         shadow=10).inset(rgb(20, 70, 20, 70)),
    Look(rgb(170, 70, 70), gloss(rgb(250, 200, 200), rgb(236, 164, 164), rgb(218, 130, 130), rgb(232, 156, 156)),
         GLOSS_TOP),
]


# ---- check box and radio glyphs (13 x 13 layers drawn over each other) ----

def box(inset, radio):
    if radio:
        return Circle(6.5, 6.5, 6.5 - inset)
    return RoundRect(inset, inset, 13 - inset, 13 - inset, max(0.5, 2.5 - inset))


# frame layers: edge, the ring just inside it, background gradient (top, bottom)
FRAMES = [
    (rgb(142, 148, 160), rgb(246, 247, 250), rgb(238, 241, 246), WHITE),       # normal
    (rgb(206, 160, 20), rgb(252, 212, 72), rgb(255, 244, 196), rgb(255, 252, 232)),  # focused
    (rgb(44, 108, 204), rgb(124, 172, 238), rgb(224, 236, 253), rgb(244, 249, 255)),  # modified
    (rgb(200, 48, 40), rgb(238, 124, 114), rgb(255, 226, 223), rgb(255, 244, 243)),   # error
    (rgb(188, 190, 194), rgb(232, 232, 232), rgb(234, 234, 234), rgb(242, 242, 242)),  # disabled
    (rgb(226, 120, 170), rgb(246, 182, 212), rgb(255, 222, 238), rgb(255, 238, 246)),  # not visible
]
# outline layers: edge colour, faint inner glow, tint over the inside
OUTLINES = [
    (rgb(128, 136, 150), CLEAR, CLEAR),                                    # normal
    (rgb(36, 122, 226), rgb(36, 122, 226, 80), CLEAR),                     # hot
    (rgb(22, 70, 150), rgb(22, 70, 150, 120), rgb(22, 70, 150, 40)),       # pressed
]
MARK = rgb(30, 52, 92)
MARK_GREY = rgb(150, 153, 160)


def frame_layer(c, radio, edge, ring, top, bottom):
    c.fill(box(0, radio), edge)
    c.fill(box(1, radio), ring)
    c.fill(box(2, radio), vertical(2, 11, stops(top, bottom)))


def outline_layer(c, radio, edge, glow, tint):
    c.fill(box(0, radio) - box(1, radio), edge)
    c.fill(box(1, radio) - box(2, radio), glow)
    c.fill(box(1, radio), tint)


def mark_layer(c, radio, checked, color):
    if checked and radio:
        c.fill(Circle(6.5, 6.5, 2.7), color)
    elif checked:
        c.fill(Stroke([(3.3, 6.7), (5.6, 9.1), (9.8, 3.9)], 1.9), color)
    else:  # grayed: a short bar
        c.fill(RoundRect(3.5 if radio else 3, 5, 9.5 if radio else 10, 8, 1), color)


def radiocheck_sheet():
    sheet = Pixmap(193, 29)
    for row, radio in ((0, False), (16, True)):
        layers = [lambda c, f=f: frame_layer(c, radio, *f) for f in FRAMES]
        layers += [lambda c, o=o: outline_layer(c, radio, *o) for o in OUTLINES]
        layers += [lambda c, m=m: mark_layer(c, radio, *m)
                   for m in ((True, MARK), (True, MARK_GREY), (False, MARK), (False, MARK_GREY))]
        for k, draw in enumerate(layers):
            c = Pixmap(13, 13)
            draw(c)
            sheet.paste(c, 15 * k, row)
    return sheet


# ---- a tiny pixel font for the state names ----

GLYPHS = {
    "a": ["", "", ".##.", "...#", ".###", "#..#", ".###"],
    "b": ["#...", "#...", "###.", "#..#", "#..#", "#..#", "###."],
    "c": ["", "", ".###", "#...", "#...", "#...", ".###"],
    "d": ["...#", "...#", ".###", "#..#", "#..#", "#..#", ".###"],
    "e": ["", "", ".##.", "#..#", "####", "#...", ".###"],
    "h": ["#...", "#...", "###.", "#..#", "#..#", "#..#", "#..#"],
    "i": ["#", "", "#", "#", "#", "#", "#"],
    "l": ["#.", "#.", "#.", "#.", "#.", "#.", ".#"],
    "m": ["", "", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"],
    "n": ["", "", "###.", "#..#", "#..#", "#..#", "#..#"],
    "o": ["", "", ".##.", "#..#", "#..#", "#..#", ".##."],
    "p": ["", "", "###.", "#..#", "#..#", "#..#", "###.", "#...", "#..."],
    "r": ["", "", "#.##", "##..", "#...", "#...", "#..."],
    "s": ["", "", ".###", "#...", ".##.", "...#", "###."],
    "t": [".#.", ".#.", "###", ".#.", ".#.", ".#.", "..#"],
    "w": ["", "", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."],
    " ": ["..", "", "", "", "", "", ""],
}


def text_width(s):
    return sum(max(len(r) for r in GLYPHS[ch]) + 1 for ch in s) - 1


def text(c, cx, y, s, scale=1, color=INK):
    """Writes s centred on cx with its top at y."""
    x = cx - text_width(s) * scale // 2
    for ch in s:
        rows = GLYPHS[ch]
        for j, row in enumerate(rows):
            for i, bit in enumerate(row):
                if bit == "#":
                    c.fill(Rect(x + i * scale, y + j * scale, x + (i + 1) * scale, y + (j + 1) * scale), color)
        x += (max(len(r) for r in rows) + 1) * scale


# ---- tabs ----

TAB_LINE = rgb(160, 168, 181)  # the tab strip's bottom line; inactive tabs stand on it
ACCENT = rgb(30, 104, 210)
TAB_HI = rgb(255, 255, 255, 200)


class TabLook:
    def __init__(self, border, body, active=False, accent=None):
        self.border, self.body, self.active, self.accent = border, body, active, accent


TAB_NORMAL = TabLook(rgb(170, 177, 189), stops(rgb(247, 248, 250), rgb(228, 231, 237)))
TAB_HOT = TabLook(rgb(128, 164, 214), stops(rgb(250, 252, 255), rgb(222, 234, 250)))
TABS = [
    TabLook(rgb(110, 132, 168), stops(rgb(204, 214, 230), rgb(218, 226, 238))),
    TabLook(rgb(20, 124, 240), TAB_HOT.body, accent=rgb(20, 124, 240)),
    TabLook(ACCENT, TAB_NORMAL.body, accent=ACCENT),
    TAB_HOT,
    TAB_NORMAL,
    TabLook(rgb(206, 207, 210), stops(rgb(245, 245, 245), rgb(238, 238, 238))),
    TabLook(TAB_LINE, stops(WHITE, WHITE), True, ACCENT),
    TabLook(rgb(200, 110, 110), stops(rgb(255, 236, 236), rgb(246, 210, 210))),
]


def tab_finish(c, look, outline, inner, top, width, height, line_rows):
    """Border, body, top highlight and accent of a tab outline; inactive tabs stand on the line."""
    c.fill(outline, look.border)
    c.fill(inner, vertical(top + 1, height - len(line_rows), look.body))
    c.fill(inner - Rect(-1, top + 2, width + 1, height + 1), WHITE if look.active else TAB_HI)
    if look.accent:
        c.fill(outline - Rect(-1, top + 2, width + 1, height + 1), look.accent)
    if not look.active:
        for y, color in line_rows:
            c.fill(Rect(0, y, width, y + 1), color)


def tab_cell(look):
    """66 x 25: side columns 4, top rows 6, bottom rows 3; the strip line is the bottom row."""
    c = Pixmap(66, 25)
    top = 0 if look.active else 2
    outline = RoundRect(0, top, 66, 25, (3, 3, 0, 0))
    inner = RoundRect(1, top + 1, 65, 25, (2, 2, 0, 0))
    tab_finish(c, look, outline, inner, top, 66, 25, [(24, TAB_LINE)])
    return c


def tabs_sheet():
    sheet = Pixmap(541, 112)
    for k, look in enumerate(TABS):
        sheet.paste(tab_cell(look), 3 + 66 * k, 0)
        text(sheet, 3 + 66 * k + 33, 32, STATES[k])
    sheet.fill(Rect(1, 24, 3, 25), TAB_LINE)
    return sheet


# Windows tabs: 132 x 51 with 14-pixel side zones that overlap the neighbours; the strip line is two
# rows: the line and the page's white under it.
WIN_LINE = [(49, rgb(150, 159, 174)), (50, WHITE)]
WIN_NORMAL = TabLook(rgb(164, 172, 186), stops(rgb(236, 239, 244), rgb(222, 226, 233)))
WIN_HOT = TabLook(rgb(134, 164, 208), stops(rgb(246, 249, 254), rgb(228, 237, 250)))
WIN_TABS = [  # by cell: pressed, hot, normal, selected, hot selected, disabled, down, not visible
    ("pressed", TabLook(rgb(112, 132, 166), stops(rgb(200, 210, 226), rgb(212, 220, 234)))),
    ("hot", WIN_HOT),
    ("normal", WIN_NORMAL),
    ("selected", TabLook(ACCENT, WIN_NORMAL.body, accent=ACCENT)),
    ("hot sel", TabLook(rgb(20, 124, 240), WIN_HOT.body, accent=rgb(20, 124, 240))),
    ("disabled", TabLook(rgb(204, 205, 208), stops(rgb(242, 242, 242), rgb(236, 236, 236)))),
    ("down", TabLook(rgb(150, 159, 174), stops(WHITE, WHITE), True, ACCENT)),
    ("hidden", TabLook(rgb(198, 112, 112), stops(rgb(252, 230, 230), rgb(242, 206, 206)))),
]


def win_tab_shape(top, inset):
    """The tab outline moved inwards by inset: upright sides at x 7 (shared with the neighbour the
    tab overlaps), rounded top corners and feet curving out into the strip line."""
    radius, side, foot, foot_y = 4.0, 7.0, 4.0, 45.0

    def left(y):
        if y < top + radius:  # top corner
            d = top + radius - y
            r = radius - inset
            return side + radius - (r * r - d * d) ** 0.5 if d < r else None
        if y <= foot_y:
            return side + inset
        d, r = y - foot_y, foot + inset  # the foot bends outwards
        return side - foot + ((r * r - d * d) ** 0.5 if d < r else 0.0)

    def spans(y):
        x = left(y)
        return [] if x is None else [(x, 132 - x)]
    return Custom((0, top, 132, 51), spans)


def win_tab_cell(look):
    c = Pixmap(132, 51)
    top = 0 if look.active else 2
    outline = win_tab_shape(top, 0)
    tab_finish(c, look, outline, win_tab_shape(top, 1), top, 132, 51, [] if look.active else WIN_LINE)
    if look.active:  # the strip line runs up to the feet
        for y, color in WIN_LINE:
            c.fill(Rect(0, y, 132, y + 1) - outline, color)
    return c


def tabs_windows_sheet():
    sheet = Pixmap(1094, 597)
    for k, (name, look) in enumerate(WIN_TABS):
        sheet.paste(win_tab_cell(look), 18 + 132 * k, 312)
        text(sheet, 18 + 132 * k + 66, 376, name, 2)
    sheet.fill(Rect(6, 361, 8, 362), WIN_LINE[0][1])
    sheet.fill(Rect(6, 362, 8, 363), WIN_LINE[1][1])
    return sheet


# ---- scroll bar thumb ----

def scrollbar_sheet():
    c = Pixmap(22, 59)
    c.fill(RoundRect(2, 1, 20, 58, 4), rgb(118, 128, 144))
    c.fill(RoundRect(3, 2, 19, 57, 3), lambda x, y: mix(rgb(246, 248, 251), rgb(214, 220, 230), (x - 3) / 16.0))
    for y in (25, 28, 31):  # grip
        c.fill(Rect(7, y, 15, y + 1), rgb(128, 138, 154))
        c.fill(Rect(7, y + 1, 15, y + 2), WHITE)
    return c


SHEETS = {
    "ZUSTYLE_BUTTON": lambda: button_sheet(BASIC),
    "ZUSTYLE_BUTTON_FLAT": lambda: button_sheet(FLAT),
    "ZUSTYLE_BUTTON_APPMODULELIST": lambda: button_sheet(MODULE_LIST),
    "ZUSTYLE_BUTTON_APPISMENU": lambda: button_sheet(APP_IS_MENU),
    "ZUSTYLE_RADIOCHECK_SMALL": radiocheck_sheet,
    "ZUSTYLE_TABS": tabs_sheet,
    "ZUSTYLE_TABS_WINDOWS": tabs_windows_sheet,
    "ZUSTYLE_SCROLLBAR": scrollbar_sheet,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "styles")
    os.makedirs(out, exist_ok=True)
    for name, draw in SHEETS.items():
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(draw().png())


if __name__ == "__main__":
    main()
