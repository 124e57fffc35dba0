#pragma once

#include <jni.h>

#include <span>

// The native methods of the host class com.vorlanti.tangloom.AppActivity. The JVM finds them by
// these names in the game's library; a host may also register them with
// appActivityNativeMethods(). Called on the engine's thread they act at once; called on another
// they are handed over to it (host/EngineThread.h).
extern "C" {
JNIEXPORT void JNICALL Java_com_vorlanti_tangloom_AppActivity_nativeShareSuccess(JNIEnv* env,
                                                                                 jobject caller);
JNIEXPORT void JNICALL Java_com_vorlanti_tangloom_AppActivity_nativeUnityAdsFinish(JNIEnv* env,
                                                                                   jobject caller);
JNIEXPORT void JNICALL Java_com_vorlanti_tangloom_AppActivity_nativeAdmobInterstitialAdsFinish(
    JNIEnv* env, jobject caller);
JNIEXPORT void JNICALL Java_com_vorlanti_tangloom_AppActivity_nativeAdmobInterstitialAdsNotLoaded(
    JNIEnv* env, jobject caller);
JNIEXPORT void JNICALL Java_com_vorlanti_tangloom_AppActivity_nativePauseBgm(JNIEnv* env,
                                                                             jobject caller);
}

// The five natives as a RegisterNatives table: name, "()V", function.
std::span<const JNINativeMethod> appActivityNativeMethods();
