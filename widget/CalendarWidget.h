// CalendarWidget: the lunar-calendar widget the home shell creates through
// CreateWidgetInstance and drives through the UiWidget interface.
//
//   created  --StartWidget--> started --(destructor)--> gone
//   (layout,   (identifier, twenty elements, 1000 ms tick on the parent
//   background) window)
//
// Each tick either counts down a browse period (browseTicks > 0) or polls the
// editor's refresh request and refreshes the display: the clock lines when
// the minute changed, the day part when the date moved on, after a reload,
// or while a browsed day is shown. The day part comes from the pure day
// model (widget/model/DayModel.h), which `moonleaf day` prints as well.
//
// Touches: the widget grabs its children's touches; a touch-down goes to a
// visible icon it lands on (kind order), else to the day number. A double tap starts the
// skin's DoubleClick program, a long press starts Brimwell from the widget
// folder.
#pragma once
#include <memory>

#include "calendar/SolarDate.h"
#include "platform/shell/UiWidget.h"
#include "widget/DayElement.h"
#include "widget/EventIcon.h"
#include "widget/ImageElement.h"
#include "widget/TextElement.h"
#include "widget/WidgetBackground.h"
#include "widget/model/DayModel.h"
#include "widget/model/WidgetLayout.h"

class FestivalStore;

class CalendarWidget : public UiWidget {
public:
    static constexpr UINT kTickMs = 1000;
    static constexpr int kBrowseTicks = 10;

    CalendarWidget();
    ~CalendarWidget() override;

    int OnLButtonDblClk(UINT flags, int x, int y) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    int OnMouseMove(UINT flags, int x, int y) override;
    int OnTimer(UINT id) override;
    int OnPressedHoldTimeup() override;
    void GetGridSize(int* width, int* height) override;
    int StartWidget(DWORD flags, void* reserved) override;

    // Recomputes what the tick's gate lets through (clock, then the day).
    void RefreshDisplay();
    // Rewrites the clock lines when `now` is in another minute than shown.
    void UpdateClock(const SYSTEMTIME& now);
    // Shows `date` for the next ten ticks: in full, or only its year-month line.
    void ShowDate(const SolarDate& date, bool full);
    // Lists the day's entries of icon `kind` in a popup menu.
    void ShowDayMenu(int kind);

    // State, for tests and tools.
    const WidgetLayout* Layout() const { return layout; }
    DayElement* Day() const { return day; }
    EventIcon* Icon(int kind) const { return kind >= 0 && kind < widget::day::kIconCount ? icons[kind] : nullptr; }
    ImageElement* Zodiac() const { return zodiac; }
    TextElement* Line(widget::day::TextLine line) const;
    TextElement* ClockLine(int part) const {
        return part >= 0 && part < WidgetLayout::kClockParts ? clock[part] : nullptr;
    }
    WidgetBackground& Background() { return background; }

    WidgetBackground background;
    // The twenty elements, in creation order (which is their drawing order).
    ImageElement* zodiac = nullptr;
    TextElement* yearMonth = nullptr;
    DayElement* day = nullptr;
    TextElement* weekdayCN = nullptr;
    TextElement* weekdayEn = nullptr;
    TextElement* lunarYear = nullptr;
    TextElement* lunarMonthDay = nullptr;
    TextElement* solarHoliday = nullptr;    // lunar festival names
    TextElement* jieqi = nullptr;
    TextElement* lunarHoliday = nullptr;    // Gregorian festival names
    TextElement* ganzhiMonthDay = nullptr;
    EventIcon* icons[widget::day::kIconCount] = {};
    TextElement* clock[WidgetLayout::kClockParts] = {};  // hour, minute, colon

    SolarDate shownDate{};
    int clockHour = 0;
    int clockMinute = 0;
    int browseTicks = 0;
    WidgetLayout* layout = nullptr;
    bool forceRefresh = false;

private:
    void CreateElements();
    // The festival store for the shown day (null while no list loads).
    FestivalStore* ShownDayStore() const;
    void ApplyDay(const widget::day::DayView& view);
    static void StartProgram(const std::u16string& path);

    widget::day::DayStyle style;
    bool started = false;
};
