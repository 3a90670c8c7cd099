"""The seven piece levels and the four power-ups."""

import math

from . import digits
from . import raster as r
from . import themes

SIZE = 192
C = SIZE / 2
R = 74  # the silhouette's radius; the rest is room for the shadow

# Each level has its own silhouette and number, so that no level depends on colour; its colours
# come from the theme (artlib.themes).
LEVELS = [
    # silhouette, digit centre offset (down), digit height
    ("circle", 0, 86),
    ("square", 0, 86),
    ("triangle", 16, 70),
    ("diamond", 0, 72),
    ("pentagon", 4, 78),
    ("hexagon", 0, 84),
    ("star", 6, 58),
]


def silhouette(kind):
    if kind == "circle":
        return r.circle(C, C, R)
    if kind == "square":
        return r.box(C, C, R - 6, R - 6, 26)
    if kind == "triangle":
        pts = [(C, C - R - 8), (C + R + 8, C + R * 0.72), (C - R - 8, C + R * 0.72)]
        return r.polygon(pts, 18)
    if kind == "diamond":
        return r.polygon([(C, C - R - 6), (C + R + 6, C), (C, C + R + 6), (C - R - 6, C)], 16)
    if kind == "pentagon":
        return r.polygon(r.regular(C, C + 4, R + 6, 5, 90), 16)
    if kind == "hexagon":
        return r.polygon(r.regular(C, C, R + 4, 6, 0), 14)
    if kind == "star":
        return r.polygon(r.star_points(C, C + 4, R + 14, R * 0.62, 5, 90), 9)
    raise ValueError(kind)


def gem(pic, shape, color, dark):
    """A glossy, softly shaded body with a rim and a drop shadow."""
    pic.paint(shape, (0.05, 0.04, 0.12, 0.45), grow=1, blur=14, offset=(0, 7))
    pic.paint(shape, r.scale_rgb(dark, 1.15))
    top = r.mix(color, r.WHITE, 0.35)
    bottom = r.scale_rgb(color, 0.82)
    shade = r.vertical(top, bottom, C - R, C + R)
    # A darker band just inside the rim gives the body its roundness.
    pic.paint(shape, color, grow=-5, shade=r.bevel(shade, shape, -5, 10, 0.88))
    gloss = r.intersect(r.ellipse(C - 10, C - R * 0.52, R * 0.62, R * 0.3), shape)
    pic.paint(gloss, (1, 1, 1, 0.32), grow=-6, blur=6)


def flat(pic, shape, color, rim):
    """A plain body with a light rim round its outline, for the high-contrast look."""
    pic.paint(shape, (0, 0, 0, 0.6), grow=2, blur=8, offset=(0, 5))
    pic.paint(shape, r.hex_color(rim))
    pic.paint(shape, color, grow=-5)


def digit_shape(level, extra=0.0):
    """Where the level's digit lies on its picture: its fill (extra 0) or that grown by extra
    pixels (its halo). The contrast check (scripts/check-art) reads the digit's colours here."""
    _, dy, height = LEVELS[level - 1]
    return digits.digit(level, C, C + dy, height, extra=extra)


def piece(level, theme=themes.STANDARD):
    kind, dy, height = LEVELS[level - 1]
    color_hex, dark_hex = theme.levels[level - 1]
    color, dark = r.hex_color(color_hex), r.hex_color(dark_hex)
    pic = r.Picture(SIZE, SIZE)
    if theme.flat:
        flat(pic, silhouette(kind), color, theme.rim)
    else:
        gem(pic, silhouette(kind), color, dark)
    cx, cy = C, C + dy
    pic.paint(digits.digit(level, cx, cy + 3, height, extra=2), (0, 0, 0, 0.25), blur=5)
    # The halo round the digit is what the digit is read against: wide enough to be the
    # digit's background, and dark enough for white on it in every theme.
    pic.paint(digit_shape(level, theme.halo), dark)
    pic.paint(digit_shape(level), r.WHITE)
    return pic


def _badge(color_hex, dark_hex):
    pic = r.Picture(SIZE, SIZE)
    gem(pic, r.circle(C, C, R), r.hex_color(color_hex), r.hex_color(dark_hex))
    return pic


def _arrow(pic, x0, y0, x1, y1, color, width=7, head=30):
    """A double-headed arrow from (x0, y0) to (x1, y1)."""
    ang = math.atan2(y1 - y0, x1 - x0)
    ux, uy = math.cos(ang), math.sin(ang)
    nx, ny = -uy, ux
    parts = [r.segment(x0 + ux * head * 0.6, y0 + uy * head * 0.6,
                       x1 - ux * head * 0.6, y1 - uy * head * 0.6, width)]
    for (tx, ty, s) in ((x1, y1, 1), (x0, y0, -1)):
        bx, by = tx - ux * head * s, ty - uy * head * s
        wing = head * 0.75
        parts.append(r.polygon([(tx, ty), (bx + nx * wing, by + ny * wing),
                                (bx - nx * wing, by - ny * wing)], 3))
    shape = r.union(*parts)
    pic.paint(shape, (0, 0, 0, 0.3), grow=3, blur=6)
    pic.paint(shape, color)


def powerup(kind):
    if kind == "Bomb":
        pic = r.Picture(SIZE, SIZE)
        body = r.circle(C - 4, C + 10, R - 10)
        pic.paint(body, (0.05, 0.04, 0.12, 0.45), blur=14, offset=(0, 7))
        fuse_cap = r.box(C + 34, C - 44, 16, 12, 4, angle=35)
        pic.paint(fuse_cap, r.hex_color("#5b5f73"))
        fuse = r.arc(C + 62, C - 40, 30, 100, 170, 5)
        pic.paint(fuse, r.hex_color("#c79a5b"))
        pic.paint(body, r.hex_color("#1d1f2e"))
        pic.paint(body, r.WHITE, grow=-4,
                  shade=r.vertical(r.hex_color("#50566e"), r.hex_color("#16171f"), C - 60, C + 80))
        gloss = r.ellipse(C - 26, C - 14, 22, 14)
        pic.paint(gloss, (1, 1, 1, 0.45), blur=8)
        spark = r.polygon(r.star_points(C + 62, C - 72, 22, 8, 6, 90), 2)
        pic.radial(C + 62, C - 72, 34, r.hex_color("#ffe27a"), power=2, opacity=0.8)
        pic.paint(spark, r.hex_color("#fff3b0"))
        return pic
    if kind == "ClearRow":
        pic = _badge("#22c1c3", "#0d6466")
        _arrow(pic, C - 56, C, C + 56, C, r.WHITE)
        return pic
    if kind == "ClearColumn":
        pic = _badge("#3fa7ff", "#174f8c")
        _arrow(pic, C, C - 56, C, C + 56, r.WHITE)
        return pic
    if kind == "ClearRowAndColumn":
        pic = _badge("#ff7a45", "#8c3313")
        _arrow(pic, C - 54, C, C + 54, C, r.WHITE, width=6, head=24)
        _arrow(pic, C, C - 54, C, C + 54, r.WHITE, width=6, head=24)
        return pic
    raise ValueError(kind)
