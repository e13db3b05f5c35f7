// KvSetDaily: the modal wheel picker for a date (three columns year, month,
// day) or for one index (a weekday or a day of the month).
//
// Set the columns, then Create over the work area and DoModal(); DoModal
// returns 1 when the user confirmed ("确定"), 2 when cancelled ("取消" or a
// tap outside the sheet), 0 when the program was closed meanwhile. After 1,
// GetYear/GetMonth/GetDay (three columns) or GetSelectedIndex (one column)
// report the choice.
//
//   SetColumn(column, firstValue, count, startIndex, width, unit)
//     column 0 year, 1 month, 2 day: `count` entries firstValue,
//     firstValue+1, ... shown with `unit`; a width of 0 hides the column but
//     it still carries its value. Indexes and counts out of range clamp.
//   SetSingleColumn(setting, singleFlag, startIndex, width, unit)
//     one column; setting 9 (kSettingWeekdays) offers Monday..Sunday as
//     unit + "一".."日", setting 33 (kSettingMonthDays) the days 1..31 as
//     "N" + unit. An index outside the column (-1 for "none yet") clamps.
//   EnableDisplayYearData(on): the sheet's header shows the whole chosen
//     date with its weekday; off, the chosen entry alone.
//   SetEnableChangeItemData(on): the day column follows the month and year
//     (MaxDaysInMonth entries; the day clamps into them).
#pragma once
#include <memory>

#include "platform/kv/controls/CKvWnd.h"
#include "platform/kv/controls/UiButton.h"
#include "platform/kv/controls/model/DailyPickerModel.h"
#include "platform/kv/controls/model/KvDateMath.h"

class UiWheel;

class KvSetDaily : public CKvWndEx {
public:
    static constexpr int kSettingWeekdays = kv::controls::DailyPickerModel::kSingleColumn | kv::controls::DailyPickerModel::kWeekdays;
    static constexpr int kSettingMonthDays = kv::controls::DailyPickerModel::kSingleColumn | kv::controls::DailyPickerModel::kMonthDays;

    KvSetDaily();
    ~KvSetDaily() override;

    void SetColumn(int column, int firstValue, int count, int startIndex, int width, const char16_t* unit);
    void SetSingleColumn(int setting, int singleFlag, int startIndex, int width, const char16_t* unit);
    void EnableDisplayYearData(bool on) { displayYearData_ = on; }
    void SetEnableChangeItemData(bool on) { model_.SetFollowMonth(on); }
    // Months and days of another calendar (see kv::controls::PickerCalendar); the
    // header then comes from it too. Not owned; must outlive the picker.
    void SetCalendar(const kv::controls::PickerCalendar* calendar) { model_.SetCalendar(calendar); }

    int GetYear() const { return model_.Year(); }
    int GetMonth() const { return model_.Month(); }
    int GetDay() const { return model_.Day(); }
    int GetSelectedIndex() const { return model_.SingleIndex(); }

    // Turns the wheels (as a person would, each clamped); for scripted answers.
    void TurnTo(int year, int month, int day);
    void TurnToIndex(int index);
    // Ends as a tap would: 1 through "确定", 2 through "取消", other results
    // directly.
    void Answer(int result);

    const char16_t* GetWindowClassName() override { return u"KvSetDaily"; }
    int OnInitDialog() override;
    LRESULT OnControlCommand(WPARAM wParam, LPARAM lParam) override;
    void OnPaint(HDC hdc) override;
    int OnLButtonDown(UINT flags, int x, int y) override;
    int OnLButtonUp(UINT flags, int x, int y) override;
    // Return confirms, Escape cancels.
    int OnKeyDown(UINT key) override;

    // The header text for the current choice, and the calendar's note.
    std::u16string HeaderText() const;
    std::u16string NoteText() const;
    // The tree dump shows the current choice (the header).
    const char16_t* GetDumpText() const override;
    const kv::controls::DailyPickerModel& Model() const { return model_; }

private:
    friend class UiWheel;
    void ColumnSettled(int column);

    kv::controls::DailyPickerModel model_;
    bool displayYearData_ = false;
    RECT sheet_{};
    UiButton cancel_;
    UiButton confirm_;
    std::unique_ptr<UiWheel> wheels_[3];
    bool downOutside_ = false;
    mutable std::u16string dump_;
};
