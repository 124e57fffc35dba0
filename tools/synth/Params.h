#pragma once

#include <map>
#include <string>
#include <string_view>

// key=value words of one line of a sound source file.
class Params {
public:
    Params() = default;
    // Parses "a=1 b=x" (other words are ignored); `where` names the line in messages.
    Params(std::string_view words, std::string where);

    double num(const std::string& key, double fallback) const;
    std::string text(const std::string& key, const std::string& fallback) const;
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // Values of `base` that this line does not set.
    void inherit(const Params& base);
    const std::string& where() const { return where_; }

private:
    std::map<std::string, std::string> values_;  // key -> raw value
    std::string where_;                          // "file:line" for messages
};

// Frequency in Hz of a note name like "A4", "C#5", "Bb3"; negative when it is not a note.
double noteFrequency(std::string_view name);
// MIDI number of a note name, or -1.
int noteNumber(std::string_view name);
