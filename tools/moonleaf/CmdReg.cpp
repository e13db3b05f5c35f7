// moonleaf reg: the registry store for people and tests, as reg.exe would.
//
//   moonleaf reg query KEY [VALUE]
//   moonleaf reg set KEY VALUE dword|sz DATA
//   moonleaf reg delete KEY [VALUE]
//
// KEY is "HKEY_LOCAL_MACHINE\...", "HKLM\..." or a bare sub-key of
// HKEY_LOCAL_MACHINE. query prints one tab-separated line per value, the key
// in its full form, values sorted by name:
//
//   HKEY_LOCAL_MACHINE\SOFTWARE\X<TAB>IsHide<TAB>REG_DWORD<TAB>0x00000000 (0)
//   HKEY_LOCAL_MACHINE\SOFTWARE\X<TAB>Name<TAB>REG_SZ<TAB>text
//   HKEY_LOCAL_MACHINE\SOFTWARE\X<TAB>Blob<TAB>REG_BINARY<TAB>01 02 ff
//
// (the default value's name prints as "(default)"). A key, or value, that
// does not exist exits 1 with a message on stderr; so does a store that
// cannot be read. Malformed arguments exit 2.
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kv/base/KvText.h"
#include "platform/os/Registry.h"
#include "tools/moonleaf/CommandRegistry.h"

namespace {

// Serves as the help text given to the registry and as the tail of every usage error message.
constexpr const char* kUsage =
    "reg query KEY [VALUE] | reg set KEY VALUE dword|sz DATA | reg delete KEY [VALUE]"
    "  (query prints KEY<TAB>VALUE<TAB>REG_DWORD<TAB>0x0000002a (42) or KEY<TAB>VALUE<TAB>REG_SZ<TAB>text;"
    " exit 1 when not found)";

int UsageError(const char* message) {
    std::fprintf(stderr, "moonleaf reg: %s\nusage: moonleaf %s\n", message, kUsage);
    return moonleaf::kUsageError;
}

// Reports a registry call's failure code as text, naming the key or "key\value" involved, and
// exits with status 1.
int Fail(LONG r, const std::string& what) {
    std::fprintf(stderr, "moonleaf reg: %s: %s\n", what.c_str(), os::RegistryErrorText(r).c_str());
    return 1;
}

std::string Shown(const os::RegValueEntry& e) {
    char buf[64];
    // A REG_DWORD is decoded only when it has exactly 4 bytes. With any other length it falls
    // through to the hex dump and is labelled "REG_TYPE4", since it is not REG_BINARY.
    if (e.type == REG_DWORD && e.data.size() == 4) {
        // The bytes are little-endian: 2a 00 00 00 reads as 0x0000002a (42). The top byte is
        // widened to uint32_t before the 24-bit shift.
        uint32_t v = e.data[0] | (e.data[1] << 8) | (e.data[2] << 16) | (uint32_t(e.data[3]) << 24);
        std::snprintf(buf, sizeof buf, "REG_DWORD\t0x%08" PRIx32 " (%" PRIu32 ")", v, v);
        return buf;
    }
    if (e.type == REG_SZ) {
        std::u16string text;
        // The data is read as UTF-16LE pairs and stops at the first NUL character. A trailing odd
        // byte is ignored.
        for (size_t i = 0; i + 1 < e.data.size(); i += 2) {
            char16_t c = static_cast<char16_t>(e.data[i] | (e.data[i + 1] << 8));
            if (c == 0) break;
            text += c;
        }
        std::string out = "REG_SZ\t";
        // Newline, tab and backslash are escaped, so each value stays on one tab-separated line.
        // Because backslash itself is escaped, "\\n" cannot be confused with an escaped newline.
        for (char c : kv::text::ToUtf8(text)) {
            if (c == '\n') out += "\\n";
            else if (c == '\t') out += "\\t";
            else if (c == '\\') out += "\\\\";
            else out += c;
        }
        return out;
    }
    // Any other type is shown as "REG_TYPE" plus its number. The data becomes space-separated
    // two-digit hex, for example "01 02 ff".
    std::string out = e.type == REG_BINARY ? "REG_BINARY\t" : "REG_TYPE" + std::to_string(e.type) + "\t";
    for (size_t i = 0; i < e.data.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s%02x", i ? " " : "", e.data[i]);
        out += buf;
    }
    return out;
}

int Query(const std::string& key, const char* value) {
    std::vector<os::RegValueEntry> values;
    LONG r = os::RegListValues(key, &values);
    if (r != ERROR_SUCCESS) return Fail(r, key);
    bool found = false;
    for (const auto& e : values) {
        // Value names are matched case-insensitively. An empty name is the default value.
        if (value && strcasecmp(e.name.c_str(), value) != 0) continue;
        found = true;
        std::printf("%s\t%s\t%s\n", key.c_str(), e.name.empty() ? "(default)" : e.name.c_str(), Shown(e).c_str());
    }
    // A named value that is missing is reported as ERROR_FILE_NOT_FOUND on "key\value". With no
    // value named, a key that has no values prints nothing and still exits 0.
    if (value && !found) return Fail(ERROR_FILE_NOT_FOUND, key + "\\" + value);
    return 0;
}

int Set(const std::string& key, const char* value, const std::string& type, const char* data) {
    std::vector<BYTE> bytes;
    DWORD regType;
    if (type == "dword") {
        // Decimal, or hexadecimal after "0x"; a leading 0 is not octal.
        const bool hex = data[0] == '0' && (data[1] == 'x' || data[1] == 'X');
        const char* digits = hex ? data + 2 : data;
        errno = 0;
        char* end = nullptr;
        unsigned long long v = std::strtoull(digits, &end, hex ? 16 : 10);
        // The isxdigit test rejects input that strtoull would otherwise take: leading spaces, a
        // sign, or no digits at all. For example, "-1" and "0x" are refused. A decimal string such
        // as "a" passes isxdigit but leaves *end unparsed, so it is refused too.
        if (!std::isxdigit(static_cast<unsigned char>(*digits)) || errno || *end || v > 0xffffffffull)
            return UsageError("dword DATA must be 0..4294967295 or 0x0..0xffffffff");
        // The value is stored little-endian: 42 becomes 2a 00 00 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
        regType = REG_DWORD;
    } else if (type == "sz") {
        // The text is stored as UTF-16LE with a two-byte terminator: "ab" becomes 61 00 62 00 00
        // 00, six bytes in all.
        std::u16string text = kv::text::FromUtf8(data);
        for (char16_t c : text) {
            bytes.push_back(static_cast<BYTE>(c & 0xff));
            bytes.push_back(static_cast<BYTE>(c >> 8));
        }
        bytes.push_back(0);
        bytes.push_back(0);
        regType = REG_SZ;
    } else {
        return UsageError("TYPE must be dword or sz");
    }
    HKEY h = nullptr;
    // Creates the key when it is missing and opens it otherwise, so set also makes new keys.
    LONG r = RegCreateKeyExW(HKEY_LOCAL_MACHINE, os::SubKeyOf(key).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &h, nullptr);
    if (r != ERROR_SUCCESS) return Fail(r, key);
    r = RegSetValueExW(h, kv::text::FromUtf8(value).c_str(), 0, regType, bytes.data(), static_cast<DWORD>(bytes.size()));
    // The handle is closed before the result is checked, so it is released on both the success and
    // the failure path.
    RegCloseKey(h);
    return r == ERROR_SUCCESS ? 0 : Fail(r, key + "\\" + value);
}

int Delete(const std::string& key, const char* value) {
    // With no value named, the key itself is deleted rather than one of its values.
    if (!value) {
        LONG r = RegDeleteKeyW(HKEY_LOCAL_MACHINE, os::SubKeyOf(key).c_str());
        return r == ERROR_SUCCESS ? 0 : Fail(r, key);
    }
    HKEY h = nullptr;
    LONG r = RegOpenKeyExW(HKEY_LOCAL_MACHINE, os::SubKeyOf(key).c_str(), 0, KEY_ALL_ACCESS, &h);
    if (r != ERROR_SUCCESS) return Fail(r, key);
    r = RegDeleteValueW(h, kv::text::FromUtf8(value).c_str());
    RegCloseKey(h);
    return r == ERROR_SUCCESS ? 0 : Fail(r, key + "\\" + value);
}

// "HKEY_CURRENT_USER\..." and the other hives' names, long or short: the
// store holds HKEY_LOCAL_MACHINE only.
bool NamesOtherHive(const char* key) {
    // Skips leading separators, then upper-cases the first path component. "hkcu\Software" yields
    // "HKCU", which returns true. "HKEY_USERS\X" returns true through the "HKEY_" prefix. A bare
    // "Software\X" returns false.
    key += std::strspn(key, "\\/");
    std::string first(key, std::strcspn(key, "\\/"));
    for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (first == "HKLM" || first == "HKEY_LOCAL_MACHINE") return false;
    return first.rfind("HKEY_", 0) == 0 || first == "HKCU" || first == "HKCR" || first == "HKU" || first == "HKCC";
}

int Run(int argc, char** argv) {
    if (argc < 3) return UsageError("missing arguments");
    std::string verb = argv[1];
    std::string key = os::NormalizeKeyPath(argv[2]);
    // A key equal to the hive itself is refused, so set and delete always act on a key below
    // HKEY_LOCAL_MACHINE.
    if (key.empty() || key == "HKEY_LOCAL_MACHINE" || NamesOtherHive(argv[2])) return UsageError("KEY must name a key below HKEY_LOCAL_MACHINE");
    // argv[1] is the verb and argv[2] the key, so query and delete accept argc of 3, or 4 when a
    // value is named.
    if (verb == "query" && argc <= 4) return Query(key, argc == 4 ? argv[3] : nullptr);
    if (verb == "set" && argc == 6) return Set(key, argv[3], argv[4], argv[5]);
    if (verb == "delete" && argc <= 4) return Delete(key, argc == 4 ? argv[3] : nullptr);
    // A known verb with the wrong argument count gets a different message from an unknown verb.
    return UsageError(verb == "query" || verb == "set" || verb == "delete" ? "wrong number of arguments"
                                                                            : "unknown action (query, set or delete)");
}

moonleaf::RegisterCommand reg("reg", kUsage, &Run);

}  // namespace
