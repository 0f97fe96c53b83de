/*
 * Reads small CSV texts and looks up cells by their header's name, to pin down cell conversion,
 * line ends, ragged lines and stray quotes.
 */
#include "framework/utils/CSVReader.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(CSVReader, ConvertsEachCellToTheNarrowestKind) {
    // A whole number is tried before a float, and text is what remains: 4000000000 is beyond a
    // 32-bit int and becomes a float, while 1e99 is beyond a float and stays text. Doubled quotes
    // stay doubled, and backslashes are dropped.
    const std::pair<std::string, CsvValue> cases[] = {
        {"12", 12},
        {" -3 ", -3},
        {"0012", 12},
        {"1.5", 1.5f},
        {"1e3", 1000.0f},
        {"4000000000", 4e9f},
        {R"("1,000")", 1000.0f},
        {R"("1.5,2")", "1.5,2"},
        {R"(",1")", ",1"},
        {"1e99", "1e99"},
        {" two words ", " two words "},
        {R"("a, ""b"" c")", R"(a, ""b"" c)"},
        {R"(a\b\)", "ab"},
        {"", ""},
    };
    for (const auto& [cell, expected] : cases) {
        const auto rows = CSVReader::Read("Key,Value\nk," + cell);
        ASSERT_EQ(rows.size(), 1u) << cell;
        EXPECT_EQ(*rows[0].Find("Value"), expected) << cell;
    }
}

TEST(CSVReader, TakesAnyLineEndAndSkipsLinesWithoutAFirstCell) {
    for (const std::string end : {"\n", "\r\n", "\n\r", "\r"}) {
        // The empty line and ",9" give no row, so only 1,2 and 3,4 remain.
        const auto rows = CSVReader::Read("A,B" + end + "1,2" + end + end + ",9" + end + "3,4" + end);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(*rows[0].Find("B"), CsvValue(2));
        EXPECT_EQ(*rows[1].Find("A"), CsvValue(3));
    }
    EXPECT_TRUE(CSVReader::Read("").empty());
    EXPECT_TRUE(CSVReader::Read("A,B").empty());
}

TEST(CSVReader, MatchesRaggedLinesToTheHeader) {
    // When a header repeats, the later cell wins: A is 3 in the full line, but 1 in the short one,
    // which has no third cell.
    const auto rows = CSVReader::Read("A, B,A\n1\n1,2,3,4\n");
    EXPECT_EQ(*rows[0].Find("A"), CsvValue(1));
    EXPECT_EQ(rows[0].Find(" B"), nullptr);
    EXPECT_EQ(*rows[1].Find("A"), CsvValue(3));
    EXPECT_EQ(rows[1].Find("B"), nullptr);
    // The fourth cell has no header and is dropped.
    EXPECT_EQ(rows[1].CellCount(), 3u);
}

TEST(CSVReader, SplitsOnlyAfterAStrayQuote) {
    // The lone quote keeps the comma before it inside the cell.
    const auto rows = CSVReader::Read("A,B,C\nx,5\" tall,z");
    EXPECT_EQ(*rows[0].Find("A"), CsvValue("x,5\" tall"));
    EXPECT_EQ(*rows[0].Find("B"), CsvValue("z"));
}

}  // namespace
}  // namespace qm
