#include "editor/model/SaveFlow.h"

// Only the WidgetStatus values of the refresh handshake (header-only).
#include "handshake/WidgetHandshake.h"

namespace editor {

StartupNotice StartupNoticeFor(int widgetStatus) {
    switch (widgetStatus) {
        case WidgetMissing: return {kWidgetMissingText, true};
        case WidgetOutdated: return {kWidgetOutdatedText, false};
        // The list can still be edited and saved; only the refresh is unknown.
        case WidgetStoreUnreadable: return {kRegistryUnreadableText, false};
        default: return {nullptr, false};
    }
}

SaveAction SaveActionFor(bool saved, int widgetStatus) {
    if (!saved) return SaveAction::FailedNotice;
    return widgetStatus == WidgetReady ? SaveAction::AskRefresh : SaveAction::SavedNotice;
}

}  // namespace editor
