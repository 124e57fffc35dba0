// The phone's entry: SDL's Java activity loads the library and calls SDL_main on its own Java
// thread, which becomes the engine's thread: the frame loop, touch (SDL turns the finger into
// the mouse the host reads), the life cycle and every call to and from the host class run on
// it. The activity's launch arguments are the desktop runner's options (docs/phone.md).
#include <string>
#include <vector>

#include "host/EngineThread.h"
#include "host/desktop/GameMain.h"

extern "C" __attribute__((visibility("default"))) int SDL_main(int argc, char* argv[]) {
    // SDL passes the library's name first, as a C main() gets its program name.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // JNI_OnLoad has installed the JNI bridge; without a Java VM (the library run on its own)
    // the game's host calls go unanswered, as a host without those services would leave them.
    EngineThread::markCurrent();
    const int code = runGame(args, HostBridge::AlreadyInstalled);
    EngineThread::clear();
    return code;
}
