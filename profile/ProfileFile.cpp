#include "profile/ProfileFile.h"

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/kv/base/KvText.h"
#include "platform/os/DeviceFiles.h"
#include "profile/ProfileFormat.h"
#include "profile/ProfileIo.h"

namespace {

// A profile's text after the mark, decoded from its bytes. An odd last byte
// is read as the low byte of a unit whose high byte is 0 (as the zero
// padding after the file's end gives it), so a rewrite keeps whole units.
bool Decode(const std::string& bytes, std::u16string* text) {
    if (bytes.size() < 2) return false;
    if (static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xFE)
        return false;
    size_t units = (bytes.size() - 2 + 1) / 2;
    text->resize(units);
    for (size_t i = 0; i < units; ++i) {
        unsigned lo = static_cast<unsigned char>(bytes[2 + 2 * i]);
        unsigned hi = 2 + 2 * i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[3 + 2 * i]) : 0;
        (*text)[i] = static_cast<char16_t>(lo | hi << 8);
    }
    return true;
}

// A loaded text with its section index. Inside an io::Batch one text serves
// every operation until the content changes, so that binding a whole
// layout decodes and indexes the file once instead of once per key.
struct Loaded {
    uint64_t version = 0;  // the batch content it was made from; 0: none
    bool ok = false;
    std::u16string text;
    profile::SectionIndex index;
};

// Loads the file at `path`, checks its mark and gives its text: every unit
// after the mark.
const Loaded* LoadText(const char16_t* path, bool forWrite, Loaded* own) {
    static Loaded cached;
    std::string scratch;
    const std::string* bytes = nullptr;
    uint64_t version = 0;
    if (!profile::io::LoadFileShared(path, forWrite, &scratch, &bytes, &version)) return nullptr;
    if (version != 0 && version == cached.version) return cached.ok ? &cached : nullptr;
    Loaded* out = version != 0 ? &cached : own;
    out->version = version;
    out->ok = Decode(*bytes, &out->text);
    out->index = out->ok ? profile::SectionIndex(out->text) : profile::SectionIndex();
    return out->ok ? out : nullptr;
}

std::string Encode(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(2 + 2 * text.size());
    bytes.push_back('\xFF');
    bytes.push_back('\xFE');
    for (char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

}  // namespace

bool ProfileReadString(const char16_t* section, const char16_t* key, char16_t** result,
                       const char16_t* path) {
    if (!section || !key || !result || !path || !*section) return false;
    Loaded own;
    const Loaded* file = LoadText(path, false, &own);
    if (!file) return false;
    std::u16string value;
    if (!profile::ReadValue(file->text, file->index, section, key, &value)) return false;
    auto* copy = new char16_t[value.size() + 1]();
    std::memcpy(copy, value.data(), value.size() * sizeof(char16_t));
    *result = copy;
    return true;
}

void ProfileFreeString(char16_t* text) { delete[] text; }

bool ProfileWriteString(const char16_t* section, const char16_t* key, const char16_t* value,
                        const char16_t* path) {
    // An absent value or an absent or empty key has no line to write.
    if (!section || !key || !value || !path || !*section || !*key) return false;
    Loaded own;
    const Loaded* file = LoadText(path, true, &own);
    if (!file) return false;
    return profile::io::ReplaceFile(path, Encode(profile::ApplyWrite(file->text, section, key, value)));
}

bool ProfileReadInt(const char16_t* section, const char16_t* key, int32_t* result,
                    const char16_t* path) {
    if (!result) return false;
    char16_t* text = nullptr;
    if (!ProfileReadString(section, key, &text, path)) return false;
    long v = kv::text::WcsToL(text, nullptr, 10);
    ProfileFreeString(text);
    // The device's long is 32 bits wide, so wcstol saturates there.
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    *result = static_cast<int32_t>(v);
    return true;
}

bool ProfileWriteInt(const char16_t* section, const char16_t* key, int32_t value,
                     const char16_t* path) {
    char16_t buf[16] = {};
    kv::text::Format(buf, 16, u"%d", {static_cast<int>(value)});
    return ProfileWriteString(section, key, buf, path);
}

bool ProfileCreate(const char16_t* path) {
    if (!path) return false;
    std::u16string_view p(path);
    if (p.size() < 5) return false;
    size_t dot = p.rfind(u'.');
    if (dot == std::u16string_view::npos) return false;
    std::u16string ext(p.substr(dot));
    for (char16_t& c : ext)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    if (ext != u".INI") return false;
    size_t sep = p.find_last_of(u"\\/");
    if (sep == std::u16string_view::npos) return false;
    std::u16string_view folder = p.substr(0, sep);
    if (!folder.empty() && !os::FileExists(folder)) return false;
    return profile::io::ReplaceFile(p, std::string_view("\xFF\xFE", 2));
}
