"""The backdrop, board, tiles, boxes, panels, buttons and icons."""

import math

from . import raster as r
from . import themes


def background(theme=themes.STANDARD):
    w, h = 270, 480
    pic = r.Picture(w, h)
    full = r.box(w / 2, h / 2, w, h)
    top, bottom = theme.ui["backdrop"]
    pic.paint(full, r.WHITE, shade=r.vertical(r.hex_color(top), r.hex_color(bottom), 0, h))
    # Soft lights drifting in the backdrop.
    if theme.ui["lights"]:
        colour, strength = theme.ui["lights"]
        for (x, y, rad, a) in ((40, 70, 60, 0.07), (230, 150, 80, 0.05), (60, 330, 90, 0.05),
                               (220, 420, 70, 0.06), (150, 250, 120, 0.03)):
            pic.radial(x, y, rad, r.hex_color(colour), power=1.5, opacity=a * 1.6 * strength)
    return pic


def board(theme=themes.STANDARD):
    pic = r.Picture(192, 192)
    shape = r.box(96, 96, 88, 88, 56)
    fill, alpha = theme.ui["board"]
    pic.paint(shape, (0.03, 0.02, 0.1, 0.35), blur=10, offset=(0, 4))
    pic.paint(shape, r.hex_color(fill, alpha))
    rim = theme.ui["board_rim"]
    pic.paint(r.ring(shape, 3 if rim < 1 else 5), (1, 1, 1, rim), grow=-2)
    return pic


def tile(theme=themes.STANDARD):
    pic = r.Picture(192, 192)
    shape = r.box(96, 96, 88, 88, 32)
    rim, top, bottom = theme.ui["tile"]
    pic.paint(shape, r.hex_color(rim))
    # The high-contrast tile is a dark well inside a light frame of 5 pixels.
    inset = -5 if theme.flat else -3
    pic.paint(shape, r.WHITE, grow=inset,
              shade=r.vertical(r.hex_color(top), r.hex_color(bottom), 8, 184))
    # A recessed cell: a shadow along the top inside edge.
    if theme.ui["tile_lip"] > 0:
        lip = r.subtract(shape, r.moved(shape, 0, 10))
        pic.paint(lip, (0.02, 0.02, 0.1, theme.ui["tile_lip"]), grow=-3, blur=8)
    return pic


def box(theme=themes.STANDARD):
    pic = r.Picture(192, 192)
    shape = r.box(96, 96, 84, 84, 34)
    glow, ring, fill = theme.ui["box"]
    pic.paint(shape, (1, 1, 1, fill))
    if glow[3] > 0:
        pic.paint(r.ring(shape, 7), glow, blur=10)
    pic.paint(r.ring(shape, 5 if not theme.flat else 7), (1, 1, 1, ring))
    return pic


def panel(theme=themes.STANDARD):
    """A window with a soft rim: light for dark text in the standard look, dark in the others."""
    pic = r.Picture(192, 192)
    shape = r.box(96, 96, 86, 86, 48)
    rim, top, bottom = theme.ui["panel"]
    pic.paint(shape, (0.02, 0.0, 0.08, 0.45), blur=12, offset=(0, 6))
    pic.paint(shape, r.hex_color(rim))
    pic.paint(shape, r.WHITE, grow=-7 if theme.flat else -4,
              shade=r.vertical(r.hex_color(top), r.hex_color(bottom), 10, 182))
    return pic


def button():
    """A pill shaded in greys around white, so that an image colour tints it to any hue."""
    w, h = 240, 128
    pic = r.Picture(w, h)
    shape = r.box(w / 2, 58, 112, 50, 50)
    pic.paint(shape, (0.02, 0.0, 0.08, 0.35), blur=10, offset=(0, 10))
    pic.paint(shape, r.hex_color("#9aa1b3"), offset=(0, 6))
    pic.paint(shape, r.WHITE,
              shade=r.vertical(r.hex_color("#ffffff"), r.hex_color("#c9cfdc"), 10, 106))
    gloss = r.intersect(r.box(w / 2, 30, 96, 16, 16), shape)
    pic.paint(gloss, (1, 1, 1, 0.35), blur=4)
    return pic


def button_round():
    """A round button shaded as `button` is, to be tinted: a disc at any size."""
    n = 192
    pic = r.Picture(n, n)
    shape = r.circle(n / 2, 90, 80)
    pic.paint(shape, (0.02, 0.0, 0.08, 0.35), blur=10, offset=(0, 10))
    pic.paint(shape, r.hex_color("#9aa1b3"), offset=(0, 6))
    pic.paint(shape, r.WHITE,
              shade=r.vertical(r.hex_color("#ffffff"), r.hex_color("#c9cfdc"), 10, 170))
    gloss = r.intersect(r.ellipse(n / 2, 46, 50, 20), shape)
    pic.paint(gloss, (1, 1, 1, 0.35), blur=4)
    return pic


# ---------------------------------------------------------------- icons (white, for buttons)

S = 128
M = S / 2


def _gear():
    teeth = [r.box(M, M, 10, 48, 4, angle=a) for a in range(0, 180, 45)]
    body = r.union(r.circle(M, M, 36), *teeth)
    return r.subtract(body, r.circle(M, M, 15))


def _close():
    return r.union(r.segment(M - 30, M - 30, M + 30, M + 30, 9),
                   r.segment(M - 30, M + 30, M + 30, M - 30, 9))


def _music():
    return r.union(r.ellipse(M - 24, M + 30, 16, 12), r.ellipse(M + 26, M + 20, 16, 12),
                   r.segment(M - 10, M + 28, M - 10, M - 34, 5),
                   r.segment(M + 40, M + 18, M + 40, M - 44, 5),
                   r.polygon([(M - 15, M - 30), (M + 45, M - 48), (M + 45, M - 32),
                              (M - 15, M - 14)], 2))


def _sound():
    cone = r.polygon([(M - 44, M - 14), (M - 24, M - 14), (M - 2, M - 36), (M - 2, M + 36),
                      (M - 24, M + 14), (M - 44, M + 14)], 3)
    return r.union(cone, r.arc(M - 2, M, 22, -45, 45, 5), r.arc(M - 2, M, 40, -45, 45, 5))


def _star():
    return r.polygon(r.star_points(M, M + 4, 50, 22, 5, 90), 5)


def _globe():
    outline = r.ring(r.circle(M, M, 42), 8)
    meridian = r.ring(r.ellipse(M, M, 17, 42), 7)
    return r.union(outline, meridian, r.segment(M - 42, M, M + 42, M, 3.5),
                   r.intersect(r.ring(r.circle(M, M + 60, 52), 7), r.circle(M, M, 40)),
                   r.intersect(r.ring(r.circle(M, M - 60, 52), 7), r.circle(M, M, 40)))


def _arrow_head(x, y, angle, size):
    a = math.radians(angle)
    ux, uy = math.cos(a), -math.sin(a)
    nx, ny = -uy, ux
    return r.polygon([(x + ux * size, y + uy * size), (x + nx * size * 0.9, y + ny * size * 0.9),
                      (x - nx * size * 0.9, y - ny * size * 0.9)], 2)


def _restart():
    # Round the clock from the top left, ending at the top right with the arrow's head.
    circle_arc = r.arc(M, M, 36, 120, 400, 7)
    end = (M + 36 * math.cos(math.radians(40)), M - 36 * math.sin(math.radians(40)))
    return r.union(circle_arc, _arrow_head(end[0], end[1], 130, 20))


def _reload():
    a = r.arc(M, M, 36, 20, 160, 7)
    b = r.arc(M, M, 36, 200, 340, 7)
    e1 = (M + 36 * math.cos(math.radians(160)), M - 36 * math.sin(math.radians(160)))
    e2 = (M + 36 * math.cos(math.radians(340)), M - 36 * math.sin(math.radians(340)))
    return r.union(a, b, _arrow_head(e1[0], e1[1] + 4, 250, 18),
                   _arrow_head(e2[0], e2[1] - 4, 70, 18))


def _undo():
    # An arc over the top, from the right, ending at the left with the head pointing down: back.
    circle_arc = r.arc(M, M + 10, 32, 0, 165, 7)
    end = (M + 32 * math.cos(math.radians(165)), M + 10 - 32 * math.sin(math.radians(165)))
    return r.union(circle_arc, _arrow_head(end[0] - 2, end[1] + 6, 255, 20))


def _share():
    dots = [(M + 26, M - 32), (M - 28, M), (M + 26, M + 32)]
    return r.union(*(r.circle(x, y, 14) for x, y in dots),
                   r.segment(dots[0][0], dots[0][1], dots[1][0], dots[1][1], 5),
                   r.segment(dots[2][0], dots[2][1], dots[1][0], dots[1][1], 5))


def _home():
    roof = r.polygon([(M, M - 46), (M + 50, M - 4), (M - 50, M - 4)], 4)
    walls = r.box(M, M + 18, 34, 30, 5)
    door = r.box(M, M + 32, 10, 18, 3)
    return r.subtract(r.union(roof, walls), door)


def _web():
    ring1 = r.ring(r.box(M - 16, M + 16, 30, 16, 16, angle=45), 10)
    ring2 = r.ring(r.box(M + 16, M - 16, 30, 16, 16, angle=45), 10)
    return r.union(ring1, ring2)


def _trash():
    lid = r.box(M, M - 34, 42, 6, 4)
    handle = r.ring(r.box(M, M - 42, 14, 8, 6), 6)
    body = r.polygon([(M - 34, M - 22), (M + 34, M - 22), (M + 28, M + 48), (M - 28, M + 48)], 6)
    slots = r.union(*(r.segment(M + dx, M - 8, M + dx, M + 34, 3.5) for dx in (-14, 0, 14)))
    return r.union(lid, handle, r.subtract(body, slots))


def _video():
    screen = r.box(M - 8, M, 40, 32, 10)
    lens = r.polygon([(M + 30, M - 6), (M + 52, M - 22), (M + 52, M + 22), (M + 30, M + 6)], 3)
    play = r.polygon([(M - 18, M - 16), (M + 10, M), (M - 18, M + 16)], 2)
    return r.union(r.subtract(screen, play), lens)


def _bomb():
    body = r.circle(M - 6, M + 10, 36)
    cap = r.box(M + 22, M - 24, 10, 8, 3, angle=35)
    fuse = r.arc(M + 44, M - 22, 20, 100, 170, 4)
    return r.union(body, cap, fuse, r.polygon(r.star_points(M + 42, M - 46, 14, 5, 5, 90), 1))


def _play():
    return r.polygon([(M - 26, M - 38), (M + 40, M), (M - 26, M + 38)], 8)


def _letter_f():
    # A lowercase f: a stem that curls over at the top, and a crossbar.
    return r.union(r.segment(M - 6, M + 46, M - 6, M - 14, 9),
                   r.arc(M + 20, M - 14, 26, 90, 180, 9),
                   r.segment(M - 28, M - 2, M + 20, M - 2, 8))


def _bird():
    body = r.ellipse(M - 2, M + 8, 40, 26)
    head = r.circle(M + 26, M - 18, 16)
    beak = r.polygon([(M + 38, M - 24), (M + 56, M - 20), (M + 40, M - 12)], 2)
    wing = r.polygon([(M - 30, M - 4), (M - 52, M - 34), (M - 4, M - 10)], 4)
    tail = r.polygon([(M - 38, M + 10), (M - 58, M + 2), (M - 52, M + 22)], 3)
    return r.union(body, head, beak, wing, tail)


def _struck(shape):
    """The icon struck through from corner to corner, with a gap cut around the stroke: off."""
    def draw():
        gap = r.segment(M - 46, M - 46, M + 46, M + 46, 13)
        stroke = r.segment(M - 46, M - 46, M + 46, M + 46, 6)
        return r.union(r.subtract(shape(), gap), stroke)
    return draw


def _crown():
    band = r.box(M, M + 30, 44, 9, 4)
    points = r.polygon([(M - 44, M + 22), (M - 50, M - 28), (M - 22, M - 2), (M, M - 40),
                        (M + 22, M - 2), (M + 50, M - 28), (M + 44, M + 22)], 3)
    return r.union(band, points)


def _access():
    # A figure with open arms in a ring: the sign of accessibility settings.
    head = r.circle(M, M - 30, 10)
    arms = r.segment(M - 30, M - 12, M + 30, M - 12, 6)
    body = r.segment(M, M - 14, M, M + 10, 7)
    legs = r.union(r.segment(M, M + 8, M - 16, M + 38, 6), r.segment(M, M + 8, M + 16, M + 38, 6))
    return r.union(r.ring(r.circle(M, M, 52), 7), head, arms, body, legs)


ICONS = {
    "settings": _gear, "close": _close, "music": _music, "sound": _sound, "rate": _star,
    "language": _globe, "restart": _restart, "share": _share, "home": _home,
    "reload": _reload, "undo": _undo, "web": _web, "trash": _trash, "video": _video, "bomb": _bomb,
    "play": _play, "facebook": _letter_f, "twitter": _bird,
    "music_off": _struck(_music), "sound_off": _struck(_sound), "crown": _crown,
    "access": _access,
}


def icon(name):
    pic = r.Picture(S, S)
    shape = ICONS[name]()
    pic.paint(shape, (0.05, 0.03, 0.15, 0.45), grow=1, blur=8, offset=(0, 4))
    pic.paint(shape, r.WHITE)
    return pic
