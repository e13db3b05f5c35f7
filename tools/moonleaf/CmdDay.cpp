// moonleaf day [DATE] [--list FILE]: the lines the widget shows for a day
// (today by default), computed by the widget's own day model.
//
//   YearMonth: 2010年2月               one line per text element, in layout
//   Day: 14                            section names, the text exactly as
//   ...                                shown (festival lines keep their
//   GanzhiMonthDay: 戊寅月 乙未日       leading space)
//   LunarBirthdayIcon: 2               the six icon counts, kinds 0..5
//   ...
//   LunarBirthdayIcon entry: 31岁生日   the day menu of every icon with a
//   ...                                count, one line per entry, in menu order
//
// The festival list is the widget folder's (\Widgets\Moonleaf\sys_festivals.txt
// below the device root) unless --list names another file; the layout is the
// widget folder's widgetcalendar.ini when one exists, else the defaults.
#include <cstdio>
#include <cstring>
#include <string>

#include "festivals/FestivalStore.h"
#include "platform/kv/base/KvText.h"
#include "platform/os/DeviceFiles.h"
#include "tools/moonleaf/CommandRegistry.h"
#include "tools/moonleaf/DateArg.h"
#include "tools/moonleaf/DayList.h"
#include "widget/model/DayModel.h"
#include "widget/model/WidgetLayout.h"

namespace {

// The widget folder on the device, where the list and the layout live.
std::u16string WidgetFolder() { return os::FolderOf(FestivalStore::kDefaultListPath); }

std::string U8(const std::u16string& text) { return kv::text::ToUtf8(text); }

int RunDay(int argc, char** argv) {
    SolarDate date = moonleaf::TodayDate();
    const char* list = nullptr;
    bool haveDate = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--list")) {
            if (i + 1 >= argc || list) {
                std::fprintf(stderr, "moonleaf day: --list needs one FILE\n");
                return moonleaf::kUsageError;
            }
            list = argv[++i];
        } else if (!haveDate && moonleaf::ParseDateArg(argv[i], &date)) {
            haveDate = true;
        } else {
            std::fprintf(stderr, "moonleaf day: unexpected argument '%s' (usage: moonleaf day [YYYY-MM-DD] [--list FILE])\n",
                         argv[i]);
            return moonleaf::kUsageError;
        }
    }

    FestivalStore store;
    FestivalStore* dayStore = nullptr;
    if (!moonleaf::LoadDayList(list, &store, &dayStore)) {
        std::fprintf(stderr, "moonleaf day: cannot read list file '%s'\n", list);
        return 1;
    }

    widget::day::DayStyle style;
    const std::u16string layoutPath = WidgetFolder() + WidgetLayout::kFileName;
    if (os::FileExists(layoutPath)) {
        WidgetLayout layout(layoutPath.c_str());
        style = widget::day::StyleFromLayout(layout);
    }

    const widget::day::DayView view = widget::day::ComputeDay(dayStore, date.year, date.month, date.day, style);
    for (int i = 0; i < widget::day::kTextLineCount; ++i)
        std::printf("%s: %s\n", widget::day::kTextLineSections[i], U8(view.text[i]).c_str());
    for (int k = 0; k < widget::day::kIconCount; ++k)
        std::printf("%s: %d\n", widget::day::kIconSections[k], view.iconCount[k]);
    for (int k = 0; k < widget::day::kIconCount; ++k) {
        if (view.iconCount[k] < 1) continue;
        widget::day::DayMenu menu;
        widget::day::BuildDayMenu(dayStore, k, date.year, date.month, date.day, style.rules, &menu);
        for (const auto& item : menu.items)
            std::printf("%s entry: %s\n", widget::day::kIconSections[k], U8(item.text).c_str());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

moonleaf::RegisterCommand reg("day",
                              "day [DATE] [--list FILE]  the widget's lines for a day (today by default): "
                              "'Section: text' per element, the six icon counts, then 'Icon entry: text' per "
                              "day-menu entry; the list defaults to \\Widgets\\Moonleaf\\sys_festivals.txt",
                              &RunDay);

}  // namespace
