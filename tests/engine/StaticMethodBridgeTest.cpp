/*
 * Checks that static calls made by class path, method name and signature reach the handler
 * registered under exactly those three, and that anything else returns false and leaves a message.
 * The fixture installs a fresh desktop table as the platform; tests register lambdas in it and
 * then call through the static entry points. The installed platform is static state, so it is
 * taken out again after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/StaticMethodBridge.h"

namespace {

using engine::DesktopMethodBridge;
using engine::StaticMethodBridge;

constexpr const char* kClass = "com/example/Host";

class StaticMethodBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        bridge_ = std::make_shared<DesktopMethodBridge>();
        StaticMethodBridge::setPlatform(bridge_);
    }
    void TearDown() override { StaticMethodBridge::setPlatform(nullptr); }
    // Kept by the fixture too, so that tests can add handlers after it has been installed.
    std::shared_ptr<DesktopMethodBridge> bridge_;  // the installed desktop table
};

TEST_F(StaticMethodBridgeTest, CallsHandlersByClassMethodAndSignature) {
    std::vector<std::string> calls;
    bridge_->registerVoid(kClass, "ping", "()V", [&](auto) { calls.push_back("ping"); });
    // Same class and method as above with another signature. Both stay registered, and the
    // signature alone decides which one runs.
    bridge_->registerVoid(kClass, "ping", "(I)V",
                          [&](auto args) { calls.push_back("ping " + std::to_string(args[0])); });
    bridge_->registerBool(kClass, "ready", "()Z", [](auto) { return true; });

    EXPECT_TRUE(StaticMethodBridge::callStaticVoidMethod(kClass, "ping", "()V"));
    const int seven[] = {7};
    EXPECT_TRUE(StaticMethodBridge::callStaticVoidMethod(kClass, "ping", "(I)V", seven));
    EXPECT_TRUE(StaticMethodBridge::callStaticBooleanMethod(kClass, "ready", "()Z"));
    EXPECT_EQ(calls, (std::vector<std::string>{"ping", "ping 7"}));
}

TEST_F(StaticMethodBridgeTest, UnknownOrMismatchedCallsAreReportedAndDoNothing) {
    int called = 0;
    // Real handlers stand close to the failing calls, so a lookup that ignored the signature or
    // the arguments would raise the count.
    bridge_->registerVoid(kClass, "ping", "()V", [&](auto) { ++called; });
    bridge_->registerBool(kClass, "ready", "()Z", [&](auto) {
        ++called;
        return true;
    });
    const int one[] = {1};
    const int two[] = {2};
    struct Case {
        const char* classPath;      // the class asked for
        const char* method;         // the method asked for
        const char* signature;      // its signature
        std::span<const int> args;  // the arguments given
        bool boolean;               // called as a boolean method
    };
    // Each row must fail in its own way; the one with the signature "()" lacks a return type.
    const Case cases[] = {
        {"com/example/Other", "ping", "()V", {}, false},
        {kClass, "pong", "()V", {}, false},
        {kClass, "ping", "(I)V", one, false},  // not registered with that signature
        {kClass, "ping", "()V", one, false},   // arguments do not match the signature
        {kClass, "ping", "()Z", {}, false},    // void call of a boolean signature
        {kClass, "ready", "()V", {}, true},    // boolean call of a void signature
        {kClass, "ready", "(Z)Z", two, true},  // 2 is no boolean
        {kClass, "ready", "(J)Z", {}, true},   // unsupported argument type
        {kClass, "ready", "()", {}, true},
        {kClass, "pong", "()Z", {}, true},
    };
    for (const Case& c : cases) {
        // Captured anew for each case, so a message left by an earlier row cannot satisfy the
        // check for this one.
        testing::internal::CaptureStderr();
        const bool result = c.boolean ? StaticMethodBridge::callStaticBooleanMethod(
                                            c.classPath, c.method, c.signature, c.args)
                                      : StaticMethodBridge::callStaticVoidMethod(
                                            c.classPath, c.method, c.signature, c.args);
        const std::string messages = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(result) << c.method << c.signature;
        // The message has to name the method asked for, so a failed call can be traced.
        EXPECT_NE(messages.find(c.method), std::string::npos) << messages;
    }
    EXPECT_EQ(called, 0);
}

TEST_F(StaticMethodBridgeTest, WithoutAHostEveryCallIsANoOp) {
    // Takes out the table that SetUp installed; the fixture still owns it, but calls no longer
    // reach it.
    StaticMethodBridge::setPlatform(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StaticMethodBridge::callStaticBooleanMethod(kClass, "ready", "()Z"));
    EXPECT_FALSE(StaticMethodBridge::callStaticVoidMethod(kClass, "ping", "()V"));
    // One capture spans both calls, so this asks for at least one such message, not one from each.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no host"), std::string::npos);
}

}  // namespace
