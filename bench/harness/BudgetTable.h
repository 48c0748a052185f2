// BudgetTable.h — one row per budget: what, the budget, the median and spread of the measurements, and
// whether the median meets it; printed as one aligned text table.
#pragma once

#include "Samples.h"

#include <ostream>
#include <string>
#include <vector>

namespace bench {

struct BudgetRow {
    std::string what;
    double budget = 0; // The largest median that meets it, in `unit`.
    std::string unit; // "ms", "MB", "%".
    Samples samples;
    std::string measuredBy; // The case or measurement the figures come from, for the notes under the table.
    std::string skipped; // Why there are no figures, when there are none.
};

// Three significant figures or so: 123, 12.3, 1.23, 0.123.
std::string FormatNumber(double v);

// The verdict of one row: "meets", "misses by 12.3 ms (+12 %)" or "not measured: why".
std::string Verdict(const BudgetRow& row);

// The table, then one note per row saying what was measured.
void PrintTable(std::ostream& out, const std::vector<BudgetRow>& rows);

} // namespace bench
