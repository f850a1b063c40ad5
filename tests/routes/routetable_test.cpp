/*
 * Checks the route table against the design's texts and against the rules its data keeps: slots,
 * sort order, lengths and the form of each text. The helpers decode UTF-8 so that lengths and
 * letter order are judged by character, not by byte. A row's index means the same road in the
 * table and in the design's list, and several tests name rows by number, so moving a row means
 * changing them too. The tests only read the table and do not depend on each other's order.
 */
#include "designtexts.h"
#include "routetable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// The code points of a UTF-8 text: lengths in this program are characters.
std::u32string decode(std::string_view utf8)
{
    std::u32string out;
    // The index moves by whole sequences at the foot of the loop, so it stands on a lead byte each
    // time round as long as the text is well-formed UTF-8.
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The shift drops the length marker from the lead byte: two bytes keep 0x1F, three 0x0F,
        // four 0x07. For Б, bytes D0 91, D0 gives 0x10, and adding the low six bits of 91 gives
        // 0x411. A sequence cut off at the end of the text makes at() throw.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8.at(i + k)) & 0x3F);
        out.push_back(code);
        i += length;
    }
    return out;
}

std::size_t characterCount(std::string_view utf8)
{
    return decode(utf8).size();
}

std::size_t occurrences(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    // The search resumes one byte after the last hit, so overlapping hits count: three blanks in a
    // row hold the double blank twice.
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The rank of a character in the Bulgarian alphabet, capitals with their small
// letters; anything that is not a letter sorts before every letter.
int bulgarianRank(char32_t c)
{
    static const std::u32string alphabet = U"абвгдежзийклмнопрстуфхцчшщъьюя";
    // Capitals and small letters lie in two runs of equal order, so one fixed offset maps А to а
    // and Я to я.
    if (c >= U'А' && c <= U'Я')
        c += U'а' - U'А';
    // Ranks run from 0 for а to 29 for я. A Cyrillic letter outside this alphabet, such as ы, gets
    // -1 like a hyphen or a blank.
    const auto at = alphabet.find(c);
    return at == std::u32string::npos ? -1 : static_cast<int>(at);
}

bool bulgarianLess(std::string_view a, std::string_view b)
{
    const auto x = decode(a);
    const auto y = decode(b);
    // Characters of equal rank tie, so letter case makes no difference, nor does a hyphen against
    // a blank. A text that is the beginning of a longer one sorts first.
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](char32_t p, char32_t q) {
                                            return bulgarianRank(p) < bulgarianRank(q);
                                        });
}

// The rows of one group in the order of their slots, top to bottom.
std::vector<Route> bySlot(int Route::*slot)
{
    // Sorts a copy, because the table's own order is the row index that the rest of the program
    // uses.
    std::vector<Route> rows(routeTable().begin(), routeTable().end());
    std::sort(rows.begin(), rows.end(),
              [slot](const Route &a, const Route &b) { return a.*slot < b.*slot; });
    return rows;
}

} // namespace

TEST(RouteTable, HoldsTheDesignsTextsLetterForLetter)
{
    const auto &expected = designTexts().roads;
    // The sizes must agree before the loop, or at() would throw on a missing road instead of
    // reporting a plain failure.
    ASSERT_EQ(expected.size(), routeTable().size());
    for (int row = 0; row < routeCount; ++row) {
        const Route &route = routeAt(row);
        const DesignTexts::Road &road = expected.at(static_cast<std::size_t>(row));
        EXPECT_EQ(route.roadNumber, road.number) << "row " << row;
        EXPECT_EQ(route.section, road.section) << "row " << row;
        EXPECT_EQ(route.fullRoute, road.fullRoute) << "row " << row;
        EXPECT_EQ(route.roadSlot, road.roadSlot) << "row " << row;
        EXPECT_EQ(route.sectionSlot, road.sectionSlot) << "row " << row;
    }
}

TEST(RouteTable, NoTextIsEmptyOrEndsInABlank)
{
    for (const Route &route : routeTable()) {
        for (std::string_view text : {route.roadNumber, route.section, route.fullRoute}) {
            EXPECT_FALSE(text.empty());
            EXPECT_NE(text.back(), ' ') << text;
            EXPECT_NE(text.back(), '\n') << text;
            EXPECT_NE(text.back(), '\r') << text;
        }
    }
}

TEST(RouteTable, FullRouteLengthsAreCountedInCharacters)
{
    // One length per row, indexed without a bounds check, so a change of routeCount needs a change
    // here. Row 8, "София - Кюстендил - Куманово", has 22 letters and 6 other characters: 28
    // characters, but 50 bytes.
    const std::size_t expected[] = {376, 33, 32, 130, 170, 44, 227, 190, 28};
    for (int row = 0; row < routeCount; ++row)
        EXPECT_EQ(characterCount(routeAt(row).fullRoute), expected[row]) << "row " << row;
}

TEST(RouteTable, GapMarkStandsOnceInRowsZeroThreeAndFourOnly)
{
    for (int row = 0; row < routeCount; ++row) {
        const std::size_t expected = (row == 0 || row == 3 || row == 4) ? 1 : 0;
        EXPECT_EQ(occurrences(routeAt(row).fullRoute, " ... "), expected) << "row " << row;
        // Three full stops per gap mark and none besides: a stray one anywhere in the route fails
        // here even when the mark itself is right.
        EXPECT_EQ(occurrences(routeAt(row).fullRoute, "."), 3 * expected) << "row " << row;
    }
}

TEST(RouteTable, EachSlotIsUsedOncePerGroup)
{
    std::set<int> roadSlots, sectionSlots;
    for (const Route &route : routeTable()) {
        roadSlots.insert(route.roadSlot);
        sectionSlots.insert(route.sectionSlot);
    }
    // A set drops duplicates, so with nine rows a repeated slot leaves at most eight members and
    // the comparison fails.
    const std::set<int> oneToNine{1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(roadSlots, oneToNine);
    EXPECT_EQ(sectionSlots, oneToNine);
}

TEST(RouteTable, RoadSlotsFollowTheIndexAndTheCharacterOrderOfRoadNumbers)
{
    for (int row = 0; row < routeCount; ++row)
        EXPECT_EQ(routeAt(row).roadSlot, row + 1);
    const auto rows = bySlot(&Route::roadSlot);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1].roadNumber, rows[i].roadNumber);
    // The pair where one number begins the other: the shorter sorts first, so E87 comes directly
    // before E871.
    EXPECT_EQ(routeAt(7).roadNumber, "E87");
    EXPECT_EQ(routeAt(8).roadNumber, "E871");
}

TEST(RouteTable, SectionSlotsFollowBulgarianAlphabeticalOrder)
{
    // The comparison below is strict, so two sections that differ only in case or punctuation fail
    // as well.
    const auto rows = bySlot(&Route::sectionSlot);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_TRUE(bulgarianLess(rows[i - 1].section, rows[i].section))
            << rows[i - 1].section << " / " << rows[i].section;
    EXPECT_EQ(rows.front().section, "Бяла-Плевен-Ябланица-Ботевград-София");
    EXPECT_EQ(rows.front().roadNumber, "E83");
}

TEST(RouteTable, TextsFollowTheirJoiningRules)
{
    for (const Route &route : routeTable()) {
        EXPECT_EQ(route.roadNumber.front(), 'E');
        EXPECT_TRUE(route.roadNumber.size() == 3 || route.roadNumber.size() == 4);
        EXPECT_TRUE(std::all_of(route.roadNumber.begin() + 1, route.roadNumber.end(),
                                [](char c) { return c >= '0' && c <= '9'; }));
        EXPECT_EQ(occurrences(route.section, " - "), 0u) << route.section;
        EXPECT_EQ(occurrences(route.fullRoute, "  "), 0u) << route.fullRoute;
    }
    // A hyphen inside a place name keeps no blanks around it, unlike the hyphens that join places
    // in a full route.
    EXPECT_EQ(occurrences(routeAt(0).fullRoute, "Дробета-Турну Северин"), 1u);
}

TEST(RouteTable, RoutesThatStartInBulgariaRepeatTheirSection)
{
    // The short roads lie in Bulgaria alone: the full route is the section
    // with blanks around each hyphen.
    for (int row : {1, 2, 5, 8}) {
        // Going byte by byte works on UTF-8 because no byte of a multi-byte character equals the
        // ASCII hyphen.
        std::string spaced;
        for (char c : routeAt(row).section)
            spaced += c == '-' ? std::string(" - ") : std::string(1, c);
        EXPECT_EQ(routeAt(row).fullRoute, spaced) << "row " << row;
    }
}

TEST(RouteTable, ReadingOutsideTheTableFails)
{
    // With nine rows, 9 is the first index past the end.
    EXPECT_THROW(routeAt(9), std::out_of_range);
    EXPECT_THROW(routeAt(-1), std::out_of_range);
}
