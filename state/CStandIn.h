#pragma once

// The game constants of C that the state, the host bridge and the sound read. The real C lives in
// app/C.h; until that header exists these stand-ins carry the same names and values so the
// services can be built and tested. Remove this file once app/C.h is in.
#if __has_include("app/C.h")
#include "app/C.h"
#else
namespace {
struct C {
    static constexpr int kReviewLevel = 22;
    static constexpr int kNoVideoLevel = 9;
    static constexpr int kInterstitialLevel = 10;
    static constexpr int kBannerLevel = 7;
    static constexpr int kNoAdsLevel = 3;
    static constexpr int kVideoGold = 150;
    static constexpr int kTipGold = 100;
    static constexpr int kShareGold = 200;
    static constexpr int kInitGold = 100;
    static constexpr int kDoubleLevelTot = 93;
    static constexpr int kCopyLevelTot = 90;
    static constexpr int kNormalLevelTot = 82;
};
}  // namespace
#endif
