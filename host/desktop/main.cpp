#include <cstdio>
#include <string>
#include <vector>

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
    DesktopHost host(*parsed.options);
    if (!host.prepare()) return 1;
    DemoApp app;
    return host.run(app);
}
