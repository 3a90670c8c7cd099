"""Pictures drawn with cairo and composed with Pillow.

A shape draws its coverage into a mask (cairo's anti-aliasing); shapes combine as masks do (union,
intersection, difference), and any shape can be grown or shrunk by some pixels, which moves its
outline outwards or inwards (rounding its corners as it grows). A picture is layers of masks
painted with a colour or a shade, with soft edges over one pixel, or blurred over `blur` pixels for
shadows and glows, composed over one another with Pillow.
"""

import math

try:
    import cairo
    from PIL import Image, ImageChops, ImageFilter, ImageMath
except ImportError as e:  # pragma: no cover - a missing package is a setup fault
    raise SystemExit("the art scripts need Pillow and pycairo (Debian: python3-pil python3-cairo, "
                     "run with /usr/bin/python3): %s" % e)


def hex_color(text, alpha=1.0):
    text = text.lstrip("#")
    return (int(text[0:2], 16) / 255, int(text[2:4], 16) / 255, int(text[4:6], 16) / 255, alpha)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def scale_rgb(c, k):
    return (min(1.0, c[0] * k), min(1.0, c[1] * k), min(1.0, c[2] * k), c[3])


WHITE = (1.0, 1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0, 1.0)


def _byte(v):
    return max(0, min(255, round(v * 255)))


def _steady_byte(v):
    """A byte of a channel worked out in 32-bit floats: a value that is a half step (0.3 is 76.5)
    goes down whatever the float's last bit, so that a flat colour stays one byte value."""
    return max(0, min(255, math.floor(v * 255 + 0.499)))


# ---------------------------------------------------------------- shapes


# Masks are drawn at SCALE times the picture's resolution (each with cairo's anti-aliasing) and
# combined there, then averaged down: where the edges of two shapes of a union or a difference
# cross, their coverage stays right.
SCALE = 4


class Shape:
    """Something with an inside. mask() gives its coverage on a w x h grid of pixels (SCALE times
    as many each way) whose top left corner is at (x0, y0) of the picture, the outline moved
    outwards by grow pixels (inwards if negative). coverage() gives it at the picture's own
    resolution."""

    def mask(self, w, h, x0, y0, grow=0.0):
        raise NotImplementedError

    def coverage(self, w, h, x0, y0, grow=0.0):
        return self.mask(w, h, x0, y0, grow).resize((w, h), Image.BOX)


def _cairo_mask(w, h, x0, y0, draw):
    w, h = w * SCALE, h * SCALE
    surface = cairo.ImageSurface(cairo.FORMAT_A8, w, h)
    ctx = cairo.Context(surface)
    ctx.scale(SCALE, SCALE)
    ctx.translate(-x0, -y0)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    draw(ctx)
    surface.flush()
    return Image.frombuffer("L", (w, h), bytes(surface.get_data()), "raw", "L",
                            surface.get_stride(), 1)


class _Area(Shape):
    """A filled path, grown by `rounding` pixels (a polygon drawn inset by its rounding and then
    grown by it keeps its size and gets round corners). outline(ctx) adds the path."""

    def __init__(self, outline, rounding=0.0):
        self.outline = outline
        self.rounding = rounding

    def mask(self, w, h, x0, y0, grow=0.0):
        by = self.rounding + grow

        def draw(ctx):
            self.outline(ctx)
            ctx.fill_preserve()
            if by > 0:  # grown: the band along the outline is added
                ctx.set_line_width(2 * by)
                ctx.stroke()
            elif by < 0:  # shrunk: the band inside the outline is cut away
                ctx.set_operator(cairo.OPERATOR_CLEAR)
                ctx.set_line_width(-2 * by)
                ctx.stroke()
            else:
                ctx.new_path()

        return _cairo_mask(w, h, x0, y0, draw)


class _Stroke(Shape):
    """A path stroked `half` pixels to each side, with round ends."""

    def __init__(self, path, half):
        self.path = path
        self.half = half

    def mask(self, w, h, x0, y0, grow=0.0):
        half = self.half + grow

        def draw(ctx):
            if half > 0:
                self.path(ctx)
                ctx.set_line_width(2 * half)
                ctx.stroke()

        return _cairo_mask(w, h, x0, y0, draw)


def circle(cx, cy, r):
    return _Area(lambda ctx: ctx.arc(cx, cy, r, 0, math.tau))


def _ellipse_path(cx, cy, rx, ry):
    def path(ctx):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(rx, ry)
        ctx.arc(0, 0, 1, 0, math.tau)
        ctx.restore()  # the path stays; strokes keep an even width

    return path


def ellipse(cx, cy, rx, ry):
    return _Area(_ellipse_path(cx, cy, rx, ry))


def _box_path(cx, cy, hw, hh, r, angle):
    r = max(0.0, min(r, hw, hh))

    def path(ctx):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.radians(angle))  # clockwise on the screen, as y points down
        x0, y0, x1, y1 = -hw + r, -hh + r, hw - r, hh - r
        ctx.new_sub_path()
        ctx.arc(x1, y0, r, -math.pi / 2, 0)
        ctx.arc(x1, y1, r, 0, math.pi / 2)
        ctx.arc(x0, y1, r, math.pi / 2, math.pi)
        ctx.arc(x0, y0, r, math.pi, 3 * math.pi / 2)
        ctx.close_path()
        ctx.restore()

    return path


def box(cx, cy, hw, hh, r=0.0, angle=0.0):
    """A rectangle of half sizes hw, hh with corners rounded by r, turned by angle degrees."""
    return _Area(_box_path(cx, cy, hw, hh, r, angle))


def segment(ax, ay, bx, by, r):
    """A stroke r pixels to each side of the line from (ax, ay) to (bx, by), round at its ends."""
    def path(ctx):
        ctx.move_to(ax, ay)
        ctx.line_to(bx, by)

    return _Stroke(path, r)


def arc(cx, cy, radius, a0, a1, r):
    """A stroke along a circle from angle a0 to a1 (degrees, counterclockwise with y up)."""
    span = (a1 - a0) % 360 or 360

    def path(ctx):
        # With y down, counterclockwise on the screen is cairo's negative direction.
        start = -math.radians(a0)
        ctx.new_sub_path()
        ctx.arc_negative(cx, cy, radius, start, start - math.radians(span))

    return _Stroke(path, r)


def polygon(points, rounding=0.0):
    """A closed polygon; rounding rounds its corners (the outline stays put)."""
    pts = list(points)
    if rounding:
        pts = _inset(pts, rounding)

    def path(ctx):
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.close_path()

    return _Area(path, rounding)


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


class _Combined(Shape):
    def __init__(self, combine, a, b):
        self.combine, self.a, self.b = combine, a, b

    def mask(self, w, h, x0, y0, grow=0.0):
        return self.combine(self.a.mask(w, h, x0, y0, grow), self.b.mask(w, h, x0, y0, grow))


class _Union(Shape):
    def __init__(self, shapes):
        self.shapes = shapes

    def mask(self, w, h, x0, y0, grow=0.0):
        out = None
        for s in self.shapes:
            m = s.mask(w, h, x0, y0, grow)
            out = m if out is None else ImageChops.lighter(out, m)
        return out


class _Subtracted(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b

    def mask(self, w, h, x0, y0, grow=0.0):
        # Growing a difference grows what is kept and shrinks what is cut away.
        cut = ImageChops.invert(self.b.mask(w, h, x0, y0, -grow))
        return ImageChops.darker(self.a.mask(w, h, x0, y0, grow), cut)


class _Moved(Shape):
    def __init__(self, shape, dx, dy):
        self.shape, self.dx, self.dy = shape, dx, dy

    def mask(self, w, h, x0, y0, grow=0.0):
        return self.shape.mask(w, h, x0 - self.dx, y0 - self.dy, grow)


def union(*shapes):
    return _Union(list(shapes))


def intersect(a, b):
    return _Combined(ImageChops.darker, a, b)


def subtract(a, b):
    return _Subtracted(a, b)


def moved(shape, dx, dy):
    return _Moved(shape, dx, dy)


def ring(shape, width):
    """A band width pixels wide along the outline of a circle, ellipse or box."""
    return _Stroke(shape.outline, width / 2)


class _Radial(Shape):
    """Full at the centre, fading as (1 - r / radius) ** power to nothing at radius."""

    def __init__(self, cx, cy, radius, power):
        self.cx, self.cy, self.radius, self.power = cx, cy, radius, power

    def mask(self, w, h, x0, y0, grow=0.0):
        def draw(ctx):
            fade = cairo.RadialGradient(self.cx, self.cy, 0, self.cx, self.cy, self.radius)
            steps = 64
            for k in range(steps + 1):
                t = k / steps
                fade.add_color_stop_rgba(t, 0, 0, 0, (1 - t) ** self.power)
            ctx.set_source(fade)
            ctx.paint()

        return _cairo_mask(w, h, x0, y0, draw)


# ---------------------------------------------------------------- pictures


class Picture:
    """Layers composed in premultiplied alpha, one float image a channel (red, green, blue,
    alpha), so that many soft layers add no rounding; rounded to bytes once, at the end."""

    def __init__(self, width, height):
        self.w, self.h = width, height
        self.channels = [Image.new("F", (width, height), 0.0) for _ in range(4)]

    def coverage(self, shape, grow=0.0, blur=0.0, offset=(0.0, 0.0)):
        """The shape's coverage over the picture (a float image, 0 to 255), moved by offset and
        blurred over blur pixels."""
        pad = int(math.ceil(blur * 1.5)) + 2 if blur > 1 else 0
        w, h = self.w + 2 * pad, self.h + 2 * pad
        m = shape.mask(w, h, -pad - offset[0], -pad - offset[1], grow)
        if pad:
            # A Gaussian as wide as the soft edge it stands for (the spread of a smoothstep
            # over blur pixels), at the masks' resolution, so that averaging down smooths its
            # steps.
            m = m.filter(ImageFilter.GaussianBlur(0.2236 * blur * SCALE))
        m = m.convert("F").resize((w, h), Image.BOX)
        return m.crop((pad, pad, pad + self.w, pad + self.h)) if pad else m

    def paint(self, shape, color, grow=0.0, blur=0.0, opacity=1.0, shade=None,
              offset=(0.0, 0.0)):
        """Paints the shape (grown outwards by grow pixels, moved by offset) in color, or in the
        shade (shade(w, h) gives its red, green, blue and alpha as float images of the picture's
        size); soft over one pixel, or over blur pixels for shadows and glows."""
        self.layer(self.coverage(shape, grow, blur, offset), color, opacity, shade)

    def radial(self, cx, cy, radius, color, power=2.0, opacity=1.0):
        """A glow: full colour at the centre fading to nothing at radius."""
        self.paint(_Radial(cx, cy, radius, power), color, opacity=opacity)

    def layer(self, mask, color, opacity=1.0, shade=None):
        """Composes color (or the shade's colours) over the picture where the mask covers it."""
        size = (self.w, self.h)
        colours = shade(*size) if shade else [Image.new("F", size, float(v)) for v in color]
        a = ImageMath.eval("m * s * k / 255.0", m=mask, s=colours[3], k=opacity)
        for i in range(3):
            self.channels[i] = ImageMath.eval("c * a + d * (1.0 - a)", c=colours[i], a=a,
                                              d=self.channels[i])
        self.channels[3] = ImageMath.eval("a + d * (1.0 - a)", a=a, d=self.channels[3])

    def image(self):
        """The picture, straight alpha. Clear pixels take the colour of their neighbours, so that
        a stretched picture's edges blend towards its own colour rather than towards black."""
        w, h = self.w, self.h
        red, green, blue, alpha = (list(c.getdata()) for c in self.channels)
        rgb = [None] * (w * h)
        for i in range(w * h):
            if alpha[i] >= 0.5 / 255:  # what rounds to clear counts as clear
                rgb[i] = (min(1.0, red[i] / alpha[i]), min(1.0, green[i] / alpha[i]),
                          min(1.0, blue[i] / alpha[i]))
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
        out = Image.new("RGBA", (w, h))
        out.putdata([tuple(_steady_byte(v) for v in (rgb[i] or (0.0, 0.0, 0.0))) +
                     (_steady_byte(min(1.0, alpha[i])),) for i in range(w * h)])
        return out


class vertical:
    """A shade running from top at row y0 to bottom at row y1."""

    def __init__(self, top, bottom, y0, y1):
        self.top, self.bottom, self.y0, self.span = top, bottom, y0, (y1 - y0) or 1

    def colour(self, y):
        return mix(self.top, self.bottom, max(0.0, min(1.0, (y - self.y0) / self.span)))

    def __call__(self, w, h):
        rows = [self.colour(y) for y in range(h)]
        channels = []
        for k in range(4):
            column = Image.new("F", (1, h))
            column.putdata([c[k] for c in rows])
            channels.append(column.resize((w, h), Image.NEAREST))
        return channels


def bevel(shade, shape, inset, depth, low):
    """The shade darkened to low just inside the shape grown by inset pixels, brightening back to
    the shade itself depth pixels further in (a rim that gives a body its roundness)."""
    def shaded(w, h):
        # Shrunk one pixel more at each step, the masks' sum is the depth inside, up to depth.
        steps = [list(shape.coverage(w, h, 0, 0, inset - k - 0.5).getdata())
                 for k in range(depth)]
        rows = [shade.colour(y) for y in range(h)]
        channels = [Image.new("F", (w, h)) for _ in range(4)]
        k = [low + (1 - low) * sum(s[i] for s in steps) / (255 * depth) for i in range(w * h)]
        for c in range(4):
            channels[c].putdata([rows[i // w][c] * (k[i] if c < 3 else 1.0)
                                 for i in range(w * h)])
        return channels

    return shaded
