// BudgetTable.cpp — formatting the budget rows.
#include "BudgetTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

std::string FormatNumber(double v)
{
    char text[32];
    double a = std::fabs(v);
    const char* format = a >= 100 ? "%.0f" : a >= 10 ? "%.1f" : a >= 1 ? "%.2f" : "%.3f";
    std::snprintf(text, sizeof text, format, v);
    return text;
}

namespace {

    std::string Number(double v) { return FormatNumber(v); }

    // A budget as written: 100, 30, 0.1.
    std::string Limit(double v)
    {
        char text[32];
        // %g drops trailing zeros, so a budget of 0.1 stays "0.1", where Number would give
        // "0.100".
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }

    std::string WithUnit(double v, const std::string& unit)
    {
        return Number(v) + (unit == "%" ? " %" : " " + unit);
    }

    // Columns are counted in characters, not bytes (the table uses a few non-ASCII signs).
    std::size_t Width(const std::string& s)
    {
        // UTF-8 continuation bytes have the form 10xxxxxx and are left out of the count: "≤ 30 ms"
        // is 9 bytes but 7 characters.
        return static_cast<std::size_t>(std::count_if(
            s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    }

    std::string Pad(const std::string& s, std::size_t width)
    {
        // The min keeps the unsigned subtraction from wrapping round when the text is already
        // wider than the column.
        return s + std::string(width - std::min(width, Width(s)), ' ');
    }

} // namespace

std::string Verdict(const BudgetRow& row)
{
    if (row.samples.Empty())
        return "not measured: " + (row.skipped.empty() ? std::string("no figures") : row.skipped);
    double median = row.samples.Median();
    // The unrounded median is compared, and equality meets the budget. A median of 100.4 ms
    // against 100 shows as "100 ms" yet misses by 0.400 ms (+0.400 %).
    if (median <= row.budget)
        return "meets";
    double over = median - row.budget;
    return "misses by " + WithUnit(over, row.unit) + " (+" + Number(over / row.budget * 100) + " %)";
}

void PrintTable(std::ostream& out, const std::vector<BudgetRow>& rows)
{
    const std::vector<std::string> heads
        = { "What", "Budget", "Median", "Spread: min–max (IQR)", "N", "Verdict" };
    // All cells are built before anything is printed, since a column's width depends on every row.
    // Each row needs exactly as many cells as there are heads, because both are indexed together.
    std::vector<std::vector<std::string>> cells;
    for (const auto& r : rows) {
        std::vector<std::string> c { r.what, "≤ " + Limit(r.budget) + (r.unit == "%" ? " %" : " " + r.unit) };
        if (r.samples.Empty()) {
            // These stand in for median, spread and count, which keeps the verdict in the last
            // column.
            c.insert(c.end(), { "–", "–", "0" });
        } else {
            const Samples& s = r.samples;
            c.push_back(WithUnit(s.Median(), r.unit));
            c.push_back(Number(s.Min()) + "–" + WithUnit(s.Max(), r.unit) + " (" + Number(s.Quantile(0.25))
                + "–" + Number(s.Quantile(0.75)) + ")");
            c.push_back(std::to_string(s.Count()));
        }
        c.push_back(Verdict(r));
        cells.push_back(std::move(c));
    }
    std::vector<std::size_t> widths;
    for (std::size_t i = 0; i < heads.size(); ++i) {
        std::size_t w = Width(heads[i]);
        for (const auto& c : cells)
            w = std::max(w, Width(c[i]));
        widths.push_back(w);
    }
    auto line = [&](const std::vector<std::string>& c) {
        std::string text;
        // The last column is not padded, so lines carry no trailing spaces.
        for (std::size_t i = 0; i < c.size(); ++i)
            text += (i ? " | " : "") + (i + 1 < c.size() ? Pad(c[i], widths[i]) : c[i]);
        out << text << "\n";
    };
    line(heads);
    std::vector<std::string> rule;
    for (std::size_t w : widths)
        rule.push_back(std::string(w, '-'));
    line(rule);
    for (const auto& c : cells)
        line(c);
    out << "\nMeasured by:\n";
    for (const auto& r : rows)
        out << "  " << r.what << ": " << r.measuredBy << "\n";
}

} // namespace bench
