// Settings objects: where the file lives, its creation, and bindings that
// read a key or write its default.
#include <gtest/gtest.h>

#include "ProfileTestUtil.h"
#include "platform/os/DeviceFiles.h"
#include "profile/ProfileIo.h"
#include "profile/ProfileSetting.h"
#include "profile/SettingsProfile.h"

using namespace profile;
using proftest::ReadBytes;
using proftest::TempDir;
using proftest::Utf16File;
using proftest::WriteBytes;

namespace {

// Derived the way a settings class is: base first, then its own bindings.
class TwoKeys : public SettingsProfile {
public:
    explicit TwoKeys(const char16_t* name) : SettingsProfile(name) { LoadSettings(); }
    void LoadSettings() override {
        count.BindInt(u"S", u"Count", 3);
        label.BindString(u"S", u"Label", u"默认");
    }
    ProfileSetting count, label;
};

TEST(SettingsProfile, FileNameAndCurrentPath) {
    // A bare name lands in the folder of the module holding the profile code
    // (this test program); a path is used as given.
    static int here;
    std::u16string folder = os::FolderOf(os::ModuleFileName(&here));
    ASSERT_FALSE(folder.empty());
    TempDir dir;
    std::u16string full = dir.File16("x.ini");
    {
        SettingsProfile p(full.c_str());
        EXPECT_EQ(std::u16string(p.Path()), full);
        EXPECT_EQ(CurrentProfilePath(), p.Path());
        p.SetFileName(u"widgetcalendar.ini");
        EXPECT_EQ(std::u16string(p.Path()), folder + u"widgetcalendar.ini");
        p.SetFileName(nullptr);
        EXPECT_EQ(std::u16string(p.Path()), folder + u"config.ini");
        p.SetFileName(u"rel\\dir\\y.ini");
        EXPECT_EQ(std::u16string(p.Path()), u"rel\\dir\\y.ini");
        EXPECT_EQ(CurrentProfilePath(), p.Path());
    }
    // A destroyed object's path is no longer current.
    EXPECT_EQ(CurrentProfilePath(), nullptr);
}

TEST(SettingsProfile, FirstStartWritesDefaultsInBindingOrder) {
    TempDir dir;
    std::u16string path = dir.File16("s.ini");
    {
        TwoKeys k(path.c_str());
        EXPECT_EQ(k.Version().IntValue(), 100);
        EXPECT_EQ(k.count.IntValue(), 3);
        EXPECT_EQ(std::u16string(k.label.StringValue()), u"默认");
        EXPECT_TRUE(k.label.IsString());
        EXPECT_FALSE(k.count.IsString());
    }
    EXPECT_EQ(ReadBytes(dir.File("s.ini")),
              Utf16File("[Config]\r\n  iniVersion=100\r\n[S]\r\n  Count=3\r\n  Label=默认"));
}

TEST(SettingsProfile, ReadsHandEditsAndWritesNothing) {
    TempDir dir;
    const std::string content = Utf16File("[S]\nLabel=\nCount=12 cells\n[Config]\niniVersion=7\n");
    WriteBytes(dir.File("s.ini"), content);
    std::u16string path = dir.File16("s.ini");
    io::ResetStats();
    TwoKeys k(path.c_str());
    EXPECT_EQ(k.Version().IntValue(), 7);
    EXPECT_EQ(k.count.IntValue(), 12);
    EXPECT_EQ(k.count.IntDefault(), 3);
    EXPECT_EQ(std::u16string(k.label.StringValue()), u"");
    EXPECT_EQ(std::u16string(k.label.StringDefault()), u"默认");
    EXPECT_EQ(io::GetStats().writes, 0u);
    EXPECT_EQ(ReadBytes(dir.File("s.ini")), content);
}

// A file without the mark: every binding keeps its default and the file is
// left as it is.
TEST(SettingsProfile, FileWithoutMarkKeepsDefaults) {
    TempDir dir;
    const std::string ansi = "[S]\r\nCount=9\r\n";
    WriteBytes(dir.File("s.ini"), ansi);
    std::u16string path = dir.File16("s.ini");
    TwoKeys k(path.c_str());
    EXPECT_EQ(k.count.IntValue(), 3);
    EXPECT_EQ(k.Version().IntValue(), 100);
    EXPECT_EQ(ReadBytes(dir.File("s.ini")), ansi);
}

// Without a usable file (folder missing) nothing can be written, and the
// bindings still give their defaults.
TEST(SettingsProfile, MissingFolder) {
    TempDir dir;
    std::u16string path = dir.File16("none/s.ini");
    TwoKeys k(path.c_str());
    EXPECT_EQ(k.count.IntValue(), 3);
    EXPECT_TRUE(dir.Entries().empty());
}

TEST(ProfileSetting, WithoutCurrentPathOnlyTakesTheDefault) {
    ASSERT_EQ(CurrentProfilePath(), nullptr);
    ProfileSetting s;
    s.BindInt(u"S", u"k", -4);
    EXPECT_EQ(s.IntValue(), -4);
    EXPECT_EQ(std::u16string(s.Section()), u"S");
    s.BindString(u"S", u"t", nullptr);
    EXPECT_EQ(std::u16string(s.StringValue()), u"");
    s.Clear();
    EXPECT_EQ(s.Section(), nullptr);
}

}  // namespace
