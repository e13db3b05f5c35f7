// kvgallery: every control of the framework on three screens.
//   kvgallery [--screen 0|1|2] [--rows N] [framework options, see CKvApp.h]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kv/controls/gallery/GalleryWindow.h"

static kv::gallery::GalleryApp theApp;

int main(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Only --screen and --rows followed by a value are taken here. Everything else, including
        // either flag as the last argument, goes on to WinMain with argv[0] first.
        if ((arg == "--screen" || arg == "--rows") && i + 1 < argc) {
            char* end = nullptr;
            const long v = std::strtol(argv[++i], &end, 10);
            // The whole value must be a decimal number: 0 to 2 for --screen, and 0 to 1000000 for
            // --rows.
            const bool ok = *end == 0 && (arg == "--screen" ? v >= 0 && v <= 2 : v >= 0 && v <= 1000000);
            if (!ok) {
                std::fprintf(stderr, "kvgallery: bad value for %s: %s\n", arg.c_str(), argv[i]);
                return 2;
            }
            (arg == "--screen" ? theApp.screen : theApp.rows) = static_cast<int>(v);
        } else {
            rest.push_back(argv[i]);
        }
    }
    int code = WinMain(static_cast<int>(rest.size()), rest.data());
    // GalleryApp::Init allocates the window, so main deletes it once the run has ended.
    delete theApp.window;
    theApp.window = nullptr;
    return code;
}
