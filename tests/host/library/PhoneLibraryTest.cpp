// The game's shared library as a phone app meets it: a Java VM loads libtangloom.so from the
// host class (System.load), the library's JNI_OnLoad runs on that thread, the VM finds every
// native by its name in the library, and the game runs inside the library from its own entry.
// This executable links no game code: everything it reaches of the game is the library's.

#include <gtest/gtest.h>

#if defined(TANGLOOM_PHONE_LIBRARY)

#include <dlfcn.h>
#include <jni.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/JavaVm.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kHostClass = "com/vorlanti/tangloom/AppActivity";

// The names `nm -D --defined-only` lists for `library`.
std::set<std::string> exportedSymbols(const std::string& library) {
    std::set<std::string> names;
    FILE* nm = ::popen(("nm -D --defined-only '" + library + "'").c_str(), "r");
    if (nm == nullptr) return names;
    char line[4096];
    while (std::fgets(line, sizeof line, nm) != nullptr) {
        std::istringstream words(line);
        std::string word, last;
        while (words >> word) last = word;
        if (!last.empty()) names.insert(last);
    }
    EXPECT_EQ(::pclose(nm), 0) << "nm failed on " << library;
    return names;
}

TEST(PhoneLibraryExports, AreTheFiveNativesTheLoadHookAndTheEntryAndNothingElse) {
    const std::set<std::string> expected = {
        "Java_com_vorlanti_tangloom_AppActivity_nativeShareSuccess",
        "Java_com_vorlanti_tangloom_AppActivity_nativeUnityAdsFinish",
        "Java_com_vorlanti_tangloom_AppActivity_nativeAdmobInterstitialAdsFinish",
        "Java_com_vorlanti_tangloom_AppActivity_nativeAdmobInterstitialAdsNotLoaded",
        "Java_com_vorlanti_tangloom_AppActivity_nativePauseBgm",
        "JNI_OnLoad",
        "SDL_main",
    };
    EXPECT_EQ(exportedSymbols(TANGLOOM_PHONE_LIBRARY), expected);
}

// One value of a player's store as the library wrote it ("bool is_share true", "int gold 5"
// lines between a header and a check line), or "" when it is not there.
std::string storedValue(const fs::path& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string type, name, value;
        if (words >> type >> name >> value && (type == "bool" || type == "int") && name == key)
            return value;
    }
    return "";
}

class PhoneLibraryTest : public testing::Test {
protected:
    void SetUp() override {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("tl_phone_" + std::to_string(::getpid()) + "_" + test->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Where the library keeps the player's store when no save folder is given.
        ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
        const JavaVmStart& start = startJavaVm(TANGLOOM_LIBJVM, TANGLOOM_JAVA_LAUNCHER);
        ASSERT_NE(start.vm, nullptr) << start.failure;
        vm_ = start.vm;
        env_ = javaEnvironment(vm_);
        ASSERT_NE(env_, nullptr);
        // A VM binds a library to one class loader, and the system loader shares one copy per
        // file: each test loads a copy of its own, so that tests run in one process too.
        library_ = folder_ / "libtangloom.so";
        fs::copy_file(TANGLOOM_PHONE_LIBRARY, library_);
    }

    void TearDown() override {
        if (activity_ != nullptr) env_->DeleteGlobalRef(activity_);
        fs::remove_all(folder_);
    }

    void expectNoJavaException(const std::string& what) {
        if (!env_->ExceptionCheck()) return;
        env_->ExceptionDescribe();
        env_->ExceptionClear();
        ADD_FAILURE() << what << " threw";
    }

    // Loads the host class from `classes` through a class loader of its own.
    void openHostClass(const char* classes) {
        const jclass launcher = env_->FindClass("com/vorlanti/tangloomtest/SeparateLoader");
        ASSERT_NE(launcher, nullptr);
        const jmethodID open =
            env_->GetStaticMethodID(launcher, "open", "(Ljava/lang/String;)Ljava/lang/Class;");
        const jstring folder = env_->NewStringUTF(classes);
        const jobject local = env_->CallStaticObjectMethod(launcher, open, folder);
        expectNoJavaException("opening the host class");
        ASSERT_NE(local, nullptr);
        activity_ = static_cast<jclass>(env_->NewGlobalRef(local));
        env_->DeleteLocalRef(local);
        env_->DeleteLocalRef(folder);
        env_->DeleteLocalRef(launcher);
    }

    // The host class loads `library` (System.load), as the app does when it starts.
    void loadLibrary(const fs::path& library) {
        const jmethodID load = env_->GetStaticMethodID(activity_, "load", "(Ljava/lang/String;)V");
        const jstring path = env_->NewStringUTF(library.c_str());
        env_->CallStaticVoidMethod(activity_, load, path);
        env_->DeleteLocalRef(path);
        expectNoJavaException("System.load");
    }

    void callStaticVoid(const char* method, const char* signature, const char* text) {
        const jmethodID id = env_->GetStaticMethodID(activity_, method, signature);
        ASSERT_NE(id, nullptr) << method;
        const jstring argument = env_->NewStringUTF(text);
        env_->CallStaticVoidMethod(activity_, id, argument);
        env_->DeleteLocalRef(argument);
        expectNoJavaException(method);
    }

    void setStaticString(const char* field, const char* text) {
        const jfieldID id = env_->GetStaticFieldID(activity_, field, "Ljava/lang/String;");
        const jstring value = env_->NewStringUTF(text);
        env_->SetStaticObjectField(activity_, id, value);
        env_->DeleteLocalRef(value);
    }

    std::string takeJavaCalls() { return ::takeJavaCalls(env_, activity_); }

    // Whether a thread the native side started can find the host class by name once it is
    // attached (it cannot: such a thread sees the system class loader only).
    bool anAttachedThreadFindsTheHostClass() {
        bool found = true;
        std::thread other([&] {
            JNIEnv* env = nullptr;
            if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return;
            const jclass cls = env->FindClass(kHostClass);
            found = cls != nullptr;
            env->ExceptionClear();
            if (cls != nullptr) env->DeleteLocalRef(cls);
            vm_->DetachCurrentThread();
        });
        other.join();
        return found;
    }

    struct GameRun {
        int code = -1;                         // SDL_main's answer
        jint before = JNI_OK, after = JNI_OK;  // the thread's VM state before and after
        std::string events;                    // the runner's "event ..." lines
    };

    // Runs the game through the library's own entry on a thread this test starts (unknown to
    // the VM, as a native engine thread would be), with the desktop runner's options.
    GameRun runGame(const fs::path& library, std::vector<std::string> options) {
        GameRun run;
        void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle == nullptr) {
            ADD_FAILURE() << "the library is not loaded: " << ::dlerror();
            return run;
        }
        using Main = int (*)(int, char**);
        const auto entry = reinterpret_cast<Main>(::dlsym(handle, "SDL_main"));
        ::dlclose(handle);
        if (entry == nullptr) {
            ADD_FAILURE() << "the library has no SDL_main";
            return run;
        }
        options.insert(options.begin(), "tangloom");
        std::vector<char*> argv;
        for (std::string& option : options) argv.push_back(option.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStdout();
        std::thread engine([&] {
            JNIEnv* env = nullptr;
            run.before = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
            run.code = entry(static_cast<int>(options.size()), argv.data());
            run.after = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        });
        engine.join();
        run.events = testing::internal::GetCapturedStdout();
        return run;
    }

    // The runner's options: the hand plays from normal level 3 on for 30 s of game time, on
    // the real assets, saving in `save`.
    static std::vector<std::string> autoplayFromLevelThree(const fs::path& save) {
        const char* assets = std::getenv("TANGLOOM_ASSETS");
        const char* const options[] = {
            "--headless", "--fast", "--log",    "--autoplay",         "--level",   "1", "3",
            "--frames",   "1800",   "--assets", assets ? assets : "", "--save-dir"};
        std::vector<std::string> args(std::begin(options), std::end(options));
        args.push_back(save.string());
        return args;
    }

    static bool haveAssets() {
        const char* assets = std::getenv("TANGLOOM_ASSETS");
        return assets != nullptr && fs::exists(fs::path(assets) / "data");
    }

    fs::path folder_;            // this test's files
    fs::path library_;           // this test's copy of the library
    JavaVM* vm_ = nullptr;       // the VM
    JNIEnv* env_ = nullptr;      // this thread's environment
    jclass activity_ = nullptr;  // the host class, from its own loader
};

TEST_F(PhoneLibraryTest, LoadingFindsTheHostClassOnTheLoadingThreadAndTheVmFindsEveryNative) {
    ASSERT_NO_FATAL_FAILURE(openHostClass(TANGLOOM_JAVA_FULL));
    ASSERT_FALSE(anAttachedThreadFindsTheHostClass()) << "the class must only be known here";
    testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(loadLibrary(library_));
    // The library looked up the six static methods by name and signature while loading, and
    // found each of them in the class.
    const std::string atLoad = testing::internal::GetCapturedStderr();
    EXPECT_EQ(atLoad.find("not found"), std::string::npos) << atLoad;

    // Each native is looked up by the VM in the library on its first call; an unanswered
    // video or interstitial changes nothing, the share pays into the player's store at once.
    for (const char* answer : {"pause", "video", "interstitial", "notLoaded", "share"})
        callStaticVoid("deliver", "(Ljava/lang/String;)V", answer);
    const fs::path store = folder_ / "data" / "tangloom" / "store.txt";
    EXPECT_EQ(storedValue(store, "is_share"), "true");
    EXPECT_EQ(storedValue(store, "gold"), "300");  // 100 to start, 200 for the first share
    EXPECT_EQ(takeJavaCalls(), "");
}

TEST_F(PhoneLibraryTest, TheGameRunsFromItsEntryOnANativeThreadAndReachesTheHostClass) {
    if (!haveAssets()) GTEST_SKIP() << "no asset tree built";
    ASSERT_NO_FATAL_FAILURE(openHostClass(TANGLOOM_JAVA_FULL));
    ASSERT_NO_FATAL_FAILURE(loadLibrary(library_));
    // When the finish box asks for the messenger, the device answers on the asking thread:
    // the music pauses and the first share succeeds, paid with the finish box's coins.
    setStaticString("answersOnCheck", "pause,share");

    const fs::path save = folder_ / "save";
    const GameRun run = runGame(library_, autoplayFromLevelThree(save));
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.before, JNI_EDETACHED);
    EXPECT_EQ(run.after, JNI_EDETACHED) << "each call detaches the thread it attached";
    EXPECT_NE(run.events.find("event solved 1 3"), std::string::npos) << run.events;
    EXPECT_NE(run.events.find("event solved 1 4"), std::string::npos) << run.events;
    // Every finish box asked; the first answer's share came while the box was still being
    // built, so its coins went straight into the player's state.
    const std::string calls = takeJavaCalls();
    EXPECT_EQ(calls.rfind("checkHaveWeixin,checkHaveWeixin", 0), 0u) << calls;
    EXPECT_EQ(calls.find_first_not_of("checkHaveWeixin,"), std::string::npos) << calls;
    EXPECT_EQ(storedValue(save / "store.txt", "is_share"), "true");
    EXPECT_EQ(storedValue(save / "store.txt", "gold"), "300");
}

// The launch arguments of the stand-in activity in docs/phone.md, as its getArguments()
// returns them: string literals as they stand, and each Java expression replaced by what it
// gives on a phone whose files folder is `files` and whose language is `language`. An
// expression this does not know fails the test: the documentation changed under it.
std::vector<std::string> documentedArguments(const fs::path& files, const std::string& language) {
    const char* source = std::getenv("TANGLOOM_SOURCE_DIR");
    std::ifstream in(fs::path(source ? source : ".") / "docs" / "phone.md");
    const std::string doc{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::size_t method = doc.find("String[] getArguments()");
    const std::size_t open = doc.find("return new String[] {", method);
    const std::size_t close = doc.find("};", open);
    std::vector<std::string> args;
    if (method == std::string::npos || open == std::string::npos || close == std::string::npos) {
        ADD_FAILURE() << "docs/phone.md has no getArguments() returning a String[]";
        return args;
    }
    const std::size_t start = open + std::string_view("return new String[] {").size();
    const std::string list = doc.substr(start, close - start);
    // Split at the commas outside parentheses and quotes.
    std::vector<std::string> items(1);
    int depth = 0;
    bool quoted = false;
    for (const char c : list) {
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '(') ++depth;
        if (!quoted && c == ')') --depth;
        if (!quoted && depth == 0 && c == ',') {
            items.emplace_back();
            continue;
        }
        items.back() += c;
    }
    for (std::string item : items) {
        item.erase(0, item.find_first_not_of(" \n"));
        item.erase(item.find_last_not_of(" \n") + 1);
        if (item.size() >= 2 && item.front() == '"' && item.back() == '"') {
            args.push_back(item.substr(1, item.size() - 2));
        } else if (item == "new File(files, \"assets\").getPath()") {
            args.push_back((files / "assets").string());
        } else if (item == "files.getPath()") {
            args.push_back(files.string());
        } else if (item == "language") {
            args.push_back(language);
        } else {
            ADD_FAILURE() << "docs/phone.md passes an argument this test does not know: " << item;
        }
    }
    return args;
}

// The app that docs/phone.md describes starts: its activity's exact launch arguments, in each
// language it can pass, go through the library's entry and the game runs on them.
TEST_F(PhoneLibraryTest, TheDocumentedActivitysArgumentsStartTheGame) {
    if (!haveAssets()) GTEST_SKIP() << "no asset tree built";
    ASSERT_NO_FATAL_FAILURE(openHostClass(TANGLOOM_JAVA_FULL));
    ASSERT_NO_FATAL_FAILURE(loadLibrary(library_));
    // The app's files folder, with the asset tree where the app copies it.
    const fs::path files = folder_ / "files";
    fs::create_directories(files);
    fs::create_directory_symlink(std::getenv("TANGLOOM_ASSETS"), files / "assets");
    for (const std::string language : {"en", "zh"}) {
        std::vector<std::string> args = documentedArguments(files, language);
        ASSERT_FALSE(args.empty());
        ASSERT_EQ(args.size() % 2, 0u) << "every documented option takes one value";
        // A desktop has no screen or sound card for it, and the run is cut short.
        for (const char* more : {"--headless", "--fast", "--frames", "120", "--log"})
            args.emplace_back(more);
        testing::internal::CaptureStderr();
        const GameRun run = runGame(library_, args);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(run.code, 0) << language << ":\n" << errors;
        EXPECT_EQ(errors.find("unknown option"), std::string::npos) << errors;
        EXPECT_NE(run.events.find("event scene"), std::string::npos) << run.events;
    }
}

TEST_F(PhoneLibraryTest, AHostClassLackingAMethodStillLoadsAndTheGameRunsOn) {
    if (!haveAssets()) GTEST_SKIP() << "no asset tree built";
    ASSERT_NO_FATAL_FAILURE(openHostClass(TANGLOOM_JAVA_LACKING));
    testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(loadLibrary(library_));
    const std::string atLoad = testing::internal::GetCapturedStderr();
    EXPECT_NE(atLoad.find("checkHaveWeixin()Z not found"), std::string::npos) << atLoad;

    const fs::path save = folder_ / "save";
    testing::internal::CaptureStderr();
    const GameRun run = runGame(library_, autoplayFromLevelThree(save));
    const std::string duringRun = testing::internal::GetCapturedStderr();
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.events.find("event solved 1 3"), std::string::npos) << run.events;
    EXPECT_NE(run.events.find("event solved 1 4"), std::string::npos) << run.events;
    EXPECT_EQ(duringRun.find("checkHaveWeixin"), std::string::npos) << "said once, at load";
}

}  // namespace

#else

TEST(PhoneLibraryTest, NeedsAJdk) {
    GTEST_SKIP() << "built without a JDK: the phone library and its test are left out";
}

#endif
