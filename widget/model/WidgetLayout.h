// The widget's skin layout: every element's place and look, the widget's
// grid size and its double-tap program, read from widgetcalendar.ini beside
// the widget library. Each key is bound once, at construction; a key the
// file lacks takes its default, which is written into the file then (so a
// first start leaves a complete file for a skin author to edit). Nothing is
// written at any other time.
#pragma once
#include <cstdint>
#include <vector>

#include "festivals/day/DayRules.h"
#include "profile/ProfileSetting.h"
#include "profile/SettingsProfile.h"

// Sane ranges of a skin's numbers. The accessors below clamp each value into
// its range, so that no skin can hand the drawing an overflowing rectangle
// or font size; the settings themselves keep what the file says.
namespace widget::skin {
constexpr int32_t kMaxPlace = 4096;     // |X|, |Y| and W, H: pixels
constexpr int32_t kMaxFontSize = 480;   // pixels, the screen's width
constexpr int32_t kMaxWeight = 1000;
constexpr int32_t kColorBits = 0x00FFFFFF;  // 0x00BBGGRR
constexpr int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace widget::skin

// The integer keys of one text line, in binding order: X, Y, W, H, FontSize,
// Color (Day: Color1, Color2), Alignment, Weight, Show. Outside Day the
// second colour stays unbound.
struct TextLayout {
    ProfileSetting x, y, w, h, fontSize, color, color2, alignment, weight, show;

    int32_t X() const { return widget::skin::Clamp(x.IntValue(), -widget::skin::kMaxPlace, widget::skin::kMaxPlace); }
    int32_t Y() const { return widget::skin::Clamp(y.IntValue(), -widget::skin::kMaxPlace, widget::skin::kMaxPlace); }
    int32_t W() const { return widget::skin::Clamp(w.IntValue(), 0, widget::skin::kMaxPlace); }
    int32_t H() const { return widget::skin::Clamp(h.IntValue(), 0, widget::skin::kMaxPlace); }
    int32_t FontSize() const { return widget::skin::Clamp(fontSize.IntValue(), 0, widget::skin::kMaxFontSize); }
    // Colour reference 0x00BBGGRR: Color, or Day's Color1 (Monday to Friday).
    int32_t Color() const { return color.IntValue() & widget::skin::kColorBits; }
    // Day's Color2 (Saturday and Sunday); 0 in the other sections.
    int32_t Color2() const { return color2.IntValue() & widget::skin::kColorBits; }
    // DrawText format flags (5 = centred both ways).
    int32_t Alignment() const { return alignment.IntValue(); }
    int32_t Weight() const { return widget::skin::Clamp(weight.IntValue(), 0, widget::skin::kMaxWeight); }
    bool Shown() const { return show.IntValue() != 0; }
};

// The integer keys of one picture: X, Y, W, H, Show.
struct ImageLayout {
    ProfileSetting x, y, w, h, show;

    int32_t X() const { return widget::skin::Clamp(x.IntValue(), -widget::skin::kMaxPlace, widget::skin::kMaxPlace); }
    int32_t Y() const { return widget::skin::Clamp(y.IntValue(), -widget::skin::kMaxPlace, widget::skin::kMaxPlace); }
    int32_t W() const { return widget::skin::Clamp(w.IntValue(), 0, widget::skin::kMaxPlace); }
    int32_t H() const { return widget::skin::Clamp(h.IntValue(), 0, widget::skin::kMaxPlace); }
    bool Shown() const { return show.IntValue() != 0; }
};

class WidgetLayout : public SettingsProfile {
public:
    static constexpr const char16_t* kFileName = u"widgetcalendar.ini";
    // Event icons, kinds 0..5 (widget::day::IconKind).
    static constexpr int kIconCount = 6;
    enum ClockPart { kClockHour = 0, kClockMinute = 1, kClockColon = 2, kClockParts = 3 };
    // Default colour references (0x00BBGGRR) of the text lines: white, and
    // the day number's light red on Saturday and Sunday (Day/Color2).
    static constexpr int32_t kWhite = 0x00FFFFFF;     // 16777215
    static constexpr int32_t kLightRed = 0x004040FF;  // 4210943: red 255, green 64, blue 64

    // The layout over `fileName` (the widget's own is kFileName in the widget
    // folder); a name with a folder separator is a path (see
    // SettingsProfile::SetFileName).
    explicit WidgetLayout(const char16_t* fileName);
    ~WidgetLayout() override = default;

    // Binds every key below in binding order, writing missing defaults.
    void LoadSettings() override;

    // Every bound setting in binding order, the base's Config/iniVersion first.
    const std::vector<const ProfileSetting*>& Bindings() const { return bindings; }

    int32_t Width() const { return width.IntValue(); }
    int32_t Height() const { return height.IntValue(); }
    const char16_t* DoubleClick() const { return doubleClick.StringValue(); }

    ImageLayout zodiac;            // ZodiacImage
    TextLayout yearMonth;          // YearMonth
    TextLayout day;                // Day, with Color1/Color2
    TextLayout weekdayCN;          // WeekdayCN
    TextLayout weekdayEn;          // WeekdayEn
    TextLayout lunarYear;          // LunarYear
    TextLayout lunarMonthDay;      // LunarMonthDay
    TextLayout ganzhiMonthDay;     // GanzhiMonthDay
    TextLayout jieqi;              // Jieqi: the month's solar term
    // Skins rely on this pairing: the LunarHoliday section places the line
    // of Gregorian festival names, SolarHoliday the line of lunar ones.
    TextLayout lunarHoliday;       // LunarHoliday: Gregorian festival names
    TextLayout solarHoliday;       // SolarHoliday: lunar festival names
    ImageLayout icons[kIconCount]; // LunarBirthdayIcon .. CountUpIcon
    TextLayout clock[kClockParts]; // ClockHour, ClockMinute, ClockColon
    ProfileSetting width;  // Widget/Width, grid cells
    ProfileSetting height;  // Widget/Height, grid cells
    ProfileSetting doubleClick;  // Widget/DoubleClick, program path
    // [Rules] MissingDay and Age: read when the file has them, never bound
    // and so never written; the defaults otherwise.
    festivals::DayRules rules;

    // The [Rules] of the profile at `path` (device, native or relative), read
    // without writing anything; the defaults for keys or a file that are not
    // there. The calendar export reads the widget's rules through this.
    static festivals::DayRules ReadRules(const char16_t* path);

private:
    void Bind(ProfileSetting& s, const char16_t* section, const char16_t* key, int32_t def);
    void BindText(TextLayout& t, const char16_t* section, int32_t x, int32_t y, int32_t w, int32_t h,
                  int32_t fontSize, int32_t color, int32_t alignment, int32_t show);
    void BindImage(ImageLayout& i, const char16_t* section, int32_t x, int32_t y, int32_t w, int32_t h);
    void ClearOwn();

    std::vector<const ProfileSetting*> bindings;
};
