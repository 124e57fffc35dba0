#pragma once

#include <memory>
#include <string>

#include "host/desktop/HostStandIn.h"

namespace engine {
class DesktopMethodBridge;
}  // namespace engine

// The host class's six calls as a browser answers them. The messenger is never there; a share
// goes to the browser's share sheet where one exists (its success is the share answer) and is
// otherwise left unanswered; the store page is opened from the "store-page" setting, if any;
// videos never load and interstitials answer "not loaded" at once. The "host-answers" setting
// (the desktop's --host-answers text) hands ads and sharing to the desktop's stand-in instead.
// No call waits for an answer that cannot come.
class WebBridge {
public:
    // False (the reason in `error`) when the "host-answers" setting cannot be read.
    bool install(engine::DesktopMethodBridge& bridge, std::string* error);

private:
    std::unique_ptr<HostStandIn> standIn_;  // the ads, and the parts nobody else answers
    std::string storePage_;                 // the store page's address, empty for none
    std::string shareText_;                 // offered on the share sheet
};
