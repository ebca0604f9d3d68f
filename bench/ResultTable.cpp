/*
 * Keeps measurements as rows tagged with a section name, in the order they were added, and renders
 * them as an aligned text table, as one section's medians shown as shares of their sum beside a
 * frame time, and as CSV. Both print and printShares group rows by comparing section names, and
 * the private section helper copies one section's rows out. A single value is stored as a Summary
 * whose five statistics are equal and whose sample count is 1, and print uses that count to choose
 * the one-column layout.
 */
#include "bench/ResultTable.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

namespace {

// Names are padded with spaces or cut to this many characters so the number columns line up.
constexpr int NAME_WIDTH = 38;

std::string formatted(const char* format, double value)
{
    // snprintf truncates anything longer than 31 characters.
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Names hold no commas or quotes but the section titles may: quote every text field.
std::string quoted(const std::string& text)
{
    // Embedded quotes are doubled as CSV requires: a"b becomes "a""b".
    std::string out = "\"";
    for (char c : text) {
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}

} // namespace

void ResultTable::add(std::string section, std::string name, std::string unit, Summary summary)
{
    rows_.push_back({std::move(section), std::move(name), std::move(unit), summary});
}

void ResultTable::add(std::string section, std::string name, std::string unit, double value)
{
    Summary single;
    single.median = single.min = single.p10 = single.p90 = single.max = value;
    single.samples = 1;
    add(std::move(section), std::move(name), std::move(unit), single);
}

void ResultTable::print(std::ostream& out) const
{
    // Sections in the order of their first row, each with all its rows.
    std::vector<std::string> sections;
    // Sections come out in the order of their first row, found by a linear search for each row.
    for (const ResultRow& row : rows_) {
        if (std::find(sections.begin(), sections.end(), row.section) == sections.end()) {
            sections.push_back(row.section);
        }
    }
    for (const std::string& section : sections) {
        out << "\n" << section << "\n";
        bool headed = false;
        for (const ResultRow& row : rows_) {
            if (row.section != section) {
                continue;
            }
            const Summary& s = row.summary;
            std::string name = row.name;
            name.resize(NAME_WIDTH, ' ');
            // A single-sample row prints only its value, without the column header.
            if (s.samples == 1) {
                out << "  " << name << formatted("%9.1f", s.median) << " " << row.unit << "\n";
                continue;
            }
            // The header goes out once per section, before its first multi-sample row; a section
            // of single values gets none.
            if (!headed) {
                out << std::string(NAME_WIDTH + 2, ' ');
                for (const char* column : {"median", "min", "p10", "p90", "max"}) {
                    char cell[16];
                    std::snprintf(cell, sizeof cell, "%9s", column);
                    out << cell;
                }
                out << "\n";
                headed = true;
            }
            out << "  " << name;
            for (double value : {s.median, s.min, s.p10, s.p90, s.max}) {
                out << formatted("%9.1f", value);
            }
            out << " " << row.unit << "\n";
        }
    }
}

std::vector<ResultRow> ResultTable::section(const std::string& name) const
{
    std::vector<ResultRow> rows;
    std::copy_if(rows_.begin(), rows_.end(), std::back_inserter(rows),
        [&name](const ResultRow& row) { return row.section == name; });
    return rows;
}

void ResultTable::printShares(std::ostream& out, const std::string& frameSection, const std::string& passSection) const
{
    const std::vector<ResultRow> frames = section(frameSection);
    std::vector<ResultRow> passes = section(passSection);
    // The section's last two rows are its sum and its wall-clock frame.
    if (frames.empty() || passes.size() < 3) {
        return;
    }
    passes.resize(passes.size() - 2);
    double sum = 0.0;
    for (const ResultRow& pass : passes) {
        sum += pass.summary.median;
    }
    // A sum of zero or less would make every share meaningless, so nothing is printed.
    if (sum <= 0.0) {
        return;
    }
    out << "\nWhere a frame goes (medians of " << passSection << ")\n";
    // Only the first row of the frame section is shown.
    std::string name = frames.front().name + " (" + frameSection + ")";
    name.resize(NAME_WIDTH, ' ');
    out << "  " << name << formatted("%9.1f", frames.front().summary.median) << " ms\n";
    for (const ResultRow& pass : passes) {
        const double share = pass.summary.median / sum;
        name = pass.name;
        name.resize(NAME_WIDTH, ' ');
        // The bar is 50 characters at 100%, rounded: a share of 0.25 gives 12.5 + 0.5, which
        // truncates to 13 '#'.
        out << "  " << name << formatted("%9.1f", pass.summary.median) << " ms" << formatted("%6.1f", share * 100.0)
            << " %  " << std::string(static_cast<std::size_t>(share * 50.0 + 0.5), '#') << "\n";
    }
}

void ResultTable::writeCsv(std::ostream& out) const
{
    out << "section,name,unit,median,min,p10,p90,max,samples\n";
    for (const ResultRow& row : rows_) {
        const Summary& s = row.summary;
        // The unit is written unquoted, unlike section and name.
        out << quoted(row.section) << "," << quoted(row.name) << "," << row.unit;
        for (double value : {s.median, s.min, s.p10, s.p90, s.max}) {
            // Three decimals, unlike the one decimal of the printed table.
            out << "," << formatted("%.3f", value);
        }
        out << "," << s.samples << "\n";
    }
}
