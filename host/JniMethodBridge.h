#pragma once

#include <jni.h>

#include <map>
#include <span>
#include <string>

#include "engine/StaticMethodBridge.h"

// The phone's static-method bridge: calls the host class's static methods through JNI.
//
// The class is found once, while the bridge is built on the thread that loads the library, and
// kept as a global reference. On a phone only that thread (a Java thread running the app's code)
// sees the app's class loader: a lookup by name from a thread attached later goes to the system
// class loader and does not find the app's classes. The methods' ids are looked up at the same
// time. A method the class lacks is reported once, then; a later call to it answers as a host
// without it would (void: not called; boolean: false), without a further word, so that a host
// class that leaves out a method still runs the game.
//
// Threads: a call from a thread the JVM does not know (one the native side started itself)
// attaches that thread for the length of the call and detaches it again afterwards, so no
// thread is left attached when it ends. A thread that was attached already (on a phone, the
// engine's thread, which SDL attaches) is used as it is and stays attached.
class JniMethodBridge : public engine::StaticMethodBridge {
public:
    // One static method of the host class: its name and JNI signature.
    struct Method {
        std::string name;
        std::string signature;
    };

    // Finds `classPath` and its `methods` through `env`, the calling thread's environment. `vm`
    // must outlive the bridge.
    JniMethodBridge(JavaVM* vm, JNIEnv* env, std::string classPath,
                    std::span<const Method> methods);
    ~JniMethodBridge() override;

    JniMethodBridge(const JniMethodBridge&) = delete;
    JniMethodBridge& operator=(const JniMethodBridge&) = delete;

    // Whether the class was found (else every call answers as an absent host would).
    bool foundClass() const { return class_ != nullptr; }
    // Whether the class has `method` with `signature`.
    bool hasMethod(std::string_view method, std::string_view signature) const;

    bool invokeVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                    std::span<const Argument> args) override;
    std::optional<bool> invokeBool(std::string_view classPath, std::string_view method,
                                   std::string_view signature,
                                   std::span<const Argument> args) override;

private:
    class ThreadEnvironment;

    // The method's id, or nothing when the call cannot be made (said here unless it was
    // already said at set-up).
    std::optional<jmethodID> target(std::string_view classPath, std::string_view method,
                                    std::string_view signature) const;
    // Reports and clears a pending Java exception; true if there was one.
    static bool failed(JNIEnv* env, const std::string& what);

    JavaVM* vm_;              // the Java VM
    std::string class_path_;  // the host class, "com/example/App"
    jclass class_ = nullptr;  // global reference, null when not found
    // Every listed method by name and signature ("shareNormal()V"); null when missing.
    std::map<std::string, jmethodID, std::less<>> ids_;
};
