/*
 * Forwards each request to a static method of the host class through engine::StaticMethodBridge.
 * With the JNI bridge installed, class path, name and signature must match what JniHost::onLoad()
 * registered, or target() refuses the call.
 */
#include "host/ShareAndAppraise.h"

#include "engine/StaticMethodBridge.h"

std::string ShareAndAppraise::classPath = "com/vorlanti/tangloom/AppActivity";

void ShareAndAppraise::shareNormal() {
    engine::StaticMethodBridge::callStaticVoidMethod(classPath, "shareNormal", "()V");
}

void ShareAndAppraise::shareWeixin() {
    engine::StaticMethodBridge::callStaticVoidMethod(classPath, "shareWeixin", "()V");
}

bool ShareAndAppraise::checkHaveWeixin() {
    return engine::StaticMethodBridge::callStaticBooleanMethod(classPath, "checkHaveWeixin", "()Z");
}

void ShareAndAppraise::jumpToMarket() {
    engine::StaticMethodBridge::callStaticVoidMethod(classPath, "jumpToMarket", "()V");
}
