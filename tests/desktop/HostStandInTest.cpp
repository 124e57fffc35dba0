#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>

#include "audio/MySound.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/StaticMethodBridge.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "host/AdmobAds.h"
#include "host/HostHooks.h"
#include "host/ShareAndAppraise.h"
#include "host/VideoAds.h"
#include "host/desktop/HostStandIn.h"
#include "state/GameData.h"
#include "support/RecordingSoundPlayer.h"

namespace {

namespace fs = std::filesystem;
using Overlay = HostStandIn::Overlay;

class HostStandInTest : public testing::Test {
protected:
    void SetUp() override {
        engine::setLogThreshold(engine::LogLevel::Error);
        engine::Director::getInstance().reset();
        // On the driven clock time moves with the frames stepped, not with real time, which makes
        // the frame counts below exact.
        engine::Director::getInstance().getClock().setMode(engine::Clock::Mode::Driven);
        scene_ = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene_);
        folder_ = fs::temp_directory_path() / ("tl_standin_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        engine::FileUtils::setWritablePath(folder_);
        GameData::initData();
        player_ = std::make_shared<RecordingSoundPlayer>();
        MySound::setPlayer(player_);
        MySound::playBgm(1);
        HostHooks::clearAll();
        // Both results are dropped, so that an answer still held from an earlier test is not taken
        // for one of this test.
        VideoAds::takeAnswer();
        AdmobAds::takeAnswer();
        bridge_ = std::make_shared<engine::DesktopMethodBridge>();
        engine::StaticMethodBridge::setPlatform(bridge_);
        screen_ = engine::Node::create();
        // The counts need an explicit reset because a test may call SetUp() again on the same
        // fixture object.
        std::fill(std::begin(runs_), std::end(runs_), 0);
        // Each callback copies its own hook, since the loop variable is gone when it runs, but it
        // also holds the fixture by pointer. TearDown() therefore has to clear the hooks before
        // the fixture dies.
        for (const HostHook hook :
             {HostHook::CoinVideoReward, HostHook::HideFinishBox, HostHook::FirstShareSuccess})
            HostHooks::set(hook, screen_.get(), [this, hook] { ++runs_[static_cast<int>(hook)]; });
    }
    void TearDown() override {
        bridge_->clear();
        standIn_.reset();
        engine::StaticMethodBridge::setPlatform(nullptr);
        HostHooks::clearAll();
        MySound::setPlayer(nullptr);
        engine::Director::getInstance().reset();
        engine::FileUtils::clearWritablePath();
        fs::remove_all(folder_);
        engine::setLogThreshold(engine::LogLevel::Info);
    }

    // Fields left out of the braces at the call keep the defaults of Behaviour. SetUp() must have
    // run, as the handlers go onto the bridge it made.
    void start(HostStandIn::Behaviour behaviour) {
        standIn_ = std::make_unique<HostStandIn>(behaviour);
        standIn_->install(*bridge_);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine::Director::getInstance().mainLoopStep();
    }
    int runs(HostHook hook) const { return runs_[static_cast<int>(hook)]; }

    fs::path folder_;                                      // the data folder
    std::shared_ptr<RecordingSoundPlayer> player_;         // the audio engine
    std::shared_ptr<engine::DesktopMethodBridge> bridge_;  // the desktop's method table
    std::unique_ptr<HostStandIn> standIn_;                 // the device under test
    std::shared_ptr<engine::Node> screen_;                 // the stand-in screen of every hook
    std::shared_ptr<engine::Scene> scene_;                 // the running scene
    // Indexed by the integer value of the hook, so every hook registered or queried here must have
    // a value from 0 to 3.
    int runs_[4] = {};                                     // hook runs by kind
};

TEST_F(HostStandInTest, ParsesBehavioursAndNamesMistakes) {
    const auto parsed = HostStandIn::parse("share=never,weixin=yes,video=skip,video-seconds=5");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->share, HostStandIn::ShareOutcome::Never);
    EXPECT_TRUE(parsed->haveWeixin);
    EXPECT_EQ(parsed->video, HostStandIn::VideoOutcome::Skipped);
    EXPECT_FLOAT_EQ(parsed->videoSeconds, 5.0f);
    // The text did not mention the interstitial, so it keeps its default.
    EXPECT_EQ(parsed->interstitial, HostStandIn::InterstitialOutcome::Finishes);
    EXPECT_TRUE(HostStandIn::parse(""));
    // In order: a key without a value, an unknown value, a key given twice, an unknown key, a
    // negative time, a number with trailing text, and a time that is too long.
    for (const char* bad : {"share", "share=maybe", "video=finish,video=skip", "colour=red",
                            "video-seconds=-1", "share-delay=1x", "interstitial-seconds=61"}) {
        std::string error;
        EXPECT_FALSE(HostStandIn::parse(bad, &error)) << bad;
        EXPECT_NE(error.find("host stand-in"), std::string::npos) << bad;
    }
}

TEST_F(HostStandInTest, ShareSucceedsAfterItsDelayOnTheDrivenClock) {
    start({.shareDelay = 0.5f});
    EXPECT_FALSE(ShareAndAppraise::checkHaveWeixin());
    ShareAndAppraise::shareNormal();
    // Half a second is 30 frames: after 29 nothing has been reported, and the 30th brings the
    // answer.
    frames(29);
    EXPECT_EQ(runs(HostHook::FirstShareSuccess), 0);
    frames(1);
    EXPECT_EQ(runs(HostHook::FirstShareSuccess), 1);
    ShareAndAppraise::jumpToMarket();  // a logged no-op

    // Handlers left on the bridge after the stand-in is gone do nothing.
    standIn_.reset();
    // The bridge still has the handlers, as only TearDown() clears it. The 120 frames are two
    // seconds, well past the share delay of 0.5 s, so a late answer would show as a second run.
    ShareAndAppraise::shareNormal();
    VideoAds::showUnityAds(1);
    frames(120);
    EXPECT_EQ(runs(HostHook::FirstShareSuccess), 1);
}

TEST_F(HostStandInTest, VideoCountsDownThenReportsFinishedOrNothing) {
    struct Case {
        HostStandIn::VideoOutcome outcome;  // what the device does
        bool overlayShown;                  // the countdown covers the screen
        int rewards;                        // answers that reached the video offer
        int pauses;                         // music pauses
        int resumes;                        // music resumes
    };
    // A skipped video covers the screen like a finished one but brings no reward, pause or resume;
    // the music calls come only with the finished outcome.
    const Case cases[] = {
        {HostStandIn::VideoOutcome::Finishes, true, 1, 1, 1},
        {HostStandIn::VideoOutcome::Skipped, true, 0, 0, 0},
        {HostStandIn::VideoOutcome::NeverLoads, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts each case from zero counts and a new player. The recorded calls are cleared only
        // after SetUp(), which starts the music, so that just those made by the video are counted.
        TearDown();
        SetUp();
        player_->calls.clear();
        start({.video = c.outcome, .videoSeconds = 2.0f});
        VideoAds::showUnityAds(1);
        // Halfway through the two seconds: the overlay has one second left, within a small
        // tolerance for summed float steps, and no reward may have come yet. The next 60 frames
        // end the video.
        frames(60);
        EXPECT_EQ(standIn_->coversScreen(), c.overlayShown);
        if (c.overlayShown) {
            EXPECT_EQ(standIn_->overlay().kind, Overlay::Video);
            EXPECT_NEAR(standIn_->overlay().secondsLeft, 1.0f, 1e-3f);
        }
        EXPECT_EQ(runs(HostHook::CoinVideoReward), 0);
        frames(60);
        EXPECT_FALSE(standIn_->coversScreen());
        EXPECT_EQ(runs(HostHook::CoinVideoReward), c.rewards);
        EXPECT_EQ(player_->only("pause").size(), static_cast<std::size_t>(c.pauses));
        EXPECT_EQ(player_->only("resume").size(), static_cast<std::size_t>(c.resumes));
    }
}

TEST_F(HostStandInTest, InterstitialShowsACardOrAnswersNotLoadedOnTheNextFrame) {
    start({.interstitialSeconds = 1.0f});
    AdmobAds::showInterstitial();
    // The card is up as soon as the request returns, before any frame has run; the answer follows
    // on the 60th frame.
    EXPECT_EQ(standIn_->overlay().kind, Overlay::Interstitial);
    frames(59);
    EXPECT_EQ(runs(HostHook::HideFinishBox), 0);
    frames(1);
    EXPECT_EQ(runs(HostHook::HideFinishBox), 1);
    EXPECT_FALSE(standIn_->coversScreen());

    TearDown();
    SetUp();
    start({.interstitial = HostStandIn::InterstitialOutcome::NotLoaded});
    AdmobAds::showInterstitial();
    // Even an immediate refusal waits for the next frame, so the hook never runs while the caller
    // is still inside its request.
    EXPECT_EQ(runs(HostHook::HideFinishBox), 0) << "answered inside the request";
    frames(1);
    EXPECT_EQ(runs(HostHook::HideFinishBox), 1);
    EXPECT_FALSE(standIn_->coversScreen());
}

// A phone's full-screen ad covers the game and takes its touches until it ends.
TEST_F(HostStandInTest, TheVideoCoversTheSceneAndTakesItsTouches) {
    int gameTouches = 0;
    auto game = engine::Node::create();
    // The game node sits at z-order 100, so the overlay has to be placed above it to get the touch
    // first.
    scene_->addChild(game, 100);
    auto listener = engine::EventListenerTouchOneByOne::create();
    // The increment makes the result true, so the listener claims each touch that reaches it and
    // the count shows how many did.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++gameTouches > 0; };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
        listener, game.get());
    const auto touch = [] {
        engine::Director::getInstance().getEventDispatcher().touchBegan(0, {540, 960});
        engine::Director::getInstance().getEventDispatcher().touchEnded(0, {540, 960});
    };

    start({.videoSeconds = 1.0f});
    VideoAds::showUnityAds(1);
    frames(1);
    // The two children are the game node and the overlay. After 59 more frames the second is over,
    // the overlay is removed and the same touch reaches the game.
    EXPECT_EQ(scene_->getChildrenCount(), 2u);
    touch();
    EXPECT_EQ(gameTouches, 0);
    frames(59);
    EXPECT_EQ(scene_->getChildrenCount(), 1u) << "the overlay left with the video";
    touch();
    EXPECT_EQ(gameTouches, 1);
    EXPECT_EQ(runs(HostHook::CoinVideoReward), 1);
}

}  // namespace
