/*
 * Builds a demonstration window with three screens of framework controls, switched by the top
 * button bar. The screens are a form of edits, value buttons and glyphs; a list backed by
 * GalleryCollection; and buttons that open each kind of dialog. OnInitDialog creates every control
 * once and ShowScreen only toggles visibility, so values entered on one screen survive a switch.
 * Commands arrive in OnControlCommand keyed by control ID, with the slot index in lParam, and
 * results go to the status line. GalleryApp::Init creates the window over the work area and
 * selects the starting screen.
 */
#include "platform/kv/controls/gallery/GalleryWindow.h"

#include <algorithm>

#include "platform/kv/KvMessageAutoBox.h"
#include "platform/kv/KvPopupMenu.h"
#include "platform/kv/KvTheme.h"
#include "platform/kv/base/KvText.h"
#include "platform/kv/controls/KvDrawControl.h"
#include "platform/kv/controls/KvLook.h"
#include "platform/kv/controls/KvMessageBoxV2.h"
#include "platform/kv/controls/KvSetDaily.h"
#include "platform/os/Clock.h"

namespace kv::gallery {

namespace {

// The type menu gives item i the id 16 + i, so this order fixes which name each menu id selects.
const char16_t* const kTypeNames[] = {u"农历生日", u"公历生日", u"农历节日", u"公历节日", u"每周", u"每月"};
// Indexed by the weekday picker's selected index, clamped to 0-6.
const char16_t* const kWeekdays[] = {u"一", u"二", u"三", u"四", u"五", u"六", u"日"};

struct SampleRow {
    const char16_t* title;
    const char16_t* detail;
    int month, day;
};
// Rows cycle through these samples by serial. Only the last detail contains %d, which GetItemText
// fills with 60.
const SampleRow kSamples[] = {
    {u"春节", u"回家过年，给长辈拜年", 1, 1},
    {u"元宵节", u"吃汤圆，看花灯", 1, 15},
    {u"端午节", u"包粽子，看龙舟", 5, 5},
    {u"七夕", u"记得准备礼物", 7, 7},
    {u"中秋节", u"全家团圆赏月", 8, 15},
    {u"重阳节", u"登高，陪父母走走", 9, 9},
    {u"腊八节", u"喝腊八粥", 12, 8},
    {u"妈妈生日", u"妈妈%d岁生日，订蛋糕", 3, 8},
};

// A one-line caption in front of a value, 51 px high.
void InitCaption(UiStatic& caption, const char16_t* text, int x, int y, int w) {
    caption.SetText(text);
    caption.SetTextSize(22);
    caption.SetPos(x, y, w, 51, 0);
}

// A button showing a value in black that opens its chooser when tapped, 51 px high.
void InitValueButton(UiButton& button, UINT id, const char16_t* text, int x, int y, int w) {
    button.SetID(id);
    button.SetButtonType(UiButton::kTypeValue);
    button.SetTextColor(0);
    button.SetText(text);
    button.SetPos(x, y, w, 51, 0);
}

}  // namespace

// ---- Small pieces ----

void GalleryCheck::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    UiWin::PaintWin(hdc, rcWin, rcUpdate);
    // The checkbox glyph takes the first 40 px, and the label starts 5 px after it.
    RECT box{rcWin->left, rcWin->top, rcWin->left + 40, rcWin->bottom};
    KvDrawControl(hdc, &box, KVDC_CHECKBOX, ticked ? TRUE : FALSE, IsEnabled() ? 0 : KVDC_DISABLED);
    ::SetTextColor(hdc, RGB(0, 0, 0));
    RECT text{rcWin->left + 45, rcWin->top, rcWin->right, rcWin->bottom};
    KvDrawText(hdc, GetText(), &text, DT_VCENTER | DT_WORD_ELLIPSIS);
}

void GlyphStrip::PaintWin(HDC hdc, const RECT* rcWin, const RECT* rcUpdate) {
    UiWin::PaintWin(hdc, rcWin, rcUpdate);
    const RECT r = *rcWin;
    struct {
        UINT glyph;
        BOOL state;
        UINT flags;
    } const kGlyphs[] = {
        {KVDC_CHECKBOX, FALSE, 0}, {KVDC_CHECKBOX, TRUE, 0},      {KVDC_CHECKBOX, TRUE, KVDC_DISABLED},
        {KVDC_RADIO, FALSE, 0},    {KVDC_RADIO, TRUE, 0},         {KVDC_CHEVRON_RIGHT, FALSE, 0},
        {KVDC_CHEVRON_DOWN, FALSE, 0},
    };
    int x = r.left + 12;
    for (const auto& g : kGlyphs) {
        RECT box{x, r.top, x + 40, r.top + 40};
        KvDrawControl(hdc, &box, g.glyph, g.state, g.flags);
        x += 44;
    }
    RECT icon{x + 6, r.top, x + 46, r.top + 40};
    // An image that fails to load is not drawn.
    if (ImagingHelper* img = images_.LoadImageW(GetKvResV2ModuleHandle(), KVRES_LIST_ICON, true))
        img->Draw(hdc, &icon, true, false);
    RECT arrow{x + 52, r.top + 8, x + 76, r.top + 32};
    if (ImagingHelper* img = images_.LoadImageW(GetKvResV2ModuleHandle(), KVRES_LIST_ARROW, true))
        img->Draw(hdc, &arrow, true, false);
    ::SetTextColor(hdc, kv::look::SecondaryText());
    RECT text{r.left + 12, r.top + 44, r.right - 12, r.bottom};
    KvDrawText(hdc, u"KvDrawText：农历十一月廿四 · 冬至 · 二〇二六年", &text, DT_VCENTER | DT_WORD_ELLIPSIS);
}

// ---- Collection ----

GalleryCollection::GalleryCollection(int rows) {
    // A negative count reserves nothing and adds no rows.
    rows_.reserve(std::max(0, rows));
    for (int i = 0; i < rows; ++i) AddRow();
}

// Serials only grow, so rows added after deletions still get new numbers and never repeat an
// earlier one.
void GalleryCollection::AddRow() { rows_.push_back(Row{nextSerial_++}); }

ImagingHelper* GalleryCollection::GetItemImage(int) {
    return images_.LoadImageW(GetKvResV2ModuleHandle(), KVRES_LIST_ICON, true);
}

ImagingHelper* GalleryCollection::GetItemImage2(int) {
    return images_.LoadImageW(GetKvResV2ModuleHandle(), KVRES_LIST_ARROW, true);
}

CKvStringW GalleryCollection::GetItemTitle(int index) {
    if (!Valid(index)) return CKvStringW();
    const int serial = rows_[index].serial;
    const SampleRow& s = kSamples[serial % std::size(kSamples)];
    // The first pass through the samples uses the plain titles, and later passes add a number; for
    // example, serial 9 uses kSamples[1] and gives "元宵节 10".
    if (serial < static_cast<int>(std::size(kSamples))) return CKvStringW(s.title);
    return CKvStringW(kv::text::Format(u"%s %d", {s.title, serial + 1}));
}

CKvStringW GalleryCollection::GetItemText(int index) {
    if (!Valid(index)) return CKvStringW();
    const SampleRow& s = kSamples[rows_[index].serial % std::size(kSamples)];
    // Only the last sample's detail has %d, and it is filled here with 60.
    return CKvStringW(kv::text::FormatUser(s.detail, {60}));
}

CKvStringW GalleryCollection::GetItemDateText(int index) {
    if (!Valid(index)) return CKvStringW();
    const int serial = rows_[index].serial;
    const SampleRow& s = kSamples[serial % std::size(kSamples)];
    // Every third row shows a year; for example, serial 2 gives 1962-05-05. The other rows show
    // only the month and day.
    if (serial % 3 == 2) return CKvStringW(kv::text::Format(u"%04d-%02d-%02d", {1960 + serial % 60, s.month, s.day}));
    return CKvStringW(kv::text::Format(u"%02d-%02d", {s.month, s.day}));
}

void GalleryCollection::SetItemMarked(int index, int value) {
    if (Valid(index)) rows_[index].marked = value != 0;
}

// An out-of-range index reads as unmarked.
int GalleryCollection::IsItemMarked(int index) { return Valid(index) && rows_[index].marked ? 1 : 0; }

void GalleryCollection::DeleteItem(int index) {
    // The later rows shift down by one, so a caller walking the rows must not advance its index
    // after a delete.
    if (Valid(index)) rows_.erase(rows_.begin() + index);
}

// ---- A modal window with a picker inside ----

int GallerySubWindow::OnInitDialog() {
    const int w = GetWidth(), h = GetHeight();
    InitCaption(caption_, u"模态窗口：点日期打开选择器", 16, 16, w - 32);
    AddUiWin(&caption_);
    // The date button starts from `chosen`, which the caller sets before Create.
    InitValueButton(date_, 1, chosen.c_str(), 16, 80, w - 32);
    AddUiWin(&date_);
    toolbar_.SetID(2);
    toolbar_.SetPos(0, h - 70, w, 70, 0);
    // Slot 1 is never set and stays hidden, which leaves cancel on the left and done on the right.
    toolbar_.SetButton(0, true, true, u"取消");
    toolbar_.SetButton(2, true, true, u"完成");
    AddUiWin(&toolbar_);
    return 1;
}

LRESULT GallerySubWindow::OnControlCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == 1) {
        KvSetDaily picker;
        picker.SetColumn(0, 1923, 177, 2026 - 1923, 140, u"年");
        picker.SetColumn(1, 1, 12, 11, 140, u"月");
        picker.SetColumn(2, 1, MaxDaysInMonth(12, 2026), 12, 140, u"日");
        picker.EnableDisplayYearData(true);
        picker.SetEnableChangeItemData(true);
        picker.Create(KvGetWorkArea(), this, 0, WS_POPUP, 0);
        // The choice is kept only when the picker ends with 1. Otherwise `chosen` and the button
        // keep their old text.
        if (picker.DoModal(1) == 1) {
            chosen = kv::text::Format(u"%04d年%02d月%02d日", {picker.GetYear(), picker.GetMonth(), picker.GetDay()});
            date_.SetText(chosen.c_str());
        }
    } else if (LOWORD(wParam) == 2) {
        // lParam is the toolbar slot: cancel ends the window with 2 and done ends it with 1. Slot
        // 1 is hidden, so it cannot be tapped.
        if (lParam == 0) EndModal(2);
        if (lParam == 2) EndModal(1);
    }
    return 1;
}

// ---- The gallery ----

GalleryWindow::GalleryWindow(int rows) : collection_(rows) {}
GalleryWindow::~GalleryWindow() = default;

int GalleryWindow::OnInitDialog() {
    // Stops at once when the base setup fails.
    if (!CKvWndEx::OnInitDialog()) return 0;
    const int W = GetWidth(), H = GetHeight();

    // The screen bar spans the top 64 px on every screen, and the screen-0 button bar sits just
    // below it.
    screens_.SetID(kScreenBar);
    screens_.SetPos(0, 0, W, 64, 0);
    screens_.SetButton(0, true, true, u"控件");
    screens_.SetButton(1, true, true, u"列表");
    screens_.SetButton(2, true, true, u"对话框");
    AddUiWin(&screens_);

    // Screen 0.
    sub_.SetID(kSubBar);
    sub_.SetPos(0, 64, W, 64, 0);
    sub_.SetButtonCount(4);
    const char16_t* const stems[] = {u"甲", u"乙", u"丙", u"丁"};
    // The fourth stem is shown but disabled, and the second starts highlighted.
    for (int i = 0; i < 4; ++i) sub_.SetButton(i, true, i != 3, stems[i]);
    sub_.SetHighLightButton(1);
    AddUiWin(&sub_);

    InitCaption(typeCaption_, u"节日类型", 16, 140, 100);
    AddUiWin(&typeCaption_);
    InitValueButton(type_, kTypeButton, kTypeNames[3], 120, 140, W - 130);
    AddUiWin(&type_);

    name_.SetID(kNameEdit);
    name_.SetPos(0, 200, W, 51, 0);
    // The first 80 px hold the caption "名称". The 6-character limit is above the 3-character
    // starting text.
    name_.SetLeftInvalid(80);
    name_.SetTip2(u"名称", false);
    name_.SetMaxChars(6);
    name_.SetText(u"中秋节");
    AddUiWin(&name_);
    detail_.SetID(kDetailEdit);
    detail_.SetPos(0, 252, W, 51, 0);
    detail_.SetLeftInvalid(80);
    detail_.SetTip2(u"详情", false);
    detail_.SetMaxChars(40);
    detail_.SetTextSize(20);
    AddUiWin(&detail_);
    note_.SetID(kNoteEdit);
    note_.SetPos(0, 304, W, 51, 0);
    // With no left zone and an inside tip, the tip shows as a placeholder while the note is empty.
    note_.SetTip2(u"备注（最多 40 字）", true);
    note_.SetMaxChars(40);
    AddUiWin(&note_);

    InitCaption(dateCaption_, u"日期", 16, 370, 84);
    AddUiWin(&dateCaption_);
    // The date button leaves 150 px at the right for the year tick, which starts at W - 140.
    InitValueButton(date_, kDateButton, u"2026年12月13日", 100, 370, W - 250);
    AddUiWin(&date_);
    yearTick_.SetID(kYearTick);
    yearTick_.SetButtonType(UiButton::kTypePlain);
    yearTick_.SetText(u"使用年份");
    // ticked chooses whether the date picker shows the year (PickDate mode 0) or only the month
    // and day (mode 1).
    yearTick_.ticked = true;
    yearTick_.SetPos(W - 140, 370, 140, 51, 0);
    AddUiWin(&yearTick_);

    primary_.SetID(kPrimary);
    primary_.SetButtonType(UiButton::kTypePrimary);
    primary_.SetText(u"确定");
    primary_.SetPos(16, 440, 140, 56, 0);
    AddUiWin(&primary_);
    secondary_.SetID(kSecondary);
    secondary_.SetText(u"取消");
    secondary_.SetPos(170, 440, 140, 56, 0);
    AddUiWin(&secondary_);
    disabled_.SetID(kDisabled);
    disabled_.SetText(u"不可用");
    disabled_.SetEnable(false);
    disabled_.SetPos(324, 440, 140, 56, 0);
    AddUiWin(&disabled_);

    glyphs_.SetPos(0, 510, W, 84, 0);
    AddUiWin(&glyphs_);

    // Screen 1.
    list_.SetID(kList);
    // The list fills the space from below the screen bar to 5 px past the toolbar's top edge.
    list_.SetPos(0, 64, W, H - 64 - 70 + 5, 0);
    list_.EnableDragModeH(true);
    list_.SetItemAttribute(1);
    list_.UpdateItemAttribute_Del();
    list_.SetSplitLineMode(2);
    list_.EnableScrollBarV(true);
    list_.SetCustomItemCollection(&collection_);
    AddUiWin(&list_);

    // Screen 2.
    const char16_t* const labels[9] = {u"提示框（一个按钮）", u"询问框（是 / 否）", u"日期：年月日", u"日期：月日",
                                       u"每周（星期）",        u"每月（几号）",        u"自动关闭的提示", u"弹出菜单",
                                       u"模态窗口（内含日期）"};
    for (int i = 0; i < 9; ++i) {
        UiButton& b = dialogs_[i];
        b.SetID(kDialogFirst + i);
        b.SetText(labels[i]);
        // Nine buttons, each 52 px high, at a 58 px pitch starting at y 80.
        b.SetPos(24, 80 + i * 58, W - 48, 52, 0);
        AddUiWin(&b);
    }

    status_.SetTextSize(16);
    status_.SetTextColor(kv::look::SecondaryText());
    status_.SetDrawTextFormat(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_WORD_ELLIPSIS);
    // The status line sits 4 px above the toolbar and is hidden on the list screen.
    status_.SetPos(0, H - 70 - 34, W, 30, 0);
    AddUiWin(&status_);

    toolbar_.SetID(kToolbar);
    toolbar_.SetPos(0, H - 70, W, 70, 0);
    toolbar_.SetButton(0, true, true, u"选择");
    toolbar_.SetButton(1, true, true, u"新建");
    toolbar_.SetButton(2, true, true, u"保存");
    AddUiWin(&toolbar_);

    // GalleryApp::Init switches to the requested screen afterwards.
    ShowScreen(0);
    return 1;
}

void GalleryWindow::ShowScreen(int screen) {
    // A screen number out of range is clamped to 0-2.
    screen_ = std::clamp(screen, 0, 2);
    screens_.SetHighLightButton(screen_);
    UiWin* const page0[] = {&sub_, &typeCaption_, &type_, &name_, &detail_, &note_, &dateCaption_,
                            &date_, &yearTick_, &primary_, &secondary_, &disabled_, &glyphs_};
    for (UiWin* w : page0) w->SetVisible(screen_ == 0);
    list_.SetVisible(screen_ == 1);
    status_.SetVisible(screen_ != 1);
    for (UiButton& b : dialogs_) b.SetVisible(screen_ == 2);
    // Leaving the form drops the keyboard focus, so no hidden edit keeps receiving text input.
    if (screen_ != 0) name_.SetFocus(false), detail_.SetFocus(false), note_.SetFocus(false);
    Invalidate(nullptr, FALSE);
}

void GalleryWindow::SetStatus(const std::u16string& text) {
    status_.SetText(text.c_str());
    status_.Invalidate();
}

void GalleryWindow::ToggleSelectMode() {
    // The mode is read back from the toolbar's first text: "选择" means selection has not started
    // yet.
    const bool entering = std::u16string_view(toolbar_.GetButtonText(0)) == u"选择";
    list_.SetMultiSelectMode(entering ? 1 : 0);
    // Leaving the mode clears the selection.
    if (!entering) list_.SetSelectedIndex(-1);
    toolbar_.SetButtonText(0, entering ? u"返回" : u"选择");
    // New is hidden and disabled while selecting, and the third slot becomes delete.
    toolbar_.SetButton(1, !entering, !entering, u"新建");
    toolbar_.SetButtonText(2, entering ? u"删除" : u"保存");
    Invalidate(nullptr, FALSE);
}

void GalleryWindow::PickDate(int mode) {
    // mode 0 dated, 1 month and day (hidden year), 2 weekday, 3 day of month.
    KvSetDaily picker;
    if (mode <= 1) {
        // Each column's fourth argument is the offset of the last pick from that column's first
        // value; for example, 2026 - 1923 = 103. Mode 1 gives the year a width of 0 and widens the
        // month and day.
        picker.SetColumn(0, 1923, 177, pickedYear_ - 1923, mode == 0 ? 140 : 0, u"年");
        picker.SetColumn(1, 1, 12, pickedMonth_ - 1, mode == 0 ? 140 : 210, u"月");
        // The length of the day column follows the last picked month and year.
        picker.SetColumn(2, 1, MaxDaysInMonth(pickedMonth_, pickedYear_), pickedDay_ - 1, mode == 0 ? 140 : 210, u"日");
        picker.EnableDisplayYearData(true);
    } else {
        picker.SetSingleColumn(mode == 2 ? 9 : 33, 1, -1, 420, mode == 2 ? u"周" : u"号");
        picker.EnableDisplayYearData(false);
    }
    picker.SetEnableChangeItemData(true);
    picker.Create(KvGetWorkArea(), this, 0, WS_POPUP, 0);
    picker.SetAnimateType_Show(15);
    picker.SetAnimateType_Hide(15);
    // Any result other than 1 counts as a cancel and leaves the stored date alone.
    if (picker.DoModal(1) != 1) {
        SetStatus(u"选择器：取消");
        return;
    }
    if (mode <= 1) {
        pickedYear_ = picker.GetYear();
        pickedMonth_ = picker.GetMonth();
        pickedDay_ = picker.GetDay();
        const std::u16string text =
            mode == 0 ? kv::text::Format(u"%04d年%02d月%02d日", {pickedYear_, pickedMonth_, pickedDay_})
                      : kv::text::Format(u"%02d月%02d日", {pickedMonth_, pickedDay_});
        date_.SetText(text.c_str());
        SetStatus(u"选择器：" + text);
    } else {
        const int index = picker.GetSelectedIndex();
        // The weekday index is clamped into kWeekdays, and the day of the month is shown as index
        // + 1.
        SetStatus(mode == 2 ? kv::text::Format(u"选择器：每周%s", {kWeekdays[std::clamp(index, 0, 6)]})
                            : kv::text::Format(u"选择器：每月%d号", {index + 1}));
    }
}

LRESULT GalleryWindow::OnControlCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const int index = static_cast<int>(lParam);
    switch (id) {
        case kScreenBar:
            ShowScreen(index);
            return 1;
        case kSubBar:
            // Shows the bar's id and the slot that was tapped.
            SetStatus(kv::text::Format(u"按钮栏 %d：第 %d 个", {static_cast<int>(id), index}));
            return 1;
        case kToolbar:
            // Slot 0 toggles select mode and slot 1 adds a row. Slot 2 either deletes the marked
            // rows or shows a saved note, depending on its current text.
            if (index == 0) {
                ToggleSelectMode();
            } else if (index == 1) {
                collection_.AddRow();
                list_.Invalidate(nullptr);
                SetStatus(u"新建了一行");
            } else if (std::u16string_view(toolbar_.GetButtonText(2)) == u"删除") {
                // i advances only past unmarked rows, because a delete shifts the next row into i.
                for (int i = 0; i < list_.GetItemCount();) {
                    if (collection_.IsItemMarked(i)) collection_.DeleteItem(i);
                    else ++i;
                }
                list_.UpdateItemAttribute_Del();
                list_.Invalidate(nullptr);
            } else {
                KvMessageAutoBoxV2(this, u"已保存", nullptr, 1000, 1);
            }
            return 1;
        case kTypeButton: {
            KvPopupMenu menu;
            menu.SetMenuTitle(u"节假日类型");
            for (int i = 0; i < 6; ++i) menu.AppendMenuItem(16 + i, kTypeNames[i], 0);
            menu.AddUserButton(u"关闭");
            const int r = menu.KvTrackPopupMenu(this, 1, nullptr, 0);
            // Items carry ids 16 to 21. Any other result leaves the type unchanged but is still
            // reported in the status.
            if (r >= 16 && r < 22) type_.SetText(kTypeNames[r - 16]);
            SetStatus(kv::text::Format(u"菜单返回 %d", {r}));
            return 1;
        }
        case kDateButton:
            // The tick chooses between a picker with a year and a month-and-day picker.
            PickDate(yearTick_.ticked ? 0 : 1);
            return 1;
        case kYearTick:
            yearTick_.ticked = !yearTick_.ticked;
            yearTick_.Invalidate();
            return 1;
        case kPrimary:
        case kSecondary:
            SetStatus(kv::text::Format(u"按钮 %d", {static_cast<int>(id)}));
            return 1;
        default:
            break;
    }
    // The nine dialog buttons have consecutive ids starting at kDialogFirst.
    if (id >= kDialogFirst && id < kDialogFirst + 9) {
        switch (id - kDialogFirst) {
            case 0:
                SetStatus(kv::text::Format(u"提示框返回 %d", {KvMessageBoxV2(this, u"错误: 节日列表文件未找到。", nullptr, 1, 1)}));
                break;
            case 1:
                SetStatus(kv::text::Format(u"询问框返回 %d",
                                         {KvMessageBoxV2(this, u"保存完毕，是否立即刷新农历桌面插件？", nullptr, 3, 1)}));
                break;
            case 2: PickDate(0); break;
            case 3: PickDate(1); break;
            case 4: PickDate(2); break;
            case 5: PickDate(3); break;
            case 6: KvMessageAutoBoxV2(this, u"新建节日完成", nullptr, 1000, 1); break;
            // Reuses the type menu by sending the type button's own command.
            case 7: OnControlCommand(MAKEWPARAM(kTypeButton, 0), 0); break;
            case 8: {
                GallerySubWindow sub;
                // The sub window starts from a fixed date. After it ends, its return code and
                // chosen text are reported.
                sub.chosen = u"2026年12月13日";
                sub.Create(KvGetWorkArea(), this, 0, WS_POPUP, 0);
                sub.SetWindowTextW(u"模态窗口");
                const int r = sub.DoModal(1);
                SetStatus(kv::text::Format(u"模态窗口返回 %d：%s", {r, sub.chosen.c_str()}));
                break;
            }
        }
    }
    return 1;
}

LRESULT GalleryWindow::KvDefWndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == KVM_LIST_NOTIFY && wParam == kList) {
        // The row is in the low word and the notification code in the high word. Every message
        // still goes on to the base handler.
        const int row = LOWORD(lParam), code = HIWORD(lParam);
        SetStatus(kv::text::Format(u"列表：第 %d 行，代码 %d", {row, code}));
    }
    return CKvWndEx::KvDefWndProc(msg, wParam, lParam);
}

int GalleryApp::Init() {
    // Allocated here and deleted by main after WinMain returns.
    window = new GalleryWindow(rows);
    const RECT area = KvGetWorkArea();
    // The window covers the whole work area.
    window->Create(area.left, area.top, area.right - area.left, area.bottom - area.top, nullptr, 0, 0, 0);
    window->SetWindowTextW(u"控件一览");
    window->ShowScreen(screen);
    window->Show(true, true);
    return 1;
}

}  // namespace kv::gallery
