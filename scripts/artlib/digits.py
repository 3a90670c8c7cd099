"""The digits 1 to 7 as rounded strokes, for the piece levels."""

from . import raster

# Strokes in a unit box: x to the right, y up, the digit from y -0.5 to 0.5.
# ("s", x0, y0, x1, y1) is a straight stroke; ("a", cx, cy, r, a0, a1) a circular one drawn
# counterclockwise from a0 to a1 degrees.
_STROKES = {
    1: [("s", 0.06, -0.45, 0.06, 0.45), ("s", 0.06, 0.45, -0.18, 0.26),
        ("s", -0.16, -0.45, 0.28, -0.45)],
    2: [("a", 0.0, 0.2, 0.24, -38, 165), ("s", 0.19, 0.05, -0.25, -0.45),
        ("s", -0.25, -0.45, 0.27, -0.45)],
    3: [("a", 0.0, 0.23, 0.2, -90, 160), ("a", 0.0, -0.19, 0.25, -160, 90)],
    4: [("s", 0.13, -0.45, 0.13, 0.45), ("s", 0.13, 0.45, -0.28, -0.13),
        ("s", -0.28, -0.13, 0.3, -0.13)],
    5: [("s", 0.25, 0.45, -0.17, 0.45), ("s", -0.17, 0.45, -0.2, 0.06),
        ("a", 0.0, -0.17, 0.26, -150, 128)],
    6: [("a", 0.0, -0.19, 0.25, 0, 360), ("s", -0.24, -0.12, 0.07, 0.45)],
    7: [("s", -0.26, 0.45, 0.27, 0.45), ("s", 0.27, 0.45, -0.06, -0.45)],
}


def digit(n, cx, cy, height, width_frac=0.15, extra=0.0):
    """The digit n centred at (cx, cy) pixels, height pixels tall; extra widens the stroke by
    that many pixels on each side (for an outline)."""
    s = height
    r = width_frac * s / 2 + extra
    parts = []
    for stroke in _STROKES[n]:
        if stroke[0] == "s":
            _, x0, y0, x1, y1 = stroke
            parts.append(raster.segment(cx + x0 * s, cy - y0 * s, cx + x1 * s, cy - y1 * s, r))
        else:
            _, ax, ay, radius, a0, a1 = stroke
            if a1 - a0 >= 360:
                parts.append(raster.ring(raster.circle(cx + ax * s, cy - ay * s, radius * s), 2 * r))
            else:
                parts.append(raster.arc(cx + ax * s, cy - ay * s, radius * s, a0, a1, r))
    return raster.union(*parts)
