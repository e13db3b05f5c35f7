#include "widget/CalendarWidget.h"

#include <new>
#include <string>

#include "calendar/LunarDate.h"
#include "handshake/WidgetHandshake.h"
#include "platform/kv/KvPopupMenu.h"
#include "platform/kv/KvWindow.h"
#include "platform/kv/base/KvText.h"
#include "platform/os/Clock.h"
#include "platform/os/Process.h"
#include "platform/os/ReadOpen.h"
#include "platform/shell/ShellWidget.h"
#include "widget/model/WidgetFestivalStore.h"
#include "widget/model/WidgetFolder.h"

namespace {

// Grid sizes the shell accepts; anything else is reported as 4.
int ClampGrid(int32_t cells) { return cells >= 1 && cells <= 4 ? cells : 4; }

}  // namespace

CalendarWidget::CalendarWidget() {
    widget::InstallWidgetFestivalStore();
    // The background (a member) has loaded its picture; now the layout, which
    // writes every missing key of widgetcalendar.ini with its default.
    layout = new (std::nothrow) WidgetLayout(widget::folder::File(WidgetLayout::kFileName).c_str());
    if (layout) style = widget::day::StyleFromLayout(*layout);
}

CalendarWidget::~CalendarWidget() {
    if (started) {
        if (GetParentWnd()) KillTimer(GetParentWnd(), GetID());
        SW_ReleaseID(GetID());
    }
    // Creation order; each element leaves this window as it goes.
    delete zodiac;
    delete yearMonth;
    delete day;
    delete weekdayCN;
    delete weekdayEn;
    delete lunarYear;
    delete lunarMonthDay;
    delete solarHoliday;
    delete jieqi;
    delete lunarHoliday;
    delete ganzhiMonthDay;
    for (EventIcon*& icon : icons) {
        delete icon;
        icon = nullptr;
    }
    for (TextElement*& line : clock) {
        delete line;
        line = nullptr;
    }
    zodiac = nullptr;
    yearMonth = weekdayCN = weekdayEn = lunarYear = lunarMonthDay = nullptr;
    solarHoliday = jieqi = lunarHoliday = ganzhiMonthDay = nullptr;
    day = nullptr;
    delete layout;
    layout = nullptr;
    // `background` and its picture go with the members.
}

int CalendarWidget::StartWidget(DWORD flags, void* reserved) {
    if (started) return 1;
    const UINT id = SW_GetFreeID();
    if (id == 0) return 0;
    SetID(id);
    EnableGrabMouseEventOfChildren(true);
    EnablePressedHoldSupport(true);
    background.SetPos(0, 0, GetWidth(), GetHeight(), 0);
    AddChild(&background);
    CreateElements();
    if (GetParentWnd()) SetTimer(GetParentWnd(), GetID(), kTickMs, nullptr);
    started = true;
    return 1;
}

void CalendarWidget::CreateElements() {
    const WidgetLayout* l = layout;
    zodiac = new ImageElement(this, l ? &l->zodiac : nullptr);
    yearMonth = new TextElement(this, l ? &l->yearMonth : nullptr);
    day = new DayElement(this, l ? &l->day : nullptr);
    weekdayCN = new TextElement(this, l ? &l->weekdayCN : nullptr);
    weekdayEn = new TextElement(this, l ? &l->weekdayEn : nullptr);
    lunarYear = new TextElement(this, l ? &l->lunarYear : nullptr);
    lunarMonthDay = new TextElement(this, l ? &l->lunarMonthDay : nullptr);
    solarHoliday = new TextElement(this, l ? &l->solarHoliday : nullptr);
    jieqi = new TextElement(this, l ? &l->jieqi : nullptr);
    lunarHoliday = new TextElement(this, l ? &l->lunarHoliday : nullptr);
    ganzhiMonthDay = new TextElement(this, l ? &l->ganzhiMonthDay : nullptr);
    for (int k = 0; k < widget::day::kIconCount; ++k) {
        icons[k] = new EventIcon(this, l ? &l->icons[k] : nullptr);
        icons[k]->SetVisible(false);
        icons[k]->LoadSignImage(k);
    }
    for (int p = 0; p < WidgetLayout::kClockParts; ++p) clock[p] = new TextElement(this, l ? &l->clock[p] : nullptr);
}

TextElement* CalendarWidget::Line(widget::day::TextLine line) const {
    switch (line) {
        case widget::day::kYearMonth: return yearMonth;
        case widget::day::kDay: return day;
        case widget::day::kWeekdayCN: return weekdayCN;
        case widget::day::kWeekdayEn: return weekdayEn;
        case widget::day::kLunarYear: return lunarYear;
        case widget::day::kLunarMonthDay: return lunarMonthDay;
        case widget::day::kLunarHoliday: return lunarHoliday;
        case widget::day::kSolarHoliday: return solarHoliday;
        case widget::day::kJieqi: return jieqi;
        case widget::day::kGanzhiMonthDay: return ganzhiMonthDay;
        default: return nullptr;
    }
}

void CalendarWidget::GetGridSize(int* width, int* height) {
    if (width) *width = ClampGrid(layout ? layout->Width() : 4);
    if (height) *height = ClampGrid(layout ? layout->Height() : 4);
}

int CalendarWidget::OnTimer(UINT id) {
    if (!started || id != GetID()) return 0;
    if (browseTicks != 0) {
        if (--browseTicks == 0 && day) day->ResetToToday();
        return 0;
    }
    if (ReadRefreshRequest() == handshake::kRefreshRequestMarker) {
        ClearRefreshRequest();
        widget::ReloadWidgetFestivalStore();
        forceRefresh = true;
    }
    RefreshDisplay();
    return 0;
}

void CalendarWidget::UpdateClock(const SYSTEMTIME& now) {
    if (now.wHour == clockHour && now.wMinute == clockMinute) return;
    clockHour = now.wHour;
    clockMinute = now.wMinute;
    const int values[WidgetLayout::kClockColon] = {clockHour, clockMinute};
    for (int p = 0; p < WidgetLayout::kClockParts; ++p) {
        TextElement* line = clock[p];
        if (!line || !line->Shown()) continue;
        line->SetText(p == WidgetLayout::kClockColon ? u":" : widget::day::ClockText(values[p]).c_str());
        line->Invalidate();
    }
}

void CalendarWidget::RefreshDisplay() {
    // One reading of the clock serves both the clock lines and the date.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    UpdateClock(now);
    // Before the first day is shown, shownDate is all zero: a forced refresh
    // then takes today's date like an ordinary one.
    const bool dateUnset = shownDate.month == 0;
    if (forceRefresh && !dateUnset) {
        forceRefresh = false;
    } else if (browseTicks == 0 || dateUnset) {
        forceRefresh = false;
        if (now.wYear == shownDate.year && now.wMonth == shownDate.month && now.wDay == shownDate.day) return;
        shownDate = SolarDate{now.wYear, now.wMonth, now.wDay, 0};
    }
    ApplyDay(widget::day::ComputeDay(ShownDayStore(), shownDate.year, shownDate.month, shownDate.day, style));
}

FestivalStore* CalendarWidget::ShownDayStore() const {
    // The day's LunarDate runs the construction hook, which loads the store
    // when it is absent: on the first day shown, and after a list file
    // appeared where there was none.
    const LunarDate shown(shownDate.year, shownDate.month, shownDate.day);
    return widget::WidgetFestivalStore();
}

void CalendarWidget::ApplyDay(const widget::day::DayView& view) {
    for (int i = 0; i < widget::day::kTextLineCount; ++i) {
        if (TextElement* line = Line(static_cast<widget::day::TextLine>(i))) line->SetText(view.text[i].c_str());
    }
    if (day) day->SetTextColor(view.dayColor);
    if (zodiac) zodiac->LoadZodiacImage(view.zodiacIndex);
    for (int k = 0; k < widget::day::kIconCount; ++k) {
        EventIcon* icon = icons[k];
        if (!icon || !icon->Shown()) continue;
        const int n = view.iconCount[k];
        if (n == icon->count) continue;
        icon->count = n;
        icon->SetVisible(n >= 1);
        icon->Invalidate();
    }
    Invalidate();
}

void CalendarWidget::ShowDate(const SolarDate& date, bool full) {
    shownDate = SolarDate{date.year, date.month, date.day, 0};
    browseTicks = kBrowseTicks;
    if (full) {
        RefreshDisplay();
        return;
    }
    if (yearMonth) {
        yearMonth->SetText(kv::text::Format(u"%04d年%d月", {date.year, date.month}).c_str());
        yearMonth->Invalidate();
    }
}

void CalendarWidget::ShowDayMenu(int kind) {
    widget::day::DayMenu entries;
    if (!widget::day::BuildDayMenu(ShownDayStore(), kind, shownDate.year, shownDate.month, shownDate.day, style.rules,
                                &entries)) return;
    KvPopupMenu menu;
    menu.SetMenuTitle(entries.title.c_str(), nullptr);
    for (const auto& item : entries.items) menu.AppendMenuItem(item.id, item.text.c_str(), 0);
    menu.AddUserButton(u"关闭", nullptr, nullptr);
    menu.KvTrackPopupMenu(GetParentWnd(), 0, nullptr, 1);
}

int CalendarWidget::OnLButtonDown(UINT flags, int x, int y) {
    const int base = UiWin::OnLButtonDown(flags, x, y);
    // Every touch-down ends the previous press of every icon, also of those
    // the search below does not reach; otherwise an icon pressed and released
    // elsewhere earlier would open its menu for a release of a later touch.
    for (EventIcon* icon : icons) {
        if (icon) icon->pressed = false;
    }
    // A visible icon takes a touch that lands on it even where it lies
    // inside the day number's area; the day number keeps every other touch
    // of that area.
    for (EventIcon* icon : icons) {
        if (icon && icon->Shown() && icon->OnLButtonDown(flags, x, y)) {
            if (day) day->pressed = false;
            return 0;
        }
    }
    if (day && day->Shown() && day->OnLButtonDown(flags, x, y)) {
        EnableScrollableParent(false);
        return 0;
    }
    return base;
}

int CalendarWidget::OnLButtonUp(UINT flags, int x, int y) {
    const int base = UiWin::OnLButtonUp(flags, x, y);
    if (day && day->Shown() && day->OnLButtonUp(flags, x, y)) {
        EnableScrollableParent(true);
        return 0;
    }
    for (EventIcon* icon : icons) {
        if (icon && icon->Shown() && icon->OnLButtonUp(flags, x, y)) return 0;
    }
    return base;
}

int CalendarWidget::OnMouseMove(UINT flags, int x, int y) {
    const int base = UiWin::OnMouseMove(flags, x, y);
    if (day && day->Shown() && day->OnMouseMove(flags, x, y)) return 0;
    return base;
}

int CalendarWidget::OnLButtonDblClk(UINT flags, int x, int y) {
    const int base = UiWin::OnLButtonDblClk(flags, x, y);
    // The skin only names the program: it starts when it is one of the
    // device's own programs (os::StartDeviceProgram), never one that came
    // with a skin or lies outside the device root.
    const char16_t* program = layout ? layout->DoubleClick() : nullptr;
    std::string why;
    if (program && *program && !os::StartDeviceProgram(program, &why))
        os::LogLine("double tap: " + kv::text::ToUtf8(program) + " not started: " + why);
    return base;
}

int CalendarWidget::OnPressedHoldTimeup() {
    const int base = UiWin::OnPressedHoldTimeup();
    StartProgram(widget::folder::File(u"Brimwell.exe"));
    return base;
}

void CalendarWidget::StartProgram(const std::u16string& path) {
    if (path.empty()) return;
    PROCESS_INFORMATION info{};
    CreateProcessW(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info);
}
