/*
 * Runs a bottom sheet for picking a date or a single entry: a header with cancel and confirm
 * buttons above up to three wheels, all keeping their state in one DailyPickerModel. Columns are
 * set before Create; OnInitDialog prepares the model and lays the wheels side by side. A wheel
 * that stops calls ColumnSettled, which lets the model refit months and days and repaints what
 * changed. Header and dump text are rebuilt from the model on each request. Buttons, keys and a
 * tap outside the sheet end the loop; TurnTo and Answer let a script do the same.
 */
#include "platform/kv/controls/KvSetDaily.h"

#include <algorithm>
#include <climits>

#include "platform/kv/KvTheme.h"
#include "platform/kv/base/KvText.h"
#include "platform/kv/controls/KvLook.h"
#include "platform/kv/controls/UiSingleLineEdit.h"
#include "platform/kv/controls/UiWheel.h"

namespace {
constexpr int kHeader = 64;
constexpr int kWheelsHeight = UiWheel::kVisible * UiWheel::kItemHeight;  // 280
constexpr int kSheetHeight = kHeader + kWheelsHeight + 24;
constexpr UINT kCancelId = 1;
constexpr UINT kConfirmId = 2;
const char16_t* const kWeekdayNames[7] = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"};

// Weekday of a Gregorian date, 0 = Monday .. 6 = Sunday.
int WeekdayIndex(int y, int m, int d) {
    // Sakamoto's method, 0 = Sunday.
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    m = std::clamp(m, 1, 12);
    // January and February count with the previous year; long long keeps y - 1 from overflowing at
    // INT_MIN.
    const long long yy = static_cast<long long>(y) - (m < 3 ? 1 : 0);  // any int year
    long long s = (yy + yy / 4 - yy / 100 + yy / 400 + t[(m - 1) % 12] + d) % 7;
    // C++ % keeps the sign of the dividend, so a negative sum is brought back into 0..6.
    if (s < 0) s += 7;
    // Shifts Sunday-first to Monday-first: Sunday 0 becomes 6 and Monday 1 becomes 0.
    return static_cast<int>((s + 6) % 7);
}
}  // namespace

KvSetDaily::KvSetDaily() {
    ClearBgColor();
    // All three wheels exist in every mode; each one is given its column index.
    for (int c = 0; c < 3; ++c) wheels_[c] = std::make_unique<UiWheel>(this, c);
}

KvSetDaily::~KvSetDaily() = default;

void KvSetDaily::SetColumn(int column, int firstValue, int count, int startIndex, int width, const char16_t* unit) {
    model_.SetColumn(column, firstValue, count, startIndex, width, unit ? unit : u"");
}

void KvSetDaily::SetSingleColumn(int setting, int, int startIndex, int width, const char16_t* unit) {
    model_.SetSingleColumn(setting, startIndex, width, unit ? unit : u"");
}

int KvSetDaily::OnInitDialog() {
    model_.Prepare();
    const int w = GetWidth(), h = GetHeight();
    // The sheet fills the bottom 368 px (64 header + 280 wheels + 24), and starts at 0 on a
    // shorter window.
    sheet_ = RECT{0, std::max(0, h - kSheetHeight), w, h};

    cancel_.SetID(kCancelId);
    cancel_.SetButtonType(UiButton::kTypePlain);
    cancel_.SetText(u"取消");
    cancel_.SetTextColor(kv::look::SecondaryText());
    // The buttons take 8..104 px from each edge; the header text is inset 104 px to stay clear of
    // them.
    cancel_.SetPos(8, sheet_.top + 8, 96, kHeader - 16, 0);
    AddUiWin(&cancel_);
    confirm_.SetID(kConfirmId);
    confirm_.SetButtonType(UiButton::kTypePlain);
    confirm_.SetText(u"确定");
    confirm_.SetTextColor(kv::look::Accent());
    confirm_.SetPos(w - 104, sheet_.top + 8, 96, kHeader - 16, 0);
    AddUiWin(&confirm_);

    int total = 0;
    for (int c = 0; c < model_.ColumnCount(); ++c) total += model_.ColumnWidth(c);
    // The wheels are centred as a group whose width is capped at the window's; e.g. widths 120,
    // 100, 100 on 480 px start at x = 80.
    total = std::min(total, w);
    int x = (w - total) / 2;
    for (int c = 0; c < 3; ++c) {
        UiWheel* wheel = wheels_[c].get();
        // Columns past ColumnCount get width 0 and are hidden but still added, so wheels_[c]
        // always matches column c.
        const int cw = c < model_.ColumnCount() ? model_.ColumnWidth(c) : 0;
        wheel->SetPos(x, sheet_.top + kHeader, cw, kWheelsHeight, 0);
        wheel->SetVisible(cw > 0);
        x += cw;
        AddUiWin(wheel);
    }
    return 1;
}

std::u16string KvSetDaily::HeaderText() const {
    if (model_.GetMode() == kv::controls::DailyPickerModel::Mode::kSingleColumn)
        return model_.EntryText(0, model_.SingleIndex());
    const int y = model_.Year(), m = model_.Month(), d = model_.Day();
    if (const kv::controls::PickerCalendar* calendar = model_.Calendar()) return calendar->HeaderText(y, m, d);
    const bool yearShown = model_.ColumnWidth(0) > 0;
    // Without the year display, the header is just the month and day entries as the wheels show
    // them.
    if (!displayYearData_) return model_.EntryText(1, m - 1) + model_.EntryText(2, d - 1);
    if (!yearShown) return kv::text::Format(u"%d月%d日", {m, d});
    // The day is capped at the month's length before the weekday is computed, so a day 31 left
    // over in a shorter month still yields a weekday.
    return kv::text::Format(u"%d年%d月%d日 星期%s", {y, m, d, kWeekdayNames[WeekdayIndex(y, m, std::min(d, MaxDaysInMonth(m, y)))]});
}

std::u16string KvSetDaily::NoteText() const {
    const kv::controls::PickerCalendar* calendar = model_.Calendar();
    if (!calendar || model_.GetMode() != kv::controls::DailyPickerModel::Mode::kThreeColumns) return std::u16string();
    return calendar->NoteText(model_.Year(), model_.Month(), model_.Day());
}

const char16_t* KvSetDaily::GetDumpText() const {
    // dump_ is mutable so this const call can return a pointer that stays valid until the next
    // call.
    dump_ = HeaderText();
    const std::u16string note = NoteText();
    if (!note.empty()) dump_ += u" " + note;
    return dump_.c_str();
}

void KvSetDaily::ColumnSettled(int column) {
    // Counts are read before the model settles, so the month and day wheels repaint only when
    // their entry count changed, or every time when a calendar is set.
    const int months = model_.Column(1).Count();
    const int days = model_.Column(2).Count();
    model_.OnColumnSettled(column);
    if (model_.Column(1).Count() != months || model_.Calendar()) wheels_[1]->Invalidate();
    if (model_.Column(2).Count() != days || model_.Calendar()) wheels_[2]->Invalidate();
    Invalidate();
}

void KvSetDaily::TurnTo(int year, int month, int day) {
    if (model_.GetMode() != kv::controls::DailyPickerModel::Mode::kThreeColumns) return;
    // The first year of the wheel is recovered from the current year and index; the target index
    // is held within int, and the model then clamps it to the column.
    const long long firstYear = static_cast<long long>(model_.Year()) - model_.Column(0).Index();
    const long long yearIndex = std::clamp<long long>(year - firstYear, INT_MIN, INT_MAX);
    // Month and day become 0-based; the subtraction is done in long long so INT_MIN does not
    // overflow.
    const auto index = [](int value) { return static_cast<int>(std::max<long long>(INT_MIN, value - 1LL)); };
    model_.TurnTo(static_cast<int>(yearIndex), index(month), index(day));
    Invalidate();
}

void KvSetDaily::TurnToIndex(int index) {
    model_.Column(0).SetIndex(index);
    Invalidate();
}

void KvSetDaily::Answer(int result) {
    // Results 1 and 2 go through OnControlCommand, so confirming settles the wheels exactly as a
    // tap on the button does.
    if (result == 1) OnControlCommand(MAKEWPARAM(kConfirmId, KVCC_TAP), 0);
    else if (result == 2) OnControlCommand(MAKEWPARAM(kCancelId, KVCC_TAP), 0);
    else EndModal(result);
}

LRESULT KvSetDaily::OnControlCommand(WPARAM wParam, LPARAM) {
    switch (LOWORD(wParam)) {
        case kCancelId:
            EndModal(2);
            break;
        case kConfirmId:
            // Wheels still turning stop on their nearest entry; the day fits.
            for (int c = 0; c < model_.ColumnCount(); ++c) model_.Column(c).SetIndex(model_.Column(c).Index());
            model_.OnColumnSettled(0);
            EndModal(1);
            break;
    }
    return 1;
}

int KvSetDaily::OnKeyDown(UINT key) {
    switch (key) {
        case UiSingleLineEdit::kKeyReturn:
        case UiSingleLineEdit::kKeyKpEnter: Answer(1); return 1;
        case UiSingleLineEdit::kKeyEscape: Answer(2); return 1;
        default: return 0;
    }
}

int KvSetDaily::OnLButtonDown(UINT, int x, int y) {
    // Cancelling needs both press and release outside the sheet; a drag that starts on the wheels
    // and ends above them does not cancel.
    downOutside_ = !PtInRect(&sheet_, POINT{x, y});
    return 1;
}

int KvSetDaily::OnLButtonUp(UINT, int x, int y) {
    // A tap on the dimmed area above the sheet cancels.
    if (downOutside_ && !PtInRect(&sheet_, POINT{x, y})) EndModal(2);
    downOutside_ = false;
    return 1;
}

void KvSetDaily::OnPaint(HDC hdc) {
    const RECT s = GetScreenRect();
    KvPaintDialogBackdrop(hdc, RECT{s.left, s.top, s.right, s.top + sheet_.top});
    const RECT sheet{s.left + sheet_.left, s.top + sheet_.top, s.left + sheet_.right, s.top + sheet_.bottom};
    // The rounded fill runs 20 px past the sheet's bottom, so its lower corners fall outside the
    // sheet and only the top corners look rounded.
    hdc->FillRoundRect(RECT{sheet.left, sheet.top, sheet.right, sheet.bottom + 20}, 18, kv::look::Card());
    hdc->FillRect(RECT{sheet.left, sheet.top + kHeader - 1, sheet.right, sheet.top + kHeader}, kv::look::Separator());
    const std::u16string note = NoteText();
    // With a note, the title moves into the upper part of the header and the note sits below it.
    const int headerBottom = note.empty() ? sheet.top + kHeader : sheet.top + 38;
    kv::look::Text(hdc, HeaderText(), RECT{sheet.left + 104, sheet.top, sheet.right - 104, headerBottom},
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS, kv::look::Text(), kv::look::kTextSize, FW_BOLD);
    if (!note.empty())
        kv::look::Text(hdc, note, RECT{sheet.left + 104, sheet.top + 34, sheet.right - 104, sheet.top + kHeader - 4},
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS, kv::look::SecondaryText(),
                     kv::look::kSmallTextSize, FW_NORMAL);
    // The band that marks the chosen entries.
    const int mid = sheet.top + kHeader + kWheelsHeight / 2;
    // The band is one entry tall and centred on the middle of the wheels.
    const RECT band{sheet.left + 20, mid - UiWheel::kItemHeight / 2, sheet.right - 20, mid + UiWheel::kItemHeight / 2};
    hdc->FillRoundRect(band, 12, RGB(240, 244, 252));
}
