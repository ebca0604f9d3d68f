#include "bench/ResultTable.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr int NAME_WIDTH = 38;

std::string formatted(const char* format, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Names hold no commas or quotes but the section titles may: quote every text field.
std::string quoted(const std::string& text)
{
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
            if (s.samples == 1) {
                out << "  " << name << formatted("%9.1f", s.median) << " " << row.unit << "\n";
                continue;
            }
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

void ResultTable::writeCsv(std::ostream& out) const
{
    out << "section,name,unit,median,min,p10,p90,max,samples\n";
    for (const ResultRow& row : rows_) {
        const Summary& s = row.summary;
        out << quoted(row.section) << "," << quoted(row.name) << "," << row.unit;
        for (double value : {s.median, s.min, s.p10, s.p90, s.max}) {
            out << "," << formatted("%.3f", value);
        }
        out << "," << s.samples << "\n";
    }
}
