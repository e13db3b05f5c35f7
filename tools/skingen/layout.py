"""The widget's layout keys in binding order, their defaults, and a writer of
widgetcalendar.ini in the widget's profile format (UTF-16LE with FF FE, CR LF).

The writer produces byte for byte what the widget itself writes when it binds
every key, in order, over an empty profile: sections in the order their first
key was bound, each key line "  Key=Value", CR LF between lines and none after
the last. Widget/DoubleClick is bound last but belongs to the Widget section,
so it lands after Widget/Height.
"""

WHITE = 16777215
LIGHT_RED = 4210943
DEFAULT_DOUBLE_CLICK = "\\Disk\\Programs\\Tools\\Q5Calendar\\Q5Calendar.exe"

TEXT_KEYS = ("X", "Y", "W", "H", "FontSize", "Color", "Alignment", "Weight", "Show")
DAY_KEYS = ("X", "Y", "W", "H", "FontSize", "Color1", "Color2", "Alignment", "Weight", "Show")
IMAGE_KEYS = ("X", "Y", "W", "H", "Show")


def _text(x, y, w, h, size, color, align=5, weight=700, show=1):
    return dict(X=x, Y=y, W=w, H=h, FontSize=size, Color=color, Alignment=align, Weight=weight, Show=show)


def _image(x, y, w, h, show=1):
    return dict(X=x, Y=y, W=w, H=h, Show=show)


def default_layout():
    """Every group with the widget's built-in defaults, in binding order."""
    day = dict(X=0, Y=60, W=240, H=120, FontSize=120, Color1=WHITE, Color2=LIGHT_RED,
               Alignment=5, Weight=700, Show=1)
    return {
        "ZodiacImage": _image(315, 10, 90, 90),
        "YearMonth": _text(0, 20, 240, 35, 36, WHITE),
        "Day": day,
        "WeekdayCN": _text(0, 180, 240, 35, 30, WHITE),
        "WeekdayEn": _text(0, 220, 240, 35, 26, WHITE),
        "LunarYear": _text(240, 105, 240, 22, 20, WHITE),
        "LunarMonthDay": _text(240, 127, 240, 22, 20, WHITE),
        "LunarHoliday": _text(240, 149, 240, 22, 20, WHITE),
        "Jieqi": _text(240, 171, 240, 22, 20, WHITE),
        "SolarHoliday": _text(240, 193, 240, 22, 20, WHITE),
        "GanzhiMonthDay": _text(240, 215, 240, 22, 20, WHITE),
        "LunarBirthdayIcon": _image(200, 70, 30, 30),
        "SolarBirthdayIcon": _image(235, 70, 30, 30),
        "WeeklyReminderIcon": _image(200, 110, 30, 30),
        "MonthlyReminderIcon": _image(235, 110, 30, 30),
        "CountDownIcon": _image(200, 150, 30, 30),
        "CountUpIcon": _image(235, 150, 30, 30),
        "ClockHour": _text(0, 0, 0, 0, 0, 0, align=1, show=0),
        "ClockMinute": _text(0, 0, 0, 0, 0, 0, align=1, show=0),
        "ClockColon": _text(0, 0, 0, 0, 0, 0, align=1, show=0),
        "Widget": dict(Width=4, Height=2, DoubleClick=DEFAULT_DOUBLE_CLICK),
    }


ICON_SECTIONS = ("LunarBirthdayIcon", "SolarBirthdayIcon", "WeeklyReminderIcon",
                 "MonthlyReminderIcon", "CountDownIcon", "CountUpIcon")

# Binding order of the groups after Widget/Width and Widget/Height.
GROUP_ORDER = ("ZodiacImage", "YearMonth", "Day", "WeekdayCN", "WeekdayEn", "LunarYear",
               "LunarMonthDay", "LunarHoliday", "Jieqi", "SolarHoliday", "GanzhiMonthDay") + \
    ICON_SECTIONS + ("ClockHour", "ClockMinute", "ClockColon")


def keys_of(section):
    if section == "Day":
        return DAY_KEYS
    if section == "ZodiacImage" or section.endswith("Icon"):
        return IMAGE_KEYS
    return TEXT_KEYS


def profile_lines(layout, ini_version=100):
    """The file's lines as the widget writes them on first start with these values."""
    lines = ["[Config]", "  iniVersion=%d" % ini_version, "[Widget]",
             "  Width=%d" % layout["Widget"]["Width"], "  Height=%d" % layout["Widget"]["Height"],
             "  DoubleClick=%s" % layout["Widget"]["DoubleClick"]]
    for section in GROUP_ORDER:
        lines.append("[%s]" % section)
        group = layout[section]
        for key in keys_of(section):
            lines.append("  %s=%d" % (key, group[key]))
    return lines


def profile_bytes(layout, ini_version=100):
    text = "\r\n".join(profile_lines(layout, ini_version))
    return b"\xff\xfe" + text.encode("utf-16-le")
