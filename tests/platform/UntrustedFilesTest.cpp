// Files and programs named by data someone else may have planted: reading
// never blocks on a special file, and a skin's program starts only from the
// device's own programs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/os/DeviceFiles.h"
#include "platform/os/Process.h"
#include "platform/os/ReadOpen.h"
#include "platform/os/Registry.h"
#include "tests/common/TempDeviceRoot.h"

namespace {

namespace fs = std::filesystem;

class UntrustedFiles : public ::testing::Test {
protected:
    // A shell program that leaves `marker` behind when it runs.
    void Program(const std::string& path, const std::string& marker) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "#!/bin/sh\ntouch '" << marker << "'\n";
        chmod(path.c_str(), 0755);
    }
    const mltest::TempDeviceRoot device_{"ml-untrusted", "root"};
    const std::string dir_ = device_.Path(), root_ = device_.Root();
};

TEST_F(UntrustedFiles, OnlyRegularFilesOpenAndNothingBlocks) {
    std::ofstream(dir_ + "/plain") << "text";
    mkfifo((dir_ + "/fifo").c_str(), 0644);
    fs::create_directories(dir_ + "/folder");
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s/sock", dir_.c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    fs::create_symlink(dir_ + "/fifo", dir_ + "/link-to-fifo");
    fs::create_symlink(dir_ + "/plain", dir_ + "/link-to-plain");
    const struct {
        std::string path;
        bool opens;
        const char* why;  // part of the reason when refused
    } kCases[] = {
        {dir_ + "/plain", true, ""},
        {dir_ + "/link-to-plain", true, ""},  // links are followed for reading
        {dir_ + "/fifo", false, "not a regular file (a FIFO)"},
        {dir_ + "/link-to-fifo", false, "not a regular file (a FIFO)"},
        {dir_ + "/folder", false, "not a regular file (a folder)"},
        {dir_ + "/sock", false, "No such device"},  // a socket cannot be opened at all
        {"/dev/zero", false, "not a regular file (a character device)"},
        {dir_ + "/missing", false, "no such file"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        for (bool rw : {false, true}) {
            std::string why;
            int fd = os::OpenRegular(c.path, rw, &why);
            EXPECT_EQ(fd >= 0, c.opens) << why;
            if (fd >= 0) {
                EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);  // reads block as usual again
                EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
                close(fd);
            } else {
                EXPECT_NE(why.find(c.why), std::string::npos) << why;
            }
        }
        std::string bytes, why;
        EXPECT_EQ(os::ReadRegularFile(c.path, 100, &bytes, &why), c.opens) << why;
        if (c.opens) {
            EXPECT_EQ(bytes, "text");
        }
    }
    std::string bytes, why;
    EXPECT_FALSE(os::ReadRegularFile(dir_ + "/plain", 3, &bytes, &why));
    EXPECT_EQ(why, "larger than 3 bytes");
    close(sock);
}

TEST_F(UntrustedFiles, RegistryStoreThatIsNoRegularFileIsNotOpened) {
    // Measured before: a FIFO store gave "error 1012"; nothing must wait on it.
    mkfifo((root_ + "/registry.db").c_str(), 0644);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\X", 0, KEY_READ, &key), ERROR_CANTOPEN);
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_CANTOPEN);
    struct stat st;
    ASSERT_EQ(stat((root_ + "/registry.db").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A skin names its double-tap program. Each of these ran before as the user
// of the home screen; now only a program of the device (inside the root,
// outside \Widgets\) resolves.
TEST_F(UntrustedFiles, SkinProgramMustBeTheDevicesOwn) {
    const std::string outside = dir_ + "/outside/x.sh";
    const std::string marker = dir_ + "/ran";
    Program(outside, marker);
    Program(root_ + "/Widgets/Moonleaf/image/x.sh", marker);  // shipped with a skin (cp keeps the mode)
    Program(root_ + "/Widgets/Moonleaf/image/y", marker);
    Program(root_ + "/WIDGETS/x.sh", marker);
    Program(root_ + "/Disk/Programs/Tools/Q5Calendar/Q5Calendar", marker);
    Program(root_ + "/Disk/Programs/cal.exe", marker);
    std::ofstream(root_ + "/Disk/Programs/plain") << "data";
    fs::create_symlink(outside, root_ + "/Disk/Programs/link-out");
    fs::create_symlink(root_ + "/Widgets/Moonleaf/image/x.sh", root_ + "/Disk/Programs/link-skin");
    fs::create_symlink(dir_ + "/outside", root_ + "/Disk/Outside");
    fs::create_symlink(root_ + "/Disk/Programs/cal.exe", root_ + "/Disk/Programs/link-in");
    // From the root up to / and down to the outside program again.
    std::string up;
    for (size_t i = 0; i < 12; ++i) up += "\\..";
    std::string outsideBack = outside;
    for (char& ch : outsideBack)
        if (ch == '/') ch = '\\';
    ASSERT_EQ(chdir((dir_ + "/outside").c_str()), 0);

    const struct {
        std::string path;
        bool starts;
        const char* why;
    } kCases[] = {
        {up + outsideBack, false, "outside the device root"},
        {"x.sh", false, "not a device path"},  // relative to the working folder
        {outside, false, "not a device path"},  // an absolute native path
        {"sh", false, "not a device path"},     // no PATH search
        {"\\Widgets\\Moonleaf\\image\\x.sh", false, "inside the widgets folder"},
        {"\\Widgets\\Moonleaf\\image\\y.exe", false, "inside the widgets folder"},  // .exe fallback, same rule
        {"\\WIDGETS\\x.sh", false, "inside the widgets folder"},
        {"\\Disk\\..\\Widgets\\Moonleaf\\image\\x.sh", false, "inside the widgets folder"},
        {"\\Disk\\Programs\\link-out", false, "outside the device root"},
        {"\\Disk\\Programs\\link-skin", false, "inside the widgets folder"},
        {"\\Disk\\Outside\\x.sh", false, "outside the device root"},
        {"\\Disk\\Programs\\plain", false, "not an executable regular file"},
        {"\\Disk\\Programs", false, "not an executable regular file"},
        {"\\Disk\\Programs\\missing.exe", false, "no such file"},
        {"", false, "not a device path"},
        {"\\Disk\\Programs\\Tools\\Q5Calendar\\Q5Calendar.exe", true, ""},  // via the .exe fallback
        {"\\Disk\\Programs\\cal.exe", true, ""},
        {"\\Disk\\Programs\\link-in", true, ""},  // a link that stays inside
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        std::u16string path(c.path.begin(), c.path.end());
        std::string why;
        std::string program = os::ResolveDeviceProgram(path, &why);
        EXPECT_EQ(!program.empty(), c.starts) << why;
        if (!c.starts) {
            EXPECT_NE(why.find(c.why), std::string::npos) << why;
            EXPECT_EQ(os::StartDeviceProgram(path, &why), 0);
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(marker)) << "a refused program ran";

    std::string why;
    EXPECT_NE(os::StartDeviceProgram(u"\\Disk\\Programs\\cal.exe", &why), 0) << why;
    for (int i = 0; i < 200 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(marker));
    ASSERT_EQ(chdir("/"), 0);
}

}  // namespace
