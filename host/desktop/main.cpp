#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "engine/EventLog.h"
#include "host/desktop/AutoplayDriver.h"
#include "host/desktop/DemoApp.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/HostOptions.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const HostOptionsResult parsed = parseHostOptions(args);
    if (parsed.show_help) {
        std::fputs(hostUsage(), stdout);
        return 0;
    }
    if (!parsed.options) {
        std::fprintf(stderr, "tangloom: %s\n%s", parsed.error.c_str(), hostUsage());
        return 2;
    }
    const HostOptions& options = *parsed.options;
    DesktopHost host(options);
    if (!host.prepare()) return 1;
    if (options.demo) {
        DemoApp demo;
        return host.run(demo);
    }

    AppDelegate app;
    if (options.level_mode != 0) app.startAtLevel(options.level_mode, options.level_number);
    std::unique_ptr<AutoplayDriver> autoplay;
    if (options.autoplay) {
        autoplay = std::make_unique<AutoplayDriver>(host, options.shots_dir);
        engine::EventLog::setObserver(
            [](std::string_view line, void* driver) {
                static_cast<AutoplayDriver*>(driver)->onEvent(line);
            },
            autoplay.get());
        host.setBeforeFrame([&] {
            autoplay->beforeFrame();
            return !autoplay->finished();
        });
    }
    const int code = host.run(app);
    engine::EventLog::setObserver(nullptr, nullptr);
    if (!app.startError().empty()) {
        std::fprintf(stderr, "tangloom: %s\n", app.startError().c_str());
        return 1;
    }
    if (autoplay)
        std::fprintf(stderr, "tangloom: autoplay solved %d levels\n", autoplay->levelsSolved());
    return code;
}
