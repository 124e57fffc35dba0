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
        if (parsed && parsed->arguments[i] == 'Z') {
            values[i].z = args[i] != 0 ? JNI_TRUE : JNI_FALSE;
        } else {
            values[i].i = static_cast<jint>(args[i]);
        }
    }
    return values;
}

}  // namespace

JniMethodBridge::JniMethodBridge(JavaVM* vm) : vm_(vm) {}

JniMethodBridge::~JniMethodBridge() {
    JNIEnv* env = nullptr;
    // Only a thread that is still attached can drop the references; otherwise the VM is going
    // away with them.
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK)
        for (auto& [path, cls] : classes_) env->DeleteGlobalRef(cls);
}

JNIEnv* JniMethodBridge::environment() {
    JNIEnv* env = nullptr;
    const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK) return env;
    if (state == JNI_EDETACHED &&
        vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) == JNI_OK)
        return env;
    engine::logError("host bridge: no Java environment on this thread");
    return nullptr;
}

bool JniMethodBridge::failed(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    engine::logError("host bridge: " + what + " threw a Java exception");
    return true;
}

std::optional<std::pair<jclass, jmethodID>> JniMethodBridge::find(JNIEnv* env,
                                                                  std::string_view classPath,
                                                                  std::string_view method,
                                                                  std::string_view signature) {
    const std::string name = describe(classPath, method, signature);
    auto it = classes_.find(classPath);
    if (it == classes_.end()) {
        const jclass local = env->FindClass(std::string(classPath).c_str());
        // failed() runs first: a missing class leaves an exception that must be cleared.
        if (failed(env, "looking up " + std::string(classPath)) || local == nullptr) {
            engine::logError("host bridge: class " + std::string(classPath) + " not found");
            return std::nullopt;
        }
        const auto global = static_cast<jclass>(env->NewGlobalRef(local));
        env->DeleteLocalRef(local);
        it = classes_.emplace(std::string(classPath), global).first;
    }
    const jmethodID id = env->GetStaticMethodID(it->second, std::string(method).c_str(),
                                                std::string(signature).c_str());
    if (failed(env, "looking up " + name) || id == nullptr) {
        engine::logError("host bridge: static method " + name + " not found");
        return std::nullopt;
    }
    return std::make_pair(it->second, id);
}

bool JniMethodBridge::invokeVoid(std::string_view classPath, std::string_view method,
                                 std::string_view signature, std::span<const Argument> args) {
    JNIEnv* env = environment();
    if (env == nullptr) return false;
    const auto target = find(env, classPath, method, signature);
    if (!target) return false;
    const std::vector<jvalue> values = toJava(signature, args);
    env->CallStaticVoidMethodA(target->first, target->second, values.data());
    return !failed(env, describe(classPath, method, signature));
}

std::optional<bool> JniMethodBridge::invokeBool(std::string_view classPath, std::string_view method,
                                                std::string_view signature,
                                                std::span<const Argument> args) {
    JNIEnv* env = environment();
    if (env == nullptr) return std::nullopt;
    const auto target = find(env, classPath, method, signature);
    if (!target) return std::nullopt;
    const std::vector<jvalue> values = toJava(signature, args);
    const jboolean answer =
        env->CallStaticBooleanMethodA(target->first, target->second, values.data());
    if (failed(env, describe(classPath, method, signature))) return std::nullopt;
    return answer == JNI_TRUE;
}
