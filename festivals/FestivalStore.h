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
#include "platform/os/FileResult.h"

namespace festivals {

// One line of a loaded list file, as the store remembers it so that a save
// writes back what it did not understand and changes only what the user
// changed.
struct ListLine {
    size_t offset = 0;     // in ListFileImage::bytes
    uint32_t length = 0;   // line feed included (the last line may lack one)
    int32_t kind = 0;      // record line or section header of this kind; 0: any other line
    int32_t index = -1;    // record line: index in the kind's list; -1 otherwise
};

// A list file as last loaded or saved.
struct ListFileImage {
    bool present = false;  // a file was loaded or saved
    TextEncoding encoding = TextEncoding::NoMark;
    std::string bytes;     // the whole file, mark included
    std::vector<ListLine> lines;
    // Per kind, record index -> its line in `lines`; -1 (or past the end)
    // for records added since.
    std::vector<int32_t> origin[kLastKind + 1];
    size_t crlfLines = 0;  // lines ending in CR LF / in LF alone: new lines
    size_t lfLines = 0;    // follow the file's custom

    int32_t OriginOf(int32_t kind, unsigned index) const {
        return index < origin[kind].size() ? origin[kind][index] : -1;
    }
};

// Size, change time and content hash of a list file, to tell whether
// another program changed it.
struct ListFileStamp {
    bool exists = false;
    int64_t size = 0;
    int64_t mtimeNs = 0;
    uint64_t hash = 0;
    bool operator==(const ListFileStamp&) const = default;
};

}  // namespace festivals

class FestivalStore {
public:
    FestivalStore();
    ~FestivalStore();
    FestivalStore(const FestivalStore&) = delete;
    FestivalStore& operator=(const FestivalStore&) = delete;

    // Appends the records of the list file at `path` (device, native or
    // relative path). False only when no file exists there; true otherwise,
    // also when it cannot be read or holds no usable line. Skipped lines are
    // reported to `observer` only, and kept (see Image) for a later save.
    bool Load(std::u16string_view path, festivals::ListLoadObserver* observer = nullptr);
    // The same over the bytes of a list file held in memory.
    bool LoadBytes(std::string_view bytes, festivals::ListLoadObserver* observer = nullptr);
    // Editor: the device list file \Widgets\Moonleaf\sys_festivals.txt.
    bool LoadDefault();
    // Load for a reader that never writes the file (the widget): no image
    // of the file is kept, so the store stays near the size of its records.
    bool LoadForReading(std::u16string_view path, festivals::ListLoadObserver* observer = nullptr);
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

    // Writes the undeleted records as a list file, replacing the file at
    // `path` atomically: the old file stays whole unless the new one was
    // written completely. False when anything failed. A loaded list keeps
    // its form, its line ends and every line the reader skipped; a new list
    // is written in the ANSI form. Afterwards the written file is the image
    // the next save starts from.
    bool Save(std::u16string_view path);
    // The same, saying why a save failed.
    os::FileResult SaveFile(std::u16string_view path);
    // Save to \Widgets\Moonleaf\sys_festivals.txt.
    bool SaveDefault();

    // The file as last loaded or saved.
    const festivals::ListFileImage& Image() const { return image_; }
    TextEncoding FileEncoding() const { return image_.encoding; }
    // Whether a save would write anything other than the file last loaded
    // or saved (for a list without a file: whether it holds any record).
    bool HasUnsavedChanges() const;

    // The file at `path` now, and as it was when last loaded or saved here.
    // `content`, when given, is what the file holds (just written): it is
    // hashed instead of reading the file back.
    static festivals::ListFileStamp StampOf(std::u16string_view path, const std::string* content = nullptr);
    // Whether another program changed the file at `path` since this store
    // last loaded or saved it. A file removed meanwhile counts as unchanged:
    // the next save writes it again.
    bool ChangedOnDisk(std::u16string_view path) const;
    // Replaces the store's content by the file at `path` as it is now, with
    // this store's own changes since its last load or save applied on top:
    // records added here are added, records deleted here are deleted there
    // too, records changed here replace their old form there (or are added
    // when the other side changed or removed them as well). Records nobody
    // here touched stay as the other side left them. False (and nothing
    // changed) when the file cannot be read.
    bool MergeFromDisk(std::u16string_view path);

    // The whole list of a kind (deleted records included), for the writer
    // and for tools; 0 / null outside 1..7 or past the end.
    unsigned ListCount(int32_t kind) const;
    FestivalRecord* ListAt(int32_t kind, unsigned index) const;

    static constexpr const char16_t* kDefaultListPath = u"\\Widgets\\Moonleaf\\sys_festivals.txt";
    static constexpr const char16_t* kListFileName = u"sys_festivals.txt";

    // A line of the image without its line feed (a CR before it stays).
    std::string_view LineText(const festivals::ListLine& line) const;

private:
    friend class festivals::ListFileReader;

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
    bool LoadPath(std::u16string_view path, festivals::ListLoadObserver* observer, bool keepImage);
    void Swap(FestivalStore& other);

    std::vector<FestivalRecord*> view_;
    // Index 0 unused; std::deque never moves its elements on append.
    std::deque<FestivalRecord> lists_[festivals::kLastKind + 1];
    TextPool pool_;
    bool keepImage_ = true;  // while loading: the reader fills image_
    festivals::ListFileImage image_;
    festivals::ListFileStamp stamp_;
};
