#!/usr/bin/python3
"""Draws the widget's skins from shapes and text and writes them below skin/.

    skingen.py [--root DIR] [--preview DIR]

Writes, below DIR/skin (DIR defaults to the repository root):
  default/widgetcalendar.ini and default/image/background.png, 1.png..12.png,
  sign1.png..sign6.png
  dark/widgetcalendar.ini and dark/image/... (the same picture names)
  sample/sys_festivals.txt
With --preview, also composes each skin as the widget shows it on one sample
day (texts drawn as the text elements place them) into DIR/<skin>.png.

Needs Debian's python3-cairo, python3-gi, python3-gi-cairo, gir1.2-pango-1.0,
fonts-wqy-microhei and fonts-arphic-ukai. Run it with the system Python
(/usr/bin/python3), which is the one those packages install into.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import dark_skin  # noqa: E402
import default_skin  # noqa: E402
import layout as L  # noqa: E402
import paint as P  # noqa: E402
import sample_list  # noqa: E402


def write_skin_pictures(folder, painter):
    image = os.path.join(folder, "image")
    os.makedirs(image, exist_ok=True)
    P.save_png(painter.background(), os.path.join(image, "background.png"))
    for i in range(12):
        P.save_png(painter.zodiac(i), os.path.join(image, "%d.png" % (i + 1)))
    for k in range(1, 7):
        P.save_png(painter.icon(k), os.path.join(image, "sign%d.png" % k))


# One sample day for previews: lunar new year 2010 (a Sunday, so the day number
# takes the weekend colour), with a count on every icon.
SAMPLE_TEXTS = {
    "YearMonth": "2010年2月",
    "Day": "14",
    "WeekdayCN": "星期日",
    "WeekdayEn": "SUNDAY",
    "LunarYear": "庚寅(虎)年",
    "LunarMonthDay": "正月初一",
    "LunarHoliday": " 情人节",
    "Jieqi": "雨水(19)",
    "SolarHoliday": " 春节",
    "GanzhiMonthDay": "戊寅月 戊戌日",
    "ClockHour": "08",
    "ClockMinute": "30",
    "ClockColon": ":",
}
SAMPLE_ZODIAC = 2  # tiger
SAMPLE_COUNTS = (1, 2, 1, 1, 3, 1)
SAMPLE_WEEKEND = True


def badge(c, text, x, y, w, h):
    """An icon's count badge as the widget draws it: white digits on a red
    disc of half the icon's height plus 2 in its top-right corner."""
    d = h // 2 + 2
    P.rounded_rect(c, x + w - d, y, d, d, d / 2.0)
    c.set_source_rgb(208 / 255.0, 36 / 255.0, 36 / 255.0)
    c.fill()
    P.draw_text_box(c, text, x + w - d, y, d, d, h // 2, (1, 1, 1, 1), 5, 700)


def compose_preview(skin_dir, lay, wall=None):
    """Background, zodiac, texts and icons where the widget puts them, over a
    plain phone wallpaper so the card's translucency shows."""
    import cairo

    w = lay["Widget"]["Width"] * 120
    h = lay["Widget"]["Height"] * 120
    s, c = P.surface(w + 40, h + 40)
    c.set_source(P.linear(0, 0, w + 40, h + 40, wall or [
        (0, P.rgb("#5b7fa6")), (0.5, P.rgb("#c58f7a")), (1, P.rgb("#3c5a4a"))]))
    c.paint()
    c.translate(20, 20)
    image = os.path.join(skin_dir, "image")

    def put(name, x, y, wd, ht):
        pic = cairo.ImageSurface.create_from_png(os.path.join(image, name))
        c.save()
        c.translate(x, y)
        c.scale(wd / pic.get_width(), ht / pic.get_height())
        c.set_source_surface(pic, 0, 0)
        c.paint()
        c.restore()

    put("background.png", 0, 0, w, h)
    z = lay["ZodiacImage"]
    if z["Show"]:
        put("%d.png" % (SAMPLE_ZODIAC + 1), z["X"], z["Y"], z["W"], z["H"])
    for section in ("YearMonth", "Day", "WeekdayCN", "WeekdayEn", "LunarYear", "LunarMonthDay",
                    "LunarHoliday", "Jieqi", "SolarHoliday", "GanzhiMonthDay"):
        g = lay[section]
        if not g["Show"]:
            continue
        color = g["Color2"] if section == "Day" and SAMPLE_WEEKEND else g.get("Color", g.get("Color1"))
        P.draw_text_box(c, SAMPLE_TEXTS[section], g["X"], g["Y"], g["W"], g["H"], g["FontSize"],
                        P.colorref_rgb(color), g["Alignment"], g["Weight"])
    for kind, section in enumerate(L.ICON_SECTIONS):
        g = lay[section]
        if not g["Show"] or SAMPLE_COUNTS[kind] == 0:
            continue
        put("sign%d.png" % (kind + 1), g["X"], g["Y"], g["W"], g["H"])
        if SAMPLE_COUNTS[kind] >= 2:
            badge(c, "%d" % SAMPLE_COUNTS[kind], g["X"], g["Y"], g["W"], g["H"])
    for section in ("ClockHour", "ClockMinute", "ClockColon"):
        g = lay[section]
        if g["Show"]:
            P.draw_text_box(c, SAMPLE_TEXTS[section], g["X"], g["Y"], g["W"], g["H"], g["FontSize"],
                            P.colorref_rgb(g["Color"]), g["Alignment"], g["Weight"])
    return s


def contact_sheet(skin_dir, back):
    """All pictures of a skin over a patch of its background: zodiacs at 1x,
    icons at 1x with a sample badge, and icons at 4x to judge their detail."""
    import cairo

    image = os.path.join(skin_dir, "image")
    s, c = P.surface(12 * 96 + 16, 96 + 50 + 130 + 24)
    bg = cairo.ImageSurface.create_from_png(os.path.join(image, "background.png"))
    c.set_source(P.linear(0, 0, 0, 300, back))
    c.paint()
    for i in range(12):
        pic = cairo.ImageSurface.create_from_png(os.path.join(image, "%d.png" % (i + 1)))
        c.set_source_surface(pic, 8 + i * 96, 8)
        c.paint()
    for k in range(6):
        pic = cairo.ImageSurface.create_from_png(os.path.join(image, "sign%d.png" % (k + 1)))
        x = 8 + k * 48
        c.set_source_surface(pic, x, 110)
        c.paint()
        badge(c, "%d" % (k + 2), x, 110, 30, 30)
        c.save()
        c.translate(320 + k * 136, 110)
        c.scale(4, 4)
        c.set_source_surface(pic, 0, 0)
        c.get_source().set_filter(cairo.FILTER_NEAREST)
        c.paint()
        c.restore()
    return s


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Draws the widget skins.")
    ap.add_argument("--root", default=os.path.normpath(os.path.join(here, "..", "..")),
                    help="repository root to write skin/ below")
    ap.add_argument("--preview", metavar="DIR", help="also write composed previews into DIR")
    args = ap.parse_args(argv)

    skin = os.path.join(args.root, "skin")
    write_skin_pictures(os.path.join(skin, "default"), default_skin)
    write_skin_pictures(os.path.join(skin, "dark"), dark_skin)
    with open(os.path.join(skin, "default", "widgetcalendar.ini"), "wb") as f:
        f.write(L.profile_bytes(default_skin.layout()))
    with open(os.path.join(skin, "dark", "widgetcalendar.ini"), "wb") as f:
        f.write(L.profile_bytes(dark_skin.layout()))
    os.makedirs(os.path.join(skin, "sample"), exist_ok=True)
    with open(os.path.join(skin, "sample", "sys_festivals.txt"), "wb") as f:
        f.write(sample_list.file_bytes())

    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        P.save_png(compose_preview(os.path.join(skin, "default"), default_skin.layout()),
                   os.path.join(args.preview, "default.png"))
        P.save_png(compose_preview(os.path.join(skin, "dark"), dark_skin.layout()),
                   os.path.join(args.preview, "dark.png"))
        dark_back = [(0, P.rgb("#15171c")), (1, P.rgb("#262a33"))]
        blue_back = [(0, P.rgb("#1a2850")), (1, P.rgb("#0f1733"))]
        P.save_png(contact_sheet(os.path.join(skin, "default"), blue_back),
                   os.path.join(args.preview, "default-sheet.png"))
        P.save_png(contact_sheet(os.path.join(skin, "dark"), dark_back),
                   os.path.join(args.preview, "dark-sheet.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
