// Feeds arbitrary bytes to the engine's property-list reader (sprite sheets, particles, texts),
// then walks what it accepted.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/PlistReader.h"

namespace {

std::size_t walk(const engine::Value& value) {
    std::size_t seen = 1;
    if (const engine::ValueMap* map = value.getMap())
        for (const auto& [key, item] : *map) seen += key.size() + walk(item);
    if (const engine::ValueVector* items = value.getVector())
        for (const engine::Value& item : *items) seen += walk(item);
    return seen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto root = engine::PlistReader::parse(text, "fuzz.plist", &error)) walk(*root);
    return 0;
}
