// A shared library without the widget export: homedeck must refuse it.
extern "C" int SomethingElse() { return 42; }
