/*
 * Checks how backslash-rooted device paths map to native paths under a device root, and back
 * again. The root comes from MOONLEAF_ROOT or else XDG_DATA_HOME. Folder creation, the running
 * program's file name and GB18030 conversion in both directions are also checked. ScopedEnv saves
 * the two variables, so the setenv and unsetenv calls here last only as long as the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/os/CodePage.h"
#include "platform/os/DeviceFiles.h"
#include "tests/common/TempDeviceRoot.h"

TEST(DeviceFiles, MapsDeviceNativeAndRelativePaths) {
    const mltest::ScopedEnv savedRoot("MOONLEAF_ROOT"), savedData("XDG_DATA_HOME");
    setenv("MOONLEAF_ROOT", "/tmp/mlroot/", 1);
    // The root drops its trailing slash.
    EXPECT_EQ(os::DeviceRoot(), "/tmp/mlroot");
    EXPECT_EQ(os::MapPath(u"\\Widgets\\Moonleaf\\sys_festivals.txt"), "/tmp/mlroot/Widgets/Moonleaf/sys_festivals.txt");
    // Absolute native paths pass through unchanged; relative backslash paths change only their
    // separators and stay relative.
    EXPECT_EQ(os::MapPath(u"/usr/bin/true"), "/usr/bin/true");
    EXPECT_EQ(os::MapPath(u"image\\1.png"), "image/1.png");
    EXPECT_EQ(os::DeviceForm("/tmp/mlroot/Widgets/Moonleaf/libWidgetMoonleaf.so"),
              u"\\Widgets\\Moonleaf\\libWidgetMoonleaf.so");
    // Only paths inside the root get the device form; a sibling that merely shares the prefix
    // keeps its native form.
    EXPECT_EQ(os::DeviceForm("/tmp/mlrootx/a"), u"/tmp/mlrootx/a");
    EXPECT_EQ(os::FolderOf(u"\\Widgets\\Moonleaf\\lib.so"), u"\\Widgets\\Moonleaf\\");
    EXPECT_EQ(os::FolderOf(u"/opt/x/lib.so"), u"/opt/x/");
    // FolderOf keeps the trailing separator and gives empty text when there is no separator.
    EXPECT_EQ(os::FolderOf(u"lib.so"), u"");
    unsetenv("MOONLEAF_ROOT");
    setenv("XDG_DATA_HOME", "/tmp/xdg", 1);
    // With MOONLEAF_ROOT unset, the root is the moonleaf folder under XDG_DATA_HOME.
    EXPECT_EQ(os::DeviceRoot(), "/tmp/xdg/moonleaf");
}

TEST(DeviceFiles, MakeFoldersCreatesEachLevelAndStopsAtAFile) {
    const mltest::TempFolder tmp("ml-folders");
    const std::string& dir = tmp.Path();
    EXPECT_TRUE(os::MakeFolders(dir + "/a/b/c"));
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/a/b/c"));
    EXPECT_TRUE(os::MakeFolders(dir + "/a/b/"));  // existing levels, trailing slash
    std::ofstream(dir + "/file") << "x";
    EXPECT_FALSE(os::MakeFolders(dir + "/file/sub"));  // a file in the way is an error
}

TEST(DeviceFiles, ModuleFileNameOfThisProgram) {
    static int marker;
    // The marker is a static in this test binary, so the name found is the running test program's
    // absolute path.
    std::u16string name = os::ModuleFileName(&marker);
    ASSERT_FALSE(name.empty());
    EXPECT_EQ(name[0], u'/');
    EXPECT_TRUE(os::FileExists(name));
}

TEST(CodePage, Gb18030BothWays) {
    const struct {
        std::string ansi;
        std::u16string wide;
    } kCases[] = {
        {"abc", u"abc"},
        {"\xC9\xFA\xC8\xD5", u"生日"},                 // GBK
        {"\x80", u"\u20AC"},                            // lone 0x80 is the euro sign
        {"\x94\x39\xFC\x36", u"\U0001F600"},            // four-byte GB18030
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(os::AnsiToUtf16(c.ansi), c.wide);
        // The lone 0x80 case is checked in one direction only.
        if (c.ansi != "\x80") {
            EXPECT_EQ(os::Utf16ToAnsi(c.wide), c.ansi);
        }
    }
    // An invalid byte becomes U+FFFD and the rest is still read.
    EXPECT_EQ(os::AnsiToUtf16("\xFF" "a\xC9\xFA"), u"\uFFFDa生");
    // A lead byte with nothing after it also becomes U+FFFD.
    EXPECT_EQ(os::AnsiToUtf16("a\xC9"), u"a\uFFFD");
}
