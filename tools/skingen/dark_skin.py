"""The dark skin: a charcoal card with a large clock, the day block on the left,
the lunar block on the right and the six icons in one row along the bottom.
Flat amber zodiac rings and outlined icon tiles. Its widgetcalendar.ini holds
every key, so the widget adds nothing to it on first start."""

import math

import layout as L
import paint as P
from paint import Pango

ZODIAC = "鼠牛虎兔龙蛇马羊猴鸡狗猪"  # branch order 子丑寅卯辰巳午未申酉戌亥

AMBER = (255, 190, 92)
CORAL = (255, 112, 96)
SOFT_WHITE = (236, 238, 242)
GREY = (150, 158, 172)
TEAL = (110, 214, 196)
PEACH = (255, 156, 128)


def _ref(rgb_triple):
    return P.colorref(*rgb_triple)


def layout():
    lay = L.default_layout()

    def text(section, x, y, w, h, size, color, align=5, weight=700):
        lay[section].update(X=x, Y=y, W=w, H=h, FontSize=size, Alignment=align, Weight=weight, Show=1)
        lay[section]["Color"] = _ref(color)

    # Clock, top left: 08:30 in a light weight.
    text("ClockHour", 14, 6, 100, 84, 80, SOFT_WHITE, weight=400)
    text("ClockColon", 114, 6, 20, 84, 70, AMBER, weight=400)
    text("ClockMinute", 134, 6, 100, 84, 80, SOFT_WHITE, weight=400)
    # Date block under the clock.
    text("YearMonth", 14, 92, 220, 26, 20, GREY)
    lay["Day"].update(X=14, Y=120, W=96, H=74, FontSize=70, Color1=_ref(AMBER), Color2=_ref(CORAL),
                      Alignment=5, Weight=700, Show=1)
    text("WeekdayCN", 110, 124, 124, 34, 28, SOFT_WHITE)
    text("WeekdayEn", 110, 158, 124, 26, 18, GREY)
    # Lunar block on the right.
    lay["ZodiacImage"].update(X=258, Y=12, W=78, H=78, Show=1)
    text("LunarYear", 336, 16, 136, 28, 22, SOFT_WHITE)
    text("LunarMonthDay", 336, 46, 136, 40, 30, AMBER)
    text("Jieqi", 254, 100, 218, 28, 20, TEAL)
    text("GanzhiMonthDay", 254, 130, 218, 26, 18, GREY, weight=400)
    text("LunarHoliday", 254, 164, 218, 28, 20, PEACH)   # Gregorian festival names
    text("SolarHoliday", 254, 196, 218, 28, 20, AMBER)   # lunar festival names
    # Icons in one row along the bottom left.
    for i, section in enumerate(L.ICON_SECTIONS):
        lay[section].update(X=18 + 36 * i, Y=200, W=30, H=30, Show=1)
    return lay


def background(w=480, h=240):
    s, c = P.surface(w, h)
    inset, radius = 2, 16

    P.card_path(c, w, h, inset, radius)
    c.set_source(P.linear(0, 0, 0, h, [(0, P.rgb("#23262e", 0.95)), (1, P.rgb("#121419", 0.95))]))
    c.fill()

    c.save()
    P.card_path(c, w, h, inset, radius)
    c.clip()
    # Warm glow behind the zodiac ring (258,12 78x78).
    c.set_source(P.radial(297, 51, 0, 90, [(0, P.rgb("#ffb84d", 0.16)), (1, P.rgb("#ffb84d", 0.0))]))
    c.paint()
    # Ripples in the lower right, behind the festival lines.
    for i in range(9):
        P.circle(c, 520, 300, 70 + i * 16)
        c.set_line_width(1)
        c.set_source_rgba(1, 1, 1, 0.035)
        c.stroke()
    # Divider between the two halves and a rule under the clock.
    c.rectangle(245, 18, 1, h - 36)
    c.set_source(P.linear(0, 18, 0, h - 18, [
        (0, P.rgb("#ffbe5c", 0.0)), (0.5, P.rgb("#ffbe5c", 0.45)), (1, P.rgb("#ffbe5c", 0.0))]))
    c.fill()
    c.rectangle(24, 90, 200, 1)
    c.set_source(P.linear(24, 0, 224, 0, [
        (0, P.rgb("#ffffff", 0.0)), (0.5, P.rgb("#ffffff", 0.22)), (1, P.rgb("#ffffff", 0.0))]))
    c.fill()
    # Tray under the icon row (y 200..230).
    P.rounded_rect(c, 10, 195, 226, 40, 12)
    c.set_source_rgba(1, 1, 1, 0.045)
    c.fill_preserve()
    c.set_line_width(1)
    c.set_source_rgba(1, 1, 1, 0.06)
    c.stroke()
    c.restore()

    # Edge: amber hairline fading downwards, a black one inside.
    P.card_edge(c, w, h, inset, radius,
                P.linear(0, 0, 0, h, [(0, P.rgb("#ffbe5c", 0.45)), (1, P.rgb("#ffbe5c", 0.08))]), 0.5)
    return s


def zodiac(index, size=90):
    """Flat ring: charcoal disc, amber double ring with twelve ticks (its own
    branch a dot), the character in amber brush strokes."""
    s, c = P.surface(size, size)
    k = size / 90.0
    c.scale(k, k)
    cx, cy = 45, 45
    amber = P.rgb("#ffbe5c")

    P.circle(c, cx, cy, 43)
    c.set_source(P.radial(cx, cy, 0, 43, [(0, P.rgb("#2d313a")), (1, P.rgb("#17191e"))], fx=cx, fy=cy - 14))
    c.fill()
    P.circle(c, cx, cy, 42)
    c.set_line_width(2.0)
    c.set_source_rgba(*amber)
    c.stroke()
    P.circle(c, cx, cy, 36)
    c.set_line_width(0.8)
    c.set_source_rgba(amber[0], amber[1], amber[2], 0.55)
    c.stroke()
    for i in range(12):
        a = -math.pi / 2 + i * math.pi / 6
        if i == index:
            P.circle(c, cx + 39 * math.cos(a), cy + 39 * math.sin(a), 1.9)
            c.set_source_rgba(*amber)
            c.fill()
        else:
            c.move_to(cx + 37.5 * math.cos(a), cy + 37.5 * math.sin(a))
            c.line_to(cx + 40.5 * math.cos(a), cy + 40.5 * math.sin(a))
            c.set_line_width(1.0)
            c.set_source_rgba(amber[0], amber[1], amber[2], 0.6)
            c.stroke()
    c.new_path()
    P.glyph_path_centered(c, ZODIAC[index], P.BRUSH, 50, cx, cy)
    c.set_source(P.linear(0, 22, 0, 68, [(0, P.rgb("#ffd58a")), (1, P.rgb("#f5a53a"))]))
    c.fill()
    return s


ICON_ACCENTS = {1: "#ffb347", 2: "#ff7aa8", 3: "#6cc4ff", 4: "#6fe0a8", 5: "#b99cff", 6: "#ffd75e"}


def tile(c, accent):
    """Outlined tile in the lower left of the square; the top right stays dark
    for the red count badge."""
    P.rounded_rect(c, 1.5, 4.5, 24, 24, 6)
    c.set_source_rgba(*P.rgb("#2b2f38", 0.95))
    c.fill_preserve()
    c.set_line_width(1.3)
    c.set_source_rgba(*accent)
    c.stroke()


def icon(kind, size=30):
    s, c = P.surface(size, size)
    c.scale(size / 30.0, size / 30.0)
    accent = P.rgb(ICON_ACCENTS[kind])
    tile(c, accent)
    cx, cy = 13.5, 16.5
    c.set_source_rgba(*accent)
    if kind in (1, 2):
        P.show_text_centered(c, "农" if kind == 1 else "公", P.SANS, 14.5, cx, cy + 2.2, accent,
                             Pango.Weight.BOLD)
        fx, fy = cx, cy - 6.0
        c.move_to(fx, fy - 3.8)
        c.curve_to(fx + 2.3, fy - 1.1, fx + 1.7, fy + 0.9, fx, fy + 0.9)
        c.curve_to(fx - 1.7, fy + 0.9, fx - 2.3, fy - 1.1, fx, fy - 3.8)
        c.set_source_rgba(*P.rgb("#ffe08a"))
        c.fill()
    elif kind in (3, 4):
        px, py, pw, ph = cx - 7.5, cy - 6.0, 15.0, 14.0
        P.rounded_rect(c, px, py, pw, ph, 1.8)
        c.set_line_width(1.2)
        c.stroke()
        c.rectangle(px, py, pw, 3.2)
        c.fill()
        for rx in (px + 3.8, px + pw - 3.8):
            c.move_to(rx, py - 2.2)
            c.line_to(rx, py + 1.0)
        c.set_line_width(1.4)
        c.stroke()
        P.show_text_centered(c, "周" if kind == 3 else "31", P.SANS, 9.0 if kind == 3 else 9.5,
                             cx, py + 8.6, accent, Pango.Weight.BOLD)
    elif kind == 5:
        top, bot, hw = cy - 7.0, cy + 7.0, 5.0
        c.move_to(cx - hw - 1.2, top)
        c.line_to(cx + hw + 1.2, top)
        c.move_to(cx - hw - 1.2, bot)
        c.line_to(cx + hw + 1.2, bot)
        c.set_line_width(1.6)
        c.stroke()
        c.move_to(cx - hw, top)
        c.curve_to(cx - hw, top + 4.5, cx - 0.8, cy - 1.2, cx - 0.8, cy)
        c.curve_to(cx - 0.8, cy + 1.2, cx - hw, bot - 4.5, cx - hw, bot)
        c.move_to(cx + hw, top)
        c.curve_to(cx + hw, top + 4.5, cx + 0.8, cy - 1.2, cx + 0.8, cy)
        c.curve_to(cx + 0.8, cy + 1.2, cx + hw, bot - 4.5, cx + hw, bot)
        c.set_line_width(1.2)
        c.stroke()
        c.move_to(cx - 4.0, bot - 0.8)
        c.curve_to(cx - 2.5, bot - 4.0, cx + 2.5, bot - 4.0, cx + 4.0, bot - 0.8)
        c.close_path()
        c.fill()
        c.move_to(cx - 2.6, cy - 3.0)
        c.line_to(cx + 2.6, cy - 3.0)
        c.line_to(cx, cy - 0.6)
        c.close_path()
        c.fill()
    else:
        P.circle(c, cx, cy + 0.8, 7.4)
        c.set_line_width(1.3)
        c.stroke()
        c.move_to(cx, cy - 4.6)
        c.line_to(cx + 3.8, cy - 0.4)
        c.line_to(cx + 1.3, cy - 0.4)
        c.line_to(cx + 1.3, cy + 5.0)
        c.line_to(cx - 1.3, cy + 5.0)
        c.line_to(cx - 1.3, cy - 0.4)
        c.line_to(cx - 3.8, cy - 0.4)
        c.close_path()
        c.fill()
        P.rounded_rect(c, cx - 1.8, cy - 9.6, 3.6, 1.8, 0.5)
        c.fill()
    return s
