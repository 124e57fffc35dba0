#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

// std::from_chars for floating point, also where the standard library lacks it (the libc++ of
// the browser build). The stand-in keeps from_chars' rules: no leading space or '+', no hex,
// the classic "C" decimal point (every host sets LC_NUMERIC to "C"), and range errors reported.
template <class Real>
std::from_chars_result fromChars(const char* first, const char* last, Real& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    const std::string text(first, last);
    const bool refused = text.empty() || text[0] == '+' || text[0] == ' ' || text[0] == '\t' ||
                         text[0] == '\n' || text[0] == '\r' ||
                         text.find_first_of("xX") != std::string::npos;
    if (refused) return {first, std::errc::invalid_argument};
    errno = 0;
    char* end = nullptr;
    const long double parsed = std::strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = static_cast<Real>(parsed);
    return {stop, std::errc()};
#endif
}

}  // namespace engine
