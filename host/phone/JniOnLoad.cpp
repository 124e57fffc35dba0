// The library's side of being loaded by the phone app's Java VM (System.loadLibrary).
#include <jni.h>

#include "host/JniHost.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    return JniHost::onLoad(vm);
}
