/*
 * Receives the host's Java calls and passes the matching HostAnswers function to
 * EngineThread::deliver, touching no game state itself. The JNIEnv and the caller object are not
 * captured, so an answer queued for another thread carries nothing bound to the calling one.
 */
#include "host/AppActivityNatives.h"

#include <array>

#include "host/EngineThread.h"
#include "host/HostAnswers.h"

extern "C" {

// The symbol spells out package, class and method, which is how the JVM finds it; renaming any of
// them on the Java side needs the same change here and in the table below.
JNIEXPORT void JNICALL Java_com_vorlanti_tangloom_AppActivity_nativeShareSuccess(JNIEnv*, jobject) {
    EngineThread::deliver(&HostAnswers::shareSucceeded);
}

JNIEXPORT void JNICALL Java_com_vorlanti_tangloom_AppActivity_nativeUnityAdsFinish(JNIEnv*,
                                                                                   jobject) {
    EngineThread::deliver(&HostAnswers::videoFinished);
}

JNIEXPORT void JNICALL
Java_com_vorlanti_tangloom_AppActivity_nativeAdmobInterstitialAdsFinish(JNIEnv*, jobject) {
    EngineThread::deliver(&HostAnswers::interstitialFinished);
}

JNIEXPORT void JNICALL
Java_com_vorlanti_tangloom_AppActivity_nativeAdmobInterstitialAdsNotLoaded(JNIEnv*, jobject) {
    EngineThread::deliver(&HostAnswers::interstitialNotLoaded);
}

// Takes the same route as the ad answers, so a pause and a later resume sent from another thread
// keep their order.
JNIEXPORT void JNICALL Java_com_vorlanti_tangloom_AppActivity_nativePauseBgm(JNIEnv*, jobject) {
    EngineThread::deliver(&HostAnswers::pauseBgm);
}

}  // extern "C"

// The table is static, so the returned span stays valid after the call. "()V" means no arguments
// and no result.
std::span<const JNINativeMethod> appActivityNativeMethods() {
    // jni.h declares the name fields non-const; the JVM only reads them.
    static const std::array<JNINativeMethod, 5> methods = {{
        {const_cast<char*>("nativeShareSuccess"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_vorlanti_tangloom_AppActivity_nativeShareSuccess)},
        {const_cast<char*>("nativeUnityAdsFinish"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_vorlanti_tangloom_AppActivity_nativeUnityAdsFinish)},
        {const_cast<char*>("nativeAdmobInterstitialAdsFinish"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(
             &Java_com_vorlanti_tangloom_AppActivity_nativeAdmobInterstitialAdsFinish)},
        {const_cast<char*>("nativeAdmobInterstitialAdsNotLoaded"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(
             &Java_com_vorlanti_tangloom_AppActivity_nativeAdmobInterstitialAdsNotLoaded)},
        {const_cast<char*>("nativePauseBgm"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_vorlanti_tangloom_AppActivity_nativePauseBgm)},
    }};
    return methods;
}
