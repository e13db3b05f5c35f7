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
inline constexpr const char16_t* kWidgetMissingText = u"错误: 农历桌面插件未安装。";
inline constexpr const char16_t* kRegistryUnreadableText = u"错误: 注册表已损坏或无法读取，无法得知农历桌面插件的状态。";
inline constexpr const char16_t* kWidgetOutdatedText =
    u"警告: 农历桌面插件版本太低，不支持立即刷新节日功能，请尽快升级至最新版。";

}  // namespace editor
