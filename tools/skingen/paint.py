"""Small drawing helpers over pycairo and PangoCairo shared by the skin painters."""

import math

import cairo
import gi

gi.require_version("Pango", "1.0")
gi.require_version("PangoCairo", "1.0")
from gi.repository import Pango, PangoCairo  # noqa: E402

# Fonts: a sans face for digits and labels, a brush face for the zodiac characters.
SANS = "WenQuanYi Micro Hei"
BRUSH = "AR PL UKai CN"

# Pango sizes text by its em; the widget's FontSize is a cell height (ascent +
# descent), which for WenQuanYi Micro Hei is 1.18 em.
SANS_CELL_PER_EM = 1.18


def rgb(hexcode, alpha=1.0):
    """'#rrggbb' -> (r, g, b, a) in 0..1."""
    h = hexcode.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, alpha)


def colorref(r, g, b):
    """Windows colour reference 0x00BBGGRR as the profile stores it (decimal)."""
    return (b << 16) | (g << 8) | r


def colorref_rgb(ref, alpha=1.0):
    return ((ref & 0xFF) / 255.0, ((ref >> 8) & 0xFF) / 255.0, ((ref >> 16) & 0xFF) / 255.0, alpha)


def surface(w, h):
    s = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    c = cairo.Context(s)
    c.set_antialias(cairo.ANTIALIAS_BEST)
    return s, c


def rounded_rect(c, x, y, w, h, r):
    r = min(r, w / 2.0, h / 2.0)
    c.new_sub_path()
    c.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    c.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    c.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    c.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    c.close_path()


def card_path(c, w, h, inset, radius):
    """Adds the outline of a w x h card inset by `inset` on every side."""
    rounded_rect(c, inset, inset, w - 2 * inset, h - 2 * inset, radius)


def card_edge(c, w, h, inset, radius, outer, inner_alpha):
    """Two hairlines round a w x h card inset by `inset`: `outer` (a cairo
    source) just outside, black at `inner_alpha` just inside."""
    card_path(c, w, h, inset + 0.5, radius)
    c.set_line_width(1)
    c.set_source(outer)
    c.stroke()
    card_path(c, w, h, inset + 1.5, radius - 1)
    c.set_source_rgba(0, 0, 0, inner_alpha)
    c.stroke()


def circle(c, cx, cy, r):
    c.new_sub_path()
    c.arc(cx, cy, r, 0, 2 * math.pi)
    c.close_path()


def linear(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for off, col in stops:
        g.add_color_stop_rgba(off, *col)
    return g


def radial(cx, cy, r0, r1, stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    for off, col in stops:
        g.add_color_stop_rgba(off, *col)
    return g


def soft_shadow(c, path_fn, color, spread, steps=6):
    """Approximates a blurred shadow by stroking the shape with widening, fading lines."""
    for i in range(steps, 0, -1):
        path_fn(c)
        c.set_line_width(spread * i / steps * 2)
        r, g, b, a = color
        c.set_source_rgba(r, g, b, a / steps)
        c.stroke()
    path_fn(c)
    c.set_source_rgba(*color)
    c.fill()


def text_layout(c, text, family, em_px, weight=Pango.Weight.NORMAL):
    layout = PangoCairo.create_layout(c)
    desc = Pango.FontDescription()
    desc.set_family(family)
    desc.set_absolute_size(em_px * Pango.SCALE)
    desc.set_weight(weight)
    layout.set_font_description(desc)
    ctx = layout.get_context()
    ctx.set_language(Pango.Language.from_string("zh-cn"))
    layout.context_changed()
    layout.set_text(text, -1)
    return layout


def ink_box(layout):
    ink, _ = layout.get_pixel_extents()
    return ink.x, ink.y, ink.width, ink.height


def glyph_path_centered(c, text, family, em_px, cx, cy, weight=Pango.Weight.NORMAL):
    """Adds the outline of text to the path, its ink box centred on (cx, cy)."""
    layout = text_layout(c, text, family, em_px, weight)
    x, y, w, h = ink_box(layout)
    c.move_to(cx - x - w / 2.0, cy - y - h / 2.0)
    PangoCairo.layout_path(c, layout)


def show_text_centered(c, text, family, em_px, cx, cy, color, weight=Pango.Weight.NORMAL):
    c.new_path()
    glyph_path_centered(c, text, family, em_px, cx, cy, weight)
    c.set_source_rgba(*color)
    c.fill()


def draw_text_box(c, text, x, y, w, h, font_size, color, flags, weight):
    """Draws a text line the way the widget's text element places it, for previews:
    FontSize is the cell height, flags are DrawText flags (1 centre, 2 right, 4 v-centre)."""
    em = font_size / SANS_CELL_PER_EM
    layout = text_layout(c, text, SANS, em, Pango.Weight.BOLD if weight >= 600 else Pango.Weight.NORMAL)
    _, logical = layout.get_pixel_extents()
    if flags & 1:
        tx = x + (w - logical.width) / 2.0
    elif flags & 2:
        tx = x + w - logical.width
    else:
        tx = x
    if flags & 4:
        ty = y + (h - logical.height) / 2.0
    elif flags & 8:
        ty = y + h - logical.height
    else:
        ty = y
    c.save()
    c.rectangle(x, y, w, h)
    c.clip()
    c.move_to(tx, ty)
    c.set_source_rgba(*color)
    PangoCairo.show_layout(c, layout)
    c.restore()


def save_png(s, path):
    s.flush()
    s.write_to_png(path)
