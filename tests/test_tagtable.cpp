// The tag table a load fills: tags and values in the order first met, a tag
// once whatever its case, a value once as written, names and lists paired
// by position. No display involved.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tagtable.h"

namespace
{
using Lists = std::vector<std::vector<std::string>>;

// One load scenario: the table is built from names and lists, or afresh when names is empty; the
// pairs in tags go to Add in order; then the reported new names and the taken lists are compared.
struct TagCase
{
    const char* what;
    std::vector<std::string> names;  // the choice before the load; empty: afresh
    Lists lists;                     // the table before the load
    std::vector<std::pair<std::string, std::string>> tags;  // in the order met
    // The tag names the load should report as new, in the order first met; a name already in the
    // choice is not among them, whatever its case.
    std::vector<std::string> newNames;
    // The lists TakeLists should give, paired by position with the choice entries; slot 0 belongs
    // to the no-filter entry and stays empty in every case here.
    Lists expected;
};

// Position 0 of names in the cases that start from an existing choice; it pairs with list 0, so
// the first real tag pairs with list 1.
const std::string kNone = "Keine Sortierung nach Tags";

// The fourth case as a trace: "#genre" matches the known "#GENRE" despite its case, so only
// "#YEAR" is new; "Pop" is already in list 1, "Jazz" is appended to it, and "1990" starts list 2.
const TagCase kCases[] = {
    {"first seen order, each value once",
     {},
     {},
     {{"#GENRE", "Pop"}, {"#EDITION", "A"}, {"#GENRE", "Rock"}, {"#GENRE", "Pop"}, {"#EDITION", "A"}},
     {"#GENRE", "#EDITION"},
     {{}, {"Pop", "Rock"}, {"A"}}},
    {"a tag's case does not count, its first spelling stays",
     {},
     {},
     {{"#Genre", "Pop"}, {"#GENRE", "Rock"}, {"#genre", "Jazz"}},
     {"#Genre"},
     {{}, {"Pop", "Rock", "Jazz"}}},
    {"a value's case counts",
     {},
     {},
     {{"#GENRE", "Pop"}, {"#GENRE", "pop"}, {"#GENRE", "POP"}, {"#GENRE", "pop"}},
     {"#GENRE"},
     {{}, {"Pop", "pop", "POP"}}},
    {"tags and values known before are not added again",
     {kNone, "#GENRE"},
     {{}, {"Pop"}},
     {{"#genre", "Pop"}, {"#GENRE", "Jazz"}, {"#YEAR", "1990"}},
     {"#YEAR"},
     {{}, {"Pop", "Jazz"}, {"1990"}}},
    {"a table shorter than the choice keeps the pairing by position",
     {kNone, "#GENRE", "#YEAR"},
     {{}},
     {{"#YEAR", "1990"}},
     {},
     {{}, {}, {"1990"}}},
    {"empty values are values",
     {},
     {},
     {{"#GENRE", ""}, {"#GENRE", "Pop"}, {"#GENRE", ""}},
     {"#GENRE"},
     {{}, {"", "Pop"}}},
};

// Converts each UTF-8 test text to a wxString, keeping the order, to build the table's inputs.
wxArrayString Strings(const std::vector<std::string>& texts)
{
    wxArrayString strings;
    for (const std::string& text : texts)
        strings.Add(wxString::FromUTF8(text));
    return strings;
}

// The reverse of Strings, so results compare with the cases' plain vectors and print readably when
// a check fails.
std::vector<std::string> Texts(const wxArrayString& strings)
{
    std::vector<std::string> texts;
    for (const wxString& text : strings)
        texts.push_back(text.utf8_string());
    return texts;
}

// An empty names vector selects Afresh and ignores lists; otherwise lists may be shorter than
// names, as in the fifth case, where one list stands against three names.
TagTable TableFor(const TagCase& c)
{
    if (c.names.empty())
        return TagTable::Afresh();
    std::vector<wxArrayString> lists;
    for (const auto& list : c.lists)
        lists.push_back(Strings(list));
    return TagTable(Strings(c.names), lists);
}
}

TEST(TagTable, FillsAsTheChoiceAndTheValueListsWould)
{
    for (const TagCase& c : kCases)
    {
        // All cases run in one test, so each failure carries the case's description.
        SCOPED_TRACE(c.what);
        TagTable table = TableFor(c);
        for (const auto& tag : c.tags)
        {
            wxString value = wxString::FromUTF8(tag.second);
            table.Add(wxString::FromUTF8(tag.first), value);
        }
        // NewNames is read before TakeLists, which is the last call made on each table.
        EXPECT_EQ(Texts(table.NewNames()), c.newNames);
        Lists lists;
        for (const wxArrayString& list : table.TakeLists())
            lists.push_back(Texts(list));
        EXPECT_EQ(lists, c.expected);
    }
}

// Afresh gives exactly one list, for the no-filter entry: a value added under kNoTagFilter lands
// in list 0 and no name counts as new.
TEST(TagTable, StartsAfreshWithTheNoFilterEntryAlone)
{
    TagTable table = TagTable::Afresh();
    wxString value = wxS("Pop");
    table.Add(kNoTagFilter, value);
    EXPECT_TRUE(table.NewNames().empty());
    const std::vector<wxArrayString> lists = table.TakeLists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(Texts(lists[0]), std::vector<std::string>{"Pop"});
}

// Enough values to make the index grow many times, met twice over, with
// values known before: each stays once, in the order first met.
TEST(TagTable, ManyValuesStayExact)
{
    const int kValues = 40000;
    // One list for each of the two names; list 1 already holds "v7".
    std::vector<wxArrayString> before(2);
    before[1].Add(wxS("v7"));
    wxArrayString names;
    names.Add(kNoTagFilter);
    names.Add(wxS("#GENRE"));
    TagTable table(names, before);
    // Each of the 40000 values is added twice, so the second round must find every one already
    // present.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kValues; ++i)
        {
            wxString value = wxString::Format(wxS("v%d"), i);
            table.Add(wxS("#GENRE"), value);
        }
    const std::vector<wxArrayString> lists = table.TakeLists();
    ASSERT_EQ(lists.size(), 2u);
    // 40000 = "v7" from before plus v0..v39999 without the second "v7".
    ASSERT_EQ(lists[1].size(), static_cast<size_t>(kValues));
    EXPECT_EQ(lists[1][0], wxS("v7"));
    EXPECT_EQ(lists[1][1], wxS("v0"));
    // Index 0 is "v7", indexes 1 to 7 are v0 to v6; "v7" is skipped when met, so index 8 is "v8".
    EXPECT_EQ(lists[1][8], wxS("v8"));
    EXPECT_EQ(lists[1].Last(), wxString::Format(wxS("v%d"), kValues - 1));
}
