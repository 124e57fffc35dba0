// Both directions of the host bridge through a real Java VM started in this process: the game's
// calls reach the Java methods by their names and signatures (through the JNI bridge a phone
// uses), and Java calling the natives reaches the game's state and screens.

#include <gtest/gtest.h>

#if defined(TANGLOOM_HAVE_JNI) && defined(TANGLOOM_LIBJVM) && defined(TANGLOOM_TEST_JAVA_CLASSES)

#include <dlfcn.h>
#include <jni.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/MySound.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/StaticMethodBridge.h"
#include "host/AdmobAds.h"
#include "host/AnsweredGameState.h"
#include "host/AppActivityNatives.h"
#include "host/HostHooks.h"
#include "host/JavaVm.h"
#include "host/JniHost.h"
#include "host/JniMethodBridge.h"
#include "host/ShareAndAppraise.h"
#include "host/VideoAds.h"
#include "state/GameData.h"
#include "support/RecordingSoundPlayer.h"

namespace {

namespace fs = std::filesystem;
constexpr const char* kHostClass = "com/vorlanti/tangloom/AppActivity";

// Every test gets the same VM, so Java's static fields keep their values from one test to the
// next.
const JavaVmStart& javaVm() {
    return startJavaVm(TANGLOOM_LIBJVM, TANGLOOM_TEST_JAVA_CLASSES);
}

class JvmBridgeTest : public testing::Test {
protected:
    // The thread that creates the VM is attached to it by that call, which is why GetEnv succeeds
    // here without attaching. The order matters: the class must be found before its natives are
    // bound, and the game state must exist before calls can flow.
    void SetUp() override {
        const JavaVmStart& start = javaVm();
        ASSERT_NE(start.vm, nullptr) << start.failure;
        ASSERT_EQ(start.vm->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_8), JNI_OK);
        activity_ = env_->FindClass(kHostClass);
        ASSERT_NE(activity_, nullptr) << "the test's AppActivity class is not on the class path";
        registerNatives();

        state_.emplace("jvm");
        // The game's six methods as the library's loading installs them, and two of the
        // test's own that check the arguments.
        std::vector<JniMethodBridge::Method> methods(JniHost::hostMethods().begin(),
                                                     JniHost::hostMethods().end());
        // The extra methods go into a local copy, so the list the library installs stays as it is.
        methods.push_back({"record", "(IZ)V"});
        methods.push_back({"isNegative", "(I)Z"});
        engine::StaticMethodBridge::setPlatform(
            std::make_shared<JniMethodBridge>(start.vm, env_, kHostClass, methods));
        // Java's record outlives the fixture, so calls left by an earlier test are thrown away
        // here.
        takeJavaCalls();
    }

    // This runs even when SetUp stopped at a failed assertion, hence the null checks; resetting an
    // empty state does nothing. The platform is removed first so that no game call can reach Java
    // during the cleanup.
    void TearDown() override {
        engine::StaticMethodBridge::setPlatform(nullptr);
        state_.reset();
        if (env_ != nullptr && activity_ != nullptr) env_->DeleteLocalRef(activity_);
    }

    // Binds the Java class's native methods to the functions exported under their JNI names,
    // found by name in this process as the VM would find them in the game's library.
    void registerNatives() {
        // Three things must agree for each native: its symbol can be found by name, that symbol is
        // the function listed in the table, and it takes and returns nothing. A C++-mangled or
        // misspelt function fails at the lookup.
        for (const JNINativeMethod& method : appActivityNativeMethods()) {
            const std::string symbol =
                std::string("Java_com_vorlanti_tangloom_AppActivity_") + method.name;
            void* exported = ::dlsym(RTLD_DEFAULT, symbol.c_str());
            ASSERT_NE(exported, nullptr) << symbol << " is not exported with C linkage";
            EXPECT_EQ(exported, method.fnPtr) << symbol;
            EXPECT_STREQ(method.signature, "()V");
        }
        const auto methods = appActivityNativeMethods();
        // The VM searches only libraries loaded through Java for native methods, and here the
        // functions are part of the test program, so they are bound by hand.
        ASSERT_EQ(
            env_->RegisterNatives(activity_, methods.data(), static_cast<jint>(methods.size())), 0);
    }

    // The leading colons are needed: inside the class the plain name finds this member, which
    // takes no arguments.
    std::string takeJavaCalls() { return ::takeJavaCalls(env_, activity_); }

    // Java calls one of the game's natives: "share", "video", "interstitial", "notLoaded", "pause".
    void javaDelivers(const char* answer) {
        // The Java side picks the native from the text, so the answer makes the full trip from
        // Java into the game.
        const jmethodID deliver =
            env_->GetStaticMethodID(activity_, "deliver", "(Ljava/lang/String;)V");
        const jstring name = env_->NewStringUTF(answer);
        env_->CallStaticVoidMethod(activity_, deliver, name);
        env_->DeleteLocalRef(name);
        // An exception thrown in Java stays pending instead of interrupting this code, and most
        // JNI calls are not allowed while one is pending, so it is checked right away.
        ASSERT_FALSE(env_->ExceptionCheck()) << answer;
    }

    // The field is static in Java and survives the fixture, so a test that sets it must put it
    // back.
    void setHaveWeixin(bool installed) {
        const jfieldID field = env_->GetStaticFieldID(activity_, "haveWeixin", "Z");
        env_->SetStaticBooleanField(activity_, field, installed ? JNI_TRUE : JNI_FALSE);
    }

    JNIEnv* env_ = nullptr;                   // this thread's Java environment
    jclass activity_ = nullptr;               // the test's host class
    std::optional<AnsweredGameState> state_;  // what the answers act on
};

TEST_F(JvmBridgeTest, GameCallsReachTheJavaMethodsByTheirNamesAndSignatures) {
    ShareAndAppraise::shareNormal();
    ShareAndAppraise::shareWeixin();
    EXPECT_FALSE(ShareAndAppraise::checkHaveWeixin());
    setHaveWeixin(true);
    EXPECT_TRUE(ShareAndAppraise::checkHaveWeixin());
    // Restored because later tests in the same VM expect the messenger to be absent.
    setHaveWeixin(false);
    ShareAndAppraise::jumpToMarket();
    VideoAds::showUnityAds(0);
    AdmobAds::showInterstitial();
    EXPECT_EQ(takeJavaCalls(),
              "shareNormal,shareWeixin,checkHaveWeixin,checkHaveWeixin,jumpToMarket,showUnityAds,"
              "showAdmobInterstitialAds");
    // A request stays awaited only if the host took the call, so this confirms that both ads were
    // accepted.
    EXPECT_TRUE(VideoAds::isAwaitingAnswer());
    EXPECT_TRUE(AdmobAds::isAwaitingAnswer());
}

TEST_F(JvmBridgeTest, JavaCallingTheNativesReachesTheGameStateAndTheScreens) {
    // The first share with no finish box on screen: paid straight into the state.
    javaDelivers("share");
    EXPECT_TRUE(GameData::getIsShare());
    // A new player's 100 coins plus the 200 for the first share.
    EXPECT_EQ(GameData::getGold(), 100 + 200);

    // A coin video while the offer is open: the offer's hook runs, then the music resumes.
    auto offer = engine::Node::create();
    int offerRuns = 0;
    HostHooks::set(HostHook::CoinVideoReward, offer.get(), [&] { ++offerRuns; });
    // The request has to come before the answer: an unasked video would resume the music but leave
    // the offer's hook alone.
    VideoAds::showUnityAds(1);
    // Follows the order of a real ad, where the music stops as the video opens and resumes when it
    // ends, both times on the same track.
    javaDelivers("pause");
    javaDelivers("video");
    EXPECT_EQ(offerRuns, 1);
    const int track = MySound::getAudioId();
    EXPECT_EQ(state_->player->only("pause"),
              (std::vector<RecordingSoundPlayer::Call>{{"pause", "", track}}));
    EXPECT_EQ(state_->player->only("resume"),
              (std::vector<RecordingSoundPlayer::Call>{{"resume", "", track}}));

    // An interstitial answered twice hides the waiting finish box once.
    auto hud = engine::Node::create();
    int hides = 0;
    HostHooks::set(HostHook::HideFinishBox, hud.get(), [&] { ++hides; });
    AdmobAds::showInterstitial();
    javaDelivers("interstitial");
    javaDelivers("notLoaded");
    // The first answer uses up the request, so the second finds nothing awaited even though it is
    // of the other kind.
    EXPECT_EQ(hides, 1);
    EXPECT_EQ(takeJavaCalls(), "showUnityAds,showAdmobInterstitialAds");
}

TEST_F(JvmBridgeTest, IntAndBooleanArgumentsCrossTheBridgeIntact) {
    using engine::StaticMethodBridge;
    // Both arguments travel as ints, and the signature decides what Java receives: under (IZ)V the
    // pair -7 and 1 arrives as -7 and true.
    const int first[] = {-7, 1};
    // The largest 32-bit int would come out changed if it were narrowed anywhere on the way.
    const int second[] = {2147483647, 0};
    EXPECT_TRUE(StaticMethodBridge::callStaticVoidMethod(kHostClass, "record", "(IZ)V", first));
    EXPECT_TRUE(StaticMethodBridge::callStaticVoidMethod(kHostClass, "record", "(IZ)V", second));
    EXPECT_EQ(takeJavaCalls(), "record -7 true,record 2147483647 false");
    const int negative[] = {-1};
    const int positive[] = {5};
    EXPECT_TRUE(
        StaticMethodBridge::callStaticBooleanMethod(kHostClass, "isNegative", "(I)Z", negative));
    EXPECT_FALSE(
        StaticMethodBridge::callStaticBooleanMethod(kHostClass, "isNegative", "(I)Z", positive));
}

TEST_F(JvmBridgeTest, AMissingClassOrMethodIsReportedOnceAtLoadAndItsCallsAnswerAsAbsent) {
    using engine::StaticMethodBridge;
    // Only errors get through at this level, so the captured text holds the bridge's reports
    // without informational lines.
    engine::setLogThreshold(engine::LogLevel::Error);
    testing::internal::CaptureStderr();
    // A name that does not exist, an existing name with the wrong result type, and one correct
    // entry. JNI looks methods up by name and signature together, so the second counts as not
    // found just like the first.
    const JniMethodBridge::Method methods[] = {{"noSuchMethod", "()V"},
                                               {"shareNormal", "()Z"},  // wrong result type
                                               {"jumpToMarket", "()V"}};
    auto lacking = std::make_shared<JniMethodBridge>(javaVm().vm, env_, kHostClass, methods);
    auto missing =
        std::make_shared<JniMethodBridge>(javaVm().vm, env_, "com/vorlanti/Missing", methods);
    const std::string atLoad = testing::internal::GetCapturedStderr();
    // A failed JNI lookup leaves a Java exception pending, so the bridge has to clear it before
    // returning or the next JNI call would run into it.
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_NE(atLoad.find("noSuchMethod()V not found"), std::string::npos) << atLoad;
    EXPECT_NE(atLoad.find("shareNormal()Z not found"), std::string::npos) << atLoad;
    EXPECT_NE(atLoad.find("com/vorlanti/Missing not found"), std::string::npos) << atLoad;
    EXPECT_TRUE(lacking->hasMethod("jumpToMarket", "()V"));
    EXPECT_FALSE(lacking->hasMethod("noSuchMethod", "()V"));
    EXPECT_FALSE(missing->foundClass());

    // A second capture starts here to separate what is logged while calling from what was logged
    // while loading.
    testing::internal::CaptureStderr();
    StaticMethodBridge::setPlatform(lacking);
    // For a void call, false means it was not made. For a boolean call, it looks the same as Java
    // answering false.
    EXPECT_FALSE(StaticMethodBridge::callStaticVoidMethod(kHostClass, "noSuchMethod", "()V"));
    EXPECT_FALSE(StaticMethodBridge::callStaticBooleanMethod(kHostClass, "shareNormal", "()Z"));
    EXPECT_TRUE(StaticMethodBridge::callStaticVoidMethod(kHostClass, "jumpToMarket", "()V"));
    StaticMethodBridge::setPlatform(missing);
    EXPECT_FALSE(StaticMethodBridge::callStaticVoidMethod(kHostClass, "jumpToMarket", "()V"));
    const std::string atCalls = testing::internal::GetCapturedStderr();
    engine::setLogThreshold(engine::LogLevel::Info);
    EXPECT_EQ(atCalls, "") << "a missing method is reported once, at load";
    EXPECT_FALSE(env_->ExceptionCheck());
    // Of the four calls, only the one with a resolved method reached Java; the same call through
    // the bridge without a class did not.
    EXPECT_EQ(takeJavaCalls(), "jumpToMarket");
}

TEST_F(JvmBridgeTest, AThreadTheVmDoesNotKnowMakesEachOfTheSixCallsAndIsDetachedAfterwards) {
    JavaVM* vm = javaVm().vm;
    // The starting values are the opposite of what is expected below, so a thread that never
    // filled them in would fail the test.
    jint before = JNI_OK;
    jint after = JNI_OK;
    bool messenger = true;
    std::thread native([&] {
        JNIEnv* env = nullptr;
        // GetEnv only reports whether the thread is attached and never attaches it, so the probe
        // does not disturb what is being measured.
        before = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        ShareAndAppraise::shareNormal();
        ShareAndAppraise::shareWeixin();
        messenger = ShareAndAppraise::checkHaveWeixin();
        ShareAndAppraise::jumpToMarket();
        VideoAds::showUnityAds(1);
        AdmobAds::showInterstitial();
        after = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    });
    // The lambda writes to this function's locals by reference, so they may be read only after the
    // join.
    native.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    EXPECT_EQ(after, JNI_EDETACHED) << "the thread is left as the bridge found it";
    EXPECT_FALSE(messenger);
    EXPECT_EQ(takeJavaCalls(),
              "shareNormal,shareWeixin,checkHaveWeixin,jumpToMarket,showUnityAds,"
              "showAdmobInterstitialAds");
    EXPECT_TRUE(VideoAds::isAwaitingAnswer()) << "each call was made, none refused";
    EXPECT_TRUE(AdmobAds::isAwaitingAnswer());
}

}  // namespace

#else

// Keeps the suite visible as skipped, with the reason, where the Java tests cannot be built.
TEST(JvmBridgeTest, NeedsAJdk) {
    GTEST_SKIP() << "built without a JDK (no jni.h, libjvm or javac found at configure time): "
                    "install default-jdk-headless and reconfigure to run the Java VM test";
}

#endif
