#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// One entry of a property list: nothing, a boolean, an integer, a real, a text, a list or a
// dictionary. Copies are deep, so a value read from a file can be kept and changed freely.
class Value {
public:
    enum class Type { Null, Bool, Int, Double, String, Vector, Map };

    Value() = default;
    Value(bool value) : data_(value) {}
    Value(int value) : data_(value) {}
    Value(double value) : data_(value) {}
    Value(const char* value) : data_(std::string(value)) {}
    Value(std::string value) : data_(std::move(value)) {}
    Value(ValueVector value);
    Value(ValueMap value);

    Value(const Value& other);
    Value(Value&& other) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept = default;
    ~Value();

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Pointers to the held value, null when the value holds another type.
    const bool* getBool() const { return std::get_if<bool>(&data_); }
    const int* getInt() const { return std::get_if<int>(&data_); }
    const double* getDouble() const { return std::get_if<double>(&data_); }
    const std::string* getString() const { return std::get_if<std::string>(&data_); }
    const ValueVector* getVector() const;
    const ValueMap* getMap() const;
    ValueVector* getVector();
    ValueMap* getMap();

    // Lenient readers for data files: numbers convert between int and real (reals truncate toward
    // zero), booleans read as 0/1; anything else yields the fallback.
    int asInt(int fallback = 0) const;
    double asDouble(double fallback = 0.0) const;
    bool asBool(bool fallback = false) const;
    // A text as it is; numbers and booleans are not turned into text.
    std::string asString(std::string_view fallback = {}) const;

    // The entry of a dictionary under `key`, or null when this is no dictionary or has no such key.
    const Value* find(std::string_view key) const;

    friend bool operator==(const Value& a, const Value& b);

private:
    // Lists and dictionaries sit behind a pointer because Value is incomplete inside its own
    // definition; the copy operations above copy what they point to.
    std::variant<std::monostate, bool, int, double, std::string, std::unique_ptr<ValueVector>,
                 std::unique_ptr<ValueMap>>
        data_;
};

}  // namespace engine
