#pragma once

#include <string>

// Sharing and the store page, on the host's Java class.
class ShareAndAppraise {
public:
    // The host class, "com/vorlanti/tangloom/AppActivity".
    static std::string classPath;

    // Opens the system share sheet; a success comes back as nativeShareSuccess.
    static void shareNormal();
    // The same through the messenger app, when it is installed.
    static void shareWeixin();
    // True when the messenger app is installed; false when the host cannot tell.
    static bool checkHaveWeixin();
    // Opens the game's page in the store.
    static void jumpToMarket();
};
