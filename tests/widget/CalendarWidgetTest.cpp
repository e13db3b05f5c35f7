// CalendarWidget on a headless home screen: lifecycle, the one-second tick
// and its gate, elements and their layout, refresh requests.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/common/Subprocess.h"
#include "tests/widget/WidgetHarness.h"

using namespace widgettest;
using widget::day::TextLine;

namespace {

int ChildCount(const UiWin* w) { return static_cast<int>(w->GetChildren().size()); }

bool IsChild(const UiWin* parent, const UiWin* child) {
    const auto& c = parent->GetChildren();
    return std::find(c.begin(), c.end(), child) != c.end();
}

std::string StoredRequest() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, handshake::kWidgetRegistryKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "no key";
    DWORD type = 0, value = 0, size = 4;
    const LONG rc =
        RegQueryValueExW(key, handshake::kRefreshRequestValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return "absent";
    return std::to_string(value);
}

TEST(CalendarWidget, StartBuildsTwentyElementsAndTheFirstTickShowsToday) {
    HarnessOptions o;
    o.start_widget = false;
    WidgetHarness h(o);
    CalendarWidget* w = h.widget;
    // Constructed: layout and background, no child, no identifier, no timer.
    EXPECT_NE(w->Layout(), nullptr);
    EXPECT_TRUE(w->Background().HasPicture());
    EXPECT_EQ(ChildCount(w), 0);
    EXPECT_EQ(w->GetID(), 0u);
    EXPECT_EQ(h.Loop().TimerCount(), 0u);
    // The layout file now holds every default.
    EXPECT_TRUE(std::filesystem::exists(h.root.WidgetFolder() + "/widgetcalendar.ini"));

    ASSERT_EQ(w->StartWidget(0, nullptr), 1);
    EXPECT_NE(w->GetID(), 0u);
    EXPECT_TRUE(w->IsGrabMouseEventOfChildren());
    EXPECT_TRUE(w->IsPressedHoldSupported());
    EXPECT_TRUE(h.Loop().HasTimer(&h.fx->top, w->GetID()));
    // Background first, then the 17 shown elements (the clock is hidden by default).
    ASSERT_EQ(ChildCount(w), 18);
    EXPECT_EQ(w->GetChildren()[0], &w->Background());
    EXPECT_EQ(w->GetChildren()[1], w->Zodiac());
    EXPECT_EQ(w->GetChildren()[3], w->Day());
    EXPECT_EQ(w->GetChildren()[8], w->Line(widget::day::kSolarHoliday));
    EXPECT_EQ(w->GetChildren()[10], w->Line(widget::day::kLunarHoliday));
    EXPECT_EQ(w->GetChildren()[17], w->Icon(5));
    for (int p = 0; p < 3; ++p) EXPECT_FALSE(IsChild(w, w->ClockLine(p)));
    for (int k = 0; k < 6; ++k) EXPECT_FALSE(w->Icon(k)->IsVisible()) << k;

    // Nothing is shown before the first tick, one second after the start.
    EXPECT_EQ(h.Text(widget::day::kYearMonth), "");
    EXPECT_EQ(StoredRequest(), "absent");
    h.Tick();
    EXPECT_EQ(StoredRequest(), "0");  // created by the first poll
    EXPECT_EQ(h.Text(widget::day::kYearMonth), "2010年2月");
    EXPECT_EQ(h.Text(widget::day::kDay), "14");
    EXPECT_EQ(h.Text(widget::day::kLunarYear), "庚寅(虎)年");
    EXPECT_EQ(h.Text(widget::day::kLunarHoliday), " 自定情人");
    EXPECT_EQ(h.Text(widget::day::kSolarHoliday), " 自定春节");
    EXPECT_EQ(w->Zodiac()->ZodiacIndex(), 2);
    EXPECT_TRUE(w->Zodiac()->HasPicture());
    EXPECT_EQ(w->Icon(0)->count, 3);
    EXPECT_TRUE(w->Icon(0)->IsVisible());
    EXPECT_EQ(w->Icon(1)->count, 1);
}

TEST(CalendarWidget, NoFreeIdentifierLeavesItCreated) {
    SW_SetIDPoolSize(0);
    HarnessOptions o;
    o.start_widget = false;
    WidgetHarness h(o);
    EXPECT_EQ(h.widget->StartWidget(0, nullptr), 0);
    SW_SetIDPoolSize(kShellIdPoolSize);
    EXPECT_EQ(ChildCount(h.widget), 0);
    EXPECT_EQ(h.Loop().TimerCount(), 0u);
    h.Tick(2);
    EXPECT_EQ(h.Text(widget::day::kYearMonth), "<none>");
}

TEST(CalendarWidget, GridSizeIsClampedToOneToFour) {
    const struct {
        const char* ini;
        int w, h;
    } kCases[] = {
        {"", 4, 2},  // defaults
        {"[Widget]\r\nWidth=0\r\nHeight=3\r\n", 4, 3},
        {"[Widget]\r\nWidth=5\r\nHeight=1\r\n", 4, 1},
        {"[Widget]\r\nWidth=-1\r\nHeight=4\r\n", 4, 4},
        {"[Widget]\r\nWidth=2\r\nHeight=9\r\n", 2, 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.ini);
        HarnessOptions o;
        o.ini = c.ini;
        o.start_widget = false;
        o.pictures = false;
        WidgetHarness h(o);
        int w = 0, ht = 0;
        h.widget->GetGridSize(&w, &ht);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(ht, c.h);
    }
}

TEST(CalendarWidget, MidnightRolloverChangesTheLunarYearWithoutInput) {
    HarnessOptions o;
    o.start = "2010-02-13 23:59:57";
    WidgetHarness h(o);
    h.Tick();  // 23:59:58
    EXPECT_EQ(h.Text(widget::day::kDay), "13");
    EXPECT_EQ(h.Text(widget::day::kLunarYear), "己丑(牛)年");
    EXPECT_EQ(h.Text(widget::day::kLunarMonthDay), "腊月三十");
    EXPECT_EQ(h.widget->Zodiac()->ZodiacIndex(), 1);  // picture 2, the ox
    h.Tick();  // 23:59:59
    EXPECT_EQ(h.Text(widget::day::kDay), "13");
    h.Tick();  // 00:00:00
    EXPECT_EQ(h.Text(widget::day::kDay), "14");
    EXPECT_EQ(h.Text(widget::day::kLunarYear), "庚寅(虎)年");
    EXPECT_EQ(h.Text(widget::day::kLunarMonthDay), "正月初一");
    EXPECT_EQ(h.widget->Zodiac()->ZodiacIndex(), 2);  // picture 3, the tiger
    EXPECT_EQ(h.widget->Icon(0)->count, 3);
    EXPECT_TRUE(h.widget->Icon(0)->IsVisible());
}

TEST(CalendarWidget, WeekendColourOfTheDayNumber) {
    const struct {
        const char* start;  // two seconds before the second day
        unsigned before, after;
    } kCases[] = {
        {"2010-02-12 23:59:58", 111, 222},  // Friday -> Saturday
        {"2010-02-14 23:59:58", 222, 111},  // Sunday -> Monday
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.start);
        HarnessOptions o;
        o.start = c.start;
        o.ini = "[Day]\r\nColor1=111\r\nColor2=222\r\n";
        o.pictures = false;
        WidgetHarness h(o);
        h.Tick();
        EXPECT_EQ(h.widget->Day()->GetTextColor(), c.before);
        h.Tick();
        EXPECT_EQ(h.widget->Day()->GetTextColor(), c.after);
    }
}

TEST(CalendarWidget, ShowZeroLeavesElementsOutButKeepsTheirText) {
    HarnessOptions o;
    o.ini = "[Jieqi]\r\nShow=0\r\n[CountDownIcon]\r\nShow=0\r\n[ZodiacImage]\r\nShow=0\r\n";
    WidgetHarness h(o);
    h.Tick();
    CalendarWidget* w = h.widget;
    EXPECT_FALSE(IsChild(w, w->Line(widget::day::kJieqi)));
    EXPECT_EQ(h.Text(widget::day::kJieqi), "雨水(19)");  // set on every refresh all the same
    EXPECT_FALSE(IsChild(w, w->Icon(4)));
    EXPECT_EQ(w->Icon(4)->count, 0);  // not computed
    EXPECT_FALSE(IsChild(w, w->Zodiac()));
    EXPECT_EQ(ChildCount(w), 18 - 3);
    // A tap where the hidden icon would be does nothing.
    const ImageLayout& l = w->Layout()->icons[4];
    h.Tap(l.X() + 5, l.Y() + 5);
    EXPECT_EQ(h.Loop().Windows().size(), 1u);
}

TEST(CalendarWidget, ClockHiddenByDefaultShownBySkin) {
    {
        WidgetHarness h;
        h.Tick();
        for (int p = 0; p < 3; ++p) EXPECT_EQ(U8(h.widget->ClockLine(p)->GetText()), "") << p;
    }
    {
        HarnessOptions o;
        o.start = "2010-02-14 09:58:30";
        o.ini = "[ClockHour]\r\nX=10\r\nY=0\r\nW=40\r\nH=20\r\nFontSize=16\r\nShow=1\r\n";  // hour only
        WidgetHarness h(o);
        h.Tick();
        EXPECT_EQ(U8(h.widget->ClockLine(0)->GetText()), "09");
        EXPECT_TRUE(IsChild(h.widget, h.widget->ClockLine(0)));
        EXPECT_EQ(U8(h.widget->ClockLine(1)->GetText()), "");
        EXPECT_FALSE(IsChild(h.widget, h.widget->ClockLine(1)));
        h.Tick(60);
        EXPECT_EQ(U8(h.widget->ClockLine(0)->GetText()), "09");
        h.Tick(60);
        EXPECT_EQ(U8(h.widget->ClockLine(0)->GetText()), "10");
    }
    {
        // Started during the minute 00:00: the clock stays empty until 00:01.
        HarnessOptions o;
        o.start = "2010-02-14 00:00:10";
        o.ini = "[ClockHour]\r\nW=40\r\nH=20\r\nFontSize=16\r\nShow=1\r\n"
                "[ClockMinute]\r\nX=50\r\nW=40\r\nH=20\r\nFontSize=16\r\nShow=1\r\n"
                "[ClockColon]\r\nX=40\r\nW=10\r\nH=20\r\nFontSize=16\r\nShow=1\r\n";
        WidgetHarness h(o);
        h.Tick(5);
        EXPECT_EQ(U8(h.widget->ClockLine(0)->GetText()), "");
        h.Tick(50);
        EXPECT_EQ(U8(h.widget->ClockLine(0)->GetText()), "00");
        EXPECT_EQ(U8(h.widget->ClockLine(1)->GetText()), "01");
        EXPECT_EQ(U8(h.widget->ClockLine(2)->GetText()), ":");
    }
}

TEST(CalendarWidget, RefreshRequestReloadsTheListAtTheNextTick) {
    WidgetHarness h;
    h.Tick();
    EXPECT_EQ(h.widget->Icon(0)->count, 3);
    // The editor saves a list without lunar birthdays and asks for a refresh.
    WriteBytes(h.root.WidgetFolder() + "/sys_festivals.txt",
               os::Utf16ToAnsi(kv::text::FromUtf8("[Solar]\n00000214|新名字|x\n")));
    h.Tick();
    EXPECT_EQ(h.widget->Icon(0)->count, 3);  // no request: the old list stays
    ASSERT_TRUE(RequestWidgetRefresh());
    h.Tick();
    EXPECT_EQ(StoredRequest(), "0");
    EXPECT_EQ(h.widget->Icon(0)->count, 0);
    EXPECT_FALSE(h.widget->Icon(0)->IsVisible());
    EXPECT_EQ(h.Text(widget::day::kLunarHoliday), " 新名字");
    EXPECT_EQ(h.Text(widget::day::kSolarHoliday), " 春节");  // the fixed table again
}

TEST(CalendarWidget, RefreshRequestWhileBrowsingWaitsForTheBrowseToEnd) {
    WidgetHarness h;
    h.Tick();
    h.widget->ShowDate(SolarDate{2010, 2, 20, 0}, true);
    EXPECT_EQ(h.Text(widget::day::kDay), "20");
    WriteBytes(h.root.WidgetFolder() + "/sys_festivals.txt", os::Utf16ToAnsi(kv::text::FromUtf8("[Solar]\n")));
    ASSERT_TRUE(RequestWidgetRefresh());
    h.Tick(9);
    EXPECT_EQ(StoredRequest(), std::to_string(handshake::kRefreshRequestMarker));  // not polled while browsing
    EXPECT_EQ(h.Text(widget::day::kDay), "20");
    h.Tick();  // the tenth tick ends the browse and resets the day number
    EXPECT_EQ(h.widget->browseTicks, 0);
    EXPECT_EQ(StoredRequest(), std::to_string(handshake::kRefreshRequestMarker));
    h.Tick();  // the first tick in today mode acts on it
    EXPECT_EQ(StoredRequest(), "0");
    EXPECT_EQ(h.Text(widget::day::kDay), "20");  // forced refresh keeps the shown date
    EXPECT_EQ(h.widget->Icon(0)->count, 0);
    h.Tick();  // and the next one finds today
    EXPECT_EQ(h.Text(widget::day::kDay), "14");
}

TEST(CalendarWidget, RequestPendingAtStartShowsTodayOnTheFirstTick) {
    // A request left by the editor while no widget ran is served by the first
    // tick; the forced refresh must not draw the unset date 0000-00-00.
    WidgetHarness h;
    ASSERT_TRUE(RequestWidgetRefresh());
    h.Tick();
    EXPECT_EQ(StoredRequest(), "0");
    EXPECT_EQ(h.Text(widget::day::kYearMonth), "2010年2月");
    EXPECT_EQ(h.Text(widget::day::kDay), "14");
}

TEST(CalendarWidget, TimerOfAnotherIdentifierDoesNothing) {
    WidgetHarness h;
    EXPECT_EQ(h.widget->OnTimer(h.widget->GetID() + 1000), 0);
    EXPECT_EQ(h.Text(widget::day::kYearMonth), "");
    EXPECT_EQ(h.widget->OnTimer(h.widget->GetID()), 0);
    EXPECT_EQ(h.Text(widget::day::kYearMonth), "2010年2月");
}

TEST(CalendarWidget, DestructionStopsTimersAndReturnsIdentifiers) {
    const int before = SW_UsedIDCount();
    {
        WidgetHarness h;
        h.Tick();
        EXPECT_EQ(SW_UsedIDCount(), before + 2);  // the widget's and the day number's
        EXPECT_EQ(h.Loop().TimerCount(), 1u);
        delete h.widget;
        h.widget = nullptr;
        EXPECT_EQ(h.Loop().TimerCount(), 0u);
        EXPECT_EQ(SW_UsedIDCount(), before);
        h.Tick(3);
    }
}

// `moonleaf day` prints what the widget shows: the same lines for the same
// day and list, in and out of the engine's range.
TEST(CalendarWidget, MoonleafDayPrintsTheWidgetsLines) {
    for (const char* date : {"2010-02-13", "2010-02-14", "2012-02-29", "2101-01-29"}) {
        SCOPED_TRACE(date);
        HarnessOptions o;
        const std::string start = std::string(date) + " 12:00:00";
        o.start = start.c_str();
        o.pictures = false;
        WidgetHarness h(o);
        h.Tick();
        std::string shown;
        for (int i = 0; i < widget::day::kTextLineCount; ++i) {
            const auto line = static_cast<widget::day::TextLine>(i);
            shown += std::string(widget::day::kTextLineSections[i]) + ": " + h.Text(line) + "\n";
        }
        for (int k = 0; k < 6; ++k)
            shown += std::string(widget::day::kIconSections[k]) + ": " + std::to_string(h.widget->Icon(k)->count) + "\n";

        const mltest::ToolRun printed =
            mltest::RunMoonleaf(std::string("day ") + date + " --list " + h.root.WidgetFolder() + "/sys_festivals.txt");
        EXPECT_EQ(printed.status, 0) << printed.err;
        EXPECT_EQ(printed.out.substr(0, shown.size()), shown);
    }
}

}  // namespace
