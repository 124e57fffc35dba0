// Options every sanitized program of this tree starts with; ASAN_OPTIONS still overrides them.
//
// intercept_tls_get_addr=0: the sanitizer runtime's __tls_get_addr hook (GCC 12's and clang 14's
// alike) guesses where a dynamic TLS block starts and how long it is from a header that glibc
// stopped writing in 2.25, and it takes any block that malloc happens to place 16 bytes into a page
// for one. The leak check at exit then scans the range read from that stray header and its tracer
// dies ("Tracer caught signal 11"), reporting no leak. Mesa's shader compiler touches libLLVM's
// thread-locals on the drawing thread, so whether a GL test dies that way depends only on where
// earlier allocations left the heap. Without the hook the leak check loses nothing: glibc makes
// these blocks with malloc, so they are heap blocks it reaches from each thread's TLS like any
// other, and a leak held by nothing is still reported.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
