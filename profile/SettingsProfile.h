// Base class of a settings object over one profile file. Construction
// names the file (SetFileName), creates it when missing (EnsureFile) and
// binds the base setting Config/iniVersion (default 100). A derived class
// then clears and binds its own settings in its own LoadSettings, called
// from its own constructor, so the base binding always comes first.
#pragma once
#include <optional>
#include <string>

#include "profile/ProfileIo.h"
#include "profile/ProfileSetting.h"

// The path of the most recently named settings object, which every
// binding reads and writes; null when there is none (or it was destroyed).
const char16_t* CurrentProfilePath();

class SettingsProfile {
public:
    explicit SettingsProfile(const char16_t* fileName);
    virtual ~SettingsProfile();
    SettingsProfile(const SettingsProfile&) = delete;
    SettingsProfile& operator=(const SettingsProfile&) = delete;

    // Binds this class level's settings.
    virtual void LoadSettings();

    // Builds the path and makes it the CurrentProfilePath. A bare file name
    // is placed in the folder of the module holding this code (the widget
    // library), null meaning "config.ini" there. A name that holds a folder
    // separator ('\' or '/') is a path already and is used as given. When the
    // module's file name cannot be found, the name alone is the path.
    void SetFileName(const char16_t* name);
    // Removes the temporary files that writers of the file left when they
    // died, then creates the file (mark only) when nothing exists at the path.
    bool EnsureFile();

    const char16_t* Path() const { return path.c_str(); }
    const ProfileSetting& Version() const { return version; }

protected:
    // For a derived class that binds its settings in its constructor: every
    // write of the construction (the new file's mark, the base binding's
    // default and the derived defaults) is collected in memory until
    // CommitConstruction, so a first start writes the file once, whole.
    struct CollectWrites {};
    SettingsProfile(const char16_t* fileName, CollectWrites);
    // Writes what the construction collected; false when that failed.
    bool CommitConstruction();

    ProfileSetting version;

private:
    std::u16string path;
    std::optional<profile::io::Batch> construction_;
};
