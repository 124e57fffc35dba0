// A library with a thread-local of its own, loaded at run time the way the GL driver loads the
// shader compiler: each thread's copy then lives in a block that glibc makes on first use.
extern "C" void** tangloomThreadLocalSlot() {
    static thread_local void* slot = nullptr;
    return &slot;
}
