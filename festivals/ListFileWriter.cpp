#include "festivals/ListFileWriter.h"

#include <cstdio>

#include "festivals/FestivalStore.h"
#include "platform/os/CodePage.h"
#include "platform/os/DeviceFiles.h"
#include "platform/os/FileReplace.h"

namespace {

void AppendAnsi(std::string& out, const char16_t* text) {
    if (!text) return;
    size_t n = 0;
    bool ascii = true;
    for (; text[n]; ++n)
        if (text[n] >= 0x80) ascii = false;
    if (ascii) {
        for (size_t i = 0; i < n; ++i) out += static_cast<char>(text[i]);
    } else {
        out += os::Utf16ToAnsi(std::u16string_view(text, n));
    }
}

void AppendDate(std::string& out, const FestivalRecord& r) {
    char buf[40];
    int n = std::snprintf(buf, sizeof buf, "%04d%02d%02d", r.year, r.month, r.day);
    out.append(buf, static_cast<size_t>(n));
}

// The record's line, or false when the record cannot be written (a kind 7
// record without a valid reminder kind has no word to stand for it).
bool RecordLine(const FestivalRecord& r, std::string& out) {
    out.clear();
    if (r.kind == SolarRemind) {
        if (!IsReminderKind(r.reminderKind)) return false;
        if (r.reminderKind == Weekly || r.reminderKind == Monthly) {
            char buf[16];
            int n = std::snprintf(buf, sizeof buf, "%d", r.year);
            out.append(buf, static_cast<size_t>(n));
        } else {
            AppendDate(out, r);
        }
        out += '|';
        AppendAnsi(out, ReminderWord(r.reminderKind));
    } else {
        AppendDate(out, r);
        out += '|';
        AppendAnsi(out, r.name.Get());
    }
    out += '|';
    AppendAnsi(out, r.detail.Get());
    out += '\n';
    return true;
}

// The opening lines of every section, converted once.
struct SectionLines {
    std::string comment[kLastKind + 1];
    std::string header[kLastKind + 1];
    SectionLines() {
        for (int32_t k = kFirstKind; k <= kLastKind; ++k) {
            comment[k] = "#";
            AppendAnsi(comment[k], SectionLabel(k));
            comment[k] += '\n';
            header[k] = "[";
            AppendAnsi(header[k], SectionName(k));
            header[k] += "]\n";
        }
    }
};

}  // namespace

bool ForEachListLine(const FestivalStore& store, const std::function<bool(std::string_view)>& line) {
    static const SectionLines kSections;
    std::string text;
    for (int32_t k = kFirstKind; k <= kLastKind; ++k) {
        if (!line(kSections.comment[k]) || !line(kSections.header[k])) return false;
        const unsigned count = store.ListCount(k);
        for (unsigned i = 0; i < count; ++i) {
            const FestivalRecord* r = store.ListAt(k, i);
            if (r->deleted || !RecordLine(*r, text)) continue;
            if (!line(text)) return false;
        }
    }
    return true;
}

std::string ListFileText(const FestivalStore& store) {
    std::string out;
    ForEachListLine(store, [&](std::string_view l) {
        out.append(l);
        return true;
    });
    return out;
}

bool WriteListFile(const FestivalStore& store, std::u16string_view path) {
    return SaveListFile(store, path).Ok();
}

os::FileResult SaveListFile(const FestivalStore& store, std::u16string_view path) {
    // A file that may not be written keeps its content, as it would if it
    // were opened for writing.
    os::ReplaceOptions options;
    options.keepReadOnly = true;
    return os::ReplaceFile(
        os::MapPath(path), [&](os::FileSink& sink) { return ForEachListLine(store, [&](std::string_view l) { return sink.Put(l); }); },
        options);
}
