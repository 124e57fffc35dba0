#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>

namespace engine {

// Calls static methods of the host application: on a phone the Java side's, through JNI; on the
// desktop a table of handlers that the desktop host fills in. A method is named by its class path
// ("com/example/App"), its name and its JNI-style signature; arguments are ints ('I') or
// booleans ('Z'), results void ('V') or boolean ('Z'): "()V", "(I)V", "()Z", "(IZ)Z".
//
// The platform implementation is pluggable. An unknown method or a failed call is reported
// through engine/Log and then does nothing (void) or answers false (boolean).
class StaticMethodBridge {
public:
    // One argument: 'I' takes any int, 'Z' takes 0 or 1.
    using Argument = int;

    virtual ~StaticMethodBridge() = default;

    // The implementations' side. Each returns nothing when the method could not be called (the
    // implementation has already said why); the front functions below then take over.
    virtual bool invokeVoid(std::string_view classPath, std::string_view method,
                            std::string_view signature, std::span<const Argument> args) = 0;
    virtual std::optional<bool> invokeBool(std::string_view classPath, std::string_view method,
                                           std::string_view signature,
                                           std::span<const Argument> args) = 0;

    // The callers' side: checks the signature against the arguments and the result, then asks the
    // current platform. Returns false when nothing was called.
    static bool callStaticVoidMethod(std::string_view classPath, std::string_view method,
                                     std::string_view signature,
                                     std::span<const Argument> args = {});
    // The method's answer, or false when nothing was called.
    static bool callStaticBooleanMethod(std::string_view classPath, std::string_view method,
                                        std::string_view signature,
                                        std::span<const Argument> args = {});

    // Installs the platform implementation; null installs the one that knows no methods.
    static void setPlatform(std::shared_ptr<StaticMethodBridge> platform);
    static StaticMethodBridge& platform();

    // Splits a signature into argument codes and the result code; nothing if it is not of the
    // supported kind.
    struct Signature {
        std::string arguments;  // one letter per argument, 'I' or 'Z'
        char result;            // 'V' or 'Z'
    };
    static std::optional<Signature> parseSignature(std::string_view signature);
};

// The desktop's implementation: handlers keyed by (class, method, signature).
class DesktopMethodBridge : public StaticMethodBridge {
public:
    using VoidHandler = std::function<void(std::span<const Argument>)>;
    using BoolHandler = std::function<bool(std::span<const Argument>)>;

    void registerVoid(std::string classPath, std::string method, std::string signature,
                      VoidHandler handler);
    void registerBool(std::string classPath, std::string method, std::string signature,
                      BoolHandler handler);
    // Removes every handler.
    void clear();

    bool invokeVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                    std::span<const Argument> args) override;
    std::optional<bool> invokeBool(std::string_view classPath, std::string_view method,
                                   std::string_view signature,
                                   std::span<const Argument> args) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    using KeyView = std::tuple<std::string_view, std::string_view, std::string_view>;

    // Orders owned keys and looked-up views alike, so a call finds its handler without
    // building three strings. Comparing a tuple of strings with a tuple of views directly is
    // not portable: libstdc++ accepts it with GCC only.
    struct KeyLess {
        using is_transparent = void;
        static KeyView view(const Key& key) {
            return {std::get<0>(key), std::get<1>(key), std::get<2>(key)};
        }
        static KeyView view(const KeyView& key) { return key; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return view(a) < view(b);
        }
    };

    std::map<Key, VoidHandler, KeyLess> voidHandlers_;  // methods with no result
    std::map<Key, BoolHandler, KeyLess> boolHandlers_;  // methods answering a boolean
};

}  // namespace engine
