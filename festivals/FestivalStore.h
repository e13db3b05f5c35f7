// FestivalStore: the user's festival records, one list per kind in the order
// they were read or added, and one non-owning view that the editor fills by
// kind (ViewKind) and the widget by date (ViewDate). Records never move: a
// pointer from ViewAt stays valid until Clear, Reload or the store's end.
// One thread only (the UI thread of the editor or of the widget).
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "festivals/FestivalRecord.h"
#include "festivals/ListFileReader.h"

class FestivalStore {
public:
    FestivalStore();
    ~FestivalStore();
    FestivalStore(const FestivalStore&) = delete;
    FestivalStore& operator=(const FestivalStore&) = delete;

    // Appends the records of the list file at `path` (device, native or
    // relative path). False only when no file exists there or the file is in
    // the UTF-8 form; true otherwise, also when it cannot be read or holds no
    // usable line. Skipped lines are reported to `observer` only.
    bool Load(std::u16string_view path, ListLoadObserver* observer = nullptr);
    // The same over the bytes of a list file held in memory.
    bool LoadBytes(std::string_view bytes, ListLoadObserver* observer = nullptr);
    // Editor: the device list file \Widgets\Moonleaf\sys_festivals.txt.
    bool LoadDefault();
    // Frees every record and empties the lists and the view.
    void Clear();

    // Appends a copy of `record` to the list of its kind (1..7; false for a
    // null record or another kind). Kinds 1-6 copy the name and take no
    // reminder kind; kind 7 copies the reminder kind and takes no name.
    bool AddCopy(const FestivalRecord* record);

    // View = the undeleted records of `kind` (kind 7: of `reminderKind`
    // only), in list order. Empty for a kind outside 1..7 or, for kind 7, a
    // reminder kind outside 1..4.
    void ViewKind(int32_t kind, int32_t reminderKind);
    // View = the records of `kind` that fall on a day, in list order:
    //   kinds 1-6: month == first && day == second (first, second = the
    //              day's month and day in the kind's calendar);
    //   kind 7:    records of `reminderKind`; Weekly when year == first
    //              (weekday 1..7), Monthly when year == second (day of the
    //              month), CountDown and CountUp always.
    // False with an empty view for a kind outside 1..7.
    bool ViewDate(int32_t first, int32_t second, int32_t kind, int32_t reminderKind);
    unsigned ViewCount() const { return static_cast<unsigned>(view_.size()); }
    // The record at `index` of the view, or null.
    FestivalRecord* ViewAt(unsigned index) const { return index < view_.size() ? view_[index] : nullptr; }

    // Writes the undeleted records as a list file (ANSI form), replacing the
    // file at `path` atomically: the old file stays whole unless the new one
    // was written completely. False when anything failed.
    bool Save(std::u16string_view path) const;
    // Save to \Widgets\Moonleaf\sys_festivals.txt.
    bool SaveDefault() const;

    // The whole list of a kind (deleted records included), for the writer
    // and for tools; 0 / null outside 1..7 or past the end.
    unsigned ListCount(int32_t kind) const;
    FestivalRecord* ListAt(int32_t kind, unsigned index) const;

    static constexpr const char16_t* kDefaultListPath = u"\\Widgets\\Moonleaf\\sys_festivals.txt";
    static constexpr const char16_t* kListFileName = u"sys_festivals.txt";

private:
    friend class ListFileReader;

    // A pool of loaded texts, freed as a whole by Clear.
    class TextPool {
    public:
        const char16_t* Copy(const char16_t* text, size_t length);
        void Clear();

    private:
        std::vector<std::unique_ptr<char16_t[]>> blocks_;
        char16_t* next_ = nullptr;
        size_t left_ = 0;
    };

    FestivalRecord& Append(int32_t kind);

    std::vector<FestivalRecord*> view_;
    // Index 0 unused; std::deque never moves its elements on append.
    std::deque<FestivalRecord> lists_[kLastKind + 1];
    TextPool pool_;
};
