/*
 * Binds every key of the widget's skin layout to widgetcalendar.ini with its default, in one fixed
 * order, and records each bound setting so that Bindings() can list them. The constructor runs
 * LoadSettings under CollectWrites and then CommitConstruction, so any defaults missing from the
 * file are gathered and written out together. LoadSettings clears the elements first and then
 * binds the widget size, the zodiac picture, the text lines, the icons, the clock and the
 * double-tap program. The [Rules] values are read last, without binding.
 */
#include "widget/model/WidgetLayout.h"

#include <array>

#include "profile/ProfileFile.h"
#include "profile/ProfileIo.h"
#include "widget/model/DayModel.h"

namespace {

// DT_CENTER (1) plus DT_VCENTER (4) gives 5.
constexpr int32_t kCenterBoth = 5;       // DT_CENTER | DT_VCENTER
constexpr int32_t kCenter = 1;           // DT_CENTER
constexpr int32_t kBold = 700;

// The icons' section names as the profile's UTF-16 keys, widened at
// compile time (a name too long for the buffer does not compile).
struct SectionKey {
    char16_t text[32] = {};
};
// The buffers start zeroed, so each copied name stays terminated. keys[k] is built from
// kIconSections[k], which keeps icon kind k bound to its own section.
constexpr auto kIconSectionKeys = [] {
    std::array<SectionKey, WidgetLayout::kIconCount> keys{};
    for (int k = 0; k < WidgetLayout::kIconCount; ++k)
        for (int i = 0; widget::day::kIconSections[k][i] != '\0'; ++i)
            keys[k].text[i] = static_cast<char16_t>(widget::day::kIconSections[k][i]);
    return keys;
}();

struct IconPlace {
    int32_t x, y;
};
// Indexed by IconKind: two columns at x 200 and 235 and three rows at y 70, 110 and 150, each icon
// 30 by 30.
const IconPlace kIconPlaces[WidgetLayout::kIconCount] = {
    {200, 70}, {235, 70}, {200, 110}, {235, 110}, {200, 150}, {235, 150},
};

const char16_t* const kClockSections[WidgetLayout::kClockParts] = {
    u"ClockHour", u"ClockMinute", u"ClockColon",
};

}  // namespace

WidgetLayout::WidgetLayout(const char16_t* fileName) : SettingsProfile(fileName, CollectWrites{}) {
    // A first start creates the file and writes well over a hundred
    // defaults; they are collected in memory and the file is written once,
    // whole, with the same final content as one safe rewrite per key. A
    // process killed meanwhile leaves no file, never a partial one.
    LoadSettings();
    CommitConstruction();
}

// Resets every element and empties the binding list, so that calling LoadSettings again does not
// add each setting to bindings a second time.
void WidgetLayout::ClearOwn() {
    for (TextLayout* t : {&yearMonth, &day, &weekdayCN, &weekdayEn, &lunarYear, &lunarMonthDay,
                          &ganzhiMonthDay, &jieqi, &lunarHoliday, &solarHoliday, &clock[0],
                          &clock[1], &clock[2]})
        *t = TextLayout();
    for (ImageLayout* i : {&zodiac, &icons[0], &icons[1], &icons[2], &icons[3], &icons[4], &icons[5]})
        *i = ImageLayout();
    width.Clear();
    height.Clear();
    doubleClick.Clear();
    rules = festivals::DayRules{};
    bindings.clear();
}

// Each key that cannot be read is set back to its default explicitly, whatever the read left in
// the variable. FromValues then builds the rules from the two numbers.
festivals::DayRules WidgetLayout::ReadRules(const char16_t* path) {
    int32_t missingDay = festivals::DayRules::kOnlyOnTheDay;
    int32_t age = festivals::DayRules::kNominalAge;
    if (!ProfileReadInt(u"Rules", u"MissingDay", &missingDay, path)) missingDay = festivals::DayRules::kOnlyOnTheDay;
    if (!ProfileReadInt(u"Rules", u"Age", &age, path)) age = festivals::DayRules::kNominalAge;
    return festivals::DayRules::FromValues(missingDay, age);
}

// Binding and recording happen together, so Bindings() holds each key exactly in the order it was
// bound.
void WidgetLayout::Bind(ProfileSetting& s, const char16_t* section, const char16_t* key, int32_t def) {
    s.BindInt(section, key, def);
    bindings.push_back(&s);
}

void WidgetLayout::BindText(TextLayout& t, const char16_t* section, int32_t x, int32_t y, int32_t w,
                            int32_t h, int32_t fontSize, int32_t color, int32_t alignment,
                            int32_t show) {
    Bind(t.x, section, u"X", x);
    Bind(t.y, section, u"Y", y);
    Bind(t.w, section, u"W", w);
    Bind(t.h, section, u"H", h);
    Bind(t.fontSize, section, u"FontSize", fontSize);
    // Only the Day line, found by its address, gets Color1 and Color2. Every other line binds a
    // single Color key and leaves color2 unbound.
    if (&t == &day) {
        Bind(t.color, section, u"Color1", color);
        Bind(t.color2, section, u"Color2", kLightRed);
    } else {
        Bind(t.color, section, u"Color", color);
    }
    Bind(t.alignment, section, u"Alignment", alignment);
    // Every text line defaults to bold (700), whatever the caller passes.
    Bind(t.weight, section, u"Weight", kBold);
    Bind(t.show, section, u"Show", show);
}

void WidgetLayout::BindImage(ImageLayout& i, const char16_t* section, int32_t x, int32_t y,
                             int32_t w, int32_t h) {
    Bind(i.x, section, u"X", x);
    Bind(i.y, section, u"Y", y);
    Bind(i.w, section, u"W", w);
    Bind(i.h, section, u"H", h);
    Bind(i.show, section, u"Show", 1);
}

void WidgetLayout::LoadSettings() {
    ClearOwn();
    // The base's version setting goes first in the list, ahead of every key bound below.
    bindings.push_back(&version);

    Bind(width, u"Widget", u"Width", 4);
    Bind(height, u"Widget", u"Height", 2);
    BindImage(zodiac, u"ZodiacImage", 315, 10, 90, 90);
    //                                   X    Y    W    H  Font  Colour  Align    Show
    BindText(yearMonth,     u"YearMonth",       0,  20, 240,  35,  36, kWhite, kCenterBoth, 1);
    // For example, the day number defaults to a box at (0, 60), 240 by 120 pixels, with a
    // 120-pixel font, white on weekdays and light red (Color2) at the weekend.
    BindText(day,           u"Day",             0,  60, 240, 120, 120, kWhite, kCenterBoth, 1);
    BindText(weekdayCN,     u"WeekdayCN",       0, 180, 240,  35,  30, kWhite, kCenterBoth, 1);
    BindText(weekdayEn,     u"WeekdayEn",       0, 220, 240,  35,  26, kWhite, kCenterBoth, 1);
    BindText(lunarYear,     u"LunarYear",     240, 105, 240,  22,  20, kWhite, kCenterBoth, 1);
    BindText(lunarMonthDay, u"LunarMonthDay", 240, 127, 240,  22,  20, kWhite, kCenterBoth, 1);
    BindText(lunarHoliday,  u"LunarHoliday",  240, 149, 240,  22,  20, kWhite, kCenterBoth, 1);
    BindText(jieqi,         u"Jieqi",         240, 171, 240,  22,  20, kWhite, kCenterBoth, 1);
    BindText(solarHoliday,  u"SolarHoliday",  240, 193, 240,  22,  20, kWhite, kCenterBoth, 1);
    BindText(ganzhiMonthDay, u"GanzhiMonthDay", 240, 215, 240, 22, 20, kWhite, kCenterBoth, 1);
    for (int k = 0; k < kIconCount; ++k)
        BindImage(icons[k], kIconSectionKeys[k].text, kIconPlaces[k].x, kIconPlaces[k].y, 30, 30);
    // The clock is hidden until a skin places it.
    for (int c = 0; c < kClockParts; ++c)
        BindText(clock[c], kClockSections[c], 0, 0, 0, 0, 0, 0, kCenter, 0);

    // A string setting, bound outside Bind, so it is pushed onto bindings by hand.
    doubleClick.BindString(u"Widget", u"DoubleClick", u"\\Disk\\Programs\\Tools\\Q5Calendar\\Q5Calendar.exe");
    bindings.push_back(&doubleClick);

    // Read from the file at Path() after all the keys are bound. It is never bound, so it is never
    // written.
    rules = ReadRules(Path());
}
