// The skin layout over widgetcalendar.ini: first start, hand edits, partial
// files, the write batching and the skin command of the moonleaf tool.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "ProfileTestUtil.h"
#include "platform/os/FaultSim.h"
#include "profile/ProfileIo.h"
#include "widget/model/WidgetLayout.h"
#include "tests/common/Subprocess.h"

using proftest::ReadBytes;
using proftest::TempDir;
using proftest::Utf16File;
using proftest::WriteBytes;

namespace {

const std::string kExpectedFirstStart = ReadBytes(ML_SOURCE_DIR "/tests/profile/data/first_start_widgetcalendar.ini");

std::u16string IniPath(const TempDir& dir) { return dir.File16("widgetcalendar.ini"); }
std::string IniFile(const TempDir& dir) { return dir.File("widgetcalendar.ini"); }

std::string Name(const ProfileSetting* s) { return kv::text::ToUtf8(s->Section()) + "." + kv::text::ToUtf8(s->Key()); }

// Restores batching however a test ends.
struct BatchSwitch {
    explicit BatchSwitch(bool on) { profile::io::Batch::SetEnabled(on); }
    ~BatchSwitch() { profile::io::Batch::SetEnabled(true); }
};

// Measured before: a profile cost about 0.5 s per MB on every start, with no
// cap. Up to the cap it is read; beyond it nothing is read or written, the
// defaults apply and the refusal is logged.
TEST(WidgetLayout, ProfilesBeyondTheSizeCapAreNeitherReadNorWritten) {
    const struct {
        int64_t size;
        int32_t width;  // as read
        bool logged;
    } kCases[] = {
        {profile::io::kMaxFileBytes, 3, false},
        {profile::io::kMaxFileBytes + 2, 4, true},
    };
    // A complete profile (so nothing is added to it) with one hand edit,
    // then a long junk section up to the size.
    auto utf16 = [](const std::string& utf8) {
        std::string out;
        for (char16_t u : kv::text::FromUtf8(utf8)) out += std::string{char(u & 0xFF), char(u >> 8)};
        return out;
    };
    std::string complete = kExpectedFirstStart;
    const size_t at = complete.find(utf16("Width=4"));
    ASSERT_NE(at, std::string::npos);
    complete.replace(at, utf16("Width=3").size(), utf16("Width=3"));
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.size);
        TempDir dir;
        std::string bytes = complete + utf16("\r\n[Junk]\r\n  X=");
        bytes.resize(static_cast<size_t>(c.size), 'a');
        WriteBytes(IniFile(dir), bytes);
        testing::internal::CaptureStderr();
        WidgetLayout layout(IniPath(dir).c_str());
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(layout.Width(), c.width);
        EXPECT_EQ(log.find("more than a profile may hold") != std::string::npos, c.logged) << log;
        if (c.logged) {
            EXPECT_EQ(ReadBytes(IniFile(dir)), bytes);  // nothing written
        }
    }
}

TEST(WidgetLayout, FirstStartWritesEveryDefault) {
    ASSERT_GT(kExpectedFirstStart.size(), 2000u);
    for (bool batched : {true, false}) {
        SCOPED_TRACE(batched ? "batched" : "one write per key");
        BatchSwitch sw(batched);
        TempDir dir;
        profile::io::ResetStats();
        WidgetLayout layout(IniPath(dir).c_str());
        EXPECT_EQ(ReadBytes(IniFile(dir)), kExpectedFirstStart);
        EXPECT_EQ(dir.Entries().size(), 1u);
        // Created whole: the mark, the base's key and the layout's keys at once.
        if (batched) EXPECT_EQ(profile::io::GetStats().writes, 1u);
        else EXPECT_EQ(profile::io::GetStats().writes, 158u);

        EXPECT_EQ(layout.Bindings().size(), 157u);
        EXPECT_EQ(Name(layout.Bindings().front()), "Config.iniVersion");
        EXPECT_EQ(Name(layout.Bindings()[1]), "Widget.Width");
        EXPECT_EQ(Name(layout.Bindings().back()), "Widget.DoubleClick");
        EXPECT_EQ(layout.Width(), 4);
        EXPECT_EQ(layout.Height(), 2);
        EXPECT_EQ(std::u16string(layout.DoubleClick()), u"\\Disk\\Programs\\Tools\\Q5Calendar\\Q5Calendar.exe");
        EXPECT_EQ(layout.day.Color(), 16777215);
        EXPECT_EQ(layout.day.Color2(), 4210943);
        EXPECT_EQ(layout.yearMonth.Color2(), 0);
        EXPECT_EQ(layout.zodiac.W(), 90);
        EXPECT_EQ(layout.icons[5].X(), 235);
        EXPECT_EQ(layout.icons[5].Y(), 150);
        EXPECT_EQ(layout.lunarHoliday.Y(), 149);
        EXPECT_EQ(layout.solarHoliday.Y(), 193);
        EXPECT_FALSE(layout.clock[WidgetLayout::kClockHour].Shown());
        EXPECT_EQ(layout.clock[WidgetLayout::kClockColon].Alignment(), 1);
        EXPECT_TRUE(layout.day.Shown());
    }
}

TEST(WidgetLayout, WarmStartReadsHandEditsAndWritesNothing) {
    TempDir dir;
    // The complete file as an author might edit it: LF line ends, other
    // values, the day hidden, a Color key in Day (which Day does not read).
    std::string text = ReadBytes(ML_SOURCE_DIR "/tests/profile/data/first_start_widgetcalendar.ini");
    std::u16string utf16;
    for (size_t i = 2; i + 1 < text.size(); i += 2)
        utf16.push_back(static_cast<char16_t>(static_cast<unsigned char>(text[i]) | static_cast<unsigned char>(text[i + 1]) << 8));
    std::string edited = kv::text::ToUtf8(utf16);
    auto replace = [&](const std::string& from, const std::string& to) {
        size_t at = edited.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        edited.replace(at, from.size(), to);
    };
    replace("  Width=4", "  Width=3");
    replace("[Day]\r\n  X=0", "[Day]\r\n  Color=255\r\n  X=0");
    replace("  Color2=4210943\r\n  Alignment=5\r\n  Weight=700\r\n  Show=1",
            "  Color2=65280\r\n  Alignment=5\r\n  Weight=700\r\n  Show=0");
    replace("[ClockHour]\r\n  X=0\r\n  Y=0\r\n  W=0\r\n  H=0\r\n  FontSize=0",
            "[ClockHour]\r\n  X=10\r\n  Y=5\r\n  W=60\r\n  H=30\r\n  FontSize=28");
    replace("[ClockMinute]", "[ClockMinute]\r\n  junk line");
    replace("Q5Calendar.exe", "Q5Calendar.exe --today");
    // ClockHour's Show=0 is its last key line; the one after [ClockHour].
    size_t hour = edited.find("[ClockHour]");
    size_t show = edited.find("  Show=0", hour);
    edited.replace(show, 8, "  Show=1");
    for (size_t at = 0; (at = edited.find("\r\n", at)) != std::string::npos;) edited.erase(at, 1);
    WriteBytes(IniFile(dir), Utf16File(edited));

    profile::io::ResetStats();
    WidgetLayout layout(IniPath(dir).c_str());
    EXPECT_EQ(profile::io::GetStats().writes, 0u);
    EXPECT_LE(profile::io::GetStats().loads, 2u);
    EXPECT_EQ(ReadBytes(IniFile(dir)), Utf16File(edited));
    EXPECT_EQ(layout.Width(), 3);
    EXPECT_EQ(layout.day.Color(), 16777215);  // Color1, not the added Color
    EXPECT_EQ(layout.day.Color2(), 65280);
    EXPECT_FALSE(layout.day.Shown());
    const TextLayout& h = layout.clock[WidgetLayout::kClockHour];
    EXPECT_TRUE(h.Shown());
    EXPECT_EQ(h.X() * 1000 + h.Y() * 100 + h.W(), 10560);
    EXPECT_EQ(h.FontSize(), 28);
    EXPECT_FALSE(layout.clock[WidgetLayout::kClockMinute].Shown());
    EXPECT_EQ(std::u16string(layout.DoubleClick()), u"\\Disk\\Programs\\Tools\\Q5Calendar\\Q5Calendar.exe --today");
}

// A partial file gains only its missing keys: its own text stays, in order,
// and a second start finds nothing to write.
TEST(WidgetLayout, PartialFileGainsOnlyMissingKeys) {
    const std::string partial =
        "[Widget]\r\n  Height=1\r\n[Day]\r\n  Show=0\r\n  Color2=255\r\n"
        "[Jieqi]\n  FontSize=18\n[CountUpIcon]\r\n  Show=0";
    std::string results[2];
    for (bool batched : {true, false}) {
        SCOPED_TRACE(batched ? "batched" : "one write per key");
        BatchSwitch sw(batched);
        TempDir dir;
        WriteBytes(IniFile(dir), Utf16File(partial));
        {
            WidgetLayout layout(IniPath(dir).c_str());
            EXPECT_EQ(layout.Height(), 1);
            EXPECT_EQ(layout.Width(), 4);
            EXPECT_FALSE(layout.day.Shown());
            EXPECT_EQ(layout.day.Color2(), 255);
            EXPECT_EQ(layout.jieqi.FontSize(), 18);
            EXPECT_FALSE(layout.icons[5].Shown());
            EXPECT_TRUE(layout.icons[4].Shown());
        }
        results[batched] = ReadBytes(IniFile(dir));
        // The file's own lines are all still there, in their order.
        std::u16string now;
        for (size_t i = 2; i + 1 < results[batched].size(); i += 2)
            now.push_back(static_cast<char16_t>(static_cast<unsigned char>(results[batched][i]) |
                                                static_cast<unsigned char>(results[batched][i + 1]) << 8));
        std::string after = kv::text::ToUtf8(now);
        size_t from = 0;
        for (const char* line : {"[Widget]\r\n  Height=1\r\n", "  Width=4\r\n", "[Day]\r\n  Show=0\r\n  Color2=255\r\n",
                                 "  X=0\r\n", "[Jieqi]\n  FontSize=18\n", "[CountUpIcon]\r\n  Show=0\r\n  X=235",
                                 "[Config]\r\n  iniVersion=100"}) {
            size_t at = after.find(line, from);
            EXPECT_NE(at, std::string::npos) << line;
            if (at != std::string::npos) from = at;
        }
        // Width went in before the next header; Config, new last at first,
        // was appended at the end, the Day keys before it.
        EXPECT_NE(after.find("[Widget]\r\n  Height=1\r\n  Width=4\r\n  DoubleClick="), std::string::npos);
        profile::io::ResetStats();
        WidgetLayout again(IniPath(dir).c_str());
        EXPECT_EQ(profile::io::GetStats().writes, 0u);
        EXPECT_EQ(ReadBytes(IniFile(dir)), results[batched]);
        EXPECT_EQ(again.Bindings().size(), 157u);
    }
    // Writing all defaults at once gives the very bytes of one write per key.
    EXPECT_EQ(results[0], results[1]);
}

// The layout's writes fail as a whole: the old file stays, the values are
// the defaults and what the file held.
TEST(WidgetLayout, FailedWriteKeepsTheSkin) {
    TempDir dir;
    const std::string partial = Utf16File("[Config]\r\n  iniVersion=100\r\n[Widget]\r\n  Width=2");
    WriteBytes(IniFile(dir), partial);
    os::SetFaultHook([](os::FaultSite s, int64_t) { return s == os::FaultSite::ReplaceRename ? EIO : 0; });
    {
        WidgetLayout layout(IniPath(dir).c_str());
        EXPECT_EQ(layout.Width(), 2);
        EXPECT_EQ(layout.Height(), 2);
        EXPECT_EQ(layout.yearMonth.FontSize(), 36);
    }
    os::SetFaultHook({});
    EXPECT_EQ(ReadBytes(IniFile(dir)), partial);
    EXPECT_EQ(dir.Entries().size(), 1u);
}

// A first start that dies at any step (here: leaves the process at the
// n-th file step) leaves no file or the whole one, never a partial file; the
// next start then leaves the whole file and no temporary file.
TEST(WidgetLayout, FirstStartDyingAtAnyStepLeavesNoPartialFile) {
    int steps = 0;
    {
        TempDir dir;
        os::ScopedFaultHook count([&](os::FaultSite, int64_t) { return ++steps, 0; });
        WidgetLayout layout(IniPath(dir).c_str());
    }
    ASSERT_GE(steps, 8);
    for (int n = 0; n < steps; ++n) {
        SCOPED_TRACE("dying at step " + std::to_string(n));
        TempDir dir;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int seen = 0;
            os::SetFaultHook([&](os::FaultSite, int64_t) {
                if (seen++ == n) _exit(0);
                return 0;
            });
            WidgetLayout layout(IniPath(dir).c_str());
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        struct stat st;
        if (stat(IniFile(dir).c_str(), &st) == 0) {
            EXPECT_EQ(ReadBytes(IniFile(dir)), kExpectedFirstStart);
        }
        WidgetLayout next(IniPath(dir).c_str());
        EXPECT_EQ(ReadBytes(IniFile(dir)), kExpectedFirstStart);
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"widgetcalendar.ini"});
    }
}

// A profile that cannot be written is logged with the reason; a link that
// leads out of the device root is refused by name and its file untouched.
TEST(WidgetLayout, UnwritableProfileIsLoggedAndLinksStayInTheRoot) {
    TempDir dir, outside;
    const std::string victim = outside.File("victim.ini");
    const std::string partial = Utf16File("[Config]\r\n  iniVersion=100");
    WriteBytes(victim, partial);
    const mltest::ScopedEnv root("MOONLEAF_ROOT", dir.Path());
    ASSERT_EQ(symlink(victim.c_str(), IniFile(dir).c_str()), 0);
    testing::internal::CaptureStderr();
    {
        WidgetLayout layout(IniPath(dir).c_str());
        EXPECT_EQ(layout.Width(), 4);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "profile not written: " + IniFile(dir) + ": symbolic link leading out of the device root\n");
    EXPECT_EQ(ReadBytes(victim), partial);
    unlink(IniFile(dir).c_str());

    WriteBytes(IniFile(dir), partial);
    testing::internal::CaptureStderr();
    {
        os::ScopedFaultHook full([](os::FaultSite s, int64_t) { return s == os::FaultSite::ReplaceSync ? ENOSPC : 0; });
        WidgetLayout layout(IniPath(dir).c_str());
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "profile not written: " + IniFile(dir) + ": no space left on device\n");
    EXPECT_EQ(ReadBytes(IniFile(dir)), partial);
}

TEST(WidgetLayout, FileWithoutMarkGivesDefaultsUntouched) {
    TempDir dir;
    const std::string ansi = "[Widget]\r\n  Width=1\r\n";
    WriteBytes(IniFile(dir), ansi);
    WidgetLayout layout(IniPath(dir).c_str());
    EXPECT_EQ(layout.Width(), 4);
    EXPECT_EQ(ReadBytes(IniFile(dir)), ansi);
}

// --- moonleaf skin FOLDER ---

using mltest::ToolRun;

ToolRun Moonleaf(const std::string& args) { return mltest::RunMoonleaf("skin " + args); }

TEST(SkinCommand, CreatesAndPrintsTheLayout) {
    TempDir dir;
    ToolRun r = Moonleaf(dir.Path());
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(ReadBytes(IniFile(dir)), kExpectedFirstStart);
    // One line per key, in the file's order for a fresh file except that
    // DoubleClick, written into the Widget section, is bound last.
    std::vector<std::string> lines;
    for (size_t at = 0, nl; (nl = r.out.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(r.out.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 157u);
    EXPECT_EQ(lines[0], "Config.iniVersion=100");
    EXPECT_EQ(lines[1], "Widget.Width=4");
    EXPECT_EQ(lines[2], "Widget.Height=2");
    EXPECT_EQ(lines[3], "ZodiacImage.X=315");
    EXPECT_EQ(lines[22], "Day.Color1=16777215");
    EXPECT_EQ(lines[23], "Day.Color2=4210943");
    EXPECT_EQ(lines[155], "ClockColon.Show=0");
    EXPECT_EQ(lines[156], "Widget.DoubleClick=\\Disk\\Programs\\Tools\\Q5Calendar\\Q5Calendar.exe");

    // A hand edit shows up in the next run; nothing else changes.
    std::string bytes = ReadBytes(IniFile(dir));
    std::string from = Utf16File("Width=4").substr(2), to = Utf16File("Width=6").substr(2);
    bytes.replace(bytes.find(from), from.size(), to);
    WriteBytes(IniFile(dir), bytes);
    r = Moonleaf(dir.Path() + "/");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("\nWidget.Width=6\n"), std::string::npos);
    EXPECT_EQ(ReadBytes(IniFile(dir)), bytes);
}

TEST(SkinCommand, Errors) {
    TempDir dir;
    EXPECT_EQ(Moonleaf(dir.File("missing")).status, 1);
    EXPECT_EQ(Moonleaf("").status, 2);
    EXPECT_EQ(Moonleaf(dir.Path() + " extra").status, 2);
    EXPECT_TRUE(dir.Entries().empty());
}

}  // namespace
