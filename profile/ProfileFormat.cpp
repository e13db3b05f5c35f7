#include "profile/ProfileFormat.h"

#include <vector>

namespace profile {

namespace {

constexpr auto npos = std::u16string_view::npos;

// '[' at `open` begins a line: first unit of the text or directly after LF.
bool StartsLine(std::u16string_view text, size_t open) {
    return open == 0 || text[open - 1] == u'\n';
}

// ']' at `close` ends a line: last unit of the text, or followed by LF or CR LF.
bool EndsLine(std::u16string_view text, size_t close) {
    size_t n = text.size();
    if (close + 1 == n) return true;
    if (text[close + 1] == u'\n') return true;
    return text[close + 1] == u'\r' && close + 2 < n && text[close + 2] == u'\n';
}

}  // namespace

bool FindSection(std::u16string_view text, std::u16string_view name, SectionExtent* out) {
    if (name.empty()) return false;
    const size_t n = text.size();
    size_t from = 0;
    for (;;) {
        size_t at = text.find(name, from);
        if (at == npos) return false;
        size_t close = at + name.size();  // where the ']' must be
        if (at >= 1 && text[at - 1] == u'[' && StartsLine(text, at - 1) && close < n &&
            text[close] == u']' && EndsLine(text, close)) {
            out->begin = close + 1;
            // The next '[' that begins a line; one that is the text's last
            // unit does not count. Since text[close] is ']', a '[' at
            // close + 1 cannot begin a line, so searching "\n[" from the
            // header's end finds exactly the line-starting ones.
            size_t lf = text.find(u"\n[", close);
            if (lf != npos && lf + 1 < n - 1) {
                out->end = lf + 1;
                out->last = false;
            } else {
                out->end = n;
                out->last = true;
            }
            return true;
        }
        from = close;  // on past the rejected occurrence
    }
}

// A header is a line "[name]" ended by LF, CR LF or the end of the text; the
// name is what lies between the line's '[' and its last ']'. Names holding
// a bracket or a line break are not indexed (Find searches those the slow
// way): for all others the first such line is what FindSection finds, since
// a framed occurrence of such a name is exactly a header line holding it.
SectionIndex::SectionIndex(std::u16string_view text) {
    const size_t n = text.size();
    // Line-starting '[' positions, in order; each section ends at the next.
    std::vector<size_t> opens;
    for (size_t p = 0; p < n;) {
        if (text[p] == u'[') opens.push_back(p);
        size_t lf = text.find(u'\n', p);
        if (lf == npos) break;
        p = lf + 1;
    }
    for (size_t i = 0; i < opens.size(); ++i) {
        const size_t open = opens[i];
        size_t lf = text.find(u'\n', open);
        size_t lineEnd = lf == npos ? n : lf;
        size_t close;
        if (lf == npos) close = n - 1;                       // "]" at the end of the text
        else if (lineEnd > open + 1 && text[lineEnd - 1] == u'\r') close = lineEnd - 2;  // "]\r\n"
        else close = lineEnd - 1;                            // "]\n"
        if (close <= open + 1 || close >= n || text[close] != u']') continue;
        std::u16string_view name = text.substr(open + 1, close - open - 1);
        if (name.find_first_of(u"[]\r\n") != npos) continue;
        if (first_.count(std::u16string(name))) continue;
        SectionExtent ext;
        ext.begin = close + 1;
        // As FindSection: the next line-starting '[' that is not the
        // text's last unit; only the first one after the header counts.
        if (i + 1 < opens.size() && opens[i + 1] < n - 1) {
            ext.end = opens[i + 1];
            ext.last = false;
        } else {
            ext.end = n;
            ext.last = true;
        }
        first_.emplace(name, ext);
    }
}

bool SectionIndex::Find(std::u16string_view text, std::u16string_view name, SectionExtent* out) const {
    if (name.empty()) return false;
    if (name.find_first_of(u"[]\r\n") != npos) return FindSection(text, name, out);
    auto it = first_.find(std::u16string(name));
    if (it == first_.end()) return false;
    *out = it->second;
    return true;
}

bool FindKey(std::u16string_view text, const SectionExtent& section, std::u16string_view key,
             size_t* keyAt) {
    if (key.empty()) return false;
    size_t from = section.begin;
    for (;;) {
        size_t at = text.find(key, from);
        if (at == npos || at >= section.end) return false;
        size_t eq = at + key.size();
        if (eq < text.size() && text[eq] == u'=') {
            *keyAt = at;
            return true;
        }
        from = eq;
    }
}

void ValueRange(std::u16string_view text, size_t keyAt, size_t keyLen, size_t* begin, size_t* end) {
    size_t b = keyAt + keyLen + 1;  // after the '='
    size_t lf = text.find(u'\n', b);
    size_t e = lf == npos ? text.size() : lf;
    if (lf != npos && e > b && text[e - 1] == u'\r') --e;
    *begin = b;
    *end = e;
}

bool ReadValue(std::u16string_view text, std::u16string_view section, std::u16string_view key,
               std::u16string* value) {
    SectionExtent ext;
    size_t keyAt;
    if (!FindSection(text, section, &ext) || !FindKey(text, ext, key, &keyAt)) return false;
    size_t b, e;
    ValueRange(text, keyAt, key.size(), &b, &e);
    value->assign(text.substr(b, e - b));
    return true;
}

bool ReadValue(std::u16string_view text, const SectionIndex& index, std::u16string_view section,
               std::u16string_view key, std::u16string* value) {
    SectionExtent ext;
    size_t keyAt;
    if (!index.Find(text, section, &ext) || !FindKey(text, ext, key, &keyAt)) return false;
    size_t b, e;
    ValueRange(text, keyAt, key.size(), &b, &e);
    value->assign(text.substr(b, e - b));
    return true;
}

std::u16string ApplyWrite(std::u16string_view text, std::u16string_view section,
                          std::u16string_view key, std::u16string_view value) {
    std::u16string out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 10);
    SectionExtent ext;
    if (FindSection(text, section, &ext)) {
        size_t keyAt;
        if (FindKey(text, ext, key, &keyAt)) {
            size_t b, e;
            ValueRange(text, keyAt, key.size(), &b, &e);
            out.append(text.substr(0, b)).append(value).append(text.substr(e));
        } else if (!ext.last) {
            out.append(text.substr(0, ext.end))
                .append(u"  ").append(key).append(u"=").append(value).append(u"\r\n")
                .append(text.substr(ext.end));
        } else {
            out.append(text).append(u"\r\n  ").append(key).append(u"=").append(value);
        }
    } else {
        out.append(text);
        if (!text.empty()) out.append(u"\r\n");
        out.append(u"[").append(section).append(u"]\r\n  ").append(key).append(u"=").append(value);
    }
    return out;
}

}  // namespace profile
