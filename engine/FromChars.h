#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine {

// std::from_chars for float or double by way of strtof/strtod, for a standard library that
// lacks the floating-point overloads (the libc++ of the browser build). It keeps from_chars'
// rules: no leading space or '+', no hex, the "C" decimal point (every host sets LC_NUMERIC to
// "C"), and a value out of the type's range reported as result_out_of_range.
template <class Real>
std::from_chars_result fromCharsClassic(const char* first, const char* last, Real& value) {
    static_assert(std::is_same_v<Real, float> || std::is_same_v<Real, double>);
    const std::string text(first, last);
    const bool refused = text.empty() || text[0] == '+' || text[0] == ' ' || text[0] == '\t' ||
                         text[0] == '\n' || text[0] == '\r' || text[0] == '\v' || text[0] == '\f' ||
                         text.find_first_of("xX") != std::string::npos;
    if (refused) return {first, std::errc::invalid_argument};
    errno = 0;
    char* end = nullptr;
    Real parsed;
    if constexpr (std::is_same_v<Real, float>)
        parsed = std::strtof(text.c_str(), &end);
    else
        parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

// std::from_chars for floating point where the standard library has it, else the above.
template <class Real>
std::from_chars_result fromChars(const char* first, const char* last, Real& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return fromCharsClassic(first, last, value);
#endif
}

}  // namespace engine
