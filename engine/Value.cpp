/*
 * Copies, reads and compares values whose lists and dictionaries live behind a unique_ptr inside
 * the variant. The copy constructor goes through assignment, which clones the container, and
 * nested values are cloned in turn by the same route. The getters hide the pointer, and the
 * lenient readers, find and the comparison build on them.
 */
#include "engine/Value.h"

namespace engine {

Value::Value(ValueVector value) : data_(std::make_unique<ValueVector>(std::move(value))) {}

Value::Value(ValueMap value) : data_(std::make_unique<ValueMap>(std::move(value))) {}

Value::Value(const Value& other) {
    *this = other;
}

Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    if (const auto* vector = other.getVector()) {
        // The copy is finished before data_ changes, so one that throws leaves the old value in
        // place.
        data_ = std::make_unique<ValueVector>(*vector);
    } else if (const auto* map = other.getMap()) {
        data_ = std::make_unique<ValueMap>(*map);
    } else {
        // The remaining alternatives are plain values; visit copies whichever one is held.
        std::visit(
            [this](const auto& held) {
                using Held = std::decay_t<decltype(held)>;
                // The unique_ptr alternatives can't be copied, and the lambda is compiled for them
                // too; without this test it would not build.
                if constexpr (std::is_copy_constructible_v<Held>) data_ = held;
            },
            other.data_);
    }
    return *this;
}

Value::~Value() = default;

const ValueVector* Value::getVector() const {
    const auto* held = std::get_if<std::unique_ptr<ValueVector>>(&data_);
    return held != nullptr ? held->get() : nullptr;
}

const ValueMap* Value::getMap() const {
    const auto* held = std::get_if<std::unique_ptr<ValueMap>>(&data_);
    return held != nullptr ? held->get() : nullptr;
}

ValueVector* Value::getVector() {
    auto* held = std::get_if<std::unique_ptr<ValueVector>>(&data_);
    return held != nullptr ? held->get() : nullptr;
}

ValueMap* Value::getMap() {
    auto* held = std::get_if<std::unique_ptr<ValueMap>>(&data_);
    return held != nullptr ? held->get() : nullptr;
}

int Value::asInt(int fallback) const {
    if (const int* value = getInt()) return *value;
    // For example, -3.7 gives -3 and 2147483647.9 gives 2147483647, while 2147483648.0 yields the
    // fallback, as does NaN, which fails both comparisons.
    if (const double* value = getDouble()) {
        // Out-of-range reals have no int; the conversion would be undefined.
        if (*value >= -2147483648.0 && *value < 2147483648.0) return static_cast<int>(*value);
        return fallback;
    }
    if (const bool* value = getBool()) return *value ? 1 : 0;
    return fallback;
}

double Value::asDouble(double fallback) const {
    if (const double* value = getDouble()) return *value;
    if (const int* value = getInt()) return *value;
    if (const bool* value = getBool()) return *value ? 1.0 : 0.0;
    return fallback;
}

bool Value::asBool(bool fallback) const {
    if (const bool* value = getBool()) return *value;
    if (const int* value = getInt()) return *value != 0;
    // No truncation here: 0.5 reads as true although asInt gives 0 for it.
    if (const double* value = getDouble()) return *value != 0.0;
    return fallback;
}

std::string Value::asString(std::string_view fallback) const {
    if (const std::string* value = getString()) return *value;
    return std::string(fallback);
}

// The map's transparent comparator takes the string_view without building a std::string. The
// result points into the map, so it dangles once that entry is erased or this value is destroyed.
const Value* Value::find(std::string_view key) const {
    const ValueMap* map = getMap();
    if (map == nullptr) return nullptr;
    const auto it = map->find(key);
    return it != map->end() ? &it->second : nullptr;
}

// Types must match first, so int 1 and real 1.0 differ. Reals compare exactly, and lists and
// dictionaries recurse into their entries.
bool operator==(const Value& a, const Value& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Value::Type::Null:
            return true;
        case Value::Type::Bool:
            return *a.getBool() == *b.getBool();
        case Value::Type::Int:
            return *a.getInt() == *b.getInt();
        case Value::Type::Double:
            return *a.getDouble() == *b.getDouble();
        case Value::Type::String:
            return *a.getString() == *b.getString();
        case Value::Type::Vector:
            return *a.getVector() == *b.getVector();
        case Value::Type::Map:
            return *a.getMap() == *b.getMap();
    }
    return false;
}

}  // namespace engine
