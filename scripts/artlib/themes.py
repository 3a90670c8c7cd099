"""The game's three looks: the standard one, a dark one and one of high contrast.

A theme gives the colours its pictures are drawn in (the backdrop, board, tiles, boxes, panels and
pieces) and how the interface's own colours (scenes/ui_kit.h) change in it. The standard theme is
the pictures of data/art as they are; another theme's pictures go to data/art/<folder>/ and its
colour table to data/themes/<name>.txt, which the game reads (docs/art.md, "Themes").
"""

from . import raster as r

# The pictures whose drawing depends on the theme; every other picture is shared by all themes
# (icons and effects are white or golden, and tinted by the interface's colours).
THEMED = ["background", "board", "tile", "box", "panel"] + ["piece%d" % n for n in range(1, 8)]


class Theme:
    """name: as the game stores and shows it; folder: where its own pictures go (None: data/art);
    levels: each piece level's (body colour, halo colour) from level 1; the digit is white with a
    dark halo round it, so that it reads on any body; ui: colours of the backdrop and panels;
    colours/texts: the interface's colours drawn in others (texts: only where a text uses it)."""

    def __init__(self, name, folder, levels, ui, colours=(), texts=(), flat=False, halo=5,
                 rim=None):
        self.name, self.folder, self.levels, self.ui = name, folder, levels, ui
        self.colours, self.texts = list(colours), list(texts)
        # flat: pieces without gloss or shading; rim: a light edge round each piece's outline.
        self.flat, self.halo, self.rim = flat, halo, rim


# Each level's body and the halo round its digit. The silhouettes and digits (artlib.pieces) are
# the same in every theme: the levels are told apart by shape and number, colour only adds.
_LEVELS = [("#ff5a5f", "#9e1f2b"), ("#ff9a1f", "#97480a"), ("#ffcc33", "#9a5f00"),
           ("#36c96a", "#16693a"), ("#1cc4d6", "#0b6672"), ("#4f6cff", "#1f2f99"),
           ("#b45cff", "#5a1e96")]

STANDARD = Theme(
    "Standard", None, _LEVELS,
    ui={"backdrop": ("#2b3680", "#5c388c"), "lights": ("#b9c4ff", 1.0),
        "board": ("#151a45", 0.72), "board_rim": 0.14,
        "tile": ("#5566c4", "#2f3a86", "#3d4aa0"), "tile_lip": 0.3,
        "box": ((0.7, 0.8, 1.0, 0.35), 0.75, 0.08),
        "panel": ("#b9b3ea", "#ffffff", "#e9ebf5")})

DARK = Theme(
    "Dark", "dark",
    [("#d94a50", "#5c0f17"), ("#d9801a", "#572606"), ("#d9ad2b", "#573300"),
     ("#2ea85a", "#0c3d21"), ("#18a3b3", "#063a42"), ("#4660e0", "#111a5c"),
     ("#9a4fdb", "#34105c")],
    ui={"backdrop": ("#0d0f1f", "#1c1530"), "lights": ("#6f7bc4", 0.5),
        "board": ("#05060f", 0.8), "board_rim": 0.10,
        "tile": ("#2a3160", "#151a36", "#1b2145"), "tile_lip": 0.35,
        "box": ((0.55, 0.62, 0.9, 0.3), 0.55, 0.05),
        "panel": ("#454a78", "#262a42", "#1c1f33")},
    colours=[("#2b2d42", "#eceef8"),   # ink, on the panels now dark
             ("#5c6079", "#b9bdd4"),   # the quieter ink
             ("#e3e8f4", "#363b58"),   # the light faces of the other choices
             ("#6b7185", "#4b5069"),   # the grey face of never
             ("#1a1a1f", "#eceef8")],  # the review card's ink
    texts=[("#3d63dd", "#9db4ff"),     # blue as a text (the game over's score) on a dark window
           ("#8a5a00", "#ffd66b")])    # the best score among the statistics

HIGH_CONTRAST = Theme(
    "HighContrast", "contrast",
    [("#ff6b6b", "#000000"), ("#ff9f1a", "#000000"), ("#ffe14d", "#000000"),
     ("#3ddc7a", "#000000"), ("#2fd8ea", "#000000"), ("#6f8bff", "#000000"),
     ("#c77dff", "#000000")],
    ui={"backdrop": ("#000000", "#000000"), "lights": None,
        "board": ("#000000", 1.0), "board_rim": 1.0,
        "tile": ("#d9d9d9", "#000000", "#000000"), "tile_lip": 0.0,
        "box": ((1, 1, 1, 0.0), 1.0, 0.0),
        "panel": ("#ffffff", "#000000", "#000000")},
    colours=[("#2b2d42", "#ffffff"),
             ("#5c6079", "#e6e6e6"),
             ("#e3e8f4", "#5c5c5c"),
             ("#6b7185", "#5c5c5c"),
             ("#3d63dd", "#0b57d0"),   # blue faces, a deeper blue that white reads on
             ("#1b7f45", "#0a7a3a"),
             ("#1a1a1f", "#ffffff")],
    texts=[("#3d63dd", "#9cc0ff"),
           ("#8a5a00", "#ffd66b")],
    flat=True, halo=8, rim="#ffffff")

THEMES = [STANDARD, DARK, HIGH_CONTRAST]


def by_name(name):
    for theme in THEMES:
        if theme.name == name:
            return theme
    raise ValueError("no theme named %s" % name)


def write_table(theme, path):
    """data/themes/<name>.txt: the theme's picture folder, its pictures and its colours."""
    lines = ["# Tessaly theme %s: the pictures it draws in place of the standard ones and the" %
             theme.name,
             "# interface colours it draws in others. Written by scripts/make-art (docs/art.md).",
             "name = " + theme.name]
    if theme.folder:
        lines.append("folder = " + theme.folder)
        lines.append("pictures = " + " ".join(THEMED))
    for src, dst in theme.colours:
        lines.append("colour %s = %s" % (src, dst))
    for src, dst in theme.texts:
        lines.append("text %s = %s" % (src, dst))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def hex_color(text, alpha=1.0):
    return r.hex_color(text, alpha)
