#include "platform/kv/controls/app/CKvApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/backend/Backends.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/kv/KvMessageLoop.h"
#include "platform/kv/base/KvText.h"
#include "platform/kv/controls/CKvWnd.h"
#include "platform/kv/controls/KvDialogScript.h"
#include "platform/kv/controls/KvDrawControl.h"
#include "platform/kv/controls/KvTimerSink.h"

namespace {

CKvApp* gApp = nullptr;

// Passes everything through and notes when the user closed the window, so
// dialogs can tell a closed program from an early quit request.
class CloseWatch : public KvBackend {
public:
    explicit CloseWatch(std::unique_ptr<KvBackend> inner) : inner_(std::move(inner)) {}
    const char* Name() const override { return inner_->Name(); }
    os::Clock& Clock() override { return inner_->Clock(); }
    void Wait(uint64_t deadline, std::vector<KvInputEvent>* out) override {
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

bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

// Parses an answers file into the dialog script. False with `error` set.
bool LoadAnswers(const std::string& text, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream in(line);
        std::string kind;
        if (!(in >> kind)) continue;
        int r = 0, a = 0, b = 0, c = 0;
        std::string name;
        bool ok = false;
        if (kind == "messagebox") {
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
                const std::u16string cls = kvtext::FromUtf8(name);
                KvDialogScript::AnswerWindow(cls.c_str(), [r](CKvWnd* w) { w->EndModal(r); });
            }
        }
        if (!ok) {
            *error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    return true;
}

struct Options {
    KvBackendOptions backend;
    std::string script, answers, snapshot;
    bool dump = false;
    bool realTime = false;
    long runForMs = -1;
};

bool ParseOptions(int argc, char** argv, Options* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            *out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o->backend.headless = true;
        } else if (arg == "--dump") {
            o->dump = true;
        } else if (arg == "--real-time") {
            o->realTime = true;
        } else if (arg == "--at") {
            if (!value(&v)) return false;
            if (!os::ParseLocalStamp(v, &o->backend.start)) {
                *error = "--at wants \"YYYY-MM-DD HH:MM:SS\", not \"" + v + "\"";
                return false;
            }
            o->backend.hasStart = true;
        } else if (arg == "--script") {
            if (!value(&o->script)) return false;
        } else if (arg == "--answers") {
            if (!value(&o->answers)) return false;
        } else if (arg == "--snapshot") {
            if (!value(&o->snapshot)) return false;
        } else if (arg == "--run-for") {
            if (!value(&v)) return false;
            char* end = nullptr;
            const double seconds = std::strtod(v.c_str(), &end);
            if (v.empty() || *end || !(seconds >= 0) || seconds > 86400) {
                *error = "--run-for wants seconds (0-86400), not \"" + v + "\"";
                return false;
            }
            o->runForMs = static_cast<long>(seconds * 1000);
        } else {
            *error = "unknown option " + arg;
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
    Options o;
    std::string error;
    if (!ParseOptions(argc, argv, &o, &error)) {
        std::fprintf(stderr, "%s: %s\n", argc > 0 ? argv[0] : "program", error.c_str());
        return 2;
    }
    CKvApp* app = CKvApp::GetApp();
    if (!app) {
        std::fprintf(stderr, "no application object\n");
        return 1;
    }
    const bool wantWindow = !o.backend.headless;
    if (argc > 0 && argv[0]) {
        // The window is titled after the program.
        const char* slash = std::strrchr(argv[0], '/');
        o.backend.title = slash ? slash + 1 : argv[0];
    }
    std::string note;
    std::unique_ptr<KvBackend> backend = KvOpenBackend(o.backend, &note);
    if (!note.empty()) std::fprintf(stderr, "%s\n", note.c_str());
    if (!backend) {
        std::fprintf(stderr, "cannot open a screen\n");
        return 1;
    }
    HeadlessBackend* headless = dynamic_cast<HeadlessBackend*>(backend.get());
    if (!o.script.empty() && !headless) {
        std::fprintf(stderr, "--script needs the headless screen%s\n", wantWindow ? " (add --headless)" : "");
        return 2;
    }
    if (headless) {
        if (!o.script.empty()) {
            std::string text;
            if (!ReadFile(o.script, &text)) {
                std::fprintf(stderr, "cannot read script %s\n", o.script.c_str());
                return 2;
            }
            if (!headless->LoadScript(text, &error)) {
                std::fprintf(stderr, "%s: %s\n", o.script.c_str(), error.c_str());
                return 2;
            }
        }
        // The run's end is the timer below, so it comes inside whatever
        // loop runs then; without one the run ends when nothing is left.
        if (o.runForMs >= 0) headless->SetCloseWhenIdle(false);
        // Scripted times at the wall clock's pace, so other programs can
        // act while this one runs.
        if (o.realTime) headless->SetRealTime(true);
    }
    if (!o.answers.empty()) {
        std::string text;
        if (!ReadFile(o.answers, &text)) {
            std::fprintf(stderr, "cannot read answers %s\n", o.answers.c_str());
            return 2;
        }
        if (!LoadAnswers(text, &error)) {
            std::fprintf(stderr, "%s: %s\n", o.answers.c_str(), error.c_str());
            return 2;
        }
    }

    KvSetCloseRequested(false);
    KvRegisterControlResources();
    KvMessageLoop loop(std::make_unique<CloseWatch>(std::move(backend)), o.backend.width, o.backend.height);
    bool outputsWritten = false;
    auto writeOutputs = [&] {
        if (outputsWritten) return;
        outputsWritten = true;
        loop.PaintNow();
        if (!o.snapshot.empty() && !loop.SaveSnapshot(o.snapshot))
            std::fprintf(stderr, "cannot write snapshot %s\n", o.snapshot.c_str());
        if (o.dump) {
            std::fputs(loop.DumpTree().c_str(), stdout);
            std::fflush(stdout);
        }
    };
    // --run-for closes the program after that much time (virtual when
    // headless). The snapshot and the dump are taken at that moment, inside
    // whatever loop is running, so a dialog still open is in them.
    KvTimerSink endRun([&](UINT) {
        ::KillTimer(&endRun, 1);
        writeOutputs();
        KvSetCloseRequested(true);
        PostQuitMessage(0);
    });
    if (o.runForMs >= 0)
        ::SetTimer(&endRun, 1, static_cast<UINT>(headless ? std::max(1L, o.runForMs) : std::max(10L, o.runForMs)),
                   nullptr);
    if (app->Init()) {
        app->Run();
    } else {
        app->exitCode_ = loop.QuitRequested() ? loop.ExitCode() : 1;
    }
    // A run that ended otherwise (the program quit, the window was closed).
    writeOutputs();
    return app->Done();
}
