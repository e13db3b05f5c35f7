// The profile file operations. Each one works on the whole file: it loads
// it, searches the text (see ProfileFormat.h) and either copies a value out
// or writes the file again; nothing is cached between calls (except inside
// an io::Batch). Paths are device, native or relative paths (os::MapPath).
// A file must start with FF FE; on any other file every operation fails and
// leaves it unchanged. All return true on success, false on any failure.
#pragma once
#include <cstdint>

// On success *result receives a new zero-terminated copy of the value,
// which the caller releases with ProfileFreeString.
bool ProfileReadString(const char16_t* section, const char16_t* key, char16_t** result,
                       const char16_t* path);
void ProfileFreeString(char16_t* text);

// Sets the key's value, creating the section or key as needed.
bool ProfileWriteString(const char16_t* section, const char16_t* key, const char16_t* value,
                        const char16_t* path);

// Reads the value as wcstol does in base 10 on the device (32-bit long):
// leading blanks, a sign, digits up to the first other unit, saturating at
// the 32-bit limits; a value without digits reads as 0 with success.
bool ProfileReadInt(const char16_t* section, const char16_t* key, int32_t* result,
                    const char16_t* path);
// Writes the value as "%d".
bool ProfileWriteInt(const char16_t* section, const char16_t* key, int32_t value,
                     const char16_t* path);

// Creates a file holding only FF FE, replacing any file of that name. The
// path must end in ".ini" (any letter case) after at least one more unit,
// hold a folder separator ('\' or '/'), and name an existing folder (which
// is not created).
bool ProfileCreate(const char16_t* path);
