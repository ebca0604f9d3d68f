// The benchmark's results by section: printed as a table, written as CSV.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "bench/Statistics.h"

struct ResultRow {
    std::string section;
    std::string name;
    std::string unit;
    Summary summary;
};

class ResultTable {
public:
    void add(std::string section, std::string name, std::string unit, Summary summary);
    // A single measurement.
    void add(std::string section, std::string name, std::string unit, double value);

    void print(std::ostream& out) const;
    // The frame and each row of a section of passes as a share of the section's sum, with a bar.
    void printShares(std::ostream& out, const std::string& frameSection, const std::string& passSection) const;
    // Columns: section, name, unit, median, min, p10, p90, max, samples.
    void writeCsv(std::ostream& out) const;

private:
    std::vector<ResultRow> section(const std::string& name) const;

    std::vector<ResultRow> rows_;
};
