#pragma once

#include <jni.h>

#include <map>
#include <string>

#include "engine/StaticMethodBridge.h"

// The phone's static-method bridge: calls static Java methods through JNI. Classes are looked up
// once and kept as global references; a missing class or method, or a Java exception, is
// reported and cleared, and the call counts as not made.
class JniMethodBridge : public engine::StaticMethodBridge {
public:
    // `vm` must outlive the bridge. Threads that are not yet attached are attached on first use.
    explicit JniMethodBridge(JavaVM* vm);
    ~JniMethodBridge() override;

    JniMethodBridge(const JniMethodBridge&) = delete;
    JniMethodBridge& operator=(const JniMethodBridge&) = delete;

    bool invokeVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                    std::span<const Argument> args) override;
    std::optional<bool> invokeBool(std::string_view classPath, std::string_view method,
                                   std::string_view signature,
                                   std::span<const Argument> args) override;

private:
    // The environment of this thread, or null (reported) when it cannot be had.
    JNIEnv* environment();
    // The class and the static method, or nothing (reported, exception cleared).
    std::optional<std::pair<jclass, jmethodID>> find(JNIEnv* env, std::string_view classPath,
                                                     std::string_view method,
                                                     std::string_view signature);
    // Reports and clears a pending Java exception; true if there was one.
    static bool failed(JNIEnv* env, const std::string& what);

    JavaVM* vm_;                                          // the Java VM
    std::map<std::string, jclass, std::less<>> classes_;  // global references by class path
};
