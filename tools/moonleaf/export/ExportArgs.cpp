#include "tools/moonleaf/export/ExportArgs.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "festivals/FestivalStore.h"
#include "platform/kv/base/KvText.h"
#include "platform/os/DeviceFiles.h"
#include "tools/moonleaf/DateArg.h"

namespace moonleaf {

namespace {

bool ParseYear(const char* text, int32_t* year) {
    if (!text || !*text) return false;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (*end || v < 1 || v > 9999) return false;
    *year = static_cast<int32_t>(v);
    return true;
}

// The widget store reads "sys_festivals.txt" from its folder; a list under
// another name is offered to it through a private folder holding a link,
// removed at exit.
std::string g_listFolder;
void RemoveListFolder() {
    std::error_code ec;
    if (!g_listFolder.empty()) std::filesystem::remove_all(g_listFolder, ec);
}

}  // namespace

bool TakeExportArg(int argc, char** argv, int* i, bool allowBuiltin, ExportArgs* args, std::string* error) {
    const char* a = argv[*i];
    const bool hasValue = *i + 1 < argc;
    if (!std::strcmp(a, "--list")) {
        if (!hasValue || args->list) {
            *error = "--list needs one FILE";
            return true;
        }
        args->list = argv[++*i];
        return true;
    }
    if (!std::strcmp(a, "--from") || !std::strcmp(a, "--to")) {
        int32_t* year = a[2] == 'f' ? &args->range.fromYear : &args->range.toYear;
        if (!hasValue || !ParseYear(argv[*i + 1], year)) {
            *error = std::string(a) + " needs a YEAR (1..9999)";
            return true;
        }
        ++*i;
        return true;
    }
    if (allowBuiltin && !std::strcmp(a, "--builtin")) {
        args->range.builtin = true;
        return true;
    }
    return false;
}

void DefaultYears(ExportArgs* args) {
    const int32_t thisYear = TodayDate().year;
    if (!args->range.fromYear) args->range.fromYear = args->range.toYear ? args->range.toYear - 9 : thisYear;
    if (!args->range.toYear) args->range.toYear = args->range.fromYear + 9;
}

bool UseList(const ExportArgs& args, std::string* error) {
    if (!args.list) {
        FestivalStore::SetWidgetFolder(os::FolderOf(FestivalStore::kDefaultListPath));
        return true;
    }
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::absolute(args.list, ec);
    if (ec || !std::filesystem::is_regular_file(target, ec)) {
        *error = std::string("cannot read list file '") + args.list + "'";
        return false;
    }
    std::string tmpl = (std::filesystem::temp_directory_path(ec) / "moonleaf-export.XXXXXX").string();
    if (ec || !mkdtemp(tmpl.data())) {
        *error = "cannot make a temporary folder";
        return false;
    }
    g_listFolder = tmpl;
    std::atexit(RemoveListFolder);
    std::filesystem::create_symlink(target, g_listFolder + "/" + kvtext::ToUtf8(FestivalStore::kListFileName), ec);
    if (ec) {
        *error = "cannot link the list file";
        return false;
    }
    FestivalStore::SetWidgetFolder(kvtext::FromUtf8(g_listFolder + "/"));
    return true;
}

}  // namespace moonleaf
