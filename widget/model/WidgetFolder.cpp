#include "widget/model/WidgetFolder.h"

#include "platform/os/DeviceFiles.h"

namespace widget::folder {
namespace {

// The device's module file names hold at most 260 characters.
constexpr size_t kMaxPath = 260;

// Its address identifies the module (plug-in or program) this code is in.
const char kModuleAnchor = 0;

// Made on first use and freed by Release, not by static destructors: the
// library entry also runs while the process exits, after the static objects
// of the library are gone.
std::u16string* gModuleName = nullptr;
std::u16string* gOverride = nullptr;

std::u16string& ModuleName() {
    if (!gModuleName) gModuleName = new std::u16string;
    return *gModuleName;
}

std::u16string& Override() {
    if (!gOverride) gOverride = new std::u16string;
    return *gOverride;
}

}  // namespace

void RecordModule() {
    std::u16string name = os::ModuleFileName(&kModuleAnchor);
    if (name.size() > kMaxPath) name.clear();  // would not fit the device's buffer
    ModuleName() = std::move(name);
}

std::u16string Folder() {
    if (!Override().empty()) return Override();
    if (ModuleName().empty()) RecordModule();
    return os::FolderOf(ModuleName());
}

std::u16string File(const char16_t* name) { return Folder() + (name ? name : u""); }

void SetOverride(std::u16string folder) { Override() = std::move(folder); }

void Release() {
    delete gModuleName;
    gModuleName = nullptr;
    delete gOverride;
    gOverride = nullptr;
}

}  // namespace widget::folder
