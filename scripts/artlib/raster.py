"""Pictures drawn from signed-distance shapes.

A shape is a function (x, y) -> distance in pixels to its outline, negative inside. Sampling a
shape once gives a field; a picture is layers of fields painted with soft edges (one pixel of
anti-aliasing, or a wide blur for shadows), blended in premultiplied alpha.
"""

import math


def hex_color(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def scale_rgb(c, k):
    return (min(1.0, c[0] * k), min(1.0, c[1] * k), min(1.0, c[2] * k), c[3])


WHITE = (1.0, 1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0, 1.0)

# ---------------------------------------------------------------- shapes


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    # Not exact, but close near the outline, which is all that soft edges need.
    def d(x, y):
        u, v = (x - cx) / rx, (y - cy) / ry
        k = math.hypot(u, v)
        if k == 0:
            return -min(rx, ry)
        grad = math.hypot(u / rx, v / ry)
        return (k - 1) * k / grad if grad else -min(rx, ry)

    return d


def box(cx, cy, hw, hh, r=0.0, angle=0.0):
    ca, sa = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        px, py = x - cx, y - cy
        px, py = ca * px + sa * py, -sa * px + ca * py
        qx, qy = abs(px) - hw + r, abs(py) - hh + r
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r

    return d


def segment(ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy or 1e-9

    def d(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        return math.hypot(x - ax - dx * t, y - ay - dy * t) - r

    return d


def arc(cx, cy, radius, a0, a1, r):
    """A stroke along a circle from angle a0 to a1 (degrees, counterclockwise with y up)."""
    span = (a1 - a0) % 360 or 360
    e0 = (cx + radius * math.cos(math.radians(a0)), cy - radius * math.sin(math.radians(a0)))
    e1 = (cx + radius * math.cos(math.radians(a1)), cy - radius * math.sin(math.radians(a1)))

    def d(x, y):
        u, v = x - cx, cy - y
        t = (math.degrees(math.atan2(v, u)) - a0) % 360
        if t <= span:
            return abs(math.hypot(u, v) - radius) - r
        return min(math.hypot(x - e0[0], y - e0[1]), math.hypot(x - e1[0], y - e1[1])) - r

    return d


def polygon(points, rounding=0.0):
    """Exact distance to a closed polygon; rounding rounds its corners (the outline stays put)."""
    pts = list(points)
    if rounding:
        pts = _inset(pts, rounding)
    n = len(pts)

    def d(x, y):
        best = float("inf")
        sign = 1.0
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            bx, by = wx - ex * t, wy - ey * t
            best = min(best, bx * bx + by * by)
            c1 = y >= yi
            c2 = y < yj
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                sign = -sign
            j = i
        return sign * math.sqrt(best) - rounding

    return d


def _inset(points, amount):
    """Moves a convex or star polygon's corners inwards so that rounding keeps its size."""
    n = len(points)
    cx = sum(p[0] for p in points) / n
    cy = sum(p[1] for p in points) / n
    out = []
    for i in range(n):
        px, py = points[i]
        ax, ay = points[i - 1]
        bx, by = points[(i + 1) % n]
        # Inward normals of the two edges meeting here.
        n1 = _normal(ax, ay, px, py, cx, cy)
        n2 = _normal(px, py, bx, by, cx, cy)
        mx, my = n1[0] + n2[0], n1[1] + n2[1]
        length = math.hypot(mx, my) or 1
        mx, my = mx / length, my / length
        cos_half = max(0.2, mx * n1[0] + my * n1[1])
        out.append((px + mx * amount / cos_half, py + my * amount / cos_half))
    return out


def _normal(ax, ay, bx, by, cx, cy):
    ex, ey = bx - ax, by - ay
    length = math.hypot(ex, ey) or 1
    nx, ny = -ey / length, ex / length
    if (cx - ax) * nx + (cy - ay) * ny < 0:
        nx, ny = -nx, -ny
    return nx, ny


def regular(cx, cy, radius, sides, start_deg=90.0):
    """Corners of a regular polygon, the first at start_deg (counterclockwise, y up)."""
    return [
        (cx + radius * math.cos(math.radians(start_deg + 360 * k / sides)),
         cy - radius * math.sin(math.radians(start_deg + 360 * k / sides)))
        for k in range(sides)
    ]


def star_points(cx, cy, outer, inner, points=5, start_deg=90.0):
    pts = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = math.radians(start_deg + 180 * k / points)
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return pts


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def intersect(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def ring(shape, width):
    return lambda x, y: abs(shape(x, y)) - width / 2


# ---------------------------------------------------------------- pictures


class Picture:
    def __init__(self, width, height):
        self.w, self.h = width, height
        self.px = [0.0] * (width * height * 4)

    def field(self, shape, dx=0.0, dy=0.0):
        """The shape's distance at every pixel centre, the shape moved by (dx, dy)."""
        w, h = self.w, self.h
        return [shape(x + 0.5 - dx, y + 0.5 - dy) for y in range(h) for x in range(w)]

    def paint(self, field, color, grow=0.0, blur=0.0, opacity=1.0, shade=None):
        """Paints where the field (grown outwards by grow pixels) is inside: soft over one pixel,
        or over blur pixels for shadows and glows. shade(x, y, d) gives the colour per pixel."""
        px = self.px
        w = self.w
        for i, d in enumerate(field):
            d -= grow
            if blur > 1:
                t = 0.5 - d / blur
                if t <= 0:
                    continue
                cov = 1.0 if t >= 1 else t * t * (3 - 2 * t)
            else:
                if d >= 0.5:
                    continue
                cov = 1.0 if d <= -0.5 else 0.5 - d
            c = shade(i % w, i // w, d) if shade else color
            a = c[3] * cov * opacity
            if a <= 0:
                continue
            k = i * 4
            inv = 1 - a
            px[k] = c[0] * a + px[k] * inv
            px[k + 1] = c[1] * a + px[k + 1] * inv
            px[k + 2] = c[2] * a + px[k + 2] * inv
            px[k + 3] = a + px[k + 3] * inv

    def paint_shape(self, shape, color, **kwargs):
        self.paint(self.field(shape), color, **kwargs)

    def radial(self, cx, cy, radius, color, power=2.0, opacity=1.0):
        """A glow: full colour at the centre fading to nothing at radius."""
        px = self.px
        for y in range(self.h):
            for x in range(self.w):
                r = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / radius
                if r >= 1:
                    continue
                a = color[3] * opacity * (1 - r) ** power
                k = (y * self.w + x) * 4
                inv = 1 - a
                px[k] = color[0] * a + px[k] * inv
                px[k + 1] = color[1] * a + px[k + 1] * inv
                px[k + 2] = color[2] * a + px[k + 2] * inv
                px[k + 3] = a + px[k + 3] * inv

    def rgba_bytes(self):
        """Straight-alpha bytes. Clear pixels take the colour of their neighbours, so that a
        stretched picture's edges blend towards its own colour rather than towards black."""
        w, h = self.w, self.h
        rgb = [None] * (w * h)
        alpha = [0] * (w * h)
        for i in range(w * h):
            a = self.px[i * 4 + 3]
            if a > 1e-4:
                rgb[i] = tuple(min(1.0, self.px[i * 4 + k] / a) for k in range(3))
                alpha[i] = a
        for _ in range(3):
            fill = {}
            for i in range(w * h):
                if rgb[i] is not None:
                    continue
                x, y = i % w, i // w
                near = [rgb[j] for j in (i - 1 if x > 0 else -1, i + 1 if x < w - 1 else -1,
                                         i - w if y > 0 else -1, i + w if y < h - 1 else -1)
                        if j >= 0 and rgb[j] is not None]
                if near:
                    fill[i] = tuple(sum(c[k] for c in near) / len(near) for k in range(3))
            for i, c in fill.items():
                rgb[i] = c
        out = bytearray(w * h * 4)
        for i in range(w * h):
            c = rgb[i] or (0.0, 0.0, 0.0)
            out[i * 4] = round(c[0] * 255)
            out[i * 4 + 1] = round(c[1] * 255)
            out[i * 4 + 2] = round(c[2] * 255)
            out[i * 4 + 3] = round(min(1.0, alpha[i]) * 255)
        return bytes(out)


def vertical(top, bottom, y0, y1):
    """A shade running from top at y0 to bottom at y1."""
    span = (y1 - y0) or 1

    def shade(x, y, d):
        t = max(0.0, min(1.0, (y - y0) / span))
        return mix(top, bottom, t)

    return shade
