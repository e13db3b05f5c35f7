// moonleaf skin FOLDER: builds the widget's layout over FOLDER/widgetcalendar.ini
// as the widget does (creating the file and writing missing defaults), then
// prints every bound setting as read, "Section.Key=value", in binding order.
#include <cstdio>
#include <string>

#include "platform/kv/base/KvText.h"
#include "platform/os/DeviceFiles.h"
#include "platform/os/ReadOpen.h"
#include "tools/moonleaf/CommandRegistry.h"
#include "widget/model/WidgetLayout.h"

namespace {

// FOLDER joined with the file name; a device folder ("\A\B") keeps the
// device's separator.
std::u16string SkinPath(const std::u16string& folder) {
    std::u16string path = folder;
    if (path.empty() || (path.back() != u'/' && path.back() != u'\\'))
        path += (path[0] == u'\\') ? u'\\' : u'/';
    return path + WidgetLayout::kFileName;
}

bool HasMark(const std::u16string& path) {
    FILE* f = os::OpenRegularStream(os::MapPath(path));
    if (!f) return false;
    unsigned char mark[2] = {0, 0};
    size_t got = std::fread(mark, 1, 2, f);
    std::fclose(f);
    return got == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
}

int RunSkin(int argc, char** argv) {
    if (argc != 2 || !*argv[1]) {
        std::fprintf(stderr, "usage: moonleaf skin FOLDER\n");
        return moonleaf::kUsageError;
    }
    std::u16string folder;
    if (!moonleaf::FileNameArg("skin", argv[1], &folder)) return moonleaf::kUsageError;
    if (!os::IsDirectory(folder)) {
        std::fprintf(stderr, "moonleaf skin: no folder '%s'\n", argv[1]);
        return 1;
    }
    std::u16string path = SkinPath(folder);
    WidgetLayout layout(path.c_str());
    if (!HasMark(path))
        std::fprintf(stderr,
                     "moonleaf skin: warning: '%s' is not a UTF-16 profile (no FF FE mark) "
                     "or cannot be read; the defaults are shown and nothing was written\n",
                     os::MapPath(path).c_str());
    for (const ProfileSetting* s : layout.Bindings()) {
        std::string value = s->IsString() ? kv::text::ToUtf8(s->StringValue())
                                          : std::to_string(s->IntValue());
        std::printf("%s.%s=%s\n", kv::text::ToUtf8(s->Section()).c_str(),
                    kv::text::ToUtf8(s->Key()).c_str(), value.c_str());
    }
    return 0;
}

moonleaf::RegisterCommand reg("skin", "skin FOLDER   create or complete FOLDER/widgetcalendar.ini and print the layout as read",
                              &RunSkin);

}  // namespace
