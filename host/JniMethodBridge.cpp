/*
 * Carries static calls from the game to Java. The constructor resolves the class and its method
 * ids into class_ and ids_, which nothing changes afterwards. Each invoke method then takes the
 * same path: target() checks the request against those ids, a ThreadEnvironment supplies a JNIEnv
 * for the calling thread, toJava() converts the arguments, and failed() turns a Java exception
 * into a logged failure.
 */
#include "host/JniMethodBridge.h"

#include <vector>

#include "engine/Log.h"

namespace {

std::string describe(std::string_view classPath, std::string_view method,
                     std::string_view signature) {
    return std::string(classPath) + "." + std::string(method) + std::string(signature);
}

std::vector<jvalue> toJava(std::string_view signature,
                           std::span<const engine::StaticMethodBridge::Argument> args) {
    const auto parsed = engine::StaticMethodBridge::parseSignature(signature);
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The signature decides which union member is filled: for "(ZI)V" with the arguments 5 and
        // 5, the first becomes z = JNI_TRUE and the second i = 5. A signature that parses must
        // list at least as many arguments as args holds, because arguments[i] is read by position.
        if (parsed && parsed->arguments[i] == 'Z') {
            values[i].z = args[i] != 0 ? JNI_TRUE : JNI_FALSE;
        } else {
            values[i].i = static_cast<jint>(args[i]);
        }
    }
    return values;
}

}  // namespace

// This thread's Java environment for the length of one call: attached here (and detached
// again at the end) when the JVM did not know the thread, used as it is when it did.
class JniMethodBridge::ThreadEnvironment {
public:
    explicit ThreadEnvironment(JavaVM* vm) : vm_(vm) {
        const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6);
        // attached_here_ stays false on this path, so the destructor leaves the thread attached
        // for whoever attached it.
        if (state == JNI_OK) return;
        env_ = nullptr;
        if (state == JNI_EDETACHED &&
            vm_->AttachCurrentThread(reinterpret_cast<void**>(&env_), nullptr) == JNI_OK) {
            attached_here_ = true;
            return;
        }
        env_ = nullptr;
        engine::logError("host bridge: no Java environment on this thread");
    }
    ~ThreadEnvironment() {
        // Runs at the end of the caller's scope. The JNIEnv is invalid after the detach, so every
        // use of it, the exception check included, has to come before.
        if (attached_here_) vm_->DetachCurrentThread();
    }
    // A copy would detach the thread a second time, possibly while the first object is still in
    // use.
    ThreadEnvironment(const ThreadEnvironment&) = delete;
    ThreadEnvironment& operator=(const ThreadEnvironment&) = delete;

    JNIEnv* get() const { return env_; }

private:
    JavaVM* vm_;                  // the Java VM
    JNIEnv* env_ = nullptr;       // this thread's environment, null when there is none
    bool attached_here_ = false;  // this call attached the thread
};

JniMethodBridge::JniMethodBridge(JavaVM* vm, JNIEnv* env, std::string classPath,
                                 std::span<const Method> methods)
    : vm_(vm), class_path_(std::move(classPath)) {
    const jclass local = env->FindClass(class_path_.c_str());
    // failed() runs first: a missing class leaves an exception that must be cleared.
    if (failed(env, "looking up " + class_path_) || local == nullptr) {
        engine::logError("host bridge: class " + class_path_ +
                         " not found; no host method will be called");
        return;
    }
    // FindClass returns a local reference, valid only on this thread and until its native call
    // returns. The global reference is what lets later calls from other threads use class_.
    class_ = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    for (const Method& method : methods) {
        const jmethodID id =
            env->GetStaticMethodID(class_, method.name.c_str(), method.signature.c_str());
        const std::string name = describe(class_path_, method.name, method.signature);
        if (failed(env, "looking up " + name) || id == nullptr) {
            engine::logError("host bridge: static method " + name +
                             " not found; the game goes on without it");
        }
        // A method that was not found is stored too, with a null id. That is how target() tells a
        // method already reported here from one that was never listed, which it logs at each call.
        ids_.insert_or_assign(method.name + method.signature, id);
    }
}

JniMethodBridge::~JniMethodBridge() {
    if (class_ == nullptr) return;
    // A VM that is shutting down refuses new threads; then the reference goes with it.
    ThreadEnvironment env(vm_);
    if (env.get() != nullptr) env.get()->DeleteGlobalRef(class_);
}

bool JniMethodBridge::hasMethod(std::string_view method, std::string_view signature) const {
    const auto it = ids_.find(std::string(method) + std::string(signature));
    return it != ids_.end() && it->second != nullptr;
}

bool JniMethodBridge::failed(JNIEnv* env, const std::string& what) {
    // Most JNI calls are not allowed while an exception is pending, so this check follows each
    // lookup and call directly. ExceptionDescribe comes before ExceptionClear because it prints
    // the pending exception.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    engine::logError("host bridge: " + what + " threw a Java exception");
    return true;
}

std::optional<jmethodID> JniMethodBridge::target(std::string_view classPath,
                                                 std::string_view method,
                                                 std::string_view signature) const {
    if (class_ == nullptr) return std::nullopt;  // said at set-up
    const auto it = ids_.find(std::string(method) + std::string(signature));
    // The class path is compared as well, since ids_ is keyed by method name and signature alone
    // and its ids belong to class_path_ only.
    if (classPath != class_path_ || it == ids_.end()) {
        engine::logError("host bridge: " + describe(classPath, method, signature) +
                         " is not a host method found at load time");
        return std::nullopt;
    }
    if (it->second == nullptr) return std::nullopt;  // missing, said at set-up
    return it->second;
}

bool JniMethodBridge::invokeVoid(std::string_view classPath, std::string_view method,
                                 std::string_view signature, std::span<const Argument> args) {
    // The target is resolved before the thread is attached, so a call that cannot be made costs no
    // attach and detach.
    const auto id = target(classPath, method, signature);
    if (!id) return false;
    const ThreadEnvironment env(vm_);
    if (env.get() == nullptr) return false;
    const std::vector<jvalue> values = toJava(signature, args);
    env.get()->CallStaticVoidMethodA(class_, *id, values.data());
    // True means that the Java method ran and returned without an exception. The return value is
    // worked out before env is destroyed, so the exception is still there to be checked on a
    // thread attached just for this call.
    return !failed(env.get(), describe(classPath, method, signature));
}

std::optional<bool> JniMethodBridge::invokeBool(std::string_view classPath, std::string_view method,
                                                std::string_view signature,
                                                std::span<const Argument> args) {
    const auto id = target(classPath, method, signature);
    if (!id) return std::nullopt;
    const ThreadEnvironment env(vm_);
    if (env.get() == nullptr) return std::nullopt;
    const std::vector<jvalue> values = toJava(signature, args);
    const jboolean answer = env.get()->CallStaticBooleanMethodA(class_, *id, values.data());
    // After an exception the returned value means nothing, so it is dropped and the caller gets
    // nullopt, distinct from a Java false.
    if (failed(env.get(), describe(classPath, method, signature))) return std::nullopt;
    return answer == JNI_TRUE;
}
