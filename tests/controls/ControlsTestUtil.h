// A headless loop with an open full-screen CKvWndEx that records what its
// controls report, and tap/drag helpers that advance the virtual clock.
#pragma once
#include <string>
#include <vector>

#include "platform/kv/controls/CKvWnd.h"
#include "platform/kv/controls/KvDialogScript.h"
#include "tests/platform/KvTestUtil.h"

struct Command {
    UINT id;
    WORD code;
    LPARAM index;
    bool operator==(const Command& o) const { return id == o.id && code == o.code && index == o.index; }
};

struct ListNote {
    WPARAM id;
    int row;
    int code;
    bool operator==(const ListNote& o) const { return id == o.id && row == o.row && code == o.code; }
};

class RecordingWnd : public CKvWndEx {
public:
    std::vector<Command> commands;
    std::vector<ListNote> notes;
    LRESULT OnControlCommand(WPARAM w, LPARAM l) override {
        commands.push_back({LOWORD(w), HIWORD(w), l});
        return 1;
    }
    LRESULT KvDefWndProc(UINT msg, WPARAM w, LPARAM l) override {
        if (msg == KVM_LIST_NOTIFY) notes.push_back({w, LOWORD(l), HIWORD(l)});
        return CKvWndEx::KvDefWndProc(msg, w, l);
    }
};

struct ControlsFixture : HeadlessFixture {
    RecordingWnd wnd;

    ControlsFixture() {
        KvDialogScript::Reset();
        KvSetCloseRequested(false);
        wnd.Create(KvGetWorkArea(), nullptr, 0, 0, 0);
        wnd.Show(true, true);
        loop->RunFor(10);
    }
    ~ControlsFixture() { KvDialogScript::Reset(); }

    // A tap, then enough virtual time that the next tap is not a double tap.
    void Tap(int x, int y) {
        loop->TouchDown(x, y);
        loop->RunFor(50);
        loop->TouchUp(x, y);
        loop->RunFor(450);
    }
    // A drag in `steps` moves of 16 ms each; the finger rests `restMs`
    // before lifting (0: a flick).
    void Drag(int x0, int y0, int x1, int y1, int steps = 10, int restMs = 200) {
        loop->TouchDown(x0, y0);
        loop->RunFor(16);
        for (int i = 1; i <= steps; ++i) {
            loop->TouchMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
            loop->RunFor(16);
        }
        if (restMs) loop->RunFor(restMs);
        loop->TouchUp(x1, y1);
        loop->RunFor(10);
    }
    void Type(const std::string& utf8) {
        KvInputEvent ev{KvInputEvent::Text};
        ev.text = utf8;
        loop->InjectInput(ev);
        loop->RunFor(10);
    }
    void Key(UINT key) {
        KvInputEvent ev{KvInputEvent::Key};
        ev.key = key;
        loop->InjectInput(ev);
        loop->RunFor(10);
    }
};
