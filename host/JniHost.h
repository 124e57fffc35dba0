#pragma once

#include <jni.h>

#include <span>

#include "host/JniMethodBridge.h"

// What the game's library does when a Java VM loads it (its JNI_OnLoad, host/phone/): keeps the
// VM, finds the host class "com/vorlanti/tangloom/AppActivity" on the loading thread (the only
// one whose class loader is sure to know the app's classes), looks up the six static methods the
// game calls and installs the JNI bridge for them. A host class that lacks a method, or is
// missing altogether, is reported and the library still loads: the game runs on without it.
class JniHost {
public:
    // The host class's six static methods, by name and signature.
    static std::span<const JniMethodBridge::Method> hostMethods();

    // Runs on the loading thread. Returns the JNI version the library needs, or JNI_ERR when
    // the thread has no Java environment (the VM then refuses the library).
    static jint onLoad(JavaVM* vm);
    // The VM that loaded the library, or null.
    static JavaVM* vm() { return vm_; }

private:
    static JavaVM* vm_;  // the VM that loaded the library
};
