#include "profile/SettingsProfile.h"

#include "platform/os/DeviceFiles.h"
#include "platform/os/FileReplace.h"
#include "profile/ProfileFile.h"

namespace {

const char16_t* g_currentPath = nullptr;

// An address inside this code: its module is the library the profile code
// was linked into.
const int kModuleMarker = 0;

}  // namespace

const char16_t* CurrentProfilePath() { return g_currentPath; }

SettingsProfile::SettingsProfile(const char16_t* fileName) {
    SetFileName(fileName);
    EnsureFile();
    SettingsProfile::LoadSettings();
}

SettingsProfile::SettingsProfile(const char16_t* fileName, CollectWrites) {
    SetFileName(fileName);
    construction_.emplace(path);
    EnsureFile();
    SettingsProfile::LoadSettings();
}

bool SettingsProfile::CommitConstruction() {
    if (!construction_) return true;
    const bool ok = construction_->Commit();
    construction_.reset();
    return ok;
}

SettingsProfile::~SettingsProfile() {
    if (g_currentPath == path.c_str()) g_currentPath = nullptr;
}

void SettingsProfile::LoadSettings() { version.BindInt(u"Config", u"iniVersion", 100); }

void SettingsProfile::SetFileName(const char16_t* name) {
    std::u16string_view asked = name ? name : u"config.ini";
    if (asked.find_first_of(u"\\/") != std::u16string_view::npos) {
        path.assign(asked);
    } else {
        std::u16string module = os::ModuleFileName(&kModuleMarker);
        // Without the module's name, the asked-for name rather than a fixed
        // "config.ini", so the file is at least the one the caller meant.
        path = module.empty() ? std::u16string(asked) : os::FolderOf(module).append(asked);
    }
    g_currentPath = path.c_str();
}

bool SettingsProfile::EnsureFile() {
    // Temporary files of writers that died while replacing this profile.
    os::RemoveStaleTemps(os::MapPath(path));
    if (os::FileExists(path)) return true;
    return ProfileCreate(path.c_str());
}
