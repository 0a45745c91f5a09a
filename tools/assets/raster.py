"""A small anti-aliased rasteriser and PNG writer shared by the asset scripts (standard library only).

Shapes are described row by row: for a height y a shape gives the x intervals it covers. A pixel's
coverage is the exact horizontal overlap averaged over SUBROWS sample heights, so straight vertical
edges stay crisp and curves and slants get smooth edges. Coordinates are in pixels; pixel (x, y)
spans [x, x + 1) x [y, y + 1).
"""
import math
import struct
import zlib

SUBROWS = 8


def png(width, height, pixels):
    """8-bit RGBA, not interlaced. pixels: list of rows of (r, g, b, a)."""
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# ---- interval sets: sorted lists of disjoint (x0, x1) ----

def union(a, b):
    out = []
    for x0, x1 in sorted(a + b):
        if out and x0 <= out[-1][1]:
            out[-1] = (out[-1][0], max(out[-1][1], x1))
        else:
            out.append((x0, x1))
    return out


def subtract(a, b):
    out = []
    for x0, x1 in a:
        pieces = [(x0, x1)]
        for c0, c1 in b:
            pieces = [p for q0, q1 in pieces
                      for p in ((q0, min(q1, c0)), (max(q0, c1), q1)) if p[1] > p[0]]
        out.extend(pieces)
    return out


# ---- shapes: objects with bbox (x0, y0, x1, y1) and spans(y) -> interval list ----

class Shape:
    def __sub__(self, other):
        return Custom(self.bbox, lambda y: subtract(self.spans(y), other.spans(y)))

    def __or__(self, other):
        a, b = self.bbox, other.bbox
        box = (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))
        return Custom(box, lambda y: union(self.spans(y), other.spans(y)))


class Custom(Shape):
    def __init__(self, bbox, spans):
        self.bbox = bbox
        self.spans = spans


class RoundRect(Shape):
    """radii: one number or (top-left, top-right, bottom-right, bottom-left)."""

    def __init__(self, x0, y0, x1, y1, radii=0.0):
        self.bbox = (x0, y0, x1, y1)
        self.radii = radii if isinstance(radii, tuple) else (radii,) * 4

    def spans(self, y):
        x0, y0, x1, y1 = self.bbox
        if not y0 <= y < y1:
            return []
        tl, tr, br, bl = self.radii
        return [(x0 + self._inset(y, tl if y - y0 < y1 - y else bl),
                 x1 - self._inset(y, tr if y - y0 < y1 - y else br))]

    def _inset(self, y, r):
        x0, y0, x1, y1 = self.bbox
        d = min(y - y0, y1 - y)  # distance to the nearer horizontal edge
        if r <= 0 or d >= r:
            return 0.0
        return r - math.sqrt(max(0.0, r * r - (r - d) ** 2))


def Rect(x0, y0, x1, y1):
    return RoundRect(x0, y0, x1, y1, 0.0)


class Ellipse(Shape):
    def __init__(self, cx, cy, rx, ry=None):
        ry = rx if ry is None else ry
        self.c, self.r = (cx, cy), (rx, ry)
        self.bbox = (cx - rx, cy - ry, cx + rx, cy + ry)

    def spans(self, y):
        (cx, cy), (rx, ry) = self.c, self.r
        t = 1.0 - ((y - cy) / ry) ** 2
        if t <= 0:
            return []
        h = rx * math.sqrt(t)
        return [(cx - h, cx + h)]


def Circle(cx, cy, r):
    return Ellipse(cx, cy, r)


class Polygon(Shape):
    def __init__(self, pts):
        self.pts = pts
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.bbox = (min(xs), min(ys), max(xs), max(ys))

    def spans(self, y):
        xs = []
        pts = self.pts
        for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
            if (ay > y) != (by > y):
                xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
        xs.sort()
        return [(xs[i], xs[i + 1]) for i in range(0, len(xs) - 1, 2)]


def Stroke(pts, width):
    """A polyline with round joins and caps."""
    h = width / 2.0
    shape = Circle(pts[0][0], pts[0][1], h)
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        length = math.hypot(bx - ax, by - ay) or 1.0
        nx, ny = -(by - ay) / length * h, (bx - ax) / length * h
        shape = shape | Polygon([(ax + nx, ay + ny), (bx + nx, by + ny), (bx - nx, by - ny), (ax - nx, ay - ny)])
        shape = shape | Circle(bx, by, h)
    return shape


# ---- the picture ----

def mix(a, b, t):
    """Colour a moved towards b by t (0..1), alpha included."""
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def vertical(y0, y1, stops):
    """A colour function: a vertical gradient from y0 to y1 through [(position 0..1, colour)...]."""
    def color(x, y):
        t = min(1.0, max(0.0, (y - y0) / float(y1 - y0)))
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if t <= p1:
                return mix(c0, c1, 0.0 if p1 == p0 else (t - p0) / (p1 - p0))
        return stops[-1][1]
    return color


class Pixmap:
    """Premultiplied floating-point RGBA; painting composites source-over."""

    def __init__(self, width, height):
        self.width, self.height = width, height
        self.px = [[[0.0, 0.0, 0.0, 0.0] for _ in range(width)] for _ in range(height)]

    def blend(self, x, y, color, cover=1.0):
        a = color[3] / 255.0 * cover
        if a <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        p = self.px[y][x]
        k = 1.0 - a
        p[0] = color[0] * a + p[0] * k
        p[1] = color[1] * a + p[1] * k
        p[2] = color[2] * a + p[2] * k
        p[3] = a + p[3] * k

    def fill(self, shape, color):
        """color: (r, g, b, a) or a function of the pixel centre (x, y)."""
        x0, y0, x1, y1 = shape.bbox
        cols = range(max(0, int(math.floor(x0))), min(self.width, int(math.ceil(x1))))
        for y in range(max(0, int(math.floor(y0))), min(self.height, int(math.ceil(y1)))):
            rows = [shape.spans(y + (i + 0.5) / SUBROWS) for i in range(SUBROWS)]
            for x in cols:
                cover = 0.0
                for spans in rows:
                    for s0, s1 in spans:
                        cover += max(0.0, min(s1, x + 1) - max(s0, x))
                if cover > 0:
                    c = color(x + 0.5, y + 0.5) if callable(color) else color
                    self.blend(x, y, c, min(1.0, cover / SUBROWS))

    def paste(self, other, ox, oy):
        for y in range(other.height):
            for x in range(other.width):
                self.px[oy + y][ox + x] = list(other.px[y][x])

    def rows(self):
        out = []
        for line in self.px:
            row = []
            for r, g, b, a in line:
                if a <= 0.5 / 255:
                    row.append((0, 0, 0, 0))
                else:
                    row.append(tuple(min(255, int(round(c / a))) for c in (r, g, b)) + (int(round(a * 255)),))
            out.append(row)
        return out

    def png(self):
        return png(self.width, self.height, self.rows())
