// What one persisted setter costs: GameData writes and flushes the store on every change, and a
// flush writes the next store, syncs it, renames the previous one to the backup and the next
// one into place, and syncs the folder. "fsyncs_per_flush" counts the syncs one flush makes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "engine/KeyValueStore.h"

namespace {

namespace fs = std::filesystem;

void flushOneChange(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("tl_store_bench_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    engine::KeyValueStore store(folder / "store.txt");
    // The game's 17 keys, so the files have their real size.
    for (int i = 0; i < 17; ++i) store.setInt("key_number_" + std::to_string(i), i * 100);
    store.flush();
    int value = 0;
    const std::uint64_t syncsBefore = store.syncCount();
    for (auto _ : state) {
        store.setInt("gold", ++value);
        benchmark::DoNotOptimize(store.flush());
    }
    state.counters["fsyncs_per_flush"] =
        static_cast<double>(store.syncCount() - syncsBefore) / static_cast<double>(value);
    fs::remove_all(folder);
}
BENCHMARK(flushOneChange)->Unit(benchmark::kMicrosecond);

void openStore(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("tl_store_bench_open_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    {
        engine::KeyValueStore store(folder / "store.txt");
        for (int i = 0; i < 17; ++i) store.setInt("key_number_" + std::to_string(i), i);
        store.flush();
    }
    for (auto _ : state) {
        const engine::KeyValueStore store(folder / "store.txt");
        benchmark::DoNotOptimize(store.getInt("key_number_3", 0));
    }
    fs::remove_all(folder);
}
BENCHMARK(openStore)->Unit(benchmark::kMicrosecond);

}  // namespace
