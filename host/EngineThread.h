#pragma once

#include <functional>

// The engine's thread, as the host's native callbacks need to know it. The game's state, its
// scenes and the audio engine are not locked: only the engine's thread may touch them. A host
// is asked to call the natives on that thread, and then they act at once; but on a phone the
// answers of ad and share services arrive on the app's UI thread, and SDL offers the Java side
// no way onto the engine's thread. A native called on another thread is therefore handed over
// and acts at the start of the engine's next frame, in the order the answers came.
class EngineThread {
public:
    // The calling thread becomes the engine's thread (the phone's entry, before the loop).
    static void markCurrent();
    // Forgets it: the loop has ended, nothing runs the game any more.
    static void clear();

    // Runs `answer` now when called on the engine's thread, or when no loop runs the game (no
    // engine thread is marked); else queues it for the engine's next frame.
    static void deliver(std::function<void()> answer);
};
