#pragma once

#include <jni.h>

#include <string>

// The test process's one Java VM, started in-process from the JDK's libjvm: a VM cannot be
// created again once destroyed, so it lives until the process ends.
struct JavaVmStart {
    JavaVM* vm = nullptr;  // the VM, or null
    std::string failure;   // why there is none
};

// Starts the VM on first use with `classPath` (later calls return the same VM, whatever they
// ask for). A process that started it ends without LeakSanitizer's exit-time scan, right after
// the test results are printed: the scan cannot walk a live VM (its tracer faults on the VM's
// guarded pages), and a VM cannot be shut down and started again. The same game code is
// leak-checked by the tests that run without a VM.
const JavaVmStart& startJavaVm(const std::string& libjvm, const std::string& classPath);

// The calling thread's environment; null if the thread is not attached.
JNIEnv* javaEnvironment(JavaVM* vm);

// The test host class's record of the game's calls since the last look ("shareNormal,..."), which
// its static takeCalls() answers and forgets.
std::string takeJavaCalls(JNIEnv* env, jclass activity);
