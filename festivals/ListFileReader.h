// The reader of the list file sys_festivals.txt, fed with the file's bytes in
// pieces of any size. It appends the records it accepts to a store and tells
// an optional observer about every line it skips; the store itself stays
// silent about them.
//
// The file:
//
//   first bytes       form
//   FF FE             UTF-16 little-endian, the mark skipped
//   FE FF             UTF-16 big-endian, the mark skipped
//   EF BB BF          UTF-8, the mark skipped
//   anything else     UTF-8 without mark when the whole file is valid UTF-8
//                     holding some non-ASCII text (GB18030 Chinese text
//                     practically never is); otherwise ANSI (GB18030, a
//                     superset of GBK). Such a file is only split into
//                     lines once all of it has been fed.
//
//   line      = text LF                 (a CR before the LF ends a data line too;
//                                        a last line without LF is not read;
//                                        a NUL ends the line's text)
//   empty     =                         ignored
//   header    = "[" name "]" anything   name != "": the section of that name,
//                                        none when no kind has that name
//             | "[" no "]" at all       section none
//   data      = digit f1 "|" f2 "|" f3  f3 = the rest, "|" included; only
//                                        read in a section
//   other     = "#" comment, "[]", blank, tab, anything else: ignored
//
//   kinds 1-6:   f1 = date "%04d%02d%02d", f2 = name, f3 = detail
//   SolarRemind: f2 = "每周" | "每月" | "倒计" | "顺计", f3 = detail,
//                f1 = weekday 1..7 ("%d") | day of month 1..31 ("%d") | date
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class FestivalStore;
struct FestivalRecord;

// How the list file is encoded. A list is written back in the form it was
// read in; a new list is written as NoMark.
enum class TextEncoding { NoMark = 0, Utf16LeMark = 1, Utf16BeMark = 2, Utf8Mark = 3, Utf8NoMark = 4 };
namespace festivals {

// "GB18030", "UTF-16LE", "UTF-16BE", "UTF-8-BOM", "UTF-8".
const char* TextEncodingName(TextEncoding encoding);
// The mark a file of that form starts with ("" for none).
std::string_view TextEncodingMark(TextEncoding encoding);

// Why a line gave no record.
enum class SkipReason {
    NoSection,            // data line outside any known section
    UnknownSection,       // header naming no kind
    HeaderWithoutBracket, // header without "]"
    FewerThanTwoBars,     // data line with fewer than two "|"
    UnknownReminderWord,  // reminder line with an unknown word
    WeekdayOutOfRange,    // weekly reminder not on 1..7
    DayOfMonthOutOfRange, // monthly reminder not on 1..31
    NoLineFeed,           // last line without a line feed
};
// Why a file gave nothing at all.
enum class LoadProblem {
    NotFound,    // no file at the path (Load returns false)
    Unreadable,  // found but could not be read (Load returns true)
};

const char* SkipReasonText(SkipReason reason);
const char* LoadProblemText(LoadProblem problem);

class ListLoadObserver {
public:
    virtual ~ListLoadObserver() = default;
    // `line` counts from 1.
    virtual void Skipped(int64_t line, SkipReason reason) {}
    virtual void Failed(LoadProblem problem) {}
};

class ListFileReader {
public:
    ListFileReader(FestivalStore& store, ListLoadObserver* observer);

    // The next bytes of the file. When the store keeps the file's layout,
    // the bytes are also kept there, so a save can write back every line
    // the reader skipped.
    void Feed(std::string_view bytes);
    // The end of the file; the unterminated last line is not read.
    void Finish();

    // One data line of `kind`'s section (without its line feed) in the given
    // form, read into `out` (heap copies of its texts). False when the
    // reader would skip it.
    static bool ParseRecordLine(TextEncoding encoding, int32_t kind, std::string_view bytes,
                                FestivalRecord* out);

private:
    void Decide(bool atEnd);
    void ScanLines(bool atEnd);
    void TakeLine(size_t offset, const char* bytes, size_t length, bool ended);
    static void DecodeLine(TextEncoding encoding, const char* bytes, size_t length, std::u16string* line);
    void ParseLine();
    void ParseDataLine();
    void Skip(SkipReason reason);

    FestivalStore& store_;
    ListLoadObserver* observer_;
    TextEncoding encoding_ = TextEncoding::NoMark;
    bool decided_ = false;   // the mark is known
    bool final_ = false;     // the form is known (without a mark: at Finish)
    std::string pending_;    // bytes not yet split into lines
    size_t pendingOffset_ = 0;  // file offset of pending_[0]
    size_t scanned_ = 0;     // bytes of pending_ known to hold no line feed
    std::u16string line_;    // the current line, zero-terminated
    int64_t lineNumber_ = 0;
    int32_t currentSection_ = 0;
    int32_t lineKind_ = 0;   // what the current line was: see ListLine
    int32_t lineIndex_ = -1;
};

}  // namespace festivals
