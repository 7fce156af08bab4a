// Every document that lists the table's entries lists them as their
// descriptions say: each Markdown table that names an entry in a cell is the
// one table markdownEntryTable() writes. Wherever the table moves (the README,
// a page under docs/, a package README), it is held to the entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/tuning_options.h"

namespace swell::tuning {
namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(SWELL_EXAMPLES_DIR).parent_path();

// The project's own documents: the README and CHANGELOG at the top and every
// Markdown file below docs/ and packaging/.
std::vector<fs::path> documents() {
    std::vector<fs::path> found = {kRoot / "README.md"};
    for (const char* folder : {"docs", "packaging"})
        for (const auto& item : fs::recursive_directory_iterator(kRoot / folder))
            if (item.is_regular_file() && item.path().extension() == ".md") found.push_back(item.path());
    return found;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t`\"");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t`\"") - first + 1);
}

bool namesAnEntry(const std::string& row) {
    std::istringstream cells(row);
    for (std::string cell; std::getline(cells, cell, '|');)
        if (findParameter(ParameterTable(), trimmed(cell).c_str()) >= 0) return true;
    return false;
}

struct Table {
    int line = 0;  // of its first row, from 1
    std::string text;
};

// The Markdown tables of a document (runs of lines that start with '|') that
// name an entry in one of their cells.
std::vector<Table> entryTables(const fs::path& path) {
    std::ifstream in(path);
    std::vector<Table> tables;
    Table current;
    bool named = false;
    int number = 0;
    auto close = [&] {
        if (named) tables.push_back(current);
        current = {};
        named = false;
    };
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.rfind("|", 0) != 0) {
            close();
            continue;
        }
        if (current.text.empty()) current.line = number;
        current.text += line + "\n";
        named = named || namesAnEntry(line);
    }
    close();
    return tables;
}

TEST(EntryDocuments, EveryTableOfTheEntriesIsTheDescriptions) {
    const std::string expected = markdownEntryTable();
    std::set<std::string> holders;
    for (const fs::path& path : documents()) {
        for (const Table& table : entryTables(path)) {
            const std::string where = fs::relative(path, kRoot).generic_string();
            EXPECT_EQ(table.text, expected) << where << ":" << table.line
                                            << " lists the entries otherwise than their descriptions; the table is:\n"
                                            << expected;
            holders.insert(where.rfind("packaging/", 0) == 0 ? "package" : "project");
        }
    }
    // The project's documents and the library's package README both hold it.
    EXPECT_EQ(holders, (std::set<std::string>{"package", "project"}));
}

// The table's own columns come from the descriptions: a fault planted in one
// description would show in every document.
TEST(EntryDocuments, TheTableCarriesEachEntrysRangeUnitAndDefault) {
    const std::string table = markdownEntryTable();
    EXPECT_NE(table.find("| 13 | Sun location vertical | float | 1.09 | 0 to 1.5708 | 0.01 | radians from the zenith |"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("| 5 | Octaves | integer | `octaves` argument | 1 to 32 | 1 | octaves |"), std::string::npos)
        << table;
    EXPECT_NE(table.find("| 9 | Pause animation | bool | false | true or false | toggles | — |"), std::string::npos)
        << table;
}

}  // namespace
}  // namespace swell::tuning
