// Scratch folders for tests, benchmarks and fuzzers: a fresh folder removed
// with everything in it at the end, an environment variable set for a scope
// and put back afterwards, and a device root (MOONLEAF_ROOT) pointed at a
// fresh folder while it lives. Also the whole-file reads and writes the
// tests check bytes with.
//
// The device root is read from the environment on every call (os::DeviceRoot),
// so changing MOONLEAF_ROOT takes effect at once; programs started meanwhile
// inherit it. The widget folder override (widget::folder::SetOverride) is the
// widget's own and stays with the widget fixtures.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace mltest {

// The whole file, byte for byte; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the file's content with `bytes` (creating it).
inline void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Names of a folder's entries, sorted; empty when it cannot be listed.
inline std::vector<std::string> Entries(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder `prefix`-XXXXXX below `base` (empty: the system's temporary
// folder, $TMPDIR or /tmp), removed with everything in it when the object
// ends, unless Keep() was called. A folder that cannot be made ends the
// program: nothing after it could run.
class TempFolder {
public:
    explicit TempFolder(std::string_view prefix = "ml-test", const std::string& base = {}) {
        const std::filesystem::path parent =
            base.empty() ? std::filesystem::temp_directory_path() : std::filesystem::path(base);
        std::string tmpl = (parent / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) {
            std::perror(("mltest::TempFolder: " + tmpl).c_str());
            std::abort();
        }
        path_ = tmpl;
    }
    ~TempFolder() {
        if (!keep_) Remove();
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // Path()/name; `name` may hold further '/'.
    std::string File(std::string_view name) const { return path_ + "/" + std::string(name); }
    // Makes File(name) and its missing parents; returns its path.
    std::string MakeFolder(std::string_view name) const {
        const std::string path = File(name);
        std::filesystem::create_directories(path);
        return path;
    }
    // Names of the folder's entries, sorted.
    std::vector<std::string> Entries() const { return mltest::Entries(path_); }
    // Leaves the folder on disk (to look at after a failure).
    void Keep() { keep_ = true; }
    // Removes the folder and everything in it now; true when it is gone.
    bool Remove() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        return !ec && !std::filesystem::exists(path_, ec);
    }

private:
    std::string path_;
    bool keep_ = false;
};

// Remembers an environment variable and puts it back (or unsets it) when the
// object ends; with a value, sets it meanwhile.
class ScopedEnv {
public:
    explicit ScopedEnv(std::string name) : name_(std::move(name)) {
        if (const char* old = std::getenv(name_.c_str())) old_ = old;
    }
    ScopedEnv(std::string name, const std::string& value) : ScopedEnv(std::move(name)) { Set(value); }
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void Set(const std::string& value) const { setenv(name_.c_str(), value.c_str(), 1); }

private:
    std::string name_;
    std::optional<std::string> old_;
};

// A fresh device root: a TempFolder with MOONLEAF_ROOT pointing at it while
// it lives, or at its folder `rootName` (made here) when the test also needs
// room outside the root. The previous MOONLEAF_ROOT comes back first, then
// the folder goes.
class TempDeviceRoot : public TempFolder {
public:
    explicit TempDeviceRoot(std::string_view prefix = "ml-root", std::string_view rootName = {})
        : TempFolder(prefix), root_(rootName.empty() ? Path() : MakeFolder(rootName)), env_("MOONLEAF_ROOT", root_) {}

    // The device root's native folder.
    const std::string& Root() const { return root_; }
    // The folder of the widget's files (\Widgets\Moonleaf), not made here.
    std::string WidgetFolder() const { return root_ + "/Widgets/Moonleaf"; }
    // Makes the widget folder and its parents; returns its path.
    std::string MakeWidgetFolder() const {
        std::filesystem::create_directories(WidgetFolder());
        return WidgetFolder();
    }

private:
    std::string root_;
    ScopedEnv env_;
};

}  // namespace mltest
