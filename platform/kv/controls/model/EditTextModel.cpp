#include "platform/kv/controls/model/EditTextModel.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace kv::controls {

namespace {

// Grapheme cluster boundaries of `text`, always including 0 and the end.
std::vector<size_t> Boundaries(std::u16string_view text) {
    std::vector<size_t> out;
    out.push_back(0);
    if (text.empty()) return out;
    UErrorCode status = U_ZERO_ERROR;
    // One iterator per thread: the UI runs on one thread, tests may not.
    thread_local std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (!it) {
        // ICU unavailable: fall back to code point boundaries.
        for (size_t i = 1; i <= text.size(); ++i) {
            if (i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF &&
                text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF)
                continue;
            out.push_back(i);
        }
        return out;
    }
    icu::UnicodeString u(false, text.data(), static_cast<int32_t>(text.size()));
    it->setText(u);
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next())
        out.push_back(static_cast<size_t>(b));
    it->setText(icu::UnicodeString());
    return out;
}

}  // namespace

std::u16string EditTextModel::Clean(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                out.push_back(c);
                out.push_back(text[++i]);
            } else {
                out.push_back(0xFFFD);
            }
            continue;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) {
            out.push_back(0xFFFD);
            continue;
        }
        if (c == u'\n' || c == u'\r' || c == u'\t') {
            out.push_back(u' ');
            continue;
        }
        if (c < 0x20 || c == 0x7F) continue;
        out.push_back(c);
    }
    return out;
}

int EditTextModel::CountChars(std::u16string_view text) {
    return static_cast<int>(Boundaries(text).size()) - 1;
}

int EditTextModel::CharCount() const { return CountChars(text_); }

void EditTextModel::SetText(std::u16string_view text) {
    text_ = Clean(text);
    caret_ = text_.size();
}

size_t EditTextModel::Insert(std::u16string_view input) {
    const std::u16string clean = Clean(input);
    if (clean.empty()) return 0;
    size_t take = clean.size();
    if (maxChars_ > 0) {
        // Take the longest run of whole characters of the input whose
        // insertion keeps the field within its limit. Counting the combined
        // text lets a combining mark typed after a letter join it for free.
        take = 0;
        const std::vector<size_t> b = Boundaries(clean);
        for (size_t i = 1; i < b.size(); ++i) {
            std::u16string candidate = text_;
            candidate.insert(caret_, clean, 0, b[i]);
            if (CountChars(candidate) > maxChars_) break;
            take = b[i];
        }
        if (take == 0) return 0;
    }
    text_.insert(caret_, clean, 0, take);
    // Keep the caret on a boundary (the insert may have merged characters).
    SetCaret(caret_ + take);
    return take;
}

bool EditTextModel::Backspace() {
    if (caret_ == 0) return false;
    const size_t from = PrevBoundary(caret_);
    text_.erase(from, caret_ - from);
    // What follows may join what precedes (a mark after a removed letter).
    SetCaret(from);
    return true;
}

bool EditTextModel::DeleteForward() {
    if (caret_ >= text_.size()) return false;
    const size_t to = NextBoundary(caret_);
    text_.erase(caret_, to - caret_);
    SetCaret(caret_);
    return true;
}

size_t EditTextModel::PrevBoundary(size_t unit) const {
    const std::vector<size_t> b = Boundaries(text_);
    size_t prev = 0;
    for (size_t v : b) {
        if (v >= unit) break;
        prev = v;
    }
    return prev;
}

size_t EditTextModel::NextBoundary(size_t unit) const {
    const std::vector<size_t> b = Boundaries(text_);
    for (size_t v : b)
        if (v > unit) return v;
    return text_.size();
}

void EditTextModel::SetCaret(size_t unit) {
    unit = std::min(unit, text_.size());
    const std::vector<size_t> b = Boundaries(text_);
    size_t best = 0;
    size_t bestDist = static_cast<size_t>(-1);
    for (size_t v : b) {
        const size_t d = v > unit ? v - unit : unit - v;
        if (d < bestDist) {
            bestDist = d;
            best = v;
        }
    }
    caret_ = best;
}

void EditTextModel::MoveLeft() { caret_ = PrevBoundary(caret_); }
void EditTextModel::MoveRight() { caret_ = NextBoundary(caret_); }

}  // namespace kv::controls
