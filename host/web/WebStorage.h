#pragma once

#include <filesystem>

namespace engine {
class KeyValueStore;
}  // namespace engine

// The player's store in the browser. The page's files live in memory and vanish with the tab, so
// every flush that put the store on "disk" is copied at once, synchronously, into the page's
// local storage; at the next visit the copies are written back before the game opens the store.
// The store's own backup and damage handling then work as on the desktop: a damaged copy is read
// as a damaged file.
namespace WebStorage {

// Writes every saved copy back into `folder`, under its own name. Call before the game opens
// its store.
void restore(const std::filesystem::path& folder);

// Copies the store's file and its backup, as they are now, into local storage (the store's
// flush observer).
void save(const engine::KeyValueStore& store);

}  // namespace WebStorage
