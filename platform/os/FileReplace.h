// Crash-safe replacement of a whole file, the one way the programs write a
// file they keep.
//
// The content goes to a temporary file in the target's folder, is flushed to
// storage, gets a temporary name and is renamed over the target; the folder
// is flushed last. Whatever step fails (or if the process dies), the target
// holds either its complete old or its complete new content, and a failing
// step removes the temporary file.
//
//   temporary name   .<target name>.mltmp-<16 random hex digits>
//
// Where the file system allows, the temporary file has no name until its
// content is complete (O_TMPFILE), so a killed writer leaves nothing behind;
// otherwise the name is made with O_EXCL|O_NOFOLLOW. The writer holds a lock
// on the temporary file while it exists, and every replacement first removes
// the temporaries of the same target whose writer is gone
// (RemoveStaleTemps).
//
// Symbolic links: a link at the target's name is followed and the file it
// names is replaced. A target below the device root must stay there: when
// the resolved path leaves the root, nothing is written and the failure
// names the link. Targets outside the root are written where they lead.
//
// The replaced file keeps the old file's permission bits (and owner, where
// allowed); a new file gets `newMode` less the umask, or exactly `mode` when
// that is given.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/FileResult.h"

namespace os {

// Receives the content of a replacement piece by piece (buffered).
class FileSink {
public:
    // Appends `bytes`; false once writing failed (errno says why).
    virtual bool Put(std::string_view bytes) = 0;

protected:
    ~FileSink() = default;
};

struct ReplaceOptions {
    // The permission bits of the result, whatever the old file had.
    std::optional<mode_t> mode;
    // Of a new file when `mode` is not given (the umask applies).
    mode_t newMode = 0666;
    // Refuse (EACCES) to replace a file that may not be written: one the
    // caller lacks write permission for, or one with no write bit at all
    // (read-only for every user, root included).
    bool keepReadOnly = false;
};

// Replaces the file at the native path `path` with `bytes`.
FileResult ReplaceFile(const std::string& path, std::string_view bytes, const ReplaceOptions& options = {});

// Replaces it with what `content` puts into the sink. `content` returns
// false to abandon the replacement (the old file stays).
FileResult ReplaceFile(const std::string& path, const std::function<bool(FileSink&)>& content,
                       const ReplaceOptions& options = {});

// Where a write to the native `path` would land after following links at its
// name: the resolved path, or the failure ReplaceFile would give (a link
// leading out of the device root, a missing folder). For writers that cannot
// go through ReplaceFile, such as a database.
FileResult ResolveWriteTarget(const std::string& path, std::string* resolved);

// Removes the temporary files of `path` left by writers that are gone (killed
// before they could clean up). Returns how many were removed.
int RemoveStaleTemps(const std::string& path);

// Whether `name` (a bare file name) is a temporary file of ReplaceFile.
bool IsReplaceTempName(std::string_view name);

}  // namespace os
