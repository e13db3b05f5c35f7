/*
 * Holds the user's festival list as one vector of records per kind, indexed by kind, with their
 * texts in a pooled allocator. It loads the list through ListFileReader, and keeps the file's
 * image and a stamp of the file as it was read or written. The image lets it tell unsaved changes
 * apart, detect edits on disk and merge them three ways. Queries fill one shared view of record
 * pointers, so a view is valid only until the next query, Clear, Swap or merge.
 */
#include "festivals/FestivalStore.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "festivals/ListFileWriter.h"
#include "platform/os/DeviceFiles.h"
#include "platform/os/ReadOpen.h"

namespace {

// Texts are pooled in blocks of this many units; a longer text gets a block
// of its own.
constexpr size_t kPoolBlock = 16384;
// Files are read in 64 KiB pieces, and the reader is fed each piece as it arrives.
constexpr size_t kReadChunk = 1 << 16;

}  // namespace

// Any text needing more than a quarter block, that is more than 4096 units, gets its own block.
// Shorter texts are bumped out of the current block. When the current block has too little room
// left, a fresh block is started and the old block's remainder is never used again.
const char16_t* FestivalStore::TextPool::Copy(const char16_t* text, size_t length) {
    const size_t need = length + 1;
    char16_t* at;
    if (need > kPoolBlock / 4) {
        blocks_.emplace_back(new char16_t[need]);
        at = blocks_.back().get();
    } else {
        if (need > left_) {
            blocks_.emplace_back(new char16_t[kPoolBlock]);
            next_ = blocks_.back().get();
            left_ = kPoolBlock;
        }
        at = next_;
        next_ += need;
        left_ -= need;
    }
    if (length) std::memcpy(at, text, length * sizeof(char16_t));
    at[length] = 0;
    return at;
}

// shrink_to_fit releases the vector's own storage as well as the blocks.
void FestivalStore::TextPool::Clear() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    next_ = nullptr;
    left_ = 0;
}

FestivalStore::FestivalStore() = default;

FestivalStore::~FestivalStore() { Clear(); }

FestivalRecord& FestivalStore::Append(int32_t kind) {
    // lists_ is indexed by the kind itself, so the caller must pass a kind in 1..7.
    FestivalRecord& record = lists_[kind].emplace_back();
    record.kind = kind;
    return record;
}

bool FestivalStore::LoadBytes(std::string_view bytes, festivals::ListLoadObserver* observer) {
    festivals::ListFileReader reader(*this, observer);
    reader.Feed(bytes);
    reader.Finish();
    // Bytes already in memory cannot fail to read, so this always reports success.
    return true;
}

bool FestivalStore::Load(std::u16string_view path, festivals::ListLoadObserver* observer) {
    return LoadPath(path, observer, true);
}

// Only a missing file returns false. A file that exists but cannot be opened or read still returns
// true, and the problem goes to the observer.
bool FestivalStore::LoadPath(std::u16string_view path, festivals::ListLoadObserver* observer, bool keepImage) {
    if (!os::FileExists(path)) {
        if (observer) observer->Failed(festivals::LoadProblem::NotFound);
        return false;
    }
    // Only a regular file is read: a folder, a pipe or a device is found but
    // cannot be read as a list (opening a pipe would wait for a writer, and
    // a device might never end).
    std::string why;
    std::FILE* file = os::OpenRegularStream(os::MapPath(path), &why);
    if (!file) {
        // The log line is written only when the open set errno to EINVAL.
        if (errno == EINVAL) os::LogLine("festival list " + os::MapPath(path) + " not read: " + why);
        // Found but not readable: nothing is added, and that is no failure.
        if (observer) observer->Failed(festivals::LoadProblem::Unreadable);
        return true;
    }
    // keepImage_ holds only for this read. Afterwards it returns to true, so a later load keeps
    // its image unless told otherwise.
    keepImage_ = keepImage;
    festivals::ListFileReader reader(*this, observer);
    std::unique_ptr<char[]> chunk(new char[kReadChunk]);
    size_t n;
    while ((n = std::fread(chunk.get(), 1, kReadChunk, file)) > 0) reader.Feed(std::string_view(chunk.get(), n));
    const bool readError = std::ferror(file);
    std::fclose(file);
    // After a failed read the lines before it count; the cut line does not.
    reader.Finish();
    // The stamp is taken only when the image is kept, since the stamp describes the file the image
    // came from.
    if (keepImage_) stamp_ = StampOf(path);
    keepImage_ = true;
    if (readError && observer) observer->Failed(festivals::LoadProblem::Unreadable);
    return true;
}

bool FestivalStore::LoadDefault() { return Load(kDefaultListPath); }

bool FestivalStore::LoadForReading(std::u16string_view path, festivals::ListLoadObserver* observer) {
    return LoadPath(path, observer, false);
}

void FestivalStore::Clear() {
    view_.clear();
    // The image and stamp are reset too, so a cleared store has no file to compare against.
    image_ = festivals::ListFileImage{};
    stamp_ = festivals::ListFileStamp{};
    for (auto& list : lists_) {
        list.clear();
        list.shrink_to_fit();
    }
    pool_.Clear();
}

bool FestivalStore::AddCopy(const FestivalRecord* record) {
    // Returns false for a null record or a kind outside 1..7. A reminder copies its reminder kind,
    // and every other kind copies its name.
    if (!record || !festivals::IsFestivalKind(record->kind)) return false;
    FestivalRecord& copy = Append(record->kind);
    copy.year = record->year;
    copy.month = record->month;
    copy.day = record->day;
    if (record->kind == SolarRemind) {
        copy.reminderKind = record->reminderKind;
    } else {
        copy.name.Assign(record->name.Get(), 0);
    }
    copy.detail.Assign(record->detail.Get(), 0);
    copy.selected = record->selected;
    copy.deleted = record->deleted;
    return true;
}

void FestivalStore::ViewKind(int32_t kind, int32_t reminderKind) {
    view_.clear();
    // An invalid kind, or a reminder query with an invalid reminder kind, leaves the view empty.
    if (!festivals::IsFestivalKind(kind)) return;
    if (kind == SolarRemind && !festivals::IsReminderKind(reminderKind)) return;
    for (FestivalRecord& r : lists_[kind]) {
        if (r.deleted) continue;
        if (kind == SolarRemind && r.reminderKind != reminderKind) continue;
        view_.push_back(&r);
    }
}

// Festivals and birthdays match on month == first and day == second. Weekly reminders match year
// == first, Monthly match year == second, and dated reminders are all taken. Only a bad kind
// returns false.
bool FestivalStore::ViewDate(int32_t first, int32_t second, int32_t kind, int32_t reminderKind) {
    view_.clear();
    if (!festivals::IsFestivalKind(kind)) return false;
    if (kind != SolarRemind) {
        for (FestivalRecord& r : lists_[kind])
            if (r.month == first && r.day == second) view_.push_back(&r);
        return true;
    }
    if (!festivals::IsReminderKind(reminderKind)) return true;
    for (FestivalRecord& r : lists_[kind]) {
        if (r.reminderKind != reminderKind) continue;
        const bool match = reminderKind == Weekly    ? r.year == first
                           : reminderKind == Monthly ? r.year == second
                                                     : true;  // every count-down / count-up
        if (match) view_.push_back(&r);
    }
    return true;
}

os::FileResult FestivalStore::SaveFile(std::u16string_view path) {
    festivals::ListFileImage next;
    festivals::BuildListFile(*this, &next);
    os::FileResult result = festivals::SaveListImage(next, path);
    // On failure the previous image and stamp stay, so the store still compares against the last
    // file it read or wrote.
    if (!result.Ok()) return result;
    // The file just written is what the next save starts from.
    stamp_ = StampOf(path, &next.bytes);
    image_ = std::move(next);
    return result;
}

bool FestivalStore::Save(std::u16string_view path) { return SaveFile(path).Ok(); }

bool FestivalStore::SaveDefault() { return Save(kDefaultListPath); }

bool FestivalStore::HasUnsavedChanges() const {
    // Without an image to compare against, the list counts as changed when it holds any record
    // that is not deleted.
    if (!image_.present || image_.lines.empty()) {
        for (int32_t k = festivals::kFirstKind; k <= festivals::kLastKind; ++k)
            for (const FestivalRecord& r : lists_[k])
                if (!r.deleted) return true;
        return false;
    }
    // Otherwise the list is changed when rebuilding the file gives bytes different from the image.
    return festivals::BuildListFile(*this, nullptr) != image_.bytes;
}

festivals::ListFileStamp FestivalStore::StampOf(std::u16string_view path, const std::string* content) {
    festivals::ListFileStamp stamp;
    const std::string native = os::MapPath(path);
    struct stat st;
    // A missing path, a failed stat or a file that is not regular all give a stamp with exists
    // false.
    if (native.empty() || stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return stamp;
    stamp.exists = true;
    stamp.size = st.st_size;
    stamp.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    // FNV-1a over the content: a change that keeps size and time shows too.
    uint64_t hash = 1469598103934665603ull;
    if (content) {
        for (unsigned char c : *content) hash = (hash ^ c) * 1099511628211ull;
    } else if (std::FILE* file = os::OpenRegularStream(native)) {
        std::unique_ptr<char[]> chunk(new char[kReadChunk]);
        size_t n;
        while ((n = std::fread(chunk.get(), 1, kReadChunk, file)) > 0)
            for (size_t i = 0; i < n; ++i) hash = (hash ^ static_cast<unsigned char>(chunk[i])) * 1099511628211ull;
        std::fclose(file);
    }
    stamp.hash = hash;
    return stamp;
}

bool FestivalStore::ChangedOnDisk(std::u16string_view path) const {
    const festivals::ListFileStamp now = StampOf(path);
    // A file that is missing now counts as unchanged. The modification time is recorded but not
    // compared; only size and hash are.
    if (!now.exists) return false;
    if (!stamp_.exists) return true;  // a file appeared where there was none
    return now.size != stamp_.size || now.hash != stamp_.hash;
}

void FestivalStore::Swap(FestivalStore& other) {
    std::swap(view_, other.view_);
    // The loop starts at index 0, so every slot of lists_ is swapped, including the one no kind
    // uses.
    for (int32_t k = 0; k <= festivals::kLastKind; ++k) std::swap(lists_[k], other.lists_[k]);
    std::swap(pool_, other.pool_);
    std::swap(image_, other.image_);
    std::swap(stamp_, other.stamp_);
}

bool FestivalStore::MergeFromDisk(std::u16string_view path) {
    FestivalStore theirs;
    // Fails when the file cannot be loaded or gives no image, and the store is left as it was.
    if (!theirs.Load(path) || !theirs.image_.present) return false;
    for (int32_t k = festivals::kFirstKind; k <= festivals::kLastKind; ++k) {
        // Their records by line text; each is matched at most once, in order.
        std::unordered_map<std::u16string, std::vector<unsigned>> byText;
        // Indices are pushed in reverse, so pop_back hands out the lowest index first. For
        // example, equal lines at 2 and 5 give [5, 2], and 2 is matched first.
        for (unsigned i = theirs.ListCount(k); i-- > 0;)
            byText[festivals::RecordLineText(theirs.lists_[k][i])].push_back(i);
        auto take = [&](const std::u16string& text) -> FestivalRecord* {
            auto it = byText.find(text);
            if (it == byText.end() || it->second.empty()) return nullptr;
            FestivalRecord* r = &theirs.lists_[k][it->second.back()];
            it->second.pop_back();
            return r;
        };
        for (unsigned i = 0; i < lists_[k].size(); ++i) {
            const FestivalRecord& mine = lists_[k][i];
            // A negative origin means the record was added after the load, so it is copied into
            // theirs unless deleted.
            const int32_t line = image_.OriginOf(k, i);
            if (line < 0) {
                if (!mine.deleted) theirs.AddCopy(&mine);
                continue;
            }
            FestivalRecord base;
            const festivals::ListLine& l = image_.lines[line];
            // The base is the record as it stood in the file this store read or last wrote, parsed
            // again from the kept image.
            if (!festivals::ListFileReader::ParseRecordLine(image_.encoding, k, LineText(l), &base)) continue;
            const std::u16string baseText = festivals::RecordLineText(base);
            const bool changed = mine.deleted || festivals::RecordLineText(mine) != baseText;
            if (!changed) continue;  // their version stands
            FestivalRecord* match = take(baseText);
            // The match is found by the base text, the line as it was, because our edit changed
            // the text itself.
            if (mine.deleted) {
                if (match) match->deleted = 1;
            } else if (match) {
                match->year = mine.year;
                match->month = mine.month;
                match->day = mine.day;
                match->reminderKind = mine.reminderKind;
                if (k != SolarRemind) match->name.Assign(mine.name.Get(), 0);
                match->detail.Assign(mine.detail.Get(), 0);
            } else {
                // Changed on both sides (or removed there): keep ours as well.
                theirs.AddCopy(&mine);
            }
        }
    }
    // After the swap this store holds the merged lists together with the disk file's image and
    // stamp. The view is cleared because it held pointers into the other store.
    Swap(theirs);
    view_.clear();
    return true;
}

std::string_view FestivalStore::LineText(const festivals::ListLine& line) const {
    // The line without its line end.
    std::string_view text(image_.bytes.data() + line.offset, line.length);
    const bool wide = image_.encoding == TextEncoding::Utf16LeMark || image_.encoding == TextEncoding::Utf16BeMark;
    const std::string_view lf = !wide ? std::string_view("\n", 1)
                                : image_.encoding == TextEncoding::Utf16LeMark ? std::string_view("\n\0", 2)
                                                                                : std::string_view("\0\n", 2);
    if (text.size() >= lf.size() && text.substr(text.size() - lf.size()) == lf) text.remove_suffix(lf.size());
    return text;
}

unsigned FestivalStore::ListCount(int32_t kind) const {
    // A kind outside 1..7 counts as an empty list.
    return festivals::IsFestivalKind(kind) ? static_cast<unsigned>(lists_[kind].size()) : 0;
}

FestivalRecord* FestivalStore::ListAt(int32_t kind, unsigned index) const {
    if (!festivals::IsFestivalKind(kind) || index >= lists_[kind].size()) return nullptr;
    // Returns null outside the range. The record is mutable even through a const store, and a
    // pointer stays valid only until that kind's list grows or is cleared.
    return const_cast<FestivalRecord*>(&lists_[kind][index]);
}
