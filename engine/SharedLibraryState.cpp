#include "engine/SharedLibraryState.h"

#include <SDL.h>

#include <mutex>

namespace engine {

void settleSharedLibraryState() {
    static std::once_flag settled;
    std::call_once(settled, [] {
        // Any of the processor queries works out all of them.
        (void)SDL_HasSSE2();
        (void)SDL_SIMDGetAlignment();
    });
}

}  // namespace engine
