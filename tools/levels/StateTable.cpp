/*
 * Remembers each distinct key once, with an int beside it, in a hash table with linear probing. A
 * lookup hashes the key and walks the slots from its home position until a match or a free slot
 * ends the run; the slot's entry then leads to the number. intern() adds a key that is not there
 * yet, appending its codes to the arena and its number to values_. Slots refer to both by index,
 * so growing only rearranges slots.
 */
#include "tools/levels/StateTable.h"

#include <algorithm>
#include <utility>

namespace levels {

std::uint64_t StateTable::hashOf(std::span<const std::uint16_t> key) {
    // Four codes to a word, each word folded in with a multiply-xorshift round.
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ key.size();
    std::size_t i = 0;
    for (; i + 4 <= key.size(); i += 4) {
        const std::uint64_t w = std::uint64_t{key[i]} | std::uint64_t{key[i + 1]} << 16 |
                                std::uint64_t{key[i + 2]} << 32 | std::uint64_t{key[i + 3]} << 48;
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        // Brings the high half down, since probe() picks the slot from the low bits.
        h ^= h >> 32;
    }
    std::uint64_t w = 0;
    // The last zero to three codes; two left over give key[i] | key[i + 1] << 16.
    for (int shift = 0; i < key.size(); ++i, shift += 16) w |= std::uint64_t{key[i]} << shift;
    h = (h ^ w) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 29);
}

bool StateTable::holds(const Slot& slot, std::span<const std::uint16_t> key,
                       std::uint64_t hash) const {
    return slot.hash == hash && slot.length == key.size() &&
           std::equal(key.begin(), key.end(), arena_.begin() + slot.offset);
}

std::size_t StateTable::probe(std::span<const std::uint16_t> key, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    // The mask stands in for a modulo only because the size is a power of two. The walk ends
    // because intern() leaves free slots, and callers must rule out an empty table first.
    std::size_t i = static_cast<std::size_t>(hash) & mask;
    while (slots_[i].offset != kEmpty && !holds(slots_[i], key, hash)) i = (i + 1) & mask;
    return i;
}

const int* StateTable::find(std::span<const std::uint16_t> key) const {
    if (slots_.empty()) return nullptr;
    const Slot& slot = slots_[probe(key, hashOf(key))];
    return slot.offset == kEmpty ? nullptr : &values_[slot.entry];
}

std::uint32_t StateTable::intern(std::span<const std::uint16_t> key, int initial, bool& fresh) {
    const std::uint64_t hash = hashOf(key);
    if (!slots_.empty()) {
        const std::size_t i = probe(key, hash);
        if (slots_[i].offset != kEmpty) {
            fresh = false;
            return slots_[i].entry;
        }
    }
    // Keep at least half the slots free so probe runs stay short.
    if (2 * (values_.size() + 1) > slots_.size()) grow();
    // Probes again because grow() may have moved everything. With 1024 slots, the 513th key is the
    // one that triggers growth (2 * 513 > 1024).
    Slot& slot = slots_[probe(key, hash)];
    slot.hash = hash;
    slot.offset = static_cast<std::uint32_t>(arena_.size());
    slot.length = static_cast<std::uint32_t>(key.size());
    slot.entry = static_cast<std::uint32_t>(values_.size());
    arena_.insert(arena_.end(), key.begin(), key.end());
    values_.push_back(initial);
    fresh = true;
    return slot.entry;
}

void StateTable::grow() {
    const std::vector<Slot> old =
        std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(1024, slots_.size() * 2)));
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.offset == kEmpty) continue;
        // The stored hash spares rereading the key, and stored keys are all distinct, so the first
        // free slot will do.
        std::size_t i = static_cast<std::size_t>(slot.hash) & mask;
        while (slots_[i].offset != kEmpty) i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

}  // namespace levels
