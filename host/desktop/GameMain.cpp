#include "host/desktop/GameMain.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/AppDelegate.h"
#include "app/ScreenLayout.h"
#include "engine/EventLog.h"
#include "engine/StaticMethodBridge.h"
#include "host/desktop/AutoplayDriver.h"
#include "host/desktop/DemoApp.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/HostOptions.h"
#include "host/desktop/HostStandIn.h"

int runGame(const std::vector<std::string>& args, HostBridge hostBridge) {
    // A file-size limit (ulimit -f) would kill the game at its first write past it. Ignored,
    // the write fails with EFBIG instead, and every writer handles that as the write error it
    // is: the store says once that it cannot be written and play goes on.
    std::signal(SIGXFSZ, SIG_IGN);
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
    std::string answers_error;
    const auto answers = HostStandIn::parse(options.host_answers, &answers_error);
    if (!answers) {
        std::fprintf(stderr, "tangloom: --host-answers: %s\n", answers_error.c_str());
        return 2;
    }
    DesktopHost host(options);
    if (!host.prepare()) return 1;
    if (options.demo) {
        DemoApp demo;
        return host.run(demo);
    }

    // The phone's host class, played by the desktop: sharing, the store page and the ads.
    std::optional<HostStandIn> phone;
    if (hostBridge == HostBridge::DesktopStandIn) {
        auto bridge = std::make_shared<engine::DesktopMethodBridge>();
        phone.emplace(*answers);
        phone->install(*bridge);
        engine::StaticMethodBridge::setPlatform(bridge);
    }

    // Every run says its insets, so a phone starting the game again drops the last run's.
    ScreenLayout::setWindowInsets(
        {static_cast<float>(options.inset_top), static_cast<float>(options.inset_bottom),
         static_cast<float>(options.inset_left), static_cast<float>(options.inset_right)});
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
        host.setBeforeFrame([&] { return autoplay->beforeFrame(); });
    }
    const int code = host.run(app);
    engine::EventLog::setObserver(nullptr, nullptr);
    // The stand-in dies with this run; a platform's own bridge stays for a later run (a phone
    // may start the game again in the same process).
    if (phone) engine::StaticMethodBridge::setPlatform(nullptr);
    if (!app.startError().empty()) {
        std::fprintf(stderr, "tangloom: %s\n", app.startError().c_str());
        return 1;
    }
    if (autoplay) {
        std::fprintf(stderr, "tangloom: autoplay solved %d levels\n", autoplay->levelsSolved());
        if (!autoplay->failure().empty()) {
            std::fprintf(stderr, "tangloom: autoplay stopped: %s\n", autoplay->failure().c_str());
            if (code == 0) return 1;
        }
    }
    return code;
}
