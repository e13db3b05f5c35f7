#include "festivals/FestivalStore.h"

#include <cstdio>
#include <cstring>

#include "festivals/ListFileWriter.h"
#include "platform/os/DeviceFiles.h"

namespace {

// Texts are pooled in blocks of this many units; a longer text gets a block
// of its own.
constexpr size_t kPoolBlock = 16384;
constexpr size_t kReadChunk = 1 << 16;

}  // namespace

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

void FestivalStore::TextPool::Clear() {
    blocks_.clear();
    blocks_.shrink_to_fit();
    next_ = nullptr;
    left_ = 0;
}

FestivalStore::FestivalStore() = default;

FestivalStore::~FestivalStore() { Clear(); }

FestivalRecord& FestivalStore::Append(int32_t kind) {
    FestivalRecord& record = lists_[kind].emplace_back();
    record.kind = kind;
    return record;
}

bool FestivalStore::LoadBytes(std::string_view bytes, ListLoadObserver* observer) {
    ListFileReader reader(*this, observer);
    bool ok = reader.Feed(bytes) && reader.Finish();
    if (!ok && observer) observer->Failed(LoadProblem::Utf8File);
    return ok;
}

bool FestivalStore::Load(std::u16string_view path, ListLoadObserver* observer) {
    if (!os::FileExists(path)) {
        if (observer) observer->Failed(LoadProblem::NotFound);
        return false;
    }
    // Only a regular file is read: a folder, a pipe or a device is found but
    // cannot be read as a list (and a device might never end).
    std::FILE* file = os::FileSize(path) >= 0 ? std::fopen(os::MapPath(path).c_str(), "rb") : nullptr;
    if (!file) {
        // Found but not readable: nothing is added, and that is no failure.
        if (observer) observer->Failed(LoadProblem::Unreadable);
        return true;
    }
    ListFileReader reader(*this, observer);
    std::unique_ptr<char[]> chunk(new char[kReadChunk]);
    bool utf8 = false;
    size_t n;
    while ((n = std::fread(chunk.get(), 1, kReadChunk, file)) > 0) {
        if (!reader.Feed(std::string_view(chunk.get(), n))) {
            utf8 = true;
            break;
        }
    }
    const bool readError = !utf8 && std::ferror(file);
    std::fclose(file);
    if (utf8) {
        if (observer) observer->Failed(LoadProblem::Utf8File);
        return false;
    }
    if (readError) {
        // Reading stops at the failed read: the lines before it count, the
        // cut line does not.
        if (observer) observer->Failed(LoadProblem::Unreadable);
        return true;
    }
    if (!reader.Finish()) {
        if (observer) observer->Failed(LoadProblem::Utf8File);
        return false;
    }
    return true;
}

bool FestivalStore::LoadDefault() { return Load(kDefaultListPath); }

void FestivalStore::Clear() {
    view_.clear();
    for (auto& list : lists_) {
        list.clear();
        list.shrink_to_fit();
    }
    pool_.Clear();
}

bool FestivalStore::AddCopy(const FestivalRecord* record) {
    if (!record || !IsFestivalKind(record->kind)) return false;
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
    if (!IsFestivalKind(kind)) return;
    if (kind == SolarRemind && !IsReminderKind(reminderKind)) return;
    for (FestivalRecord& r : lists_[kind]) {
        if (r.deleted) continue;
        if (kind == SolarRemind && r.reminderKind != reminderKind) continue;
        view_.push_back(&r);
    }
}

bool FestivalStore::ViewDate(int32_t first, int32_t second, int32_t kind, int32_t reminderKind) {
    view_.clear();
    if (!IsFestivalKind(kind)) return false;
    if (kind != SolarRemind) {
        for (FestivalRecord& r : lists_[kind])
            if (r.month == first && r.day == second) view_.push_back(&r);
        return true;
    }
    if (!IsReminderKind(reminderKind)) return true;
    for (FestivalRecord& r : lists_[kind]) {
        if (r.reminderKind != reminderKind) continue;
        const bool match = reminderKind == Weekly    ? r.year == first
                           : reminderKind == Monthly ? r.year == second
                                                     : true;  // every count-down / count-up
        if (match) view_.push_back(&r);
    }
    return true;
}

bool FestivalStore::Save(std::u16string_view path) const { return WriteListFile(*this, path); }

bool FestivalStore::SaveDefault() const { return Save(kDefaultListPath); }

unsigned FestivalStore::ListCount(int32_t kind) const {
    return IsFestivalKind(kind) ? static_cast<unsigned>(lists_[kind].size()) : 0;
}

FestivalRecord* FestivalStore::ListAt(int32_t kind, unsigned index) const {
    if (!IsFestivalKind(kind) || index >= lists_[kind].size()) return nullptr;
    return const_cast<FestivalRecord*>(&lists_[kind][index]);
}
