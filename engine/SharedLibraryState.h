#pragma once

namespace engine {

// SDL fills in some of its process-wide tables on first use, without a lock. What the processor
// can do is one: a thread that asks while another is still working it out is told the processor
// has no vector units at all, and the audio converters SDL then picks from that answer are none
// (a sound effect fails to load with "No conversion from source format to float available").
// Asked here, once, on a thread that is about to start the engine's own threads, before any of
// them runs; later calls do nothing.
void settleSharedLibraryState();

}  // namespace engine
