// Shared fixture of the widget tests: a private device root with a widget
// folder holding a small festival list, and the process-wide widget store
// pointed at it.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kv/base/KvText.h"
#include "platform/os/CodePage.h"
#include "tests/common/TempDeviceRoot.h"
#include "widget/model/WidgetFestivalStore.h"
#include "widget/model/WidgetFolder.h"

namespace widgettest {

// A list with a few entries of every kind around 2010-02-14 (Sunday, lunar
// 正月初一). Written in the ANSI form the editor writes.
inline const char* kFixtureList =
    "[LunarBirth]\n"
    "19800101|A|%d岁生日\n"          // lunar 1-1: 2010-02-14 is its 31st
    "19900101|B|B的%d岁\n"
    "20200101|C|未来%d\n"            // born after 2010: neither counted nor listed
    "19700101|D|\n"                  // no detail: listed by its name
    "20000415|E|闰月%d\n"            // lunar 4-15: 2020-05-07, not in the leap 4th month
    "[SolarBirth]\n"
    "19800214|F|%d岁啦 %s %x 100%%\n"  // only %d and %% convert
    "[Lunar]\n"
    "00000101|自定春节|x\n"
    "[Solar]\n"
    "00000214|自定情人|x\n"
    "[SolarRemind]\n"
    "7|每周|周日打球\n"
    "1|每周|周一开会\n"
    "14|每月|月中%d对账\n"           // shown unformatted
    "20100213|倒计|昨天%d\n"         // yesterday: not counted
    "20100214|倒计|今天%d\n"         // today: 0 days
    "20100221|倒计|还有%d天\n"
    "20100101|顺计|已过%d天\n"
    "20100301|顺计|未开始%d\n";      // in the future: not counted

using mltest::WriteBytes;

// A fresh device root with an empty widget folder.
class TempRoot : public mltest::TempDeviceRoot {
public:
    TempRoot() : TempDeviceRoot("widgettest") { MakeWidgetFolder(); }
};

// A profile file's bytes: FF FE, then the text in UTF-16LE.
inline std::string ProfileBytes(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (char16_t u : kv::text::FromUtf8(utf8)) {
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

// Writes `utf8` as the widget folder's list (ANSI form) and makes the next
// LunarDate load it afresh (the widget's store hook installed).
inline void InstallList(const TempRoot& root, const std::string& utf8) {
    WriteBytes(root.WidgetFolder() + "/sys_festivals.txt", os::Utf16ToAnsi(kv::text::FromUtf8(utf8)));
    widget::folder::SetOverride(u"\\Widgets\\Moonleaf\\");
    widget::InstallWidgetFestivalStore();
    widget::DestroyWidgetFestivalStore();
}

// No list in the widget folder: the store stays absent.
inline void RemoveList(const TempRoot& root) {
    std::error_code ec;
    std::filesystem::remove(root.WidgetFolder() + "/sys_festivals.txt", ec);
    widget::folder::SetOverride(u"\\Widgets\\Moonleaf\\");
    widget::InstallWidgetFestivalStore();
    widget::DestroyWidgetFestivalStore();
}

inline std::string U8(const std::u16string& s) { return kv::text::ToUtf8(s); }

}  // namespace widgettest
