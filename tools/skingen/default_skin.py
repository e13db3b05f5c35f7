"""The default skin: a night-blue card, red-and-gold zodiac medallions and
round coloured event icons. Sizes follow the built-in layout (480x240 card,
90x90 zodiac pictures, 30x30 icons)."""

import math
import random

import layout as L
import paint as P
from paint import Pango


ZODIAC = "鼠牛虎兔龙蛇马羊猴鸡狗猪"  # branch order 子丑寅卯辰巳午未申酉戌亥


def layout():
    """The default skin's own widgetcalendar.ini: the built-in defaults moved
    so that every line and icon lies inside the 480x240 card and no icon sits
    under a text line. Day block on the left, the icons in two columns
    between it and the lunar panel, the lunar lines inside the panel."""
    lay = L.default_layout()

    def text(section, x, y, w, h, size):
        lay[section].update(X=x, Y=y, W=w, H=h, FontSize=size)

    text("YearMonth", 20, 14, 200, 40, 32)
    text("Day", 20, 62, 164, 106, 100)
    text("WeekdayCN", 20, 170, 164, 32, 26)
    text("WeekdayEn", 20, 204, 164, 28, 20)
    # Six lines of 21 px inside the lunar panel (272..448 x 104..232).
    for i, section in enumerate(("LunarYear", "LunarMonthDay", "LunarHoliday", "Jieqi",
                                 "SolarHoliday", "GanzhiMonthDay")):
        text(section, 274, 105 + 21 * i, 172, 21, 18)
    # Icons in two columns right of the day number, rows as built in.
    for i, section in enumerate(L.ICON_SECTIONS):
        lay[section].update(X=192 + 36 * (i % 2), Y=70 + 40 * (i // 2))
    return lay


def background(w=480, h=240):
    s, c = P.surface(w, h)
    inset, radius = 2, 20

    # Card body: deep night blue, a little lighter at the top left.
    P.card_path(c, w, h, inset, radius)
    c.set_source(P.linear(0, 0, w * 0.6, h * 1.2, [
        (0.0, P.rgb("#2b3f73", 0.90)),
        (0.55, P.rgb("#1a2850", 0.90)),
        (1.0, P.rgb("#0f1733", 0.93)),
    ]))
    c.fill()

    c.save()
    P.card_path(c, w, h, inset, radius)
    c.clip()

    # Moon halo behind the zodiac medallion (315,10 90x90).
    c.set_source(P.radial(360, 55, 0, 120, [
        (0.0, P.rgb("#ffd88a", 0.30)),
        (0.45, P.rgb("#ffc46b", 0.10)),
        (1.0, P.rgb("#ffc46b", 0.0)),
    ]))
    c.paint()

    # A faint crescent low on the left, under the weekday lines.
    c.new_path()
    P.circle(c, 40, 250, 95)
    P.circle(c, 70, 238, 92)
    c.set_fill_rule(1)  # even-odd: the crescent between the two discs
    c.set_source_rgba(1, 1, 1, 0.035)
    c.fill()
    c.set_fill_rule(0)

    # Scattered stars, fixed seed so the picture is reproducible.
    rnd = random.Random(6)
    for _ in range(70):
        x, y = rnd.uniform(8, w - 8), rnd.uniform(8, h - 8)
        r = rnd.choice((0.6, 0.7, 0.8, 1.0, 1.3))
        a = rnd.uniform(0.10, 0.35)
        P.circle(c, x, y, r)
        c.set_source_rgba(1, 1, 0.95, a)
        c.fill()

    # Leaf sprig in the lower right corner, barely visible behind the lunar lines.
    leaf_sprig(c, 470, 236, 1.0, P.rgb("#9fd8b0", 0.07))

    # Panel behind the lunar lines (240..480, 105..237).
    P.rounded_rect(c, 272, 104, 176, 128, 14)
    c.set_source(P.linear(0, 104, 0, 232, [(0, P.rgb("#ffffff", 0.07)), (1, P.rgb("#ffffff", 0.03))]))
    c.fill_preserve()
    c.set_line_width(1)
    c.set_source_rgba(1, 1, 1, 0.08)
    c.stroke()

    # Gold rule under the year-month line, fading at both ends.
    c.rectangle(36, 58, 168, 1.2)
    c.set_source(P.linear(36, 0, 204, 0, [
        (0.0, P.rgb("#f0c86a", 0.0)),
        (0.5, P.rgb("#f0c86a", 0.55)),
        (1.0, P.rgb("#f0c86a", 0.0)),
    ]))
    c.fill()

    # Gloss on the upper part of the card.
    c.rectangle(0, 0, w, h * 0.5)
    c.set_source(P.linear(0, 0, 0, h * 0.5, [(0, P.rgb("#ffffff", 0.10)), (1, P.rgb("#ffffff", 0.0))]))
    c.fill()
    c.restore()

    # Edge: a light hairline outside, a darker one just inside.
    P.card_edge(c, w, h, inset, radius,
                P.linear(0, 0, 0, h, [(0, P.rgb("#ffffff", 0.35)), (1, P.rgb("#ffffff", 0.10))]), 0.25)
    return s


def leaf(c, x, y, length, angle, width_ratio=0.38):
    """Adds a pointed leaf outline with its base at (x, y)."""
    c.save()
    c.translate(x, y)
    c.rotate(angle)
    wdt = length * width_ratio
    c.move_to(0, 0)
    c.curve_to(length * 0.25, -wdt, length * 0.75, -wdt * 0.8, length, 0)
    c.curve_to(length * 0.75, wdt * 0.8, length * 0.25, wdt, 0, 0)
    c.close_path()
    c.restore()


def leaf_sprig(c, x, y, scale, color):
    c.save()
    c.translate(x, y)
    c.scale(scale, scale)
    c.set_source_rgba(*color)
    # Stem curving up and to the left.
    c.move_to(0, 0)
    c.curve_to(-30, -30, -60, -50, -110, -70)
    c.set_line_width(3)
    c.stroke()
    for t, side, ln in ((0.2, 1, 40), (0.35, -1, 44), (0.55, 1, 42), (0.7, -1, 38), (0.9, 1, 30)):
        bx, by = -110 * t, -70 * t * (1.1 - 0.1 * t)
        ang = math.atan2(-70, -110) + side * 0.75
        leaf(c, bx, by, ln, ang)
        c.fill()
    leaf(c, -110, -70, 34, math.atan2(-70, -110))
    c.fill()
    c.restore()


def zodiac(index, size=90):
    """Medallion for branch index 0..11: gold ring with twelve studs (the own one
    lit), red enamel disc, the animal's character in gold brush strokes."""
    s, c = P.surface(size, size)
    k = size / 90.0
    c.scale(k, k)
    cx, cy = 45, 45

    # Drop shadow.
    for i in range(6):
        P.circle(c, cx, cy + 1.8, 43.5 - i * 0.6)
        c.set_source_rgba(0, 0, 0, 0.07)
        c.fill()

    # Gold ring.
    P.circle(c, cx, cy, 42.5)
    c.set_source(P.linear(0, 3, 0, 87, [
        (0.0, P.rgb("#fff0b0")),
        (0.35, P.rgb("#f0c45a")),
        (0.7, P.rgb("#c98e2a")),
        (1.0, P.rgb("#8a5a12")),
    ]))
    c.fill()
    P.circle(c, cx, cy, 42.0)
    c.set_line_width(1.0)
    c.set_source_rgba(0.45, 0.28, 0.05, 0.8)
    c.stroke()

    # Twelve studs on the ring, clockwise from the top; the medallion's own is red.
    for i in range(12):
        a = -math.pi / 2 + i * math.pi / 6
        x, y = cx + 38.8 * math.cos(a), cy + 38.8 * math.sin(a)
        P.circle(c, x, y, 2.1 if i == index else 1.5)
        if i == index:
            c.set_source(P.radial(x - 0.5, y - 0.5, 0, 2.2, [(0, P.rgb("#ff8a70")), (1, P.rgb("#b01e10"))]))
        else:
            c.set_source_rgba(0.55, 0.35, 0.07, 0.75)
        c.fill()

    # Enamel disc with an inner gold line.
    P.circle(c, cx, cy, 35.0)
    c.set_source_rgba(0.35, 0.2, 0.02, 0.9)
    c.fill()
    P.circle(c, cx, cy, 34.0)
    c.set_source(P.radial(cx, cy, 0, 34, [
        (0.0, P.rgb("#e0432f")),
        (0.7, P.rgb("#b4231a")),
        (1.0, P.rgb("#7c120c")),
    ], fx=cx - 8, fy=cy - 10))
    c.fill()
    P.circle(c, cx, cy, 31.2)
    c.set_line_width(0.8)
    c.set_source_rgba(1.0, 0.85, 0.5, 0.55)
    c.stroke()

    # The character, with a dark under-stroke so it stands off the enamel.
    ch = ZODIAC[index]
    c.new_path()
    P.glyph_path_centered(c, ch, P.BRUSH, 50, cx + 0.8, cy + 1.6)
    c.set_source_rgba(0.3, 0.02, 0.0, 0.55)
    c.fill()
    c.new_path()
    P.glyph_path_centered(c, ch, P.BRUSH, 50, cx, cy)
    c.set_source(P.linear(0, 20, 0, 70, [(0, P.rgb("#fff6c8")), (1, P.rgb("#f3c75e"))]))
    c.fill_preserve()
    c.set_line_width(0.6)
    c.set_source_rgba(1.0, 0.95, 0.75, 0.6)
    c.stroke()

    # Gloss over the upper half.
    c.save()
    P.circle(c, cx, cy, 42.5)
    c.clip()
    c.new_path()
    c.save()
    c.translate(cx, cy - 17)
    c.scale(1.0, 0.55)
    P.circle(c, 0, 0, 34)
    c.restore()
    c.set_source(P.linear(0, 0, 0, 40, [(0, P.rgb("#ffffff", 0.30)), (1, P.rgb("#ffffff", 0.0))]))
    c.fill()
    c.restore()
    return s


# Event icons. Each sits in a disc in the lower left of the 30x30 square so the
# count badge (red digits, top right, half the icon's height) stays readable.
ICON_COLORS = {
    1: ("#f58a4b", "#c9471e"),   # lunar birthday: warm orange
    2: ("#f06aa0", "#b8306a"),   # Gregorian birthday: rose
    3: ("#4fb3f0", "#1f6fb8"),   # weekly reminder: sky blue
    4: ("#5ccf9a", "#1f8f5f"),   # monthly reminder: green
    5: ("#b18af5", "#6a3fc0"),   # count-down: violet
    6: ("#f5cf4b", "#b88a10"),   # count-up: gold
}

ICON_CENTRE = (13.5, 16.5)
ICON_RADIUS = 12.5


def icon_disc(c, kind):
    cx, cy = ICON_CENTRE
    top, bottom = ICON_COLORS[kind]
    P.circle(c, cx, cy + 0.8, ICON_RADIUS + 0.6)
    c.set_source_rgba(0, 0, 0, 0.35)
    c.fill()
    P.circle(c, cx, cy, ICON_RADIUS)
    c.set_source(P.linear(0, cy - ICON_RADIUS, 0, cy + ICON_RADIUS, [(0, P.rgb(top)), (1, P.rgb(bottom))]))
    c.fill()
    P.circle(c, cx, cy, ICON_RADIUS - 0.5)
    c.set_line_width(1)
    c.set_source_rgba(1, 1, 1, 0.45)
    c.stroke()


WHITE = (1, 1, 1, 1)


def icon_birthday(c, kind):
    """A medallion with 农 (lunar) or 公 (Gregorian) under a little candle flame."""
    cx, cy = ICON_CENTRE
    icon_disc(c, kind)
    label = "农" if kind == 1 else "公"
    dark = P.rgb(ICON_COLORS[kind][1])
    c.new_path()
    P.glyph_path_centered(c, label, P.SANS, 15.5, cx + 0.4, cy + 2.6, Pango.Weight.BOLD)
    c.set_source_rgba(dark[0] * 0.6, dark[1] * 0.6, dark[2] * 0.6, 0.6)
    c.fill()
    c.new_path()
    P.glyph_path_centered(c, label, P.SANS, 15.5, cx, cy + 2.0, Pango.Weight.BOLD)
    c.set_source_rgba(*WHITE)
    c.fill()
    # Candle flame above the character.
    fx, fy = cx, cy - 6.2
    c.move_to(fx, fy - 4.2)
    c.curve_to(fx + 2.6, fy - 1.2, fx + 1.9, fy + 1.0, fx, fy + 1.0)
    c.curve_to(fx - 1.9, fy + 1.0, fx - 2.6, fy - 1.2, fx, fy - 4.2)
    c.set_source(P.linear(0, fy - 4.2, 0, fy + 1.0, [(0, P.rgb("#fffbd0")), (1, P.rgb("#ffd23a"))]))
    c.fill()


def calendar_page(c, kind, ring_color):
    """White page with a coloured header band and two binder rings; returns its box."""
    cx, cy = ICON_CENTRE
    px, py, pw, ph = cx - 8.5, cy - 7.0, 17.0, 16.0
    P.rounded_rect(c, px, py, pw, ph, 2.2)
    c.set_source_rgba(*WHITE)
    c.fill()
    c.save()
    P.rounded_rect(c, px, py, pw, ph, 2.2)
    c.clip()
    c.rectangle(px, py, pw, 4.6)
    c.set_source_rgba(*P.rgb(ICON_COLORS[kind][1]))
    c.fill()
    c.restore()
    for rx in (px + 4.2, px + pw - 4.2):
        P.rounded_rect(c, rx - 0.9, py - 2.2, 1.8, 4.4, 0.9)
        c.set_source_rgba(*ring_color)
        c.fill()
    return px, py, pw, ph


def icon_week(c, kind):
    """A calendar page with 周 (week) on it."""
    cx, cy = ICON_CENTRE
    icon_disc(c, kind)
    px, py, pw, ph = calendar_page(c, kind, P.rgb("#0e3c6e"))
    P.show_text_centered(c, "周", P.SANS, 11.0, cx, py + 10.4, P.rgb("#1f5f9e"), Pango.Weight.BOLD)


def icon_month(c, kind):
    """A calendar page with 31 on it."""
    cx, cy = ICON_CENTRE
    icon_disc(c, kind)
    px, py, pw, ph = calendar_page(c, kind, P.rgb("#0d4a30"))
    P.show_text_centered(c, "31", P.SANS, 11.5, cx, py + 10.6, P.rgb("#16603f"), Pango.Weight.BOLD)


def icon_hourglass(c, kind):
    """An hourglass with sand running down: days left until a date."""
    cx, cy = ICON_CENTRE
    icon_disc(c, kind)
    top, bot = cy - 7.5, cy + 7.5
    hw = 5.5
    # Caps.
    for y in (top, bot):
        P.rounded_rect(c, cx - hw - 1.5, y - 1.0, 2 * hw + 3, 2.0, 1.0)
        c.set_source_rgba(*WHITE)
        c.fill()
    # Glass outline.
    c.move_to(cx - hw, top + 1)
    c.curve_to(cx - hw, top + 5, cx - 1.0, cy - 1.5, cx - 0.8, cy)
    c.curve_to(cx - 1.0, cy + 1.5, cx - hw, bot - 5, cx - hw, bot - 1)
    c.line_to(cx + hw, bot - 1)
    c.curve_to(cx + hw, bot - 5, cx + 1.0, cy + 1.5, cx + 0.8, cy)
    c.curve_to(cx + 1.0, cy - 1.5, cx + hw, top + 5, cx + hw, top + 1)
    c.close_path()
    c.set_source_rgba(1, 1, 1, 0.30)
    c.fill_preserve()
    c.set_line_width(1.2)
    c.set_source_rgba(*WHITE)
    c.stroke()
    # Sand: a little left on top, a heap below, a thin stream between.
    c.move_to(cx - 3.0, cy - 3.2)
    c.line_to(cx + 3.0, cy - 3.2)
    c.line_to(cx, cy - 0.3)
    c.close_path()
    c.set_source_rgba(*P.rgb("#ffe08a"))
    c.fill()
    c.move_to(cx - 4.6, bot - 1.2)
    c.curve_to(cx - 3, bot - 4.5, cx + 3, bot - 4.5, cx + 4.6, bot - 1.2)
    c.close_path()
    c.fill()
    c.rectangle(cx - 0.35, cy - 0.5, 0.7, 4.5)
    c.fill()


def icon_countup(c, kind):
    """A stopwatch with an up arrow: days since a date."""
    cx, cy = ICON_CENTRE
    icon_disc(c, kind)
    wy = cy + 1.4
    # Crown and button.
    P.rounded_rect(c, cx - 2.0, wy - 11.0, 4.0, 2.2, 0.6)
    c.set_source_rgba(*WHITE)
    c.fill()
    c.rectangle(cx - 0.9, wy - 9.4, 1.8, 2.2)
    c.fill()
    P.circle(c, cx, wy, 7.8)
    c.set_source_rgba(*WHITE)
    c.fill()
    # Up arrow on the dial.
    dark = P.rgb("#8a6206")
    c.move_to(cx, wy - 5.8)
    c.line_to(cx + 4.2, wy - 1.2)
    c.line_to(cx + 1.5, wy - 1.2)
    c.line_to(cx + 1.5, wy + 5.0)
    c.line_to(cx - 1.5, wy + 5.0)
    c.line_to(cx - 1.5, wy - 1.2)
    c.line_to(cx - 4.2, wy - 1.2)
    c.close_path()
    c.set_source_rgba(*P.rgb("#c88a0a"))
    c.fill()
    # Tick marks at 3, 6, 9.
    for a in (0, math.pi / 2, math.pi):
        x0, y0 = cx + 6.4 * math.cos(a), wy + 6.4 * math.sin(a)
        x1, y1 = cx + 7.6 * math.cos(a), wy + 7.6 * math.sin(a)
        c.move_to(x0, y0)
        c.line_to(x1, y1)
    c.set_line_width(0.9)
    c.set_source_rgba(*dark)
    c.stroke()


ICON_PAINTERS = {1: icon_birthday, 2: icon_birthday, 3: icon_week, 4: icon_month,
                 5: icon_hourglass, 6: icon_countup}


def icon(kind, size=30):
    s, c = P.surface(size, size)
    c.scale(size / 30.0, size / 30.0)
    ICON_PAINTERS[kind](c, kind)
    return s
