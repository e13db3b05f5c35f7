// Helpers of the profile tests: a scratch folder and byte-level file access.
#pragma once
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/kv/base/KvText.h"

namespace proftest {

// A fresh folder below /tmp, removed with its files at the end.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/ml-profile-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempDir() {
        for (const std::string& name : Files()) unlink((path_ + "/" + name).c_str());
        rmdir(path_.c_str());
    }
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::u16string File16(const std::string& name) const { return kv::text::FromUtf8(File(name)); }
    // Names in the folder (without . and ..).
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        if (DIR* d = opendir(path_.c_str())) {
            while (dirent* e = readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
            closedir(d);
        }
        return names;
    }

private:
    std::string path_;
};

inline std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// FF FE followed by the text as UTF-16LE (the text given in UTF-8).
inline std::string Utf16File(const std::string& utf8) {
    std::string out = "\xFF\xFE";
    for (char16_t c : kv::text::FromUtf8(utf8)) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

}  // namespace proftest
