// Built only with a JDK: the test folder adds it where jni.h is known.
#if defined(TANGLOOM_HAVE_JNI) || defined(TANGLOOM_PHONE_LIBRARY)

#include "host/JavaVm.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Runs as an exit handler and ends the process on the spot, so handlers registered earlier and
// static destructors are skipped. That also skips the usual flushing and loses the status given to
// exit, so both are redone here, the status from the test results.
void endWithoutLeakScan() {
    std::fflush(nullptr);
    std::_Exit(testing::UnitTest::GetInstance()->Passed() ? 0 : 1);
}

}  // namespace

const JavaVmStart& startJavaVm(const std::string& libjvm, const std::string& classPath) {
    // The static initialiser runs once even with several threads calling, and a failure is kept as
    // well: later calls get the same reason without a new attempt.
    static const JavaVmStart start = [&] {
        JavaVmStart result;
        void* library = ::dlopen(libjvm.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (library == nullptr) {
            result.failure = "cannot load " + libjvm + ": " + ::dlerror();
            return result;
        }
        using CreateVm = jint (*)(JavaVM**, void**, void*);
        const auto create = reinterpret_cast<CreateVm>(::dlsym(library, "JNI_CreateJavaVM"));
        if (create == nullptr) {
            result.failure = "libjvm has no JNI_CreateJavaVM";
            return result;
        }
        // The options hold bare pointers into these strings, so the strings must stay alive until
        // the VM has been created.
        std::string classPathOption = "-Djava.class.path=" + classPath;
        std::string reduceSignals = "-Xrs";  // leave SIGINT, SIGTERM and friends to the test
        std::string smallHeap = "-Xmx64m";
        JavaVMOption options[] = {{classPathOption.data(), nullptr},
                                  {reduceSignals.data(), nullptr},
                                  {smallHeap.data(), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 3;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        if (create(&result.vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            // Callers test the pointer to see whether there is a VM, so it is cleared in case the
            // failed call wrote to it.
            result.vm = nullptr;
            result.failure = "JNI_CreateJavaVM failed";
        } else {
            std::atexit(endWithoutLeakScan);
        }
        return result;
    }();
    return start;
}

JNIEnv* javaEnvironment(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8) != JNI_OK) return nullptr;
    return env;
}

std::string takeJavaCalls(JNIEnv* env, jclass activity) {
    const jmethodID take = env->GetStaticMethodID(activity, "takeCalls", "()Ljava/lang/String;");
    const auto text = static_cast<jstring>(env->CallStaticObjectMethod(activity, take));
    const char* chars = env->GetStringUTFChars(text, nullptr);
    // The characters belong to the VM and are invalid once released, so they are copied first.
    std::string calls = chars;
    env->ReleaseStringUTFChars(text, chars);
    env->DeleteLocalRef(text);
    return calls;
}

#endif
