/*
 * Ties the game to the Java VM that loads it: hostMethods() lists the names and signatures, and
 * onLoad() hands them to a JniMethodBridge, which it installs as the platform of
 * engine::StaticMethodBridge.
 */
#include "host/JniHost.h"

#include <array>
#include <memory>

#include "engine/Log.h"
#include "engine/StaticMethodBridge.h"
#include "host/ShareAndAppraise.h"

JavaVM* JniHost::vm_ = nullptr;

std::span<const JniMethodBridge::Method> JniHost::hostMethods() {
    // Static because the returned span only points into this array, which must outlive the call.
    static const std::array<JniMethodBridge::Method, 6> methods = {{
        {"shareNormal", "()V"},
        {"shareWeixin", "()V"},
        {"checkHaveWeixin", "()Z"},
        {"jumpToMarket", "()V"},
        {"showUnityAds", "()V"},
        {"showAdmobInterstitialAds", "()V"},
    }};
    return methods;
}

jint JniHost::onLoad(JavaVM* vm) {
    JNIEnv* env = nullptr;
    // GetEnv does not attach a thread, so a failure here leaves vm_ and the platform unset.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        engine::logError("host bridge: the loading thread has no Java environment");
        return JNI_ERR;
    }
    vm_ = vm;
    // The three bridges of the game (sharing, videos, interstitials) name the same class.
    engine::StaticMethodBridge::setPlatform(
        std::make_shared<JniMethodBridge>(vm, env, ShareAndAppraise::classPath, hostMethods()));
    return JNI_VERSION_1_6;
}
