// What the main window shows at start-up and after a save, by the widget's
// registry status. Pure decisions; the window carries them out.
#pragma once

namespace editor {

// Start-up: the message box for a widget status (null for none) and whether
// the editor then requests its own end.
struct StartupNotice {
    const char16_t* text;
    bool quit;
};
StartupNotice StartupNoticeFor(int widgetStatus);

// After 保存.
enum class SaveAction {
    FailedNotice,   // the writer failed: "保存失败", the list stays in memory
    AskRefresh,     // ready widget: the yes/no question, yes writes the marker
    SavedNotice,    // any other status: "保存完毕"
};
SaveAction SaveActionFor(bool saved, int widgetStatus);

inline constexpr const char16_t* kSaveFailedText = u"保存失败";
inline constexpr const char16_t* kSavedText = u"保存完毕";
inline constexpr const char16_t* kAskRefreshText = u"保存完毕，是否立即刷新农历桌面插件？";
inline constexpr const char16_t* kListMissingText = u"错误: 节日列表文件未找到。";
// The missing-list message goes on with this offer (是 starts an empty list,
// written on 保存; 否 ends the editor).
inline constexpr const char16_t* kOfferEmptyListText = u"是否新建一个空的节日列表？保存时写入文件。";
inline constexpr const char16_t* kAlreadyRunningText = u"节日编辑器已在运行。";
// Saving over a file another program changed since it was loaded.
inline constexpr const char16_t* kChangedOnDiskText =
    u"节日列表已被其他程序修改。\n是：合并对方的修改后保存\n否：暂不保存";
inline constexpr const char16_t* kNotSavedText = u"未保存";
// An empty category's list.
inline constexpr const char16_t* kEmptyCategoryText = u"暂无记录，点新建添加";
// 删除 in select mode asks first ("%d": the number of marked rows).
inline constexpr const char16_t* kAskDeleteFormat = u"删除选中的 %d 项？";
// Closing with unsaved changes.
inline constexpr const char16_t* kAskSaveOnCloseText = u"节日列表有未保存的修改，是否保存？";
inline constexpr const char16_t* kWidgetMissingText = u"错误: 农历桌面插件未安装。";
inline constexpr const char16_t* kRegistryUnreadableText = u"错误: 注册表已损坏或无法读取，无法得知农历桌面插件的状态。";
inline constexpr const char16_t* kWidgetOutdatedText =
    u"警告: 农历桌面插件版本太低，不支持立即刷新节日功能，请尽快升级至最新版。";

}  // namespace editor
