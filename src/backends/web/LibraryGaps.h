// LibraryGaps.h — the few calls the web build's libraries lack: floating-point std::to_chars and
// std::from_chars and std::ranges::find (an older libc++), and renameat2 (not in its C library). Forced
// into every web-build source by the build, so the game's code uses the standard calls unchanged. With
// a standard library that has them (the native build) only the gaps:: functions are declared, and the
// unit tests hold those against the standard ones.
#pragma once

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>

namespace gaps {

// The shortest form that reads back as the same value, fixed or exponent notation, whichever is
// shorter (fixed on a tie), as the standard's plain overload writes it: 10, 2.5, 1e+20, 1e-05. With
// `single`, the value is a float and reads back as that float (0.1f gives 0.1).
inline std::to_chars_result ToChars(char* first, char* last, double value, bool single = false)
{
    using std::errc;
    char out[64];
    if (std::isnan(value))
        std::strcpy(out, std::signbit(value) ? "-nan" : "nan");
    else if (std::isinf(value))
        std::strcpy(out, value < 0 ? "-inf" : "inf");
    else {
        int precision = 1;
        char sci[40];
        for (; precision <= 17; ++precision) {
            std::snprintf(sci, sizeof sci, "%.*e", precision - 1, value);
            if (single ? double(std::strtof(sci, nullptr)) == value : std::strtod(sci, nullptr) == value)
                break;
        }
        int exponent = value == 0 ? 0 : int(std::floor(std::log10(std::fabs(value))));
        // log10 can be one off near powers of ten; the exponent the digits were written with is exact.
        if (const char* e = std::strchr(sci, 'e'))
            exponent = std::atoi(e + 1);
        char fixed[400];
        int decimals = precision - 1 - exponent;
        std::snprintf(fixed, sizeof fixed, "%.*f", decimals > 0 ? decimals : 0, value);
        // printf writes at least two exponent digits ("1e+20", "1e-05"), as the standard does.
        std::strcpy(out, std::strlen(fixed) <= std::strlen(sci) ? fixed : sci);
    }
    std::size_t n = std::strlen(out);
    if (std::size_t(last - first) < n)
        return { last, errc::value_too_large };
    std::memcpy(first, out, n);
    return { first + n, errc() };
}

// Decimal only, like the standard's default: no leading blank, no '+', no hexadecimal.
inline std::from_chars_result FromChars(const char* first, const char* last, double& value)
{
    using std::errc;
    if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n')
        return { first, errc::invalid_argument };
    std::string text(first, last);
    if (text.find_first_of("xX") != std::string::npos)
        text = text.substr(0, text.find_first_of("xX"));
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return { first, errc::invalid_argument };
    const char* stop = first + (end - text.c_str());
    // Too large, or too small to be anything but zero; a subnormal result is a value.
    if (errno == ERANGE && (std::isinf(v) || v == 0))
        return { stop, errc::result_out_of_range };
    value = v;
    return { stop, errc() };
}

} // namespace gaps

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std {

inline to_chars_result to_chars(char* first, char* last, double value)
{
    return gaps::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value)
{
    return gaps::ToChars(first, last, double(value), true);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value)
{
    return gaps::FromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value)
{
    double v = 0;
    auto result = gaps::FromChars(first, last, v);
    if (result.ec == errc())
        value = float(v);
    return result;
}

namespace ranges {
    // The range form of std::find, for containers (all the game passes it).
    template <class Range, class T> auto find(Range&& range, const T& value)
    {
        return std::find(std::begin(range), std::end(range), value);
    }
}

} // namespace std
#endif

// The page's file system has no rename that refuses to replace: report that, so callers take their
// check-then-rename path (one page holds the data folder at a time, so nothing races it).
#if defined(__EMSCRIPTEN__) && !defined(RENAME_NOREPLACE)
#define RENAME_NOREPLACE (1 << 0)
inline int renameat2(int, const char*, int, const char*, unsigned int)
{
    errno = ENOSYS;
    return -1;
}
#endif
