// File access of the profile operations: whole-file loads and crash-safe
// replacement, with counters and write batching. Faults are simulated
// through os::FaultSim (sites LoadOpen, LoadRead and the Replace* steps).
//
// A file is never rewritten in place: os::ReplaceFile writes the new content
// to a temporary file beside it, flushes it to storage and renames it over
// the old name. Whatever step fails (or if power is lost), the name holds
// either the complete old or the complete new content.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace profile::io {

// How often whole files were loaded from and written to storage (a write
// is one complete replacement, or the creation of a file).
struct Stats {
    uint64_t loads = 0;
    uint64_t writes = 0;
};
Stats GetStats();
void ResetStats();

// Largest profile read, in bytes: a complete profile is a few kilobytes. A
// larger file (or one that is not a regular file) is not read, which makes
// every setting take its default and leaves the file unwritten; the refusal
// is logged once.
constexpr int64_t kMaxFileBytes = 1 << 20;

// Reads the whole file at `path`. Fails when nothing exists there, it is not
// a regular file, is larger than kMaxFileBytes, cannot be opened (for
// reading and writing when `forWrite`) or read. Opening never blocks.
// Inside a batch *bytes points at the batch's copy (valid until the next
// load or replacement of the file) and *version is a number no other content
// of a batch has had; outside a batch the file is read into *scratch, *bytes
// points there and *version is 0.
bool LoadFileShared(std::u16string_view path, bool forWrite, std::string* scratch, const std::string** bytes,
                    uint64_t* version);

// Gives the file at `path` the content `bytes`, replacing any file of that
// name as os::ReplaceFile does (keeping its permissions; through a symbolic
// link, the file it names is replaced, never one outside the device root).
// On failure errno says why.
bool ReplaceFile(std::u16string_view path, std::string_view bytes);

// While a Batch for a path is alive, the loads and replacements of that
// file work on one copy in memory, loaded on first use; Commit (or the
// destructor) then writes the final content with one ReplaceFile. The
// file's final content is the same as without the batch, only written once
// and atomically. One batch at a time; a second one made while another is
// alive does nothing.
class Batch {
public:
    explicit Batch(std::u16string_view path);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Writes pending changes; true when there were none or they were written.
    bool Commit();

    // Process-wide switch for tests and benchmarks: when off, batches do
    // nothing and every operation goes to the file.
    static void SetEnabled(bool enabled);

private:
    friend bool LoadFileShared(std::u16string_view, bool, std::string*, const std::string**, uint64_t*);
    // Loads the file on first use; true when it may be used as asked.
    bool Ready(bool forWrite);
    static Batch* ActiveFor(std::u16string_view path);
    friend bool ReplaceFile(std::u16string_view, std::string_view);
    bool active_ = false;
    std::string nativePath_;
    std::u16string path_;
    bool loaded_ = false;  // the file was looked at
    bool readOk_ = false;  // it could be loaded for reading
    bool writeOk_ = false; // and opened for writing
    bool dirty_ = false;
    std::string bytes_;
    uint64_t version_ = 0;  // changes with every new content of bytes_
};

}  // namespace profile::io
