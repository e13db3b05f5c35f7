// One section/key binding of a settings object, with its default. Binding
// reads the key from the file named by CurrentProfilePath(); when the key
// cannot be read, the default is the value and is written into the file.
// Nothing is written at any other time.
#pragma once
#include <cstdint>
#include <string>

class ProfileSetting {
public:
    ProfileSetting() = default;

    // Binds an integer setting and reads it (or writes its default).
    void BindInt(const char16_t* section, const char16_t* key, int32_t defaultValue);
    // Binds a text setting and reads it (or writes its default). A null
    // default is the empty text.
    void BindString(const char16_t* section, const char16_t* key, const char16_t* defaultValue);
    // Back to the unbound state.
    void Clear();

    // Section and key names: static texts, not owned; null until bound.
    const char16_t* Section() const { return section; }
    const char16_t* Key() const { return key; }
    bool IsString() const { return isString != 0; }
    int32_t IntDefault() const { return intDefault; }
    int32_t IntValue() const { return intValue; }
    const char16_t* StringDefault() const { return stringDefault.c_str(); }
    const char16_t* StringValue() const { return stringValue.c_str(); }

private:
    const char16_t* section = nullptr;
    const char16_t* key = nullptr;
    int32_t intDefault = 0;
    int32_t intValue = 0;
    std::u16string stringDefault;
    std::u16string stringValue;
    uint8_t isString = 0;
};
