// Gestures on the widget: browsing by dragging the day number, icon taps and
// their day menus, the badge, and the programs a double tap and a long press
// start.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/kv/KvPopupMenu.h"
#include "tests/widget/WidgetHarness.h"

using namespace widgettest;

namespace {

// Default Day layout: x 0..240, y 60..180 (H = 120); drags start at x = 100.
constexpr int kDragX = 100;
constexpr int kDragY = 100;

std::string DateOf(const SolarDate& d) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

TEST(DayBrowsing, DragLessThanHalfSpringsBackMoreThanHalfMovesOn) {
    const struct {
        const char* name;
        int fingerPx;      // positive: down
        const char* day;   // shown after the animation
    } kCases[] = {
        {"down a little less than half", 25, "14"},   // 2 x 25 = 50 < 60
        {"down a little more than half", 35, "15"},   // 70 >= 60
        {"up a little less than half", -25, "14"},
        {"up a little more than half", -35, "13"},
        {"no movement re-chooses the day", 0, "14"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        WidgetHarness h;
        h.Tick();
        h.Drag(kDragX, kDragY, kDragY + c.fingerPx);
        EXPECT_TRUE(h.widget->Day()->IsAnimating());
        h.RunMs(900);  // the roll, 50 ms a step
        EXPECT_FALSE(h.widget->Day()->IsAnimating());
        EXPECT_TRUE(h.widget->Day()->settled);
        EXPECT_EQ(h.Text(widget::day::kDay), c.day);
        EXPECT_EQ(h.widget->browseTicks, CalendarWidget::kBrowseTicks);
        EXPECT_TRUE(h.widget->GetParent()->IsScrollableParentEnabled());
        EXPECT_TRUE(h.widget->IsScrollableParentEnabled());
    }
}

TEST(DayBrowsing, ReturnsToTodayTenTicksAfterTheLastStep) {
    WidgetHarness h;
    h.Tick();
    h.Drag(kDragX, kDragY, kDragY + 40);
    h.RunMs(900);
    ASSERT_EQ(h.Text(widget::day::kDay), "15");
    EXPECT_EQ(h.Text(widget::day::kLunarMonthDay), "正月初二");
    h.Tick(9);
    EXPECT_EQ(h.Text(widget::day::kDay), "15");
    EXPECT_TRUE(h.widget->Day()->browsing);
    h.Tick();  // the tenth: the day number is plain again
    EXPECT_FALSE(h.widget->Day()->browsing);
    EXPECT_EQ(DateOf(h.widget->Day()->upperDate), "2010-02-14");
    h.Tick();  // the next one shows today
    EXPECT_EQ(h.Text(widget::day::kDay), "14");
    EXPECT_EQ(h.Text(widget::day::kLunarMonthDay), "正月初一");
}

TEST(DayBrowsing, DraggingUpOnMarchFirstOfALeapYearShowsFebruary29Below) {
    HarnessOptions o;
    o.start = "2012-03-01 12:00:00";
    WidgetHarness h(o);
    h.Tick();
    h.Loop().TouchDown(kDragX, kDragY);
    h.RunMs(20);
    h.Loop().TouchMove(kDragX, kDragY - 10);
    h.RunMs(20);
    const DayElement* day = h.widget->Day();
    EXPECT_EQ(day->direction, -1);
    EXPECT_EQ(DateOf(day->upperDate), "2012-03-01");
    EXPECT_EQ(DateOf(day->lowerDate), "2012-02-29");
    EXPECT_EQ(day->scrollOffset, -20);
    EXPECT_FALSE(h.widget->IsScrollableParentEnabled());  // the home screen must not scroll meanwhile
    h.Loop().TouchUp(kDragX, kDragY - 10);
    h.RunMs(900);
    EXPECT_EQ(h.Text(widget::day::kDay), "1");
}

TEST(DayBrowsing, LongDragStepsTheYearMonthLineAcrossTheMonthEnd) {
    const struct {
        int fingerPx;
        const char* day;  // three or four days on, by the release position
    } kCases[] = {
        {185, "2"},  // 370 = 3 heights + 10: springs back to the third day
        {215, "3"},  // 430 = 3 heights + 70: completes to the fourth
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fingerPx);
        HarnessOptions o;
        o.start = "2010-02-27 12:00:00";
        WidgetHarness h(o);
        h.Tick();
        h.Loop().TouchDown(kDragX, 62);
        h.RunMs(10);
        std::vector<std::string> yearMonths;
        for (int y = 67; y <= 62 + c.fingerPx; y += 5) {
            h.Loop().TouchMove(kDragX, y);
            h.RunMs(10);
            if (yearMonths.empty() || yearMonths.back() != h.Text(widget::day::kYearMonth))
                yearMonths.push_back(h.Text(widget::day::kYearMonth));
        }
        EXPECT_EQ(yearMonths, (std::vector<std::string>{"2010年2月", "2010年3月"}));
        h.Loop().TouchUp(kDragX, 62 + c.fingerPx);
        h.RunMs(1000);
        EXPECT_EQ(h.Text(widget::day::kYearMonth), "2010年3月");
        EXPECT_EQ(h.Text(widget::day::kDay), c.day);
    }
}

// The widget runs across midnights without being touched; the first drag
// afterwards rolls from the day shown, not from the day the widget started.
TEST(DayBrowsing, DragAfterARunOfDaysStartsFromTheDayShown) {
    const struct {
        const char* name;
        int fingerPx;
        const char* date;  // shown after the roll
    } kCases[] = {
        {"one step forward", 40, "2010-02-13"},
        {"one step back", -40, "2010-02-11"},
        {"released without moving", 0, "2010-02-12"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        HarnessOptions o;
        o.start = "2010-02-10 12:00:00";
        WidgetHarness h(o);
        h.Tick();
        ASSERT_EQ(h.Text(widget::day::kDay), "10");
        h.fx->backend->VirtualClock().Advance(2ull * 24 * 3600 * 1000);  // two days later
        h.Tick();
        ASSERT_EQ(h.Text(widget::day::kDay), "12");
        h.Drag(kDragX, kDragY, kDragY + c.fingerPx);
        h.RunMs(900);
        EXPECT_EQ(DateOf(h.widget->shownDate), c.date);
        EXPECT_EQ(DateOf(h.widget->Day()->upperDate), c.date);
    }
}

// A settled day other than today is drawn on a plate in the number's colour;
// today, and the plain number after the browse period, have none.
TEST(DayBrowsing, BrowsedDayHasACue) {
    const struct {
        const char* name;
        int fingerPx;
        int ticks;  // after the roll
        bool cue;
    } kCases[] = {
        {"a browsed day", 40, 0, true},
        {"rolled back to today", 20, 0, false},
        {"back to today after the browse period", 40, 11, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        WidgetHarness h;
        h.Tick();
        h.Drag(kDragX, kDragY, kDragY + c.fingerPx);
        h.RunMs(900);
        h.Tick(c.ticks);
        const DayElement* day = h.widget->Day();
        EXPECT_EQ(day->ShowsBrowseCue(), c.cue);
        std::vector<KvDrawRecord> log;
        h.Loop().SetDrawRecorder(&log);
        h.Loop().PaintAll();
        h.Loop().SetDrawRecorder(nullptr);
        // Plates in the number's colour inside the day number's box.
        int plates = 0;
        for (const auto& r : log) {
            if (r.kind == KvDrawRecord::Fill && r.color == day->GetTextColor() && r.rect.left >= day->GetPosX() &&
                r.rect.right <= day->GetPosX() + day->GetWidth() && r.rect.top >= day->GetPosY() &&
                r.rect.bottom <= day->GetPosY() + day->GetHeight())
                ++plates;
        }
        EXPECT_EQ(plates, c.cue ? 1 : 0);
    }
}

TEST(DayBrowsing, RightmostTwentyPixelsStartNoDrag) {
    WidgetHarness h;
    h.Tick();
    h.Drag(225, 105, 160);  // x > 240 - 20, between the icon rows
    h.RunMs(900);
    EXPECT_FALSE(h.widget->Day()->browsing);
    EXPECT_EQ(h.widget->browseTicks, 0);
    h.Drag(220, 105, 160);  // the last pixel that still does
    h.RunMs(900);
    EXPECT_TRUE(h.widget->Day()->browsing);
    EXPECT_EQ(h.Text(widget::day::kDay), "15");
}

TEST(DayBrowsing, DayNumberWithShowZeroIgnoresDrags) {
    HarnessOptions o;
    o.ini = "[Day]\r\nShow=0\r\n";
    WidgetHarness h(o);
    h.Tick();
    h.Drag(kDragX, kDragY, kDragY + 50);
    h.RunMs(900);
    EXPECT_FALSE(h.widget->Day()->browsing);
    EXPECT_EQ(h.widget->browseTicks, 0);
}

TEST(DayBrowsing, ReleaseInTheSameMillisecondTakesTheMinimumSpeed) {
    WidgetHarness h;
    h.Tick();
    h.Loop().TouchDown(kDragX, kDragY);
    h.Loop().TouchMove(kDragX, kDragY + 40);
    h.Loop().TouchUp(kDragX, kDragY + 40);
    h.Loop().Pump();
    EXPECT_EQ(h.widget->Day()->step, DayElement::kMinStep);
    h.RunMs(900);
    EXPECT_EQ(h.Text(widget::day::kDay), "15");
}

TEST(DayBrowsing, FastFlingRollsFaster) {
    WidgetHarness h;
    h.Tick();
    h.Drag(kDragX, kDragY, kDragY + 40, 20, 5);  // 40 px in about 10 ms
    EXPECT_GT(h.widget->Day()->step, DayElement::kMinStep);
    h.RunMs(900);
    EXPECT_EQ(h.Text(widget::day::kDay), "15");
}

TEST(DayBrowsing, AnimationTimerNeverReachesADestroyedDayElement) {
    WidgetHarness h;
    h.Tick();
    h.Drag(kDragX, kDragY, kDragY + 40);
    const UINT dayId = h.widget->Day()->GetID();
    ASSERT_TRUE(h.Loop().HasTimer(&h.fx->top, dayId));
    delete h.widget;
    h.widget = nullptr;
    EXPECT_FALSE(h.Loop().HasTimer(&h.fx->top, dayId));
    h.RunMs(500);  // no tick arrives (ASan would report a use after free)
}

TEST(DayBrowsing, PastTheEngineRangeShowsGregorianLinesOnly) {
    HarnessOptions o;
    o.start = "2101-01-28 12:00:00";
    WidgetHarness h(o);
    h.Tick();
    EXPECT_EQ(h.Text(widget::day::kLunarYear), "庚申(猴)年");
    EXPECT_TRUE(h.widget->Zodiac()->HasPicture());
    h.Drag(kDragX, kDragY, kDragY + 40);
    h.RunMs(900);
    EXPECT_EQ(h.Text(widget::day::kYearMonth), "2101年1月");
    EXPECT_EQ(h.Text(widget::day::kDay), "29");
    EXPECT_EQ(h.Text(widget::day::kWeekdayCN), "星期六");
    EXPECT_EQ(h.Text(widget::day::kLunarYear), "超出农历范围");
    EXPECT_EQ(h.Text(widget::day::kLunarMonthDay), "");
    EXPECT_EQ(h.Text(widget::day::kGanzhiMonthDay), "");
    EXPECT_FALSE(h.widget->Zodiac()->HasPicture());
    // And back into the range.
    h.Drag(kDragX, kDragY, kDragY - 40);
    h.RunMs(900);
    EXPECT_EQ(h.Text(widget::day::kDay), "28");
    EXPECT_EQ(h.Text(widget::day::kLunarYear), "庚申(猴)年");
    EXPECT_TRUE(h.widget->Zodiac()->HasPicture());
}

// Runs `gesture` (which must end within 80 ms) and returns the dump text of
// the menu it opened ("" when none), closing the menu with its user button.
std::string MenuAfter(WidgetHarness& h, const std::function<void()>& gesture) {
    std::string dump;
    const uint64_t at = h.fx->Elapsed() + 80;
    h.fx->backend->ScheduleCall(at, [&] {
        const auto& windows = h.Loop().Windows();
        auto* menu = dynamic_cast<KvPopupMenuWindow*>(windows.back());
        if (!menu) return;
        dump = U8(menu->GetDumpText());
        const RECT b = menu->UserButtonRect();
        h.Loop().TouchDown((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        h.Loop().TouchUp((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    });
    gesture();
    h.RunMs(200);
    EXPECT_EQ(h.Loop().Windows().size(), 1u) << "the menu stayed open";
    return dump;
}

// Taps (x, y) and returns the dump text of the menu it opened ("" when none).
std::string TapForMenu(WidgetHarness& h, int x, int y) {
    return MenuAfter(h, [&] { h.Tap(x, y); });
}

TEST(DayMenu, IconTapsListTheDaysEntries) {
    WidgetHarness h;
    h.Tick();
    const struct {
        int kind;
        int x, y;  // a point of the icon outside the day number's drag area
        const char* dump;
    } kCases[] = {
        {0, 225, 85, "农历生日: 31岁生日 | B的21岁 | D [关闭]"},
        {1, 250, 85, "公历生日: 31岁啦 %s %x 100% [关闭]"},
        {2, 225, 125, "提醒: 周日打球 [关闭]"},
        {3, 250, 125, "提醒: 月中%d对账 [关闭]"},
        {4, 225, 165, "倒计时: 今天0 | 还有7天 [关闭]"},
        {5, 250, 165, "顺计时: 已过44天 [关闭]"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(TapForMenu(h, c.x, c.y), c.dump);
    }
}

// The built-in layout puts the left icon column (x 200..230) inside the day
// number's drag area (x 0..220): a touch on a visible icon goes to the icon,
// every other touch of that area to the day number.
TEST(DayMenu, IconsInsideTheDayNumbersAreaTakeTheirTouches) {
    WidgetHarness h;
    h.Tick();
    const struct {
        const char* name;
        int x, y;
        const char* dump;  // "" when no menu opens
    } kCases[] = {
        {"centre of the lunar birthday icon", 215, 85, "农历生日: 31岁生日 | B的21岁 | D [关闭]"},
        {"centre of the weekly icon", 215, 125, "提醒: 周日打球 [关闭]"},
        {"centre of the count-down icon", 215, 165, "倒计时: 今天0 | 还有7天 [关闭]"},
        {"left edge of the count-down icon", 200, 165, "倒计时: 今天0 | 还有7天 [关闭]"},
        {"day number left of the icons", 190, 85, ""},
        {"day number between icon rows", 215, 105, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TapForMenu(h, c.x, c.y), c.dump);
        h.Tick(11);  // a tap on the day number browses; let it end
    }
    // A drag starting on an icon does not browse.
    h.Drag(215, 85, 140);
    h.RunMs(900);
    EXPECT_FALSE(h.widget->Day()->browsing);
}

TEST(DayMenu, PressOnIconAndReleaseOutsideOpensNothing) {
    WidgetHarness h;
    h.Tick();
    h.Loop().TouchDown(250, 85);
    h.RunMs(50);
    h.Loop().TouchMove(300, 85);
    h.RunMs(50);
    h.Loop().TouchUp(300, 85);
    h.RunMs(100);
    EXPECT_EQ(h.Loop().Windows().size(), 1u);
}

TEST(DayMenu, PressOnOneIconAndReleaseOnAnotherOpensNothing) {
    WidgetHarness h;
    h.Tick();
    auto pressMoveRelease = [&](int x0, int y0, int x1, int y1) {
        h.Loop().TouchDown(x0, y0);
        h.RunMs(20);
        h.Loop().TouchMove(x1, y1);
        h.RunMs(20);
        h.Loop().TouchUp(x1, y1);
    };
    const struct {
        const char* name;
        int x0, y0;  // where the second press goes down
    } kCases[] = {
        {"an icon of a lower kind took the press", 250, 85},
        {"the day number took the press", 100, 100},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Pressed on the count-up icon, released outside it: no menu.
        EXPECT_EQ(MenuAfter(h, [&] { pressMoveRelease(250, 165, 300, 165); }), "");
        // A later press elsewhere released on the count-up icon opens nothing.
        EXPECT_EQ(MenuAfter(h, [&] { pressMoveRelease(c.x0, c.y0, 250, 165); }), "");
        h.RunMs(1000);
    }
}

TEST(DayMenu, HiddenIconsTakeNoTap) {
    HarnessOptions o;
    o.list = "[Solar]\n";
    WidgetHarness h(o);
    h.Tick();
    for (int k = 0; k < 6; ++k) EXPECT_FALSE(h.widget->Icon(k)->IsVisible());
    EXPECT_EQ(TapForMenu(h, 250, 85), "");
    EXPECT_EQ(TapForMenu(h, 250, 165), "");
}

TEST(DayMenu, BrowsedDayMenusCountFromTheShownDate) {
    WidgetHarness h;
    h.Tick();
    h.widget->ShowDate(SolarDate{2010, 2, 20, 0}, true);
    EXPECT_EQ(TapForMenu(h, 225, 165), "倒计时: 还有1天 [关闭]");
}

// A count of two or more is drawn as white digits centred on a filled red
// disc in the icon's top-right corner, inside the icon.
TEST(EventIconBadge, CountOfTwoOrMoreIsDrawnTopRight) {
    WidgetHarness h;
    h.Tick();
    std::vector<KvDrawRecord> log;
    h.Loop().SetDrawRecorder(&log);
    h.Loop().PaintAll();
    h.Loop().SetDrawRecorder(nullptr);
    std::vector<std::string> badges;
    for (size_t i = 0; i + 1 < log.size(); ++i) {
        const KvDrawRecord& disc = log[i];
        const KvDrawRecord& digits = log[i + 1];
        if (disc.kind != KvDrawRecord::Fill || disc.color != EventIcon::kBadgeColor) continue;
        for (int k = 0; k < 6; ++k) {
            const EventIcon* icon = h.widget->Icon(k);
            const int right = icon->GetPosX() + icon->GetWidth();
            if (disc.rect.right != right || disc.rect.top != icon->GetPosY()) continue;
            badges.push_back(std::to_string(k) + ":" + U8(digits.text));
            EXPECT_GE(disc.rect.left, icon->GetPosX());
            EXPECT_EQ(disc.rect.bottom - disc.rect.top, icon->GetHeight() / 2 + 2);
            EXPECT_EQ(digits.kind, KvDrawRecord::Text);
            EXPECT_EQ(digits.color, EventIcon::kBadgeTextColor);
            EXPECT_EQ(digits.fontHeight, icon->GetHeight() / 2);
            // Centred on the disc.
            EXPECT_NEAR((digits.ink.left + digits.ink.right) / 2.0, (disc.rect.left + disc.rect.right) / 2.0, 1.5);
            EXPECT_GE(digits.ink.left, disc.rect.left);
            EXPECT_LE(digits.ink.right, disc.rect.right);
        }
    }
    // Counts 3, 1, 1, 1, 2, 1: badges on the first and the fifth icon only.
    EXPECT_EQ(badges, (std::vector<std::string>{"0:3", "4:2"}));
}

// A program that records each start in $MOONLEAF_TEST_MARKER.
void InstallRecorder(const std::string& path) {
    WriteBytes(path, "#!/bin/sh\necho \"$0\" >> \"$MOONLEAF_TEST_MARKER\"\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// Lines of the marker file once it stopped growing (real time, processes run).
std::vector<std::string> WaitForStarts(const std::string& marker, size_t expected) {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) {
        lines.clear();
        std::ifstream in(marker);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        if (lines.size() >= expected) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (expected == 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return lines;
}

class Launching : public ::testing::Test {
protected:
    const mltest::TempFolder tmp_{"widget-starts"};
    const std::string marker = tmp_.File("starts");
    const mltest::ScopedEnv markerEnv_{"MOONLEAF_TEST_MARKER", marker};
};

TEST_F(Launching, DoubleTapStartsTheSkinsProgramOnce) {
    HarnessOptions o;
    o.ini = "[Widget]\r\nDoubleClick=\\Disk\\Programs\\cal.exe\r\n";
    WidgetHarness h(o);
    std::filesystem::create_directories(h.root.Path() + "/Disk/Programs");
    InstallRecorder(h.root.Path() + "/Disk/Programs/cal");
    h.Tick();
    h.Tap(400, 225);
    h.Tap(400, 225);  // the second tap within 400 ms is the double tap
    h.RunMs(500);
    const auto starts = WaitForStarts(marker, 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NE(starts[0].find("/Disk/Programs/cal"), std::string::npos) << starts[0];
}

// Measured before: each of these ran on a double tap, as the user of the
// home screen. A skin may only name one of the device's own programs.
TEST_F(Launching, DoubleTapNeverStartsAProgramOfTheSkinOrFromOutside) {
    const std::string outside = tmp_.File("outside.sh");
    std::string up;
    for (int i = 0; i < 12; ++i) up += "\\..";
    std::string outsideBack = outside;
    for (char& c : outsideBack)
        if (c == '/') c = '\\';
    const struct {
        const char* name;
        std::string program;
    } kCases[] = {
        {"escape with ..", up + outsideBack},
        {"absolute native path", outside},
        {"relative path", "cal.sh"},
        {"shipped in the skin's image folder", "\\Widgets\\Moonleaf\\image\\cal.sh"},
        {"link planted beside the profile", "\\Widgets\\Moonleaf\\cal"},
    };
    InstallRecorder(outside);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        HarnessOptions o;
        o.ini = "[Widget]\r\nDoubleClick=" + c.program + "\r\n";
        o.prepare = [&](const std::string& folder) {
            InstallRecorder(folder + "/image/cal.sh");
            std::filesystem::create_symlink(outside, folder + "/cal");
        };
        WidgetHarness h(o);
        testing::internal::CaptureStderr();
        h.Tick();
        h.Tap(400, 225);
        h.Tap(400, 225);
        h.RunMs(500);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(WaitForStarts(marker, 0).empty());
        EXPECT_NE(log.find("double tap: "), std::string::npos) << log;
        EXPECT_NE(log.find(" not started: "), std::string::npos) << log;
    }
}

TEST_F(Launching, EmptyDoubleClickStartsNothing) {
    HarnessOptions o;
    o.ini = "[Widget]\r\nDoubleClick=\r\n";
    WidgetHarness h(o);
    InstallRecorder(h.root.WidgetFolder() + "/Brimwell");
    h.Tick();
    h.Tap(400, 225);
    h.Tap(400, 225);
    h.RunMs(500);
    EXPECT_TRUE(WaitForStarts(marker, 0).empty());
}

TEST_F(Launching, LongPressStartsBrimwellFromTheWidgetFolder) {
    WidgetHarness h;
    InstallRecorder(h.root.WidgetFolder() + "/Brimwell");
    h.Tick();
    h.Loop().TouchDown(400, 225);
    h.RunMs(900);
    h.Loop().TouchUp(400, 225);
    h.RunMs(100);
    const auto starts = WaitForStarts(marker, 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NE(starts[0].find("/Widgets/Moonleaf/Brimwell"), std::string::npos) << starts[0];
}

}  // namespace
