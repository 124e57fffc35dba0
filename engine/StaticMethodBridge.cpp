/*
 * Carries calls from the engine to static methods of the host. The static front functions check
 * the signature and arguments, then hand the call to the one installed platform object; until a
 * host installs its own, a stand-by object refuses each call with a warning. The desktop platform
 * looks the call up in two handler tables, one for each result type. Refused calls are logged
 * where they are refused and come back as false, so callers need no error path of their own.
 */
#include "engine/StaticMethodBridge.h"

#include "engine/Log.h"

namespace engine {

namespace {

// Joins the parts as they appear in the log: "com/example/App", "show" and "(I)V" become
// "com/example/App.show(I)V".
std::string describe(std::string_view classPath, std::string_view method,
                     std::string_view signature) {
    return std::string(classPath) + "." + std::string(method) + std::string(signature);
}

// The implementation installed when the host has not installed one: every call is unknown.
class NoMethodBridge : public StaticMethodBridge {
public:
    bool invokeVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                    std::span<const Argument>) override {
        logWarning("host method " + describe(classPath, method, signature) +
                   " called, but no host is attached");
        return false;
    }
    std::optional<bool> invokeBool(std::string_view classPath, std::string_view method,
                                   std::string_view signature, std::span<const Argument>) override {
        // Borrows the void version for its warning; the empty result then becomes false in
        // callStaticBooleanMethod.
        invokeVoid(classPath, method, signature, {});
        return std::nullopt;
    }
};

// Returns a reference to the pointer itself, so setPlatform can assign through it. The local
// static is built on first use, which lets calls made during static initialisation find a
// platform.
std::shared_ptr<StaticMethodBridge>& current() {
    static std::shared_ptr<StaticMethodBridge> platform = std::make_shared<NoMethodBridge>();
    return platform;
}

// A wrong signature or argument list is a mistake in our code, but it reaches the host with
// data, so it is reported and refused rather than asserted.
bool checkCall(std::string_view classPath, std::string_view method, std::string_view signature,
               std::span<const StaticMethodBridge::Argument> args, char wantedResult) {
    // The checks run from the signature's form to its result, then the argument count, then the
    // values; each relies on the one before it having passed.
    const auto parsed = StaticMethodBridge::parseSignature(signature);
    std::string problem;
    if (!parsed) {
        problem = "unsupported signature";
    } else if (parsed->result != wantedResult) {
        problem = wantedResult == 'V' ? "the method does not return void"
                                      : "the method does not return a boolean";
    } else if (parsed->arguments.size() != args.size()) {
        problem = "expected " + std::to_string(parsed->arguments.size()) + " arguments, got " +
                  std::to_string(args.size());
    } else {
        // Only 'Z' restricts its value. With "(IZ)V", the arguments {7, 1} pass, while {7, 2} are
        // refused with "argument 2 is not a boolean".
        for (std::size_t i = 0; i < args.size(); ++i)
            if (parsed->arguments[i] == 'Z' && args[i] != 0 && args[i] != 1)
                problem = "argument " + std::to_string(i + 1) + " is not a boolean";
    }
    if (problem.empty()) return true;
    logError("host method " + describe(classPath, method, signature) + ": " + problem);
    return false;
}

}  // namespace

std::optional<StaticMethodBridge::Signature> StaticMethodBridge::parseSignature(
    std::string_view signature) {
    // The shortest form is "()V", three characters, so anything shorter is refused before its ends
    // are looked at.
    if (signature.size() < 3 || signature.front() != '(') return std::nullopt;
    const std::size_t close = signature.find(')');
    // Exactly one character must follow the first closing bracket. In "(IZ)Z" the bracket is at 3
    // and the size is 5, giving the arguments "IZ" and the result 'Z'; "(I)" and "(I)VV" fail.
    if (close == std::string_view::npos || close + 2 != signature.size()) return std::nullopt;
    Signature parsed{std::string(signature.substr(1, close - 1)), signature.back()};
    // Codes are single letters, so the string's length is also the argument count that checkCall
    // compares.
    for (const char code : parsed.arguments)
        if (code != 'I' && code != 'Z') return std::nullopt;
    if (parsed.result != 'V' && parsed.result != 'Z') return std::nullopt;
    return parsed;
}

bool StaticMethodBridge::callStaticVoidMethod(std::string_view classPath, std::string_view method,
                                              std::string_view signature,
                                              std::span<const Argument> args) {
    if (!checkCall(classPath, method, signature, args, 'V')) return false;
    // The platform may replace itself from inside a call; hold it for the call's length.
    const std::shared_ptr<StaticMethodBridge> platform = current();
    return platform->invokeVoid(classPath, method, signature, args);
}

bool StaticMethodBridge::callStaticBooleanMethod(std::string_view classPath,
                                                 std::string_view method,
                                                 std::string_view signature,
                                                 std::span<const Argument> args) {
    if (!checkCall(classPath, method, signature, args, 'Z')) return false;
    const std::shared_ptr<StaticMethodBridge> platform = current();
    // A method that answered false and one that could not be called look the same to the caller;
    // only the log tells them apart.
    return platform->invokeBool(classPath, method, signature, args).value_or(false);
}

void StaticMethodBridge::setPlatform(std::shared_ptr<StaticMethodBridge> platform) {
    // Null is replaced by the stand-by object, so current() is never empty and the front functions
    // can call through it without a check.
    current() = platform ? std::move(platform) : std::make_shared<NoMethodBridge>();
}

StaticMethodBridge& StaticMethodBridge::platform() {
    // The reference does not keep the platform alive: it must not be used after setPlatform has
    // installed another, unless someone else owns the old one.
    return *current();
}

void DesktopMethodBridge::registerVoid(std::string classPath, std::string method,
                                       std::string signature, VoidHandler handler) {
    // Registering the same class, method and signature again replaces the handler; a different
    // signature makes a separate entry, as with overloads.
    voidHandlers_.insert_or_assign(
        Key{std::move(classPath), std::move(method), std::move(signature)}, std::move(handler));
}

void DesktopMethodBridge::registerBool(std::string classPath, std::string method,
                                       std::string signature, BoolHandler handler) {
    boolHandlers_.insert_or_assign(
        Key{std::move(classPath), std::move(method), std::move(signature)}, std::move(handler));
}

void DesktopMethodBridge::clear() {
    voidHandlers_.clear();
    boolHandlers_.clear();
}

bool DesktopMethodBridge::invokeVoid(std::string_view classPath, std::string_view method,
                                     std::string_view signature, std::span<const Argument> args) {
    // The lookup uses views of the caller's strings, which KeyLess can compare with stored keys
    // without copying them.
    const auto it = voidHandlers_.find(KeyView{classPath, method, signature});
    if (it == voidHandlers_.end()) {
        logWarning("host method " + describe(classPath, method, signature) + " is unknown");
        return false;
    }
    // A handler may register or clear handlers; run a copy so the map can change under it.
    const VoidHandler handler = it->second;
    handler(args);
    return true;
}

std::optional<bool> DesktopMethodBridge::invokeBool(std::string_view classPath,
                                                    std::string_view method,
                                                    std::string_view signature,
                                                    std::span<const Argument> args) {
    const auto it = boolHandlers_.find(KeyView{classPath, method, signature});
    if (it == boolHandlers_.end()) {
        logWarning("host method " + describe(classPath, method, signature) + " is unknown");
        // Empty, not false, so that a direct caller can tell an unknown method from one that
        // answered no.
        return std::nullopt;
    }
    // Copied for the same reason as in invokeVoid: the handler may erase its own entry while it
    // runs.
    const BoolHandler handler = it->second;
    return handler(args);
}

}  // namespace engine
