#include "festivals/ListFileReader.h"

#include <cstring>

#include "festivals/FestivalStore.h"
#include "platform/kv/base/KvText.h"
#include "platform/os/CodePage.h"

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
        case LoadProblem::Utf8File: return "UTF-8 file";
        case LoadProblem::Unreadable: return "cannot be read";
    }
    return "cannot be loaded";
}

ListFileReader::ListFileReader(FestivalStore& store, ListLoadObserver* observer)
    : store_(store), observer_(observer) {}

bool ListFileReader::Feed(std::string_view bytes) {
    if (encoding_ == TextEncoding::Utf8Mark) return false;
    pending_.append(bytes.data(), bytes.size());
    if (!decided_) {
        if (pending_.size() < 2) return true;
        Decide();
        if (encoding_ == TextEncoding::Utf8Mark) return false;
    }
    ScanLines(false);
    return true;
}

bool ListFileReader::Finish() {
    if (!decided_) Decide();
    if (encoding_ == TextEncoding::Utf8Mark) return false;
    ScanLines(true);
    return true;
}

void ListFileReader::Decide() {
    decided_ = true;
    if (pending_.size() < 2) return;  // too short for a mark: ANSI
    const unsigned char b0 = static_cast<unsigned char>(pending_[0]);
    const unsigned char b1 = static_cast<unsigned char>(pending_[1]);
    if (b0 == 0xFF && b1 == 0xFE) {
        encoding_ = TextEncoding::Utf16LeMark;
        pending_.erase(0, 2);
    } else if (b0 == 0xFE && b1 == 0xFF) {
        encoding_ = TextEncoding::Utf16BeMark;
        pending_.erase(0, 2);
    } else if (b0 == 0xEF && b1 == 0xBB) {
        encoding_ = TextEncoding::Utf8Mark;
        pending_.clear();
        pending_.shrink_to_fit();
    }
}

void ListFileReader::ScanLines(bool atEnd) {
    const char* data = pending_.data();
    const size_t size = pending_.size();
    size_t start = 0;  // first byte of the current line
    size_t pos = scanned_;
    if (encoding_ == TextEncoding::NoMark) {
        // 0x0A never occurs inside a GB18030 multi-byte character.
        while (pos < size) {
            const void* lf = std::memchr(data + pos, '\n', size - pos);
            if (!lf) {
                pos = size;
                break;
            }
            const size_t end = static_cast<const char*>(lf) - data;
            ++lineNumber_;
            TakeAnsiLine(data + start, end - start);
            start = pos = end + 1;
        }
    } else {
        // pending_ always starts on a code unit.
        const bool little = encoding_ == TextEncoding::Utf16LeMark;
        while (pos + 1 < size) {
            const unsigned char a = static_cast<unsigned char>(data[pos]);
            const unsigned char b = static_cast<unsigned char>(data[pos + 1]);
            const unsigned unit = little ? (a | b << 8) : (a << 8 | b);
            if (unit == 0x000A) {
                ++lineNumber_;
                TakeWideLine(data + start, pos - start);
                start = pos + 2;
            }
            pos += 2;
        }
    }
    if (atEnd) {
        // A last line without a line feed is not read. In the UTF-16 forms a
        // lone trailing byte is no character at all.
        const size_t rest = size - start;
        if (encoding_ == TextEncoding::NoMark ? rest > 0 : rest >= 2) {
            ++lineNumber_;
            Skip(SkipReason::NoLineFeed);
        }
        pending_.clear();
        scanned_ = 0;
        return;
    }
    pending_.erase(0, start);
    scanned_ = pos - start;
}

void ListFileReader::TakeAnsiLine(const char* bytes, size_t length) {
    // The line's text ends at a NUL byte, as a zero-terminated string would.
    if (const void* nul = std::memchr(bytes, 0, length)) length = static_cast<const char*>(nul) - bytes;
    bool ascii = true;
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        line_.resize(length);
        for (size_t i = 0; i < length; ++i) line_[i] = static_cast<unsigned char>(bytes[i]);
    } else {
        line_ = os::AnsiToUtf16(std::string_view(bytes, length));
    }
    ParseLine();
}

void ListFileReader::TakeWideLine(const char* bytes, size_t length) {
    const bool little = encoding_ == TextEncoding::Utf16LeMark;
    const size_t units = length / 2;
    line_.resize(units);
    size_t n = 0;
    for (; n < units; ++n) {
        const unsigned char a = static_cast<unsigned char>(bytes[2 * n]);
        const unsigned char b = static_cast<unsigned char>(bytes[2 * n + 1]);
        const char16_t unit = static_cast<char16_t>(little ? (a | b << 8) : (a << 8 | b));
        if (!unit) break;  // the text ends at a NUL unit
        line_[n] = unit;
    }
    line_.resize(n);
    ParseLine();
}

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
        currentSection_ = KindFromName(line_.data() + 1, close - 1);
        if (!currentSection_) Skip(SkipReason::UnknownSection);
    }
    // Comments, "[]", lines starting with a blank and the like are ignored.
}

void ListFileReader::ParseDataLine() {
    if (!IsFestivalKind(currentSection_)) {
        Skip(SkipReason::NoSection);
        return;
    }
    if (line_.back() == u'\r') line_.pop_back();
    const size_t bar1 = line_.find(u'|');
    const size_t bar2 = bar1 == std::u16string::npos ? bar1 : line_.find(u'|', bar1 + 1);
    if (bar2 == std::u16string::npos) {
        Skip(SkipReason::FewerThanTwoBars);
        return;
    }
    // Only the first two "|" separate; the third field is the rest.
    line_[bar1] = 0;
    line_[bar2] = 0;
    const char16_t* field1 = line_.c_str();
    const char16_t* field2 = field1 + bar1 + 1;
    const size_t length2 = bar2 - bar1 - 1;
    const char16_t* field3 = field1 + bar2 + 1;
    const size_t length3 = line_.size() - bar2 - 1;

    if (currentSection_ != SolarRemind) {
        FestivalRecord& record = store_.Append(currentSection_);
        // "%04d%02d%02d": the numbers after the first unreadable one stay 0.
        kvtext::ScanDate8(field1, &record.year, &record.month, &record.day);
        record.name.Lend(store_.pool_.Copy(field2, length2));
        record.detail.Lend(store_.pool_.Copy(field3, length3));
        return;
    }

    const int32_t reminderKind = ReminderKindFromWord(field2, length2);
    if (!reminderKind) {
        Skip(SkipReason::UnknownReminderWord);
        return;
    }
    int32_t year = 0, month = 0, day = 0;
    if (reminderKind == Weekly || reminderKind == Monthly) {
        int value = 0;
        kvtext::ScanInt(field1, 0, &value, nullptr);
        year = value;
        // Compared as unsigned, so negative numbers fail too.
        const uint32_t offset = static_cast<uint32_t>(value) - 1u;
        if (reminderKind == Weekly && offset >= 7u) {
            Skip(SkipReason::WeekdayOutOfRange);
            return;
        }
        if (reminderKind == Monthly && offset >= 31u) {
            Skip(SkipReason::DayOfMonthOutOfRange);
            return;
        }
    } else {
        kvtext::ScanDate8(field1, &year, &month, &day);
    }
    FestivalRecord& record = store_.Append(SolarRemind);
    record.reminderKind = reminderKind;
    record.year = year;
    record.month = month;
    record.day = day;
    record.detail.Lend(store_.pool_.Copy(field3, length3));
}

void ListFileReader::Skip(SkipReason reason) {
    if (observer_) observer_->Skipped(lineNumber_, reason);
}
