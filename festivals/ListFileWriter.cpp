/*
 * Writes a store as list file text. ImageBuilder walks the image of the last load or save line by
 * line. It copies unknown and unchanged lines byte for byte, rewrites changed records, drops
 * deleted ones and puts new records after the last line of their section; a list without lines is
 * written from scratch, section by section. When asked, it also builds the image of the text it
 * writes, so the next save starts from it. The save functions pass the built text a line at a time
 * into a file replacement.
 */
#include "festivals/ListFileWriter.h"

#include <cstdio>

#include "festivals/FestivalStore.h"
#include "platform/kv/base/KvText.h"
#include "platform/os/CodePage.h"
#include "platform/os/DeviceFiles.h"
#include "platform/os/FileReplace.h"

namespace festivals {

namespace {

bool IsWide(TextEncoding e) { return e == TextEncoding::Utf16LeMark || e == TextEncoding::Utf16BeMark; }

// Appends UTF-16 text in the file's form.
void AppendEncoded(std::string& out, std::u16string_view text, TextEncoding e) {
    if (IsWide(e)) {
        const bool little = e == TextEncoding::Utf16LeMark;
        for (char16_t c : text) {
            // Each code unit is split into two bytes, low byte first for little-endian and high
            // byte first for big-endian.
            const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
            out += little ? lo : hi;
            out += little ? hi : lo;
        }
        return;
    }
    // ASCII text is narrowed byte by byte; other text goes through the code page for NoMark and
    // through UTF-8 for both UTF-8 forms.
    bool ascii = true;
    for (char16_t c : text)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        for (char16_t c : text) out += static_cast<char>(c);
    } else if (e == TextEncoding::NoMark) {
        out += os::Utf16ToAnsi(text);
    } else {
        out += kv::text::ToUtf8(text);
    }
}

void AppendLineEnd(std::string& out, TextEncoding e, bool crlf) {
    // Each character is encoded in the file's form, so in UTF-16 a line end takes two or four
    // bytes.
    if (crlf) AppendEncoded(out, u"\r", e);
    AppendEncoded(out, u"\n", e);
}

void AppendNumber(std::u16string& out, const char* format, int value) {
    char buf[16];
    // `n` is the count of characters written; example: "%d" with 2024 gives "2024" and n 4.
    const int n = std::snprintf(buf, sizeof buf, format, value);
    for (int i = 0; i < n; ++i) out += static_cast<char16_t>(buf[i]);
}

void AppendText(std::u16string& out, const char16_t* text) {
    if (text) out += text;
}

// Whether a record can be written (a kind 7 record without a valid reminder
// kind has no word to stand for it).
bool Writable(const FestivalRecord& r) { return !r.deleted && (r.kind != SolarRemind || IsReminderKind(r.reminderKind)); }

class ImageBuilder {
public:
    ImageBuilder(const FestivalStore& store, ListFileImage* next)
        : store_(store), old_(store.Image()), next_(next) {
        // A store without a loaded file writes the ANSI form.
        encoding_ = old_.present ? old_.encoding : TextEncoding::NoMark;
        // A tie gives LF ends; example: 3 CR LF and 3 LF lines, or a file with no lines, give LF.
        crlf_ = old_.crlfLines > old_.lfLines;
        if (next_) {
            next_->present = true;
            next_->encoding = encoding_;
            // Every record starts with no line in the new image; Note fills the entries of the
            // records it writes.
            for (int32_t k = kFirstKind; k <= kLastKind; ++k) next_->origin[k].assign(store.ListCount(k), -1);
        }
    }

    std::string Build() {
        const std::string_view mark = TextEncodingMark(encoding_);
        out_.append(mark);
        // This also covers a loaded file with no lines: every kind then gets its comment and
        // header, even a kind without records.
        if (old_.lines.empty()) {
            // A new (or empty) list: every section in table order.
            for (int32_t k = kFirstKind; k <= kLastKind; ++k) {
                Head(k);
                AddNew(k);
            }
            return Finish();
        }
        // New records go after the last line of their section (its last
        // record, or its header when it has none).
        std::vector<int64_t> anchor(kLastKind + 1, -1);
        // anchor[k] ends at the last line of kind k, header or record; a section that appears
        // twice anchors at its later part.
        for (size_t i = 0; i < old_.lines.size(); ++i)
            if (old_.lines[i].kind) anchor[old_.lines[i].kind] = static_cast<int64_t>(i);
        // A last line without a line feed stays last.
        size_t count = old_.lines.size();
        const ListLine& last = old_.lines.back();
        // LineText drops the LF, so this is decided from the old bytes before any line is copied.
        const bool openEnd = !EndsWithLineFeed(last);
        if (openEnd) --count;
        for (size_t i = 0; i < count; ++i) {
            const ListLine& l = old_.lines[i];
            if (l.index >= 0) {
                OldRecord(l);
            } else {
                // Headers, comments and skipped lines are copied with their kind, so the new image
                // anchors sections the same way.
                Raw(l.offset, l.length, l.kind, -1);
            }
            for (int32_t k = kFirstKind; k <= kLastKind; ++k)
                if (anchor[k] == static_cast<int64_t>(i)) AddNew(k);
        }
        // Sections the file did not have, for records added to them.
        for (int32_t k = kFirstKind; k <= kLastKind; ++k) {
            if (anchor[k] >= 0 || !HasNew(k)) continue;
            Head(k);
            AddNew(k);
        }
        // The unterminated last line stays after every added section.
        if (openEnd) Raw(last.offset, last.length, 0, -1);
        return Finish();
    }

private:
    bool EndsWithLineFeed(const ListLine& l) const {
        // LineText drops the line feed, so a text shorter than the stored length means the line
        // had one.
        return store_.LineText(l).size() < l.length;
    }

    void Note(size_t start, int32_t kind, int32_t index) {
        if (!next_) return;
        // The line just written runs from `start` to the end of out_; its record, if any, now maps
        // to it.
        next_->lines.push_back(ListLine{start, static_cast<uint32_t>(out_.size() - start), kind, index});
        if (index >= 0) next_->origin[kind][index] = static_cast<int32_t>(next_->lines.size() - 1);
        const std::string_view text(out_.data() + start, out_.size() - start);
        std::string crlf;
        AppendLineEnd(crlf, encoding_, true);
        // The ending is judged by comparing with the encoded CR LF, so UTF-16 lines are counted
        // right as well.
        const bool cr = text.size() >= crlf.size() && text.substr(text.size() - crlf.size()) == crlf;
        ++(cr ? next_->crlfLines : next_->lfLines);
    }

    void Raw(size_t offset, size_t length, int32_t kind, int32_t index) {
        const size_t start = out_.size();
        // Copies bytes of the old file unchanged.
        out_.append(old_.bytes, offset, length);
        Note(start, kind, index);
    }

    void Head(int32_t kind) {
        size_t start = out_.size();
        const std::u16string comment = std::u16string(u"#") + SectionLabel(kind);
        AppendEncoded(out_, comment, encoding_);
        AppendLineEnd(out_, encoding_, crlf_);
        // The comment line gets kind 0, so only the header below it can anchor the section.
        Note(start, 0, -1);
        start = out_.size();
        const std::u16string header = std::u16string(u"[") + SectionName(kind) + u"]";
        AppendEncoded(out_, header, encoding_);
        AppendLineEnd(out_, encoding_, crlf_);
        Note(start, kind, -1);
    }

    bool HasNew(int32_t kind) const {
        for (unsigned i = 0; i < store_.ListCount(kind); ++i)
            if (old_.OriginOf(kind, i) < 0 && Writable(*store_.ListAt(kind, i))) return true;
        return false;
    }

    void AddNew(int32_t kind) {
        for (unsigned i = 0; i < store_.ListCount(kind); ++i) {
            const FestivalRecord& r = *store_.ListAt(kind, i);
            if (old_.OriginOf(kind, i) >= 0 || !Writable(r)) continue;
            const size_t start = out_.size();
            AppendEncoded(out_, RecordLineText(r), encoding_);
            AppendLineEnd(out_, encoding_, crlf_);
            Note(start, kind, static_cast<int32_t>(i));
        }
    }

    // A record read from the file: its line as it stood unless the record
    // changed since.
    void OldRecord(const ListLine& l) {
        const FestivalRecord* r = store_.ListAt(l.kind, static_cast<unsigned>(l.index));
        // A line whose record is missing or deleted is not written.
        if (!r || !Writable(*r)) return;  // deleted: the line goes
        const std::string_view old = store_.LineText(l);
        const std::u16string text = RecordLineText(*r);
        std::string now;
        AppendEncoded(now, text, encoding_);
        std::string_view bare = old;
        std::string cr;
        AppendEncoded(cr, u"\r", encoding_);
        // The old line's own ending is reused for the rewritten line, so a rewrite changes no line
        // end.
        const bool hadCr = bare.size() >= cr.size() && bare.substr(bare.size() - cr.size()) == cr;
        if (hadCr) bare.remove_suffix(cr.size());
        bool same = bare == now;
        if (!same) {
            // Written differently (a short date, bytes that read as U+FFFD, a
            // NUL) but still the same record?
            FestivalRecord was;
            same = ListFileReader::ParseRecordLine(encoding_, l.kind, old, &was) && RecordLineText(was) == text;
        }
        if (same) {
            // A record that still reads the same keeps its exact bytes.
            Raw(l.offset, l.length, l.kind, l.index);
            return;
        }
        const size_t start = out_.size();
        out_ += now;
        AppendLineEnd(out_, encoding_, hadCr);
        Note(start, l.kind, l.index);
    }

    std::string Finish() {
        // A copy is taken before out_ is moved out as the result.
        if (next_) next_->bytes = out_;
        return std::move(out_);
    }

    const FestivalStore& store_;
    const ListFileImage& old_;
    ListFileImage* next_;
    TextEncoding encoding_;
    bool crlf_ = false;
    std::string out_;
};

}  // namespace

std::u16string RecordLineText(const FestivalRecord& r) {
    std::u16string out;
    // Example: a kind 1 record on 2024-01-05 named "A" with detail "b" gives "20240105|A|b"; a
    // weekly reminder on weekday 3 gives "3|" followed by its reminder word.
    if (r.kind == SolarRemind && (r.reminderKind == Weekly || r.reminderKind == Monthly)) {
        AppendNumber(out, "%d", r.year);
    } else {
        char buf[48];
        // Fields are zero-padded to their widths; example: year 5 gives "0005".
        const int n = std::snprintf(buf, sizeof buf, "%04d%02d%02d", r.year, r.month, r.day);
        for (int i = 0; i < n; ++i) out += static_cast<char16_t>(buf[i]);
    }
    out += u'|';
    AppendText(out, r.kind == SolarRemind ? ReminderWord(r.reminderKind) : r.name.Get());
    out += u'|';
    AppendText(out, r.detail.Get());
    return out;
}

std::string BuildListFile(const FestivalStore& store, ListFileImage* next) {
    // With `next` null only the text is built; otherwise `next` also receives the new image.
    return ImageBuilder(store, next).Build();
}

namespace {

bool ForEachImageLine(const ListFileImage& image, const std::function<bool(std::string_view)>& line) {
    // The mark travels with the first line.
    size_t from = 0;
    for (const ListLine& l : image.lines) {
        const size_t end = l.offset + l.length;
        // Each piece runs from the previous line's end to this line's end, so the pieces cover the
        // bytes in order; a false from the callback stops at once.
        if (!line(std::string_view(image.bytes).substr(from, end - from))) return false;
        from = end;
    }
    // Bytes after the last line, such as a mark with no line after it, are passed as a last piece.
    if (from < image.bytes.size()) return line(std::string_view(image.bytes).substr(from));
    return true;
}

}  // namespace

bool ForEachListLine(const FestivalStore& store, const std::function<bool(std::string_view)>& line) {
    ListFileImage image;
    // The text is built into a temporary image only to learn its line boundaries.
    BuildListFile(store, &image);
    return ForEachImageLine(image, line);
}

std::string ListFileText(const FestivalStore& store) { return BuildListFile(store, nullptr); }

// Writes an already built image as it stands, without looking at any store.
os::FileResult SaveListImage(const ListFileImage& image, std::u16string_view path) {
    os::ReplaceOptions options;
    options.keepReadOnly = true;
    return os::ReplaceFile(
        os::MapPath(path),
        [&](os::FileSink& sink) { return ForEachImageLine(image, [&](std::string_view l) { return sink.Put(l); }); },
        options);
}

os::FileResult SaveListFile(const FestivalStore& store, std::u16string_view path) {
    // A file that may not be written keeps its content, as it would if it
    // were opened for writing.
    os::ReplaceOptions options;
    options.keepReadOnly = true;
    // The text is built and put into the sink line by line; the first Put that fails stops the
    // walk.
    return os::ReplaceFile(
        os::MapPath(path), [&](os::FileSink& sink) { return ForEachListLine(store, [&](std::string_view l) { return sink.Put(l); }); },
        options);
}

}  // namespace festivals
