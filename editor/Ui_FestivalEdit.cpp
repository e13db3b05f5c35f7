/*
 * Runs the modal edit window for one festival record. Run copies the record into `working` and
 * opens the window; OnInitDialog lays out the controls and UpdateControls fills them from that
 * copy. Taps reach OnControlCommand, which opens the type menu or the date picker or toggles the
 * tick box; each of these changes only `working` and the controls. Keys are turned into the same
 * toolbar commands. Only CommitRecord writes into `target`, and only after its checks pass, so 1
 * from the window means the record changed.
 */
#include "editor/Ui_FestivalEdit.h"

#include <string>

#include "editor/model/EditRules.h"
#include "editor/model/FestivalTexts.h"
#include "editor/model/PickerCalendars.h"
#include "calendar/LunarDate.h"
#include "calendar/LunarTables.h"
#include "platform/kv/KvMessageAutoBox.h"
#include "platform/kv/KvPopupMenu.h"
#include "platform/kv/KvTheme.h"
#include "platform/kv/controls/KvLook.h"
#include "platform/kv/controls/KvSetDaily.h"
#include "platform/kv/controls/model/KvDateMath.h"
#include "platform/os/Clock.h"

using editor::DateForm;
using editor::PickerMode;

namespace {

// Used as both the show and the hide animation, for this window and for the date picker it opens.
constexpr int kAnimation = 15;
// Captions start where the fields' captions start (the fields' left
// padding), so all four line up.
constexpr UINT kCaptionFormat = DT_VCENTER | DT_SINGLELINE;
constexpr int kCaptionLeft = kv::look::kPad;
// Date texts are formatted into 20 units in the window, 128 after a pick.
constexpr size_t kDateTextBuffer = 20;
constexpr size_t kPickedDateTextBuffer = 128;

// Maps the mode that produced a pick to the form its text is shown in. Dated and MonthDay split by
// calendar, and each one-column mode has a single form. The return after the switch covers a value
// outside the enum.
DateForm FormForPick(PickerMode mode, bool lunar) {
    switch (mode) {
        case PickerMode::Dated: return lunar ? DateForm::LunarWithYear : DateForm::WithYear;
        case PickerMode::MonthDay: return lunar ? DateForm::LunarNoYear : DateForm::NoYear;
        case PickerMode::Weekday: return DateForm::Weekday;
        case PickerMode::DayOfMonth: return DateForm::DayOfMonth;
    }
    return DateForm::WithYear;
}

}  // namespace

Ui_FestivalEdit::Ui_FestivalEdit() {
    // The tick box starts clear; UpdateControls sets it from the record's year once the window
    // opens.
    yearTick.SetButtonType(0);
    yearTick.SetTicked(false);
}

// `working` frees its own texts; the controls are members.
Ui_FestivalEdit::~Ui_FestivalEdit() = default;

int Ui_FestivalEdit::EditNew(FestivalRecord* record, HWND owner) {
    return Run(record, owner, u"新增", true);
}

int Ui_FestivalEdit::EditExisting(FestivalRecord* record, HWND owner) {
    return Run(record, owner, u"编辑", false);
}

// typeChangeable disables the type button, so an existing record keeps its type. Returns 0 when
// Create fails and otherwise whatever DoModal returns.
int Ui_FestivalEdit::Run(FestivalRecord* record, HWND owner, const char16_t* title, bool typeChangeable) {
    SetWindowTextW(title);
    typeButton.SetEnable(typeChangeable);
    target = record;
    working.kind = record->kind;
    working.year = record->year;
    working.month = record->month;
    working.day = record->day;
    // Only a SolarRemind record's reminder kind is copied; every other kind starts with 0.
    working.reminderKind = record->kind == SolarRemind ? record->reminderKind : 0;
    working.selected = record->selected;
    working.deleted = record->deleted;
    // Fresh copies: the record stays untouched until CommitRecord.
    if (festivals::HasName(record->kind) && !record->name.IsNull())
        AssignWideCopy(&working.name, record->name, 0);
    else working.name.Reset();
    // `working` is a member, so a second Run on the same window would otherwise keep the detail of
    // the record edited before; a null detail resets it.
    if (!record->detail.IsNull()) AssignWideCopy(&working.detail, record->detail, 0);
    else working.detail.Reset();

    // A failed Create returns before DoModal, which leaves the record as it was.
    if (!Create(KvGetWorkArea(), owner, 0, WS_POPUP, 0)) return 0;
    SetAnimateType_Show(kAnimation);
    SetAnimateType_Hide(kAnimation);
    return DoModal(1);
}

// Positions are fixed offsets from the window's width and height: rows 51 px high and 66 px apart,
// with the toolbar in the bottom 70 px. UpdateControls runs last, once every control has been
// added.
int Ui_FestivalEdit::OnInitDialog() {
    if (!CKvWndEx::OnInitDialog()) return 0;
    const int w = GetWidth();
    const int h = GetHeight();

    // Captions span from kCaptionLeft to x 100, so the controls beside them start at x 100 or 110.
    typeCaption.SetPos(kCaptionLeft, 0, 100 - kCaptionLeft, 51, 0);
    typeCaption.SetText(u"节日类型");
    typeCaption.SetDrawTextFormat(kCaptionFormat);
    AddUiWin(&typeCaption);

    typeButton.SetPos(110, 0, w - 120, 51, 0);
    typeButton.SetButtonType(UiButton::kTypeValue);
    typeButton.SetTextColor(0);
    typeButton.SetID(kTypeButtonId);
    AddUiWin(&typeButton);

    nameField.SetPos(0, 66, w, 51, 0);
    nameField.SetLeftInvalid(80);
    nameField.SetTip2(u"名称", false);
    nameField.SetID(kNameFieldId);
    nameField.SetMaxChars(editor::kNameMaxChars);
    AddUiWin(&nameField);

    detailField.SetPos(0, 132, w, 51, 0);
    detailField.SetLeftInvalid(80);
    detailField.SetTip2(u"详情", false);
    detailField.SetID(kDetailFieldId);
    detailField.SetMaxChars(editor::kDetailMaxChars);
    detailField.SetTextSize(20);
    // What "%d" in a detail becomes (the widget and the list fill it in).
    detailField.SetPlaceholder(u"%d 显示为年龄或天数，如 %d岁生日");
    AddUiWin(&detailField);

    dateCaption.SetPos(kCaptionLeft, 198, 100 - kCaptionLeft, 51, 0);
    dateCaption.SetText(u"日期");
    dateCaption.SetDrawTextFormat(kCaptionFormat);
    AddUiWin(&dateCaption);

    // The date button ends 150 px before the right edge, which leaves room for the 140 px tick box
    // placed at w - 140.
    dateButton.SetPos(100, 198, w - 250, 51, 0);
    dateButton.SetID(kDateButtonId);
    dateButton.SetTextColor(0);
    dateButton.SetButtonType(UiButton::kTypeValue);
    AddUiWin(&dateButton);

    yearTick.SetPos(w - 140, 198, 140, 51, 0);
    yearTick.SetID(kYearTickId);
    yearTick.SetText(u"使用年份");
    AddUiWin(&yearTick);

    toolbar.SetID(kToolbarId);
    toolbar.SetPos(0, h - 70, w, 70, 0);
    // Slots 0 and 2 must match the lParam values that OnControlCommand tests for 取消 and 完成.
    toolbar.SetButton(0, true, true, u"取消");
    toolbar.SetButton(2, true, true, u"完成");
    AddUiWin(&toolbar);

    UpdateControls();
    return 1;
}

// A reminder has no name and no year: its name field is emptied and disabled and its tick box
// hidden. Otherwise the tick shows whether the working year is non-zero. The birthday rule comes
// after that and forces the tick on and the box disabled, so it wins.
void Ui_FestivalEdit::UpdateControls() {
    const bool reminder = working.kind == SolarRemind;
    typeButton.SetText(editor::TypeName(working.kind, working.reminderKind));

    if (reminder) {
        nameField.SetEnable(false);
        nameField.SetText(u"");
    } else {
        nameField.SetEnable(true);
        nameField.SetText(working.name.IsNull() ? u"" : working.name.Get());
    }
    detailField.SetText(working.detail.IsNull() ? u"" : working.detail.Get());

    if (reminder) {
        yearTick.SetVisible(false);
    } else {
        yearTick.SetVisible(true);
        yearTick.SetTicked(working.year != 0);
    }
    if (festivals::IsBirthday(working.kind)) {
        yearTick.SetTicked(true);
        yearTick.SetEnable(false);
    } else {
        yearTick.SetEnable(true);
    }

    // All three parts being zero means no date has been chosen. The button then has no text, and
    // CommitCheck reads that as a missing date through its length 0.
    if (working.year == 0 && working.month == 0 && working.day == 0) {
        dateButton.SetText(nullptr);
    } else {
        const DateForm form = editor::DateFormFor(working.kind, working.reminderKind, working.year);
        dateButton.SetText(
            editor::EditDateText(form, working.year, working.month, working.day, kDateTextBuffer).c_str());
    }
    Invalidate(nullptr, FALSE);
}

LRESULT Ui_FestivalEdit::OnControlCommand(WPARAM wParam, LPARAM lParam) {
    switch (LOWORD(wParam)) {
        case kTypeButtonId:
            ChooseType();
            break;
        case kDateButtonId:
            ChooseDate();
            break;
        case kYearTickId:
            // CommitRecord decides the year; the date shows it at once.
            yearTick.SetTicked(!yearTick.IsTicked());
            ShowDateForTick();
            break;
        // lParam carries the tapped toolbar slot. Slot 0 ends the window with 2. Slot 2 ends it
        // with 1 only when CommitRecord accepted the input, so a failed check leaves the window
        // open with its notice.
        case kToolbarId:
            if (lParam == 0) {
                EndModal(2);
            } else if (lParam == 2) {
                if (CommitRecord() == 1) EndModal(1);
            }
            break;
        default:
            break;
    }
    return 0;
}

// Returns 1 for a key it handles. Return and Escape go through OnControlCommand as taps on slots 2
// and 0, so they run the same checks as the buttons.
int Ui_FestivalEdit::OnKeyDown(UINT key) {
    switch (key) {
        case UiSingleLineEdit::kKeyTab: {
            // A disabled name field (a reminder) cannot take focus, so Tab then always lands on
            // the detail field.
            const bool toDetail = nameField.HasFocus() || !nameField.IsEnabled();
            (toDetail ? detailField : nameField).SetFocus(true);
            return 1;
        }
        case UiSingleLineEdit::kKeyReturn:
        case UiSingleLineEdit::kKeyKpEnter:
            OnControlCommand(MAKEWPARAM(kToolbarId, KVCC_TAP), 2);
            return 1;
        case UiSingleLineEdit::kKeyEscape:
            OnControlCommand(MAKEWPARAM(kToolbarId, KVCC_TAP), 0);
            return 1;
        default: return 0;
    }
}

void Ui_FestivalEdit::ShowNotice(const char16_t* text) {
    KvMessageAutoBoxV2(this, text, nullptr, 1000, 1);
}

// The checks read the controls' text lengths, not the working copy, so the date counts as present
// only while the date button shows text. On success, every field of `target` is written from
// `working` or from the fields.
int Ui_FestivalEdit::CommitRecord() {
    const char16_t* problem = editor::CommitCheck(dateButton.GetTextLength(), working.kind,
                                                  nameField.GetTextLength(), detailField.GetTextLength());
    if (problem) {
        ShowNotice(problem);
        return 0;
    }
    // For example, a named kind picked as 2024-10-01 with the tick cleared is stored with year 0,
    // while a birthday keeps 2024 because its tick is forced on.
    target->year = editor::CommittedYear(working.kind, working.year, yearTick.IsTicked());
    target->month = working.month;
    target->day = working.day;
    target->kind = working.kind;
    target->selected = working.selected;
    target->deleted = working.deleted;
    AssignWideCopy(&target->detail, editor::StoredFieldText(detailField.GetText(), false).c_str(), 0);
    if (festivals::HasName(working.kind)) {
        AssignWideCopy(&target->name, editor::StoredFieldText(nameField.GetText(), true).c_str(), 0);
        target->reminderKind = 0;
    } else {
        // One slot holds the name or the reminder kind: a reminder has no name.
        target->name.Reset();
        target->reminderKind = working.reminderKind;
    }
    return 1;
}

// The menu item ids are kTypeMenuFirstId + i, in the same order as TypeNameAt, so the answer maps
// back through ApplyTypeMenuChoice. The name is dropped only when the kind moved between reminder
// and named.
void Ui_FestivalEdit::ChooseType() {
    KvPopupMenu menu;
    menu.SetMenuTitle(u"节假日类型");
    for (int i = 0; i < editor::kTypeCount; ++i)
        menu.AppendMenuItem(editor::kTypeMenuFirstId + i, editor::TypeNameAt(i), 0);
    const int r = menu.KvTrackPopupMenu(this, 1, nullptr, 0);

    if (editor::ApplyTypeMenuChoice(r, &working.kind, &working.reminderKind)) working.name.Reset();

    // Whatever was chosen, even nothing: the type shown again, the date cleared.
    typeButton.SetText(editor::TypeName(working.kind, working.reminderKind));
    // The date is cleared after any answer, even a dismissed menu, so a date picked under one kind
    // is never committed under another.
    working.year = working.month = working.day = 0;
    dateButton.SetText(nullptr);

    // These repeat UpdateControls' reminder and birthday rules for the new kind, but a named kind
    // that stays named keeps the text in its name field.
    if (working.kind == SolarRemind) {
        yearTick.SetVisible(false);
        nameField.SetEnable(false);
        nameField.SetText(u"");
    } else {
        yearTick.SetVisible(true);
        if (festivals::IsBirthday(working.kind)) {
            yearTick.SetTicked(true);
            yearTick.SetEnable(false);
        } else {
            yearTick.SetEnable(true);
        }
        nameField.SetEnable(true);
    }
    yearTick.Invalidate();
}

// Builds the wheel picker for the mode from PickerModeFor. Dated and MonthDay get three columns,
// and MonthDay gives the year column width 0. The weekday and day-of-month reminders get a single
// column. Only a pick confirmed with 1 from DoModal changes `working` and the date text.
void Ui_FestivalEdit::ChooseDate() {
    const PickerMode mode = editor::PickerModeFor(working.kind, working.reminderKind, yearTick.IsTicked());
    const bool lunar = festivals::IsLunarKind(working.kind);
    const bool dated = mode == PickerMode::Dated;
    KvSetDaily picker;
    // Lunar kinds pick lunar months and days; month-and-day picks see every
    // day a month can have (30 lunar days, 29 February).
    editor::LunarPickerCalendar lunarCalendar(dated);
    editor::GregorianNoYearCalendar noYearCalendar;
    if (mode == PickerMode::Dated || mode == PickerMode::MonthDay) {
        int year = working.year, month = working.month, day = working.day;
        SYSTEMTIME today;
        GetLocalTime(&today);
        if (lunar) {
            // Start at the stored lunar date, or at today's.
            LunarDate now(today.wYear, today.wMonth, today.wDay);
            now.ToLunar();
            bool leap = false;
            if (year == 0 && month == 0 && day == 0 && now.IsConverted()) {
                year = now.lunarYear;
                month = now.lunarMonth;
                day = now.lunarDay;
                leap = now.IsLeapMonth();
            }
            // A year outside the lunar tables, including 0 for a month-and-day record, becomes
            // today's lunar year or the first table year, so the year column's start index stays
            // in range.
            if (year < calendar::kFirstYear || year > calendar::kLastYear)
                year = now.IsConverted() ? now.lunarYear : calendar::kFirstYear;
            // The month column has 13 rows so that a leap month has its own row. PositionOf is
            // 1-based, hence position - 1 as the start index.
            const int position = lunarCalendar.PositionOf(year, month, leap);
            picker.SetColumn(0, calendar::kFirstYear, calendar::kLastYear - calendar::kFirstYear + 1, year - calendar::kFirstYear,
                             dated ? 140 : 0, u"");
            picker.SetColumn(1, 1, 13, position - 1, dated ? 140 : 210, u"");
            picker.SetColumn(2, 1, 30, day - 1, dated ? 140 : 210, u"");
            picker.SetCalendar(&lunarCalendar);
        } else {
            if (year == 0 && month == 0 && day == 0) {
                year = today.wYear;
                month = today.wMonth;
                day = today.wDay;
            }
            picker.SetColumn(0, editor::kPickerFirstYear, editor::PickerYearCount(), year - editor::kPickerFirstYear,
                             dated ? 140 : 0, u"年");
            picker.SetColumn(1, 1, 12, month - 1, dated ? 140 : 210, u"月");
            // The day column's length follows the start month and year; February 2024, for
            // example, gives 29 rows.
            picker.SetColumn(2, 1, MaxDaysInMonth(month, year), day - 1, dated ? 140 : 210, u"日");
            if (!dated) picker.SetCalendar(&noYearCalendar);
        }
        picker.EnableDisplayYearData(true);
    } else {
        const bool weekday = mode == PickerMode::Weekday;
        // For these reminders the year field holds the 1-based weekday or day number. The column
        // therefore starts at year - 1, so day 15 starts at index 14, and the pick is stored back
        // as the selected index plus one.
        picker.SetSingleColumn(weekday ? KvSetDaily::kSettingWeekdays : KvSetDaily::kSettingMonthDays, 1,
                               working.year - 1, 420, weekday ? u"周" : u"号");
        picker.EnableDisplayYearData(false);
    }
    picker.SetEnableChangeItemData(true);
    if (!picker.Create(KvGetWorkArea(), this, 0, WS_POPUP, 0)) return;
    picker.SetAnimateType_Show(kAnimation);
    picker.SetAnimateType_Hide(kAnimation);
    if (picker.DoModal(1) != 1) return;

    if (mode == PickerMode::Dated || mode == PickerMode::MonthDay) {
        working.year = picker.GetYear();
        working.month = picker.GetMonth();
        working.day = picker.GetDay();
        if (lunar) {
            // The list file has no leap flag: a leap month is kept as its number.
            int month = 1;
            bool leap = false;
            // MonthAt turns the picker's month row back into a month number and leap flag for the
            // picked year. Only the number is kept, so a leap fourth month is stored as 4.
            lunarCalendar.MonthAt(working.year, picker.GetMonth(), &month, &leap);
            working.month = month;
        }
    } else {
        working.year = picker.GetSelectedIndex() + 1;
    }
    // FormForPick, not DateFormFor, decides the form here, so the text follows the pick just made.
    dateButton.SetText(editor::EditDateText(FormForPick(mode, lunar), working.year, working.month, working.day,
                                            kPickedDateTextBuffer)
                           .c_str());
    dateButton.Invalidate();
}

// withYear also needs a non-zero working year, so a date without a year keeps its yearless text
// even when the box is ticked.
void Ui_FestivalEdit::ShowDateForTick() {
    // Only a date with a year can be shown with one.
    if (dateButton.GetTextLength() == 0 || working.kind == SolarRemind) return;
    const bool withYear = yearTick.IsTicked() && working.year != 0;
    const bool lunar = festivals::IsLunarKind(working.kind);
    const DateForm form = lunar ? (withYear ? DateForm::LunarWithYear : DateForm::LunarNoYear)
                                : (withYear ? DateForm::WithYear : DateForm::NoYear);
    dateButton.SetText(editor::EditDateText(form, working.year, working.month, working.day, kDateTextBuffer).c_str());
    dateButton.Invalidate();
}
