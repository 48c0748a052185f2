// LibraryGapsTest.cpp — the web build's stand-ins for floating-point charconv write and read exactly
// what the standard calls do, so dumps and parsed settings are the same in the page as natively.
#include "backends/web/LibraryGaps.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

std::string Standard(double v)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Gap(double v, bool single = false)
{
    char buf[64];
    auto r = gaps::ToChars(buf, buf + sizeof buf, v, single);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

TEST(LibraryGaps, WritesTheStandardShortestForm)
{
    // Both notations, the ties between them, powers of ten (where log10 is easily one off), the ends
    // of the range, negative zero and the values the dump writes most (times, colours).
    const double values[] = { 0.0, -0.0, 1, 10, 100, 1e15, 1e16, 1e20, 1e21, 1e22, 123456789012.0, 0.1, 0.3,
        2.5, 5.2, 0.0001, 1e-05, 1.5e-05, 0.001234, 1.0 / 3, 2.0 / 3, 0.153, 0.196, 0.361, 1280.5, 9.5, 99.99,
        999999.9999, 1e100, 1.7976931348623157e308, 5e-324, 2.2250738585072014e-308, 1e-7, 123e-20, -42.125,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    for (double v : values)
        EXPECT_EQ(Gap(v), Standard(v)) << v;

    std::mt19937_64 random(18);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> exponent(-30, 30);
    for (int i = 0; i < 2000; ++i) {
        double v = unit(random) * std::pow(10.0, exponent(random));
        ASSERT_EQ(Gap(v), Standard(v)) << v;
        float f = float(v);
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, f);
        ASSERT_EQ(Gap(f, true), std::string(buf, r.ptr)) << f;
    }
}

TEST(LibraryGaps, ReportsATooSmallBuffer)
{
    char buf[3];
    auto r = gaps::ToChars(buf, buf + sizeof buf, 0.125);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

TEST(LibraryGaps, ReadsWhatTheStandardReads)
{
    // Accepted, accepted in part (the rest is left), refused.
    const char* texts[] = { "0", "5.2", "-3.25", "1e3", "1E-2", ".5", "5.", "12abc", "1.5.2", "7 8", "1e",
        "1e+", "inf", "-inf", "nan", "infinity", "", " 1", "+1", "-", ".", "abc", "0x10", "1e999", "-1e999",
        "1e-999", "5e-324", "1e-320" };
    for (const char* t : texts) {
        std::string text(t);
        double fromStandard = -7, fromGap = -7;
        auto a = std::from_chars(text.data(), text.data() + text.size(), fromStandard);
        auto b = gaps::FromChars(text.data(), text.data() + text.size(), fromGap);
        EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
        EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
        if (a.ec == std::errc() && !std::isnan(fromStandard)) {
            EXPECT_EQ(fromStandard, fromGap) << '"' << text << '"';
        }
    }
}

} // namespace
