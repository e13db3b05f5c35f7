// The default skin's own widgetcalendar.ini: complete, every box inside the
// widget, no icon under a text line; drawn with it, the fixed lines fit their
// boxes and a long festival line ends with an ellipsis inside its box. And
// homedeck installs it, so scripted taps on every icon's centre open menus.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/kv/KvDC.h"
#include "tests/common/Subprocess.h"
#include "tests/widget/WidgetHarness.h"

using namespace widgettest;

namespace {

// Path of the shipped default profile; each test copies it somewhere and never edits it, so byte
// comparisons against it stay meaningful.
const std::string kSkinProfile = std::string(ML_SOURCE_DIR) + "/skin/default/widgetcalendar.ini";

// Pairs a rectangle with its profile section name, so every failed check reports which section
// broke.
struct Box {
    std::string section;
    RECT r;
};

// Turns x, y, width and height into a RECT whose right and bottom are exclusive; RectOf(200, 60,
// 30, 30) gives {200, 60, 230, 90}.
RECT RectOf(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

// Strict comparisons mean boxes that only share an edge do not count: {0,0,10,10} and {10,0,20,10}
// give 10 < 10, which is false, so no overlap.
bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(DefaultSkin, ProfileIsCompleteAndEveryBoxLiesInsideTheWidget) {
    TempRoot root;
    // The layout reads a copy, so anything it writes back shows up in the byte comparison below
    // without touching the shipped profile.
    const std::string copy = root.Path() + "/widgetcalendar.ini";
    std::filesystem::copy_file(kSkinProfile, copy);
    WidgetLayout layout(kv::text::FromUtf8(copy).c_str());
    // The widget added nothing: the skin lists every key.
    EXPECT_EQ(mltest::ReadBytes(copy), mltest::ReadBytes(kSkinProfile));

    // The widget size in pixels is its grid size times kGridCellPixels; the default skin must come
    // to 480 by 240.
    const int width = layout.Width() * kGridCellPixels;
    const int height = layout.Height() * kGridCellPixels;
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 240);
    // Maps each text-line section to its layout member, so the loop below can check all lines the
    // same way.
    const struct {
        const char* section;
        const TextLayout* t;
    } kLines[] = {
        {"YearMonth", &layout.yearMonth},         {"Day", &layout.day},
        {"WeekdayCN", &layout.weekdayCN},         {"WeekdayEn", &layout.weekdayEn},
        {"LunarYear", &layout.lunarYear},         {"LunarMonthDay", &layout.lunarMonthDay},
        {"LunarHoliday", &layout.lunarHoliday},   {"Jieqi", &layout.jieqi},
        {"SolarHoliday", &layout.solarHoliday},   {"GanzhiMonthDay", &layout.ganzhiMonthDay},
        {"ClockHour", &layout.clock[0]},          {"ClockMinute", &layout.clock[1]},
        {"ClockColon", &layout.clock[2]},
    };
    std::vector<Box> lines, pictures;
    for (const auto& l : kLines) {
        // A hidden line gets no box, so it is excluded from the bounds and overlap checks.
        if (!l.t->Shown()) continue;
        lines.push_back({l.section, RectOf(l.t->X(), l.t->Y(), l.t->W(), l.t->H())});
        // A line's text cell (FontSize high) fits its box.
        EXPECT_LE(l.t->FontSize(), l.t->H()) << l.section;
    }
    if (layout.zodiac.Shown())
        pictures.push_back({"ZodiacImage", RectOf(layout.zodiac.X(), layout.zodiac.Y(), layout.zodiac.W(), layout.zodiac.H())});
    std::vector<Box> icons;
    // Every icon must be shown. ASSERT stops the test here, because the centre and overlap checks
    // assume all kIconCount icons have boxes.
    for (int k = 0; k < WidgetLayout::kIconCount; ++k) {
        const ImageLayout& i = layout.icons[k];
        ASSERT_TRUE(i.Shown()) << widget::day::kIconSections[k];
        icons.push_back({widget::day::kIconSections[k], RectOf(i.X(), i.Y(), i.W(), i.H())});
    }
    // Each box must be non-empty and lie within 0..width by 0..height. Lines may overlap each
    // other; only icons are checked against the rest.
    for (const auto* group : {&lines, &pictures, &icons}) {
        for (const Box& b : *group) {
            SCOPED_TRACE(b.section);
            EXPECT_GT(b.r.right, b.r.left);
            EXPECT_GT(b.r.bottom, b.r.top);
            EXPECT_GE(b.r.left, 0);
            EXPECT_GE(b.r.top, 0);
            EXPECT_LE(b.r.right, width);
            EXPECT_LE(b.r.bottom, height);
        }
    }
    // Skipping self compares addresses, not rectangles, so two icons with identical boxes still
    // fail.
    for (const Box& icon : icons) {
        for (const Box& other : lines) EXPECT_FALSE(Overlap(icon.r, other.r)) << icon.section << " under " << other.section;
        for (const Box& other : pictures) EXPECT_FALSE(Overlap(icon.r, other.r)) << icon.section << " under " << other.section;
        for (const Box& other : icons) {
            if (&other != &icon) {
                EXPECT_FALSE(Overlap(icon.r, other.r)) << icon.section << " on " << other.section;
            }
        }
    }
}

// The prepare hook copies the default profile into the widget folder before the harness builds the
// widget. The festival list defaults to kFixtureList.
HarnessOptions DefaultSkinAt(const char* start, const std::string& list = kFixtureList) {
    HarnessOptions o;
    o.start = start;
    o.list = list;
    o.prepare = [](const std::string& folder) {
        std::filesystem::copy_file(kSkinProfile, folder + "/widgetcalendar.ini");
    };
    return o;
}

// What the widget drew for each shown line: the text record whose rectangle
// is the line's box.
std::map<std::string, KvDrawRecord> DrawnLines(WidgetHarness& h) {
    // The recorder is attached for just one full paint and then detached, so later paints never
    // write into this local log after it goes out of scope.
    std::vector<KvDrawRecord> log;
    h.Loop().SetDrawRecorder(&log);
    h.Loop().PaintAll();
    h.Loop().SetDrawRecorder(nullptr);
    std::map<std::string, KvDrawRecord> drawn;
    // A line is matched to the text record whose rectangle equals its box exactly. When several
    // records match, the last one wins, because the map entry is overwritten.
    for (int i = 0; i < widget::day::kTextLineCount; ++i) {
        const TextElement* e = h.widget->Line(static_cast<widget::day::TextLine>(i));
        // Null or hidden lines get no entry, which callers read as "nothing drawn".
        if (!e || !e->Shown()) continue;
        const RECT box = RectOf(e->GetPosX(), e->GetPosY(), e->GetWidth(), e->GetHeight());
        for (const auto& r : log) {
            if (r.kind == KvDrawRecord::Text && r.rect.left == box.left && r.rect.top == box.top &&
                r.rect.right == box.right && r.rect.bottom == box.bottom)
                drawn[widget::day::kTextLineSections[i]] = r;
        }
    }
    return drawn;
}

TEST(DefaultSkin, FixedLinesFitTheirBoxesOnWideDays) {
    const struct {
        const char* start;
        const char* why;
    } kCases[] = {
        {"2010-12-29 12:00:00", "WEDNESDAY, 2010年12月, day 29"},
        {"2020-05-23 12:00:00", "a Saturday in a leap month"},
        {"2010-02-14 12:00:00", "lunar new year with every icon"},
        {"2150-09-30 12:00:00", "outside the lunar range"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.why);
        // Each date gets a fresh harness, so no state carries over from one case to the next.
        WidgetHarness h(DefaultSkinAt(c.start));
        h.Tick();
        const auto drawn = DrawnLines(h);
        // Only lines with bounded content are checked here; the holiday lines can be arbitrarily
        // long and have their own test.
        for (const char* section : {"YearMonth", "Day", "WeekdayCN", "WeekdayEn", "LunarYear", "LunarMonthDay",
                                    "Jieqi", "GanzhiMonthDay"}) {
            SCOPED_TRACE(section);
            auto it = drawn.find(section);
            if (it == drawn.end()) continue;  // an empty line draws nothing
            const KvDrawRecord& r = it->second;
            EXPECT_FALSE(r.ellipsized) << r.shown;
            // The ink must stay within the box horizontally. Its bottom may go up to 2 pixels past
            // the box for descenders.
            EXPECT_GE(r.ink.left, r.rect.left) << r.shown;
            EXPECT_LE(r.ink.right, r.rect.right) << r.shown;
            EXPECT_GE(r.ink.bottom, r.rect.top);
            EXPECT_LE(r.ink.bottom, r.rect.bottom + 2) << r.shown;  // the line box, descent included
        }
        // The snapshot name takes the date part of the start string, e.g.
        // "default_profile_2010-12-29".
        h.Snapshot(std::string("default_profile_") + std::string(c.start).substr(0, 10));
    }
}

// A festival name wider than its line ends with "…" inside the line's box.
TEST(DefaultSkin, LongFestivalNameEndsWithAnEllipsisInsideItsBox) {
    // A one-entry solar list for December 29 forces a festival name too wide for the LunarHoliday
    // box.
    WidgetHarness h(DefaultSkinAt("2010-12-29 12:00:00", "[Solar]\n00001229|一个很长很长的自己的节日名字|x\n"));
    h.Tick();
    EXPECT_EQ(h.Text(widget::day::kLunarHoliday), " 一个很长很长的自己的节日名字");
    const auto drawn = DrawnLines(h);
    // ASSERT guards the at() call on the next line.
    ASSERT_EQ(drawn.count("LunarHoliday"), 1u);
    const KvDrawRecord& r = drawn.at("LunarHoliday");
    EXPECT_TRUE(r.ellipsized);
    EXPECT_GE(r.ink.left, r.rect.left);
    EXPECT_LE(r.ink.right, r.rect.right);
    h.Snapshot("default_profile_long_festival");
}

// homedeck lays out the default skin with its profile; with it and with the
// built-in defaults (no profile: the widget writes them), a scripted tap on
// the centre of every visible icon opens that icon's menu.
TEST(HomedeckTaps, EveryIconCentreOpensItsMenu) {
    // Path to the built homedeck binary. Display variables are unset on each run so it cannot
    // reach a real display.
    const std::string homedeck = std::string(ML_BINARY_DIR) + "/platform/shell/homedeck";
    const struct {
        const char* skin;
        bool builtIn;  // remove the installed profile first
    } kSkins[] = {{"default skin profile", false}, {"built-in defaults", true}};
    const char* const kMenus[6] = {
        "农历生日: 31岁生日", "公历生日: 31岁啦", "提醒: 周日打球", "提醒: 月中%d对账", "倒计时: 今天0", "顺计时: 已过44天",
    };
    for (const auto& s : kSkins) {
        SCOPED_TRACE(s.skin);
        TempRoot root;
        // The install step must exit 0 and leave a profile in the widget folder.
        ASSERT_EQ(std::system(("env -u DISPLAY -u WAYLAND_DISPLAY '" + homedeck + "' --install-only >/dev/null 2>&1").c_str()), 0);
        const std::string folder = root.WidgetFolder();
        const std::string ini = folder + "/widgetcalendar.ini";
        ASSERT_TRUE(std::filesystem::exists(ini));
        // Removing the installed profile makes this pass use the built-in defaults instead of the
        // shipped skin.
        if (s.builtIn) {
            std::filesystem::remove(ini);
        } else {
            EXPECT_EQ(mltest::ReadBytes(ini), mltest::ReadBytes(kSkinProfile));
        }
        InstallList(root, kFixtureList);
        int centres[6][2];
        {
            // The layout is used only to compute icon centres; an icon at X 200 with W 30 gives
            // centre x 215.
            WidgetLayout layout(kv::text::FromUtf8(ini).c_str());
            for (int k = 0; k < 6; ++k) {
                centres[k][0] = layout.icons[k].X() + layout.icons[k].W() / 2;
                centres[k][1] = layout.icons[k].Y() + layout.icons[k].H() / 2;
            }
        }
        for (int k = 0; k < 6; ++k) {
            SCOPED_TRACE(widget::day::kIconSections[k]);
            const std::string script = root.Path() + "/taps";
            // Screen y is the widget y plus 40, the offset the status bar takes above the widget.
            const int x = centres[k][0], y = centres[k][1] + 40;  // below the status bar
            // A press at 1500 ms and a release at 1550 ms make a single tap inside the 2-second
            // run.
            WriteBytes(script, "1500 down " + std::to_string(x) + " " + std::to_string(y) + "\n1550 up " +
                                  std::to_string(x) + " " + std::to_string(y) + "\n");
            const std::string out = root.Path() + "/out";
            // The run is headless at the fixed date, lasts 2 seconds, and dumps its windows to the
            // output file.
            const int status = std::system(("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + homedeck +
                                            "' --headless --at '2010-02-14 12:00:00' --run-for 2 --dump --script '" +
                                            script + "' >'" + out + "' 2>&1")
                                               .c_str());
            ASSERT_EQ(WEXITSTATUS(status), 0);
            const std::string dump = mltest::ReadBytes(out);
            // The dump must show a popup menu window containing the expected entry for icon k.
            EXPECT_NE(dump.find("KvPopupMenuWindow"), std::string::npos) << dump;
            EXPECT_NE(dump.find(kMenus[k]), std::string::npos) << dump;
        }
    }
}

}  // namespace
