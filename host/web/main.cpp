#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/ScreenLayout.h"
#include "engine/Log.h"
#include "engine/StaticMethodBridge.h"
#include "host/web/WebBridge.h"
#include "host/web/WebHost.h"
#include "host/web/WebPage.h"

namespace {

// Everything the page runs on. main() returns while the page goes on running frames, so none
// of it may live on main's stack; it lasts as long as the page.
struct Page {
    WebHost host;
    WebBridge bridge;
    AppDelegate app;
};
Page* page = nullptr;

// "M,L" (the "level" setting): open that level straight away, as the desktop's --level does.
bool readLevel(const std::string& text, int* mode, int* level) {
    return std::sscanf(text.c_str(), "%d,%d", mode, level) == 2 && *mode >= 1 && *mode <= 3 &&
           *level >= 1;
}

}  // namespace

// The page's frame timing since the last reset, as one line; `reset` starts a new count.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tangloom_web_frame_times(int reset) {
    static std::string summary;
    if (page == nullptr) return "";
    summary = page->host.frameTimes().summary();
    if (reset != 0) page->host.frameTimes().reset();
    return summary.c_str();
}

// Another tab took the game over (1), or this one took it back (0).
extern "C" EMSCRIPTEN_KEEPALIVE void tangloom_web_set_elsewhere(int elsewhere) {
    if (page != nullptr) page->host.setElsewhere(elsewhere != 0);
}

// Says on the page, and in the console, why the game stopped before it started.
int cannotStart(const std::string& why) {
    engine::logError("the game could not start: " + why);
    WebPage::showProblem("The game could not start: " + why);
    return 1;
}

int main() {
    page = new Page();
    if (!page->host.prepare()) return cannotStart("its WebGL 2 canvas could not be set up");

    auto bridge = std::make_shared<engine::DesktopMethodBridge>();
    std::string error;
    if (!page->bridge.install(*bridge, &error)) return cannotStart("host-answers: " + error);
    engine::StaticMethodBridge::setPlatform(bridge);

    int mode = 0, level = 0;
    bool direct = false;
    const std::string asked = WebPage::setting("level");
    if (!asked.empty()) {
        if (readLevel(asked, &mode, &level)) {
            page->app.startAtLevel(mode, level);
            direct = true;
        } else {
            engine::logWarning("level setting \"" + asked + "\" is not MODE,LEVEL; ignored");
        }
    }
    ScreenLayout::setWindowInsets(WebPage::safeAreaInsets());
    // Straight onto a board there is no splash to show meanwhile: everything it loads comes
    // first.
    if (!page->host.start(page->app, direct, [] { cannotStart(page->app.startError()); }))
        return cannotStart(page->app.startError());
    return 0;
}
