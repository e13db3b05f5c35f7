/*
 * Binds one setting to a section and key of the profile named by CurrentProfilePath(), taking the
 * stored value or, when the key cannot be read, writing the default so the file holds it; a
 * missing path, section or key leaves the default unread and unwritten.
 */
#include "profile/ProfileSetting.h"

#include "profile/ProfileFile.h"
#include "profile/SettingsProfile.h"

void ProfileSetting::BindInt(const char16_t* sectionName, const char16_t* keyName, int32_t defaultValue) {
    section = sectionName;
    key = keyName;
    intDefault = intValue = defaultValue;
    isString = 0;
    const char16_t* path = CurrentProfilePath();
    if (section && key && path) {
        // On a failed read the default is put back before writing, so the value and the file
        // agree.
        if (!ProfileReadInt(section, key, &intValue, path)) {
            intValue = intDefault;
            ProfileWriteInt(section, key, intValue, path);  // best effort
        }
    }
}

void ProfileSetting::BindString(const char16_t* sectionName, const char16_t* keyName,
                                const char16_t* defaultValue) {
    isString = 1;
    section = sectionName;
    key = keyName;
    stringDefault.assign(defaultValue ? defaultValue : u"");
    stringValue = stringDefault;
    const char16_t* path = CurrentProfilePath();
    if (section && key && path) {
        char16_t* text = nullptr;
        if (ProfileReadString(section, key, &text, path)) {
            // The text is copied before ProfileFreeString releases it.
            stringValue.assign(text);
            ProfileFreeString(text);
        } else {
            ProfileWriteString(section, key, stringValue.c_str(), path);  // best effort
        }
    }
}

// Assigning a fresh object nulls section and key and empties both strings.
void ProfileSetting::Clear() { *this = ProfileSetting(); }
