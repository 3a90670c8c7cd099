"""The puff, the four star bursts, the glow and the spark of particle effects."""

import math
import random

from . import raster as r

GOLD = r.hex_color("#ffd54a")
GOLD_DARK = r.hex_color("#d08a00")


def puff():
    pic = r.Picture(256, 256)
    c = 128
    blobs = [(0, 0, 58), (-52, 12, 42), (52, 14, 44), (-24, -38, 40), (30, -40, 38),
             (-6, 44, 40), (-70, -24, 24), (72, -20, 24), (0, -76, 22)]
    cloud = r.union(*(r.circle(c + x, c + y, rad) for x, y, rad in blobs))
    pic.paint(cloud, (1, 1, 1, 0.9), blur=14,
              shade=r.vertical((1, 1, 1, 0.95), (0.78, 0.8, 0.92, 0.85), 40, 220))
    pic.paint(cloud, (1, 1, 1, 0.5), grow=-16, blur=24)
    return pic


def _star(pic, x, y, size, angle=90.0, bright=1.0):
    shape = r.polygon(r.star_points(x, y, size, size * 0.45, 5, angle), size * 0.12)
    pic.paint(shape, (1.0, 0.85, 0.3, 0.5 * bright), grow=size * 0.15, blur=size * 0.4)
    pic.paint(shape, GOLD_DARK)
    pic.paint(shape, r.WHITE, grow=-max(1.5, size * 0.08),
              shade=r.vertical(r.hex_color("#fff6b8"), GOLD, y - size, y + size))


def _sparkle(pic, x, y, size):
    shape = r.union(r.segment(x - size, y, x + size, y, size * 0.12),
                    r.segment(x, y - size, x, y + size, size * 0.12))
    pic.radial(x, y, size * 0.8, (1, 1, 0.85, 1), power=2, opacity=0.7)
    pic.paint(shape, (1, 1, 0.9, 0.95), blur=2)


def stars(kind):
    pic = r.Picture(256, 256)
    c = 128
    rng = random.Random(kind)
    if kind == "small":
        spots = [(-40, -20, 26), (36, -36, 20), (10, 38, 22)]
    elif kind == "medium":
        spots = [(-56, -30, 28), (44, -50, 24), (62, 26, 22), (-18, 56, 26), (-70, 36, 18)]
    elif kind == "large":
        spots = [(math.cos(a) * 78, math.sin(a) * 78, 26 + 6 * (k % 2))
                 for k, a in enumerate([i * math.tau / 8 + 0.3 for i in range(8)])]
    else:
        pic.radial(c, c, 120, r.hex_color("#fff2a8"), power=1.6, opacity=0.7)
        spots = [(math.cos(a) * 96, math.sin(a) * 96, 18 + 6 * (k % 2))
                 for k, a in enumerate([i * math.tau / 12 for i in range(12)])]
        spots.append((0, 0, 44))
    for (x, y, size) in spots:
        _star(pic, c + x, c + y, size, angle=90 + rng.uniform(-25, 25))
    for _ in range(3 if kind == "small" else 6):
        a, d = rng.uniform(0, math.tau), rng.uniform(30, 100)
        _sparkle(pic, c + math.cos(a) * d, c + math.sin(a) * d, rng.uniform(8, 14))
    return pic


def glow():
    pic = r.Picture(256, 256)
    pic.radial(128, 128, 126, r.hex_color("#fff4c2"), power=1.8)
    pic.radial(128, 128, 60, (1, 1, 1, 1), power=2, opacity=0.6)
    return pic


def particle():
    pic = r.Picture(32, 32)
    pic.radial(16, 16, 15.5, r.WHITE, power=1.6)
    pic.paint(r.union(r.segment(4, 16, 28, 16, 1.2), r.segment(16, 4, 16, 28, 1.2)),
                    (1, 1, 1, 0.8), blur=2)
    return pic


def star():
    """A rating star, full and golden."""
    pic = r.Picture(128, 128)
    _star(pic, 64, 68, 56)
    return pic


def _dashed_ring(cx, cy, hw, radius, width, dashes):
    """A rounded square's outline broken into dashes (cut by narrow wedges from the centre)."""
    outline = r.ring(r.box(cx, cy, hw, hw, radius), width)
    step = math.tau / dashes
    far = hw * 3
    wedges = []
    for k in range(dashes):
        mid = k * step + step / 2
        a0, a1 = mid - step / 8, mid + step / 8
        wedges.append(r.polygon([(cx, cy), (cx + math.cos(a0) * far, cy + math.sin(a0) * far),
                                 (cx + math.cos(a1) * far, cy + math.sin(a1) * far)]))
    return r.subtract(outline, r.union(*wedges))


def preview_take():
    """The tile that would take the piece: a bright solid frame."""
    pic = r.Picture(192, 192)
    shape = r.box(96, 96, 86, 86, 30)
    pic.paint(shape, (1, 1, 1, 0.18))
    pic.paint(r.ring(shape, 7), (1, 1, 1, 0.95))
    return pic


def preview_refuse():
    """A refused tile: a dashed frame and a cross, readable without colour."""
    pic = r.Picture(192, 192)
    pic.paint(_dashed_ring(96, 96, 84, 30, 5, 12), (1, 1, 1, 0.9))
    cross = r.union(r.segment(56, 56, 136, 136, 9), r.segment(56, 136, 136, 56, 9))
    pic.paint(cross, (0.1, 0.05, 0.1, 0.5), grow=4, blur=4)
    pic.paint(cross, (1, 1, 1, 0.95))
    return pic


def preview_merge():
    """A piece the drop would merge: a ring of dots round it."""
    pic = r.Picture(192, 192)
    dots = r.union(*(r.circle(96 + math.cos(a) * 82, 96 + math.sin(a) * 82, 9)
                     for a in [i * math.tau / 12 for i in range(12)]))
    pic.paint(dots, (1, 0.95, 0.6, 1))
    pic.paint(r.ring(r.circle(96, 96, 82), 3), (1, 0.95, 0.6, 0.7))
    return pic


def preview_clear():
    """A tile a power-up would clear: diagonal hatching in a thin frame."""
    pic = r.Picture(192, 192)
    shape = r.box(96, 96, 86, 86, 30)
    stripes = r.union(*(r.segment(x, 0, x + 192, 192, 5) for x in range(-192, 192, 36)))
    pic.paint(r.intersect(shape, stripes), (1, 1, 1, 0.45))
    pic.paint(r.ring(shape, 4), (1, 1, 1, 0.8))
    return pic


def focus():
    """The keyboard's focus: four thick corner brackets."""
    pic = r.Picture(192, 192)
    s = []
    for (x, y, dx, dy) in ((8, 8, 1, 1), (184, 8, -1, 1), (8, 184, 1, -1), (184, 184, -1, -1)):
        s.append(r.segment(x, y, x + dx * 52, y, 8))
        s.append(r.segment(x, y, x, y + dy * 52, 8))
    brackets = r.union(*s)
    pic.paint(brackets, (0, 0, 0, 0.5), grow=4, blur=4)
    pic.paint(brackets, (1, 0.84, 0.3, 1))
    return pic
