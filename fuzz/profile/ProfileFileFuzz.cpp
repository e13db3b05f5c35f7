// Profile reads and writes over any file content and any names.
//
// Input layout:
//   byte 0        low 3 bits: number of operations (0..7); high 5 bits: when
//                 non-zero, the I/O step (counted from 1) that is made to fail
//   per operation 4 bytes: kind, section length (& 31), key length (& 31),
//                 value length (& 63), then the three names, one byte per
//                 unit (ASCII as is, bytes >= 0x80 pick an odd unit)
//   the rest      the file's bytes
//
// Checked besides memory safety: a failed write leaves the file's bytes as
// they were; a successful one leaves a file with the mark, and with names
// and a value free of line and bracket characters the key then reads back
// as written. Two exceptions follow from the search rules: a text that ends
// in a '[' beginning a line, which an appended line turns into a section
// start; and a key beginning with a blank, whose search, resuming after each
// rejected occurrence, can step over its own indented line.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kv/base/KvText.h"
#include "profile/ProfileFile.h"
#include "profile/ProfileFormat.h"
#include "platform/os/FaultSim.h"
#include "profile/ProfileIo.h"
#include "tests/common/TempDeviceRoot.h"

namespace {

const char16_t kOdd[16] = {0x0000, 0xFEFF, 0xD800, 0xDFFF, 0xFFFF, 0x4E2D, 0x2028, 0x0085,
                           u'[',   u']',   u'=',   u'\r',  u'\n',  u' ',   0x005B, 0xFF3B};

// In memory where it can be (the runs write the file many thousand times);
// removed when the fuzzer exits.
const std::string& Folder() {
    static const mltest::TempFolder dir("ml-fuzz-profile", access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "");
    return dir.Path();
}

using mltest::ReadBytes;

bool Clean(std::u16string_view s) {
    for (char16_t c : s)
        if (c == u'[' || c == u']' || c == u'=' || c == u'\r' || c == u'\n' || c == 0) return false;
    return true;
}

std::u16string Text(const std::string& bytes) {
    std::u16string t;
    for (size_t i = 2; i < bytes.size(); i += 2)
        t.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0)));
    return t;
}

bool EndsInLineBracket(std::u16string_view t) {
    return !t.empty() && t.back() == u'[' && (t.size() == 1 || t[t.size() - 2] == u'\n');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    size_t pos = 0;
    const uint8_t flags = data[pos++];
    const int ops = flags & 7;
    const unsigned failAt = flags >> 3;

    struct Op {
        uint8_t kind;
        std::u16string section, key, value;
    } list[7];
    int count = 0;
    for (; count < ops && pos + 4 <= size; ++count) {
        Op& op = list[count];
        op.kind = data[pos] % 6;
        size_t lens[3] = {data[pos + 1] & 31u, data[pos + 2] & 31u, data[pos + 3] & 63u};
        pos += 4;
        std::u16string* names[3] = {&op.section, &op.key, &op.value};
        for (int i = 0; i < 3; ++i)
            for (size_t k = 0; k < lens[i] && pos < size; ++k, ++pos)
                names[i]->push_back(data[pos] < 0x80 ? char16_t(data[pos]) : kOdd[data[pos] & 15]);
    }
    const std::string file = Folder() + "/f.ini";
    const std::u16string path = kv::text::FromUtf8(file);
    mltest::WriteBytes(file, std::string_view(reinterpret_cast<const char*>(data + pos), size - pos));

    unsigned step = 0;
    if (failAt) os::SetFaultHook([&](os::FaultSite, int64_t) { return ++step == failAt ? EIO : 0; });
    for (int i = 0; i < count; ++i) {
        const Op& op = list[i];
        const std::string before = ReadBytes(file);
        bool wrote = false, ok = false;
        switch (op.kind) {
            case 0: {
                char16_t* text = nullptr;
                if (ProfileReadString(op.section.c_str(), op.key.c_str(), &text, path.c_str())) {
                    if (!text) abort();
                    ProfileFreeString(text);
                }
                break;
            }
            case 1: {
                int32_t v = 0;
                ProfileReadInt(op.section.c_str(), op.key.c_str(), &v, path.c_str());
                break;
            }
            case 2:
                wrote = true;
                ok = ProfileWriteString(op.section.c_str(), op.key.c_str(), op.value.c_str(), path.c_str());
                break;
            case 3: {
                wrote = true;
                int32_t v = static_cast<int32_t>(kv::text::WcsToL(op.value.c_str(), nullptr, 10));
                ok = ProfileWriteInt(op.section.c_str(), op.key.c_str(), v, path.c_str());
                break;
            }
            case 4: {
                // The text rules alone, on the current text.
                std::u16string t = Text(before), v;
                profile::ReadValue(t, op.section, op.key, &v);
                if (!op.section.empty() && !op.key.empty()) {
                    std::u16string w = profile::ApplyWrite(t, op.section, op.key, op.value);
                    if (w.size() < t.size()) {
                        profile::SectionExtent e;
                        size_t at;
                        // Only a replaced value can shorten the text.
                        if (!profile::FindSection(t, op.section, &e) || !profile::FindKey(t, e, op.key, &at))
                            abort();
                    }
                }
                break;
            }
            case 5:
                ProfileCreate(path.c_str());
                if (ReadBytes(file).size() < 2 && access(file.c_str(), F_OK) == 0 && before.size() >= 2) abort();
                break;
        }
        if (!wrote) continue;
        const std::string after = ReadBytes(file);
        if (!ok) {
            if (after != before) abort();  // a failed write changed the file
            continue;
        }
        if (after.size() < 2 || static_cast<unsigned char>(after[0]) != 0xFF ||
            static_cast<unsigned char>(after[1]) != 0xFE)
            abort();
        std::u16string expect = op.value;
        if (op.kind == 3) expect = kv::text::Format(u"%d", {static_cast<int>(kv::text::WcsToL(op.value.c_str(), nullptr, 10))});
        if (Clean(op.section) && Clean(op.key) && op.key[0] != u' ' && Clean(expect) && !EndsInLineBracket(Text(before))) {
            std::u16string got;
            if (!profile::ReadValue(Text(after), op.section, op.key, &got) || got != expect) abort();
        }
    }
    os::SetFaultHook({});
    return 0;
}
