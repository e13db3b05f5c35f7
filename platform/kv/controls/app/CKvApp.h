// CKvApp and WinMain: the program's application object and its run.
//
// A program defines one global object of a class derived from CKvApp.
// WinMain (called by main, see platform/kv/controls/main) opens the screen
// (an SDL window, or headless when asked or when there is no display),
// then drives the object: Init(); when it returns non-zero, Run() (the
// message loop, until PostQuitMessage(code) or the window is closed); then
// Done(), whose result is the exit code (the quit's code; 1 when Init
// failed without a quit request).
//
// Options for tests and demos (a program itself takes no arguments): the
// run options of every framework program (platform/backend/KvRun.h: --headless,
// --real-time, --at, --run-for, --snapshot, --dump, --script, --help), and
//   --answers FILE         dialog answers, one a line, in the order the
//                          dialogs open: "messagebox R", "picker R Y M D",
//                          "pickerindex R I", "window CLASS R" (ends it with R)
// At the --run-for deadline the program is closed as if by its window. A
// snapshot that cannot be written makes the exit code 1.
#pragma once
#include "platform/kv/controls/KvControlTypes.h"

class CKvApp {
public:
    // Registers the object as the program's application (one per program).
    CKvApp();
    virtual ~CKvApp();

    // Builds the program's windows; 0 ends the program at once.
    virtual int Init();
    // Runs the message loop until the quit request; returns its code.
    virtual int Run();
    // Ends the program; returns the exit code.
    virtual int Done();
    // Sees each input before it is delivered; the framework's does nothing.
    virtual BOOL PreTranslateMessage(void* msg);

    static CKvApp* GetApp();

private:
    friend int WinMain(int argc, char** argv);
    int exitCode_ = 0;
};

// Runs the application object; returns the exit code. Malformed options: a
// message on stderr and 2.
int WinMain(int argc, char** argv);
