/*
 * Plays the host's side of the game's ad, share and music calls: a desktop method table records
 * what the game asks for, and the tests then send answers straight into HostAnswers. Hooks,
 * awaited requests, game data and the sound player are static state shared by all the tests, so
 * the fixture resets them around each one. What an answer does depends on two things set up
 * beforehand, whether a request is awaited and whether the hook's screen still exists. Results are
 * read from hook runs, coins and the recorded sound calls.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "audio/MySound.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/StaticMethodBridge.h"
#include "host/AdmobAds.h"
#include "host/HostAnswers.h"
#include "host/HostHooks.h"
#include "host/ShareAndAppraise.h"
#include "host/VideoAds.h"
#include "state/GameData.h"
#include "support/RecordingSoundPlayer.h"

namespace {

namespace fs = std::filesystem;
// The fake host registers its methods under this slash-separated name, and the bridge classes must
// name the same class or their calls find nothing.
constexpr const char* kHostClass = "com/vorlanti/tangloom/AppActivity";

// The host's answers, as the natives deliver them.
enum class Answer { Share, Video, Interstitial, NotLoaded, Pause };

// Calls run directly on the test's thread, so their effects can be checked as soon as this
// returns.
void deliver(Answer answer) {
    switch (answer) {
        case Answer::Share:
            HostAnswers::shareSucceeded();
            break;
        case Answer::Video:
            HostAnswers::videoFinished();
            break;
        case Answer::Interstitial:
            HostAnswers::interstitialFinished();
            break;
        case Answer::NotLoaded:
            HostAnswers::interstitialNotLoaded();
            break;
        case Answer::Pause:
            HostAnswers::pauseBgm();
            break;
    }
}

class HostAnswersTest : public testing::Test {
protected:
    // The data folder is emptied and made the writable path before initData, so game data starts
    // as a new player's. The table test below also calls this once per row, so it must work when
    // run again in the same process.
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("tl_host_" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        engine::FileUtils::setWritablePath(folder_);
        GameData::initData();
        host_ = std::make_shared<engine::DesktopMethodBridge>();
        // The five void methods share one recorder. The name is captured by value because the loop
        // variable changes on each pass, and the literals it points to outlive the table.
        for (const char* method : {"shareNormal", "shareWeixin", "jumpToMarket", "showUnityAds",
                                   "showAdmobInterstitialAds"})
            host_->registerVoid(kHostClass, method, "()V",
                                [this, method](auto) { hostCalls_.push_back(method); });
        host_->registerBool(kHostClass, "checkHaveWeixin", "()Z", [this](auto) {
            hostCalls_.push_back("checkHaveWeixin");
            return haveWeixin_;
        });
        engine::StaticMethodBridge::setPlatform(host_);
        player_ = std::make_shared<RecordingSoundPlayer>();
        MySound::setPlayer(player_);
        // A track has to be playing for pause and resume to have something to act on; the calls it
        // causes are then dropped so that each test counts from zero.
        MySound::playBgm(1);
        player_->calls.clear();
        HostHooks::clearAll();
        // Taking the answer discards a request that an earlier test left awaited, which would
        // otherwise make an unasked answer look asked for.
        VideoAds::takeAnswer();
        AdmobAds::takeAnswer();
        engine::setLogThreshold(engine::LogLevel::Error);
    }
    // The host methods and hooks capture this fixture, so they are detached from the static
    // holders before it is destroyed.
    void TearDown() override {
        engine::setLogThreshold(engine::LogLevel::Info);
        HostHooks::clearAll();
        MySound::setPlayer(nullptr);
        engine::StaticMethodBridge::setPlatform(nullptr);
        engine::FileUtils::clearWritablePath();
        fs::remove_all(folder_);
    }

    // Installs a stand-in screen for `hook` that counts its runs; the node is kept while
    // `keep` is true, else dropped at once (the screen closed before the answer).
    void screen(HostHook hook, bool keep) {
        auto node = engine::Node::create();
        // Only a raw pointer is handed over, so the shared pointer held by the test decides how
        // long the screen lives.
        HostHooks::set(hook, node.get(), [this, hook] { ++runs_[hook]; });
        if (keep) screens_.push_back(node);
    }

    fs::path folder_;                                     // the data folder
    std::shared_ptr<engine::DesktopMethodBridge> host_;   // the host's method table
    std::vector<std::string> hostCalls_;                  // methods the host saw
    bool haveWeixin_ = false;                             // what checkHaveWeixin answers
    std::shared_ptr<RecordingSoundPlayer> player_;        // the audio engine
    std::vector<std::shared_ptr<engine::Node>> screens_;  // stand-in screens still shown
    std::map<HostHook, int> runs_;                        // hook runs by kind
};

TEST_F(HostAnswersTest, BridgesCallTheHostMethodsByNameAndSignature) {
    ShareAndAppraise::shareNormal();
    ShareAndAppraise::shareWeixin();
    EXPECT_FALSE(ShareAndAppraise::checkHaveWeixin());
    haveWeixin_ = true;
    EXPECT_TRUE(ShareAndAppraise::checkHaveWeixin());
    ShareAndAppraise::jumpToMarket();
    VideoAds::showUnityAds(1);
    // The host method takes no argument and neither does its answer, so the reward kind has to be
    // kept here until the video finishes.
    EXPECT_EQ(VideoAds::reward_type, 1);
    AdmobAds::showInterstitial();
    EXPECT_EQ(hostCalls_, (std::vector<std::string>{"shareNormal", "shareWeixin", "checkHaveWeixin",
                                                    "checkHaveWeixin", "jumpToMarket",
                                                    "showUnityAds", "showAdmobInterstitialAds"}));
    EXPECT_EQ(ShareAndAppraise::classPath, kHostClass);
    EXPECT_EQ(VideoAds::classPath, kHostClass);
    EXPECT_EQ(AdmobAds::classPath, kHostClass);
}

// Answers arriving late (their screen gone), twice, or unasked.
TEST_F(HostAnswersTest, LateRepeatedAndUnaskedAnswersActSafely) {
    // Each row crosses a request with a screen that is open or gone. Take the coin video answered
    // twice with its offer gone: the first answer uses up the request and pays 150 directly, the
    // second finds none awaited and pays nothing, yet both resume the music. That gives 0 hook
    // runs, 150 coins and 2 resumes.
    struct Case {
        const char* what;             // the situation
        int request;                  // -1 none, 0/1 a video of that reward, 2 an interstitial
        HostHook hook;                // the screen the answer targets
        bool screenShown;             // that screen still exists
        std::vector<Answer> answers;  // what the host sends
        int hookRuns;                 // runs of the hook
        int goldGained;               // coins paid directly
        int resumes;                  // music resumes
    };
    // Coins paid when the screen is gone: 100 for reward 0, the hint, and 150 for reward 1, the
    // coin video.
    const int tip = 100, video = 150;
    const Case cases[] = {
        {"hint video, overlay open", 0, HostHook::HintVideoReward, true, {Answer::Video}, 1, 0, 1},
        {"hint video, overlay gone: the hint's price in coins",
         0,
         HostHook::HintVideoReward,
         false,
         {Answer::Video},
         0,
         tip,
         1},
        {"coin video, offer open", 1, HostHook::CoinVideoReward, true, {Answer::Video}, 1, 0, 1},
        {"coin video, offer gone: the coins directly",
         1,
         HostHook::CoinVideoReward,
         false,
         {Answer::Video},
         0,
         video,
         1},
        {"coin video answered twice pays once",
         1,
         HostHook::CoinVideoReward,
         true,
         {Answer::Video, Answer::Video},
         1,
         0,
         2},
        {"coin video answered twice, offer gone, pays once",
         1,
         HostHook::CoinVideoReward,
         false,
         {Answer::Video, Answer::Video},
         0,
         video,
         2},
        {"video answer nobody asked for",
         -1,
         HostHook::CoinVideoReward,
         true,
         {Answer::Video},
         0,
         0,
         1},
        {"interstitial finished twice hides once",
         2,
         HostHook::HideFinishBox,
         true,
         {Answer::Interstitial, Answer::Interstitial},
         1,
         0,
         2},
        {"not loaded, then finished: hides once",
         2,
         HostHook::HideFinishBox,
         true,
         {Answer::NotLoaded, Answer::Interstitial},
         1,
         0,
         1},
        {"not loaded resumes no music",
         2,
         HostHook::HideFinishBox,
         true,
         {Answer::NotLoaded},
         1,
         0,
         0},
        {"interstitial after the finish box is gone",
         2,
         HostHook::HideFinishBox,
         false,
         {Answer::Interstitial},
         0,
         0,
         1},
        {"interstitial answer nobody asked for",
         -1,
         HostHook::HideFinishBox,
         true,
         {Answer::Interstitial},
         0,
         0,
         1},
    };
    for (const Case& c : cases) {
        // Every row needs its own fresh state, so the fixture is rebuilt here although the
        // framework has already set it up once. The framework's final TearDown likewise runs a
        // second time after the last row.
        SetUp();
        // A request of -1 passes both conditions by, which leaves the answer unasked.
        if (c.request == 0 || c.request == 1) VideoAds::showUnityAds(c.request);
        if (c.request == 2) AdmobAds::showInterstitial();
        screen(c.hook, c.screenShown);
        const int goldBefore = GameData::getGold();
        const int gainBefore = GameData::getGainGold();
        for (const Answer answer : c.answers) deliver(answer);
        // Indexing the map creates a zero entry for a hook that never ran, which is what the rows
        // expecting 0 compare with.
        EXPECT_EQ(runs_[c.hook], c.hookRuns) << c.what;
        EXPECT_EQ(GameData::getGold() - goldBefore, c.goldGained) << c.what;
        // A direct payment must raise the gained total by the same amount as the purse.
        EXPECT_EQ(GameData::getGainGold() - gainBefore, c.goldGained) << c.what;
        EXPECT_EQ(player_->only("resume").size(), static_cast<std::size_t>(c.resumes)) << c.what;
        TearDown();
        // Neither SetUp nor TearDown empties these two, so without this the counts of one row
        // would carry into the next.
        screens_.clear();
        runs_.clear();
    }
}

TEST_F(HostAnswersTest, FirstShareIsRewardedOnceWithOrWithoutTheFinishBox) {
    screen(HostHook::FirstShareSuccess, true);
    deliver(Answer::Share);
    EXPECT_EQ(runs_[HostHook::FirstShareSuccess], 1);
    GameData::setIsShare(true);  // the HUD's firstShareSuccess sets the flag
    deliver(Answer::Share);
    EXPECT_EQ(runs_[HostHook::FirstShareSuccess], 1);

    // Rewinds to an unshared player to try the other path, where no screen is left to give the
    // reward.
    GameData::setIsShare(false);
    screens_.clear();  // the finish box closed before the share came back
    const int gold = GameData::getGold();
    deliver(Answer::Share);
    deliver(Answer::Share);
    // The first answer pays 200 and sets the flag, the second sees the flag and pays nothing; a
    // repeated payment would show as 400.
    EXPECT_EQ(GameData::getGold(), gold + 200);
    EXPECT_TRUE(GameData::getIsShare());
    EXPECT_EQ(runs_[HostHook::FirstShareSuccess], 1);
}

TEST_F(HostAnswersTest, AHostWithoutAdsNeverLeavesTheFinishBoxWaiting) {
    // Emptying the table makes every later call fail to find its method, as on a host built
    // without ads.
    host_->clear();
    screen(HostHook::HideFinishBox, true);
    AdmobAds::showInterstitial();  // the host does not know the method: counts as not loaded
    // The hook has run by the time the request returns, so it must be installed before asking.
    EXPECT_EQ(runs_[HostHook::HideFinishBox], 1);
    EXPECT_FALSE(AdmobAds::isAwaitingAnswer());
    VideoAds::showUnityAds(0);
    // A video that could not be requested is not left awaited either, so a stray answer later
    // earns nothing.
    EXPECT_FALSE(VideoAds::isAwaitingAnswer());
}

TEST_F(HostAnswersTest, PauseAnswerPausesTheMusicOnlyWhileTheSwitchIsOn) {
    const int track = MySound::getAudioId();
    deliver(Answer::Pause);
    EXPECT_EQ(player_->only("pause"),
              (std::vector<RecordingSoundPlayer::Call>{{"pause", "", track}}));
    GameData::setIsBgm(false);  // pauses once itself
    deliver(Answer::Pause);
    // One pause came from the first answer and one from switching the music off; the answer sent
    // after that adds none.
    EXPECT_EQ(player_->only("pause").size(), 2u);
}

TEST_F(HostAnswersTest, AHookIsClearedOnlyByItsOwnScreen) {
    auto first = engine::Node::create();
    auto second = engine::Node::create();
    // The second screen takes the hook over from the first. When the first then clears it, the
    // clear is ignored because the node does not match, so a screen closing late cannot disable
    // its successor.
    HostHooks::set(HostHook::HideFinishBox, first.get(), [] {});
    HostHooks::set(HostHook::HideFinishBox, second.get(), [] {});
    HostHooks::clear(HostHook::HideFinishBox, first.get());
    EXPECT_TRUE(HostHooks::isLive(HostHook::HideFinishBox));
    // Destroying the node is enough to end the hook, with no call to clear.
    second.reset();
    EXPECT_FALSE(HostHooks::isLive(HostHook::HideFinishBox));
}

}  // namespace
