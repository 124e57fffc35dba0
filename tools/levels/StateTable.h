#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace levels {

// The positions a search has already explored, each with a number (how many moves were
// searched from it in vain). A key is a short list of 16-bit codes; all keys live in one
// arena and the slots are probed in place, so remembering a position allocates nothing of its
// own: the search stores tens of thousands of them per level.
class StateTable {
public:
    // The entry of `key`, made with the number `initial` when the key is new (`fresh` says
    // which). Entry numbers stay valid as the table grows.
    std::uint32_t intern(std::span<const std::uint16_t> key, int initial, bool& fresh);
    // The number of an entry.
    int& value(std::uint32_t entry) { return values_[entry]; }
    // The number stored under `key`, or nullptr when the key is new. The pointer is good until
    // the next call of intern().
    const int* find(std::span<const std::uint16_t> key) const;

    std::size_t size() const { return values_.size(); }

private:
    struct Slot {
        std::uint64_t hash = 0;         // the key's hash, checked before the key itself
        std::uint32_t offset = kEmpty;  // where the key starts in the arena; kEmpty: free
        std::uint32_t length = 0;       // codes in the key
        std::uint32_t entry = 0;        // index of its number in values_
    };
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

    static std::uint64_t hashOf(std::span<const std::uint16_t> key);
    // The slot holding `key`, or the free slot where it would go.
    std::size_t probe(std::span<const std::uint16_t> key, std::uint64_t hash) const;
    bool holds(const Slot& slot, std::span<const std::uint16_t> key, std::uint64_t hash) const;
    void grow();

    std::vector<Slot> slots_;           // open addressing, a power of two in size
    std::vector<std::uint16_t> arena_;  // every stored key, one after another
    std::vector<int> values_;           // the number of each entry, in the order of making
};

}  // namespace levels
