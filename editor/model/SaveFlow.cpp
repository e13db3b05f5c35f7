#include "editor/model/SaveFlow.h"

namespace editor {

// Values of WidgetStatus (shared with the widget's refresh handshake).
namespace {
constexpr int kWidgetReady = 0;
constexpr int kWidgetMissing = 1;
constexpr int kWidgetOutdated = 3;
}  // namespace

StartupNotice StartupNoticeFor(int widgetStatus) {
    switch (widgetStatus) {
        case kWidgetMissing: return {kWidgetMissingText, true};
        case kWidgetOutdated: return {kWidgetOutdatedText, false};
        default: return {nullptr, false};
    }
}

SaveAction SaveActionFor(bool saved, int widgetStatus) {
    if (!saved) return SaveAction::FailedNotice;
    return widgetStatus == kWidgetReady ? SaveAction::AskRefresh : SaveAction::SavedNotice;
}

}  // namespace editor
