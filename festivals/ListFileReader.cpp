/*
 * Turns the bytes of a list file, fed in pieces, into festival records appended to a store. When
 * the store keeps an image, it also records each line's offset, length, kind and record index, so
 * a later save can write the file back. Feed buffers bytes in pending_. Once a byte-order mark has
 * fixed the form, it splits complete lines as they arrive; without a mark nothing is split until
 * Finish has tested the whole buffer for UTF-8. Each line goes through TakeLine, which decodes it
 * to UTF-16, parses it as a header or data line and notes it in the image. Section state carries
 * from a header to the data lines that follow it.
 */
#include "festivals/ListFileReader.h"

#include <cstring>

#include "festivals/FestivalStore.h"
#include "platform/kv/base/KvText.h"
#include "platform/os/CodePage.h"

namespace festivals {

// Texts for the observer; a value outside the enumerators falls through to "skipped".
const char* SkipReasonText(SkipReason reason) {
    switch (reason) {
        case SkipReason::NoSection: return "no section";
        case SkipReason::UnknownSection: return "unknown section";
        case SkipReason::HeaderWithoutBracket: return "header without \"]\"";
        case SkipReason::FewerThanTwoBars: return "fewer than two \"|\"";
        case SkipReason::UnknownReminderWord: return "unknown reminder word";
        // One text for both, the way the list command reports it.
        case SkipReason::WeekdayOutOfRange:
        case SkipReason::DayOfMonthOutOfRange: return "weekday or day of month out of range";
        case SkipReason::NoLineFeed: return "no line feed at the end";
    }
    return "skipped";
}

const char* LoadProblemText(LoadProblem problem) {
    switch (problem) {
        case LoadProblem::NotFound: return "not found";
        case LoadProblem::Unreadable: return "cannot be read";
    }
    return "cannot be loaded";
}

// An unknown value falls back to the name of the unmarked form, the form a new list is written in.
const char* TextEncodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::NoMark: return "GB18030";
        case TextEncoding::Utf16LeMark: return "UTF-16LE";
        case TextEncoding::Utf16BeMark: return "UTF-16BE";
        case TextEncoding::Utf8Mark: return "UTF-8-BOM";
        case TextEncoding::Utf8NoMark: return "UTF-8";
    }
    return "GB18030";
}

// Only the three marked forms start with a byte-order mark; NoMark and Utf8NoMark start directly
// with their text.
std::string_view TextEncodingMark(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf16LeMark: return "\xFF\xFE";
        case TextEncoding::Utf16BeMark: return "\xFE\xFF";
        case TextEncoding::Utf8Mark: return "\xEF\xBB\xBF";
        default: return "";
    }
}

namespace {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or
// values past U+10FFFF) and hold at least one non-ASCII character.
bool IsUtf8Text(std::string_view bytes) {
    bool nonAscii = false;
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        nonAscii = true;
        int extra;
        // The lead byte narrows the second byte's range: after E0 it must be A0..BF (no overlong
        // form), after ED 80..9F (no surrogates), after F0 90..BF, and after F4 80..8F (nothing
        // past U+10FFFF).
        unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
        if (b >= 0xC2 && b <= 0xDF) extra = 1;
        else if (b == 0xE0) extra = 2, lo = 0xA0;
        else if (b >= 0xE1 && b <= 0xEC) extra = 2;
        else if (b == 0xED) extra = 2, hi = 0x9F;
        else if (b >= 0xEE && b <= 0xEF) extra = 2;
        else if (b == 0xF0) extra = 3, lo = 0x90;
        else if (b >= 0xF1 && b <= 0xF3) extra = 3;
        else if (b == 0xF4) extra = 3, hi = 0x8F;
        else return false;
        // Example: a lead byte E4 at i = n - 2 needs bytes i+1 and i+2, but i+2 equals n, so the
        // sequence is cut and the test fails.
        if (i + extra >= n) return false;  // cut short by the end
        const unsigned char b1 = static_cast<unsigned char>(bytes[i + 1]);
        if (b1 < lo || b1 > hi) return false;
        for (int k = 2; k <= extra; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    // Pure ASCII returns false, so such a file stays NoMark; DecodeLine's ASCII path reads it the
    // same either way.
    return nonAscii;
}

bool IsWide(TextEncoding e) { return e == TextEncoding::Utf16LeMark || e == TextEncoding::Utf16BeMark; }

}  // namespace

ListFileReader::ListFileReader(FestivalStore& store, ListLoadObserver* observer)
    : store_(store), observer_(observer) {
    // The store's image becomes this file's; records it already holds count
    // as added since.
    if (store_.keepImage_) {
        store_.image_ = ListFileImage{};
        store_.image_.present = true;
    }
}

void ListFileReader::Feed(std::string_view bytes) {
    // The image keeps every byte, mark included, so ListLine offsets, which count from the file's
    // start, index image_.bytes directly.
    if (store_.keepImage_) store_.image_.bytes.append(bytes.data(), bytes.size());
    pending_.append(bytes.data(), bytes.size());
    // While no mark is decided, final_ stays false and nothing is scanned.
    if (!decided_) Decide(false);
    // Without a mark the form is known only at the end.
    if (final_) ScanLines(false);
}

void ListFileReader::Finish() {
    // Decide(true) settles a file shorter than any mark, such as a single byte.
    if (!decided_) Decide(true);
    if (!final_) {
        final_ = true;
        // Nothing of an unmarked file was scanned before this point, so pending_ holds all of it
        // and the UTF-8 test sees every byte.
        if (IsUtf8Text(pending_)) encoding_ = TextEncoding::Utf8NoMark;
    }
    if (store_.keepImage_) store_.image_.encoding = encoding_;
    // Splits whatever is still pending and handles a last line without LF.
    ScanLines(true);
}

void ListFileReader::Decide(bool atEnd) {
    const size_t n = pending_.size();
    const unsigned char b0 = n > 0 ? static_cast<unsigned char>(pending_[0]) : 0;
    const unsigned char b1 = n > 1 ? static_cast<unsigned char>(pending_[1]) : 0;
    const unsigned char b2 = n > 2 ? static_cast<unsigned char>(pending_[2]) : 0;
    // Wait for the bytes that can still make a mark.
    if (!atEnd && (n < 2 || (n < 3 && b0 == 0xEF && b1 == 0xBB))) return;
    decided_ = true;
    size_t mark = 0;
    if (n >= 2 && b0 == 0xFF && b1 == 0xFE) {
        encoding_ = TextEncoding::Utf16LeMark;
        mark = 2;
    } else if (n >= 2 && b0 == 0xFE && b1 == 0xFF) {
        encoding_ = TextEncoding::Utf16BeMark;
        mark = 2;
    } else if (n >= 3 && b0 == 0xEF && b1 == 0xBB && b2 == 0xBF) {
        encoding_ = TextEncoding::Utf8Mark;
        mark = 3;
    }
    // With a mark the form is final at once and lines are split as they arrive; without one,
    // Finish still has to choose between ANSI and UTF-8.
    final_ = mark > 0;
    // The mark leaves pending_ but is counted in pendingOffset_, so every line offset stays a file
    // offset.
    pending_.erase(0, mark);
    pendingOffset_ = mark;
    if (store_.keepImage_) {
        store_.image_.encoding = encoding_;
    }
}

void ListFileReader::ScanLines(bool atEnd) {
    const char* data = pending_.data();
    const size_t size = pending_.size();
    size_t start = 0;  // first byte of the current line
    size_t pos = scanned_;
    if (!IsWide(encoding_)) {
        // 0x0A never occurs inside a GB18030 or UTF-8 multi-byte character.
        while (pos < size) {
            const void* lf = std::memchr(data + pos, '\n', size - pos);
            if (!lf) {
                pos = size;
                break;
            }
            const size_t end = static_cast<const char*>(lf) - data;
            ++lineNumber_;
            // The line is passed without its LF; TakeLine adds the LF's length back when it
            // records the line.
            TakeLine(pendingOffset_ + start, data + start, end - start, true);
            start = pos = end + 1;
        }
    } else {
        // pending_ always starts on a code unit.
        const bool little = encoding_ == TextEncoding::Utf16LeMark;
        // Units are read in pairs; an odd trailing byte waits for the next piece.
        while (pos + 1 < size) {
            const unsigned char a = static_cast<unsigned char>(data[pos]);
            const unsigned char b = static_cast<unsigned char>(data[pos + 1]);
            const unsigned unit = little ? (a | b << 8) : (a << 8 | b);
            // Comparing whole code units keeps a 0x0A byte inside another character, such as
            // U+0A00 or U+010A, from ending a line.
            if (unit == 0x000A) {
                ++lineNumber_;
                TakeLine(pendingOffset_ + start, data + start, pos - start, true);
                start = pos + 2;
            }
            pos += 2;
        }
    }
    if (atEnd) {
        // A last line without a line feed is not read (but kept). In the
        // UTF-16 forms a lone trailing byte is no character at all.
        const size_t rest = size - start;
        // A rest with no LF is reported once as NoLineFeed; in the wide forms only when at least
        // one whole code unit remains.
        if (!IsWide(encoding_) ? rest > 0 : rest >= 2) {
            ++lineNumber_;
            Skip(SkipReason::NoLineFeed);
        }
        // The unterminated rest is recorded with kind 0 and no index, even when it is a lone byte,
        // so a save copies it back unchanged.
        if (rest > 0 && store_.keepImage_) {
            store_.image_.lines.push_back(
                ListLine{pendingOffset_ + start, static_cast<uint32_t>(rest), 0, -1});
        }
        pending_.clear();
        scanned_ = 0;
        return;
    }
    // Only the unfinished line stays pending; scanned_ lets the next call resume the LF search
    // after bytes already searched. Example: "ab\ncd" takes "ab", leaves "cd" pending with
    // scanned_ 2.
    pending_.erase(0, start);
    pendingOffset_ += start;
    scanned_ = pos - start;
}

// Static, so ParseRecordLine can decode a line without a reader; `length` excludes the LF.
void ListFileReader::DecodeLine(TextEncoding encoding, const char* bytes, size_t length, std::u16string* line) {
    if (IsWide(encoding)) {
        const bool little = encoding == TextEncoding::Utf16LeMark;
        // Halving drops an odd final byte.
        const size_t units = length / 2;
        line->resize(units);
        size_t n = 0;
        for (; n < units; ++n) {
            const unsigned char a = static_cast<unsigned char>(bytes[2 * n]);
            const unsigned char b = static_cast<unsigned char>(bytes[2 * n + 1]);
            const char16_t unit = static_cast<char16_t>(little ? (a | b << 8) : (a << 8 | b));
            if (!unit) break;  // the text ends at a NUL unit
            (*line)[n] = unit;
        }
        line->resize(n);
        return;
    }
    // The line's text ends at a NUL byte, as a zero-terminated string would.
    if (const void* nul = std::memchr(bytes, 0, length)) length = static_cast<const char*>(nul) - bytes;
    // ASCII text is widened byte by byte without any converter; other text goes through the code
    // page for NoMark and through UTF-8 decoding for both UTF-8 forms.
    bool ascii = true;
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        line->resize(length);
        for (size_t i = 0; i < length; ++i) (*line)[i] = static_cast<unsigned char>(bytes[i]);
    } else if (encoding == TextEncoding::NoMark) {
        *line = os::AnsiToUtf16(std::string_view(bytes, length));
    } else {
        *line = kv::text::FromUtf8(std::string_view(bytes, length));
    }
}

void ListFileReader::TakeLine(size_t offset, const char* bytes, size_t length, bool ended) {
    // ParseLine must run first: it sets lineKind_ and lineIndex_, which decide how the line is
    // recorded.
    DecodeLine(encoding_, bytes, length, &line_);
    // Reset so that a comment, blank or skipped line is recorded as kind 0 with index -1.
    lineKind_ = 0;
    lineIndex_ = -1;
    ParseLine();
    // Without an image (the widget's load), only the records matter.
    if (!store_.keepImage_) return;
    const size_t lf = IsWide(encoding_) ? 2 : 1;
    ListFileImage& image = store_.image_;
    // Example: in an LF file, "x" followed by LF is stored with length 1 + 1 = 2; in the UTF-16
    // forms the LF adds 2 bytes.
    image.lines.push_back(ListLine{offset, static_cast<uint32_t>(length + (ended ? lf : 0)), lineKind_, lineIndex_});
    if (lineIndex_ >= 0) {
        std::vector<int32_t>& origin = image.origin[lineKind_];
        // origin grows to cover the new index, filling -1 for indexes without a line; the record's
        // entry then points at the line just pushed.
        if (origin.size() <= static_cast<size_t>(lineIndex_)) origin.resize(lineIndex_ + 1, -1);
        origin[lineIndex_] = static_cast<int32_t>(image.lines.size() - 1);
    }
    // Line ends: a CR (one code unit in the wide forms) before the LF.
    const bool cr = IsWide(encoding_) ? length >= 2 && ((encoding_ == TextEncoding::Utf16LeMark)
                                                            ? (bytes[length - 2] == '\r' && bytes[length - 1] == 0)
                                                            : (bytes[length - 2] == 0 && bytes[length - 1] == '\r'))
                                      : length >= 1 && bytes[length - 1] == '\r';
    // These counts let the writer end new lines the way most of the file's lines end.
    ++(cr ? image.crlfLines : image.lfLines);
}

// Classifies a line by its first character: a digit starts a data line, "[" not followed by "]" a
// header; anything else leaves kind 0 and the current section as it was.
void ListFileReader::ParseLine() {
    if (line_.empty()) return;
    const char16_t first = line_[0];
    if (first >= u'0' && first <= u'9') {
        ParseDataLine();
        return;
    }
    if (first == u'[' && (line_.size() < 2 || line_[1] != u']')) {
        const size_t close = line_.find(u']', 1);
        if (close == std::u16string::npos) {
            currentSection_ = 0;
            Skip(SkipReason::HeaderWithoutBracket);
            return;
        }
        // The name is the text between "[" and the first "]"; anything after that "]" is ignored.
        currentSection_ = KindFromName(line_.data() + 1, close - 1);
        if (!currentSection_) Skip(SkipReason::UnknownSection);
        // An unknown header stays kind 0, so the writer anchors no new records after it.
        lineKind_ = currentSection_;
    }
    // Comments, "[]", lines starting with a blank and the like are ignored.
}

namespace {

// The fields of a data line of `kind`'s section: `line` is cut at its first
// two "|" (each replaced by a terminator). Returns the reason to skip it,
// or nothing.
struct DataFields {
    // The texts point into the split line and stay valid only until that line changes.
    int32_t year = 0, month = 0, day = 0, reminderKind = 0;
    const char16_t* name = nullptr;
    size_t nameLength = 0;
    const char16_t* detail = nullptr;
    size_t detailLength = 0;
};

bool SplitDataLine(int32_t kind, std::u16string& line, DataFields* out, SkipReason* why) {
    // Dropping a trailing CR keeps CR LF files from leaving a CR at the end of the detail.
    if (!line.empty() && line.back() == u'\r') line.pop_back();
    const size_t bar1 = line.find(u'|');
    const size_t bar2 = bar1 == std::u16string::npos ? bar1 : line.find(u'|', bar1 + 1);
    if (bar2 == std::u16string::npos) {
        *why = SkipReason::FewerThanTwoBars;
        return false;
    }
    // Only the first two "|" separate; the third field is the rest.
    line[bar1] = 0;
    line[bar2] = 0;
    const char16_t* field1 = line.c_str();
    const char16_t* field2 = field1 + bar1 + 1;
    const size_t length2 = bar2 - bar1 - 1;
    out->detail = field1 + bar2 + 1;
    out->detailLength = line.size() - bar2 - 1;

    // Kinds 1-6 carry a date and a name and no reminder kind.
    if (kind != SolarRemind) {
        // "%04d%02d%02d": the numbers after the first unreadable one stay 0.
        kv::text::ScanYyyyMmDd(field1, &out->year, &out->month, &out->day);
        out->name = field2;
        out->nameLength = length2;
        return true;
    }
    // A reminder line has no name; its second field must be one of the reminder words.
    out->reminderKind = ReminderKindFromWord(field2, length2);
    if (!out->reminderKind) {
        *why = SkipReason::UnknownReminderWord;
        return false;
    }
    if (out->reminderKind == Weekly || out->reminderKind == Monthly) {
        int value = 0;
        kv::text::ScanInt(field1, 0, &value, nullptr);
        out->year = value;
        // Compared as unsigned, so negative numbers fail too.
        const uint32_t offset = static_cast<uint32_t>(value) - 1u;
        // Example: weekday 0 gives offset 0xFFFFFFFF and fails, 7 gives 6 and passes, 8 gives 7
        // and fails.
        if (out->reminderKind == Weekly && offset >= 7u) {
            *why = SkipReason::WeekdayOutOfRange;
            return false;
        }
        if (out->reminderKind == Monthly && offset >= 31u) {
            *why = SkipReason::DayOfMonthOutOfRange;
            return false;
        }
    } else {
        // CountDown and CountUp reminders carry a full date, like kinds 1-6.
        kv::text::ScanYyyyMmDd(field1, &out->year, &out->month, &out->day);
    }
    return true;
}

}  // namespace

void ListFileReader::ParseDataLine() {
    if (!IsFestivalKind(currentSection_)) {
        Skip(SkipReason::NoSection);
        return;
    }
    DataFields f;
    SkipReason why;
    if (!SplitDataLine(currentSection_, line_, &f, &why)) {
        Skip(why);
        return;
    }
    // Append adds at the end of the kind's list; the deque leaves earlier records in place.
    FestivalRecord& record = store_.Append(currentSection_);
    record.year = f.year;
    record.month = f.month;
    record.day = f.day;
    record.reminderKind = f.reminderKind;
    // The texts are copied into the store's pool and lent to the record, so they outlive line_,
    // which the next line overwrites.
    if (f.name) record.name.Lend(store_.pool_.Copy(f.name, f.nameLength));
    record.detail.Lend(store_.pool_.Copy(f.detail, f.detailLength));
    lineKind_ = currentSection_;
    // ListCount includes deleted records, so this is the new record's index in its list, which
    // origin maps back to this line.
    lineIndex_ = static_cast<int32_t>(store_.ListCount(currentSection_) - 1);
}

bool ListFileReader::ParseRecordLine(TextEncoding encoding, int32_t kind, std::string_view bytes,
                                     FestivalRecord* out) {
    // Parses one line the way a load does, but into the caller's record and with no store, section
    // or observer; the writer uses it to test whether an old line still stands for a record.
    if (!IsFestivalKind(kind)) return false;
    std::u16string line;
    DecodeLine(encoding, bytes.data(), bytes.size(), &line);
    // The same digit test ParseLine uses to pick data lines.
    if (line.empty() || line[0] < u'0' || line[0] > u'9') return false;
    DataFields f;
    SkipReason why;
    if (!SplitDataLine(kind, line, &f, &why)) return false;
    out->kind = kind;
    out->year = f.year;
    out->month = f.month;
    out->day = f.day;
    out->reminderKind = f.reminderKind;
    if (f.name) out->name.AssignRange(f.name, f.nameLength);
    else out->name.Reset();
    out->detail.AssignRange(f.detail, f.detailLength);
    return true;
}

void ListFileReader::Skip(SkipReason reason) {
    // The line number was already counted by ScanLines before the line was taken or the last line
    // was checked.
    if (observer_) observer_->Skipped(lineNumber_, reason);
}

}  // namespace festivals
