// The program entry of framework programs: main hands over to WinMain,
// which runs the program's global CKvApp object.
#include "platform/kv/controls/app/CKvApp.h"

int main(int argc, char** argv) { return WinMain(argc, argv); }
