/*
 * Runs the program's single application object. WinMain parses the run options and --answers,
 * loads the answers into the dialog script, and opens the screen with its backend wrapped in
 * CloseWatch. It then calls Init, Run and Done in that order. gApp is set by the CKvApp
 * constructor, so the derived global object must exist before WinMain runs. A window close seen by
 * CloseWatch, or the --run-for deadline, sets the close request that dialogs read.
 */
#include "platform/kv/controls/app/CKvApp.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/backend/KvRun.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/base/KvText.h"
#include "platform/kv/controls/CKvWnd.h"
#include "platform/kv/controls/KvDialogScript.h"
#include "platform/kv/controls/KvDrawControl.h"
#include "platform/os/ReadOpen.h"

namespace {

// Set by the constructor and cleared only by the destructor of that same object.
CKvApp* gApp = nullptr;

const std::string kUsage = std::string("options:\n") + KvRun::kUsage +
                           "  --answers F     dialog answers, one a line, in the order the dialogs open\n";

// Passes everything through and notes when the user closed the window, so
// dialogs can tell a closed program from an early quit request.
class CloseWatch : public KvBackend {
public:
    explicit CloseWatch(std::unique_ptr<KvBackend> inner) : inner_(std::move(inner)) {}
    const char* Name() const override { return inner_->Name(); }
    os::Clock& Clock() override { return inner_->Clock(); }
    void Wait(uint64_t deadline, std::vector<KvInputEvent>* out) override {
        // Only the events appended by this call are scanned, so earlier entries in `out` are not
        // counted again.
        const size_t before = out->size();
        inner_->Wait(deadline, out);
        for (size_t i = before; i < out->size(); ++i)
            if ((*out)[i].kind == KvInputEvent::Close) KvSetCloseRequested(true);
    }
    void Present(cairo_surface_t* screen, const RECT& damage) override { inner_->Present(screen, damage); }
    void SetTextInput(bool on, const RECT& area) override { inner_->SetTextInput(on, area); }

private:
    std::unique_ptr<KvBackend> inner_;
};

// An answers file is a short list of lines; anything that is not a regular
// file (a FIFO would block) or is far too large is refused.
bool ReadFile(const std::string& path, std::string* text, std::string* why) {
    // The size limit is 1 << 20 bytes.
    return os::ReadRegularFile(path, 1 << 20, text, why);
}

// Parses an answers file into the dialog script. False with `error` set.
bool LoadAnswers(const std::string& text, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Every line counts toward `number`, including blank and comment lines, so an error names
        // the file's own line.
        ++number;
        // A '#' starts a comment that runs to the end of the line; a line left with no words is
        // skipped.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string kind;
        if (!(in >> kind)) continue;
        int r = 0, a = 0, b = 0, c = 0;
        std::string name;
        bool ok = false;
        if (kind == "messagebox") {
            // Only the needed fields are read; anything after them on the line is ignored.
            ok = static_cast<bool>(in >> r);
            if (ok) KvDialogScript::AnswerMessageBox(r);
        } else if (kind == "picker") {
            ok = static_cast<bool>(in >> r >> a >> b >> c);
            if (ok) KvDialogScript::AnswerPicker(r, a, b, c);
        } else if (kind == "pickerindex") {
            ok = static_cast<bool>(in >> r >> a);
            if (ok) KvDialogScript::AnswerPickerIndex(r, a);
        } else if (kind == "window") {
            ok = static_cast<bool>(in >> name >> r);
            if (ok) {
                const std::u16string cls = kv::text::FromUtf8(name);
                // The class name is converted to UTF-16. The lambda keeps its own copy of the
                // result, which it uses to end that window's modal loop.
                KvDialogScript::AnswerWindow(cls.c_str(), [r](CKvWnd* w) { w->EndModal(r); });
            }
        }
        // An unknown keyword also leaves ok false, so it fails like a malformed line. For example,
        // "picker 1 2026 12" has only three numbers and fails.
        if (!ok) {
            *error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

CKvApp::CKvApp() { gApp = this; }

CKvApp::~CKvApp() {
    if (gApp == this) gApp = nullptr;
}

CKvApp* CKvApp::GetApp() { return gApp; }

int CKvApp::Init() { return 1; }

int CKvApp::Run() {
    KvMessageLoop* loop = KvMessageLoop::Current();
    exitCode_ = loop ? loop->Run() : 0;
    return exitCode_;
}

int CKvApp::Done() { return exitCode_; }

BOOL CKvApp::PreTranslateMessage(void*) { return FALSE; }

int WinMain(int argc, char** argv) {
    KvRun run;
    std::string answers, error;
    // Claims only --answers. The `value` callback takes the next argument, and a missing one is
    // reported as a bad option.
    auto own = [&](const std::string& arg, const std::function<bool(std::string*)>& value, std::string* why) {
        if (arg != "--answers") return KvRun::Extra::kUnknown;
        if (value(&answers)) return KvRun::Extra::kTaken;
        *why = "--answers needs a file";
        return KvRun::Extra::kBad;
    };
    const char* program = argc > 0 && argv[0] ? argv[0] : "program";
    // Bad options or an unreadable script exit with 2, with the usage printed on stderr.
    if (!run.Parse(argc, argv, own, &error) || !run.ReadScript(&error)) {
        std::fprintf(stderr, "%s: %s\n%s", program, error.c_str(), kUsage.c_str());
        return 2;
    }
    if (run.Options().help) {
        std::fputs(kUsage.c_str(), stdout);
        return 0;
    }
    // The application object is a global whose constructor registered it before main started.
    CKvApp* app = CKvApp::GetApp();
    if (!app) {
        std::fprintf(stderr, "no application object\n");
        return 1;
    }
    // The answers are loaded before the screen opens, so every dialog shown later finds them.
    if (!answers.empty()) {
        std::string text, why;
        if (!ReadFile(answers, &text, &why)) {
            std::fprintf(stderr, "cannot read answers %s: %s\n", answers.c_str(), why.c_str());
            return 2;
        }
        if (!LoadAnswers(text, &error)) {
            std::fprintf(stderr, "%s: %s\n", answers.c_str(), error.c_str());
            return 2;
        }
    }

    std::string note;
    const bool opened = run.Open(KvRun::Untimed::kEndWhenIdle, &note, [](std::unique_ptr<KvBackend> backend) {
        return std::make_unique<CloseWatch>(std::move(backend));
    });
    if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
    if (!opened) {
        std::fprintf(stderr, "cannot open a screen\n");
        return 1;
    }
    // Cleared after opening, so the run starts with no close pending.
    KvSetCloseRequested(false);
    KvRegisterControlResources();
    KvMessageLoop& loop = run.Loop();
    // At the --run-for deadline the program is closed as if by its window.
    run.Start([] { KvSetCloseRequested(true); });
    if (app->Init()) {
        app->Run();
    } else {
        // When Init fails, the exit code is the quit request's code if there is one, and 1
        // otherwise.
        app->exitCode_ = loop.QuitRequested() ? loop.ExitCode() : 1;
    }
    const bool written = run.Finish();
    const int code = app->Done();
    // Output that could not be written turns any exit code into 1.
    return written ? code : 1;
}
