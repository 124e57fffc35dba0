#include "host/web/WebBridge.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/StaticMethodBridge.h"
#include "host/web/WebPage.h"

namespace {

constexpr const char* kHostClass = "com/vorlanti/tangloom/AppActivity";
// A browser has no rewarded videos or interstitials of its own.
constexpr const char* kBrowserAnswers = "video=none,interstitial=none,weixin=no,share=never";

}  // namespace

bool WebBridge::install(engine::DesktopMethodBridge& bridge, std::string* error) {
    const std::string asked = WebPage::setting("host-answers");
    // An empty setting counts as unset. Text that cannot be parsed ends here, before anything is
    // registered on the bridge.
    const auto behaviour = HostStandIn::parse(asked.empty() ? kBrowserAnswers : asked, error);
    if (!behaviour) return false;
    standIn_ = std::make_unique<HostStandIn>(*behaviour);
    standIn_->install(bridge);

    storePage_ = WebPage::setting("store-page");
    shareText_ = WebPage::setting("share-text");
    // Asked for, the stand-in answers shares too, as it does on the desktop.
    if (asked.empty()) {
        // The handler captures `this` and reads `shareText_` at call time, so this object must
        // outlive the bridge's use of it.
        const auto share = [this](auto) {
            if (!WebPage::share(shareText_))
                engine::logInfo("this browser has no share sheet: nothing shared");
        };
        bridge.registerVoid(kHostClass, "shareNormal", "()V", share);
        bridge.registerVoid(kHostClass, "shareWeixin", "()V", share);
    }
    bridge.registerVoid(kHostClass, "jumpToMarket", "()V", [this](auto) {
        if (storePage_.empty())
            engine::logInfo("no store page is set for this page");
        else
            engine::Application::openURL(storePage_);
    });
    engine::Application::setUrlOpener(
        [](std::string_view address) { return WebPage::openAddress(address); });
    return true;
}
