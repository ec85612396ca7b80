// Undo and redo of the playlist list's entries, and when the list counts as
// changed. Display-free.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "playlisthistory.h"
#include "testutil.h"

namespace
{
// Plays one step of a sequence on the list and its history:
//   "+C D"    C and D appended          "-0 2"  the entries at 0 and 2 removed
//   "=1:X -2" entry 1 replaced by X and entry 2 removed
//   "u" undo, "r" redo, "s" saved, "p" saved with entries left out,
//   "l" a playlist loaded (the list as it is)
void Play(const std::string& step, std::vector<wxString>& list, PlaylistHistory& history)
{
    const auto apply = [&](const ListChange& change) { change.ApplyTo(list); };
    std::istringstream words(step.substr(1));
    std::string word;
    switch (step[0])
    {
    case '+':
    {
        std::vector<wxString> texts;
        while (words >> word)
            texts.push_back(U8(word.c_str()));
        const ListChange change = ListChange::Append(list, texts);
        apply(change);
        history.Record(change);
        break;
    }
    case '-':
    case '=':
    {
        std::istringstream all(step);
        std::vector<std::pair<size_t, wxString>> replaced;
        std::vector<size_t> removed;
        while (all >> word)
        {
            if (word[0] == '=')
            {
                const size_t colon = word.find(':');
                replaced.emplace_back(std::stoul(word.substr(1, colon - 1)), U8(word.substr(colon + 1).c_str()));
                continue;
            }
            const std::string digits = word[0] == '-' ? word.substr(1) : word;
            if (!digits.empty())
                removed.push_back(std::stoul(digits));
        }
        const ListChange change = ListChange::Replace(list, replaced, removed);
        apply(change);
        history.Record(change);
        break;
    }
    case 'u':
        apply(history.Undo());
        break;
    case 'r':
        apply(history.Redo());
        break;
    case 's':
        history.MarkSaved();
        break;
    case 'p':
        history.ForgetSaved();
        break;
    case 'l':
        history.Clear();
        break;
    default:
        FAIL() << "unknown step " << step;
    }
}

std::string Joined(const std::vector<wxString>& list)
{
    std::string out;
    for (const wxString& entry : list)
        out += entry.utf8_string();
    return out;
}
}

TEST(PlaylistHistory, SequencesGiveTheListAndWhetherItChanged)
{
    const struct
    {
        std::vector<std::string> steps;
        const char* list;  // from ABCD, one letter an entry
        bool changed;
        bool canUndo;
        bool canRedo;
    } cases[] = {
        {{}, "ABCD", false, false, false},
        {{"u", "r"}, "ABCD", false, false, false},
        {{"+E F"}, "ABCDEF", true, true, false},
        {{"+E F", "u"}, "ABCD", false, false, true},
        {{"+E F", "u", "r"}, "ABCDEF", true, true, false},
        {{"-0 2"}, "BD", true, true, false},
        {{"-3 0 3"}, "BC", true, true, false},
        {{"-0 2", "u"}, "ABCD", false, false, true},
        {{"=1:X -2"}, "AXD", true, true, false},
        {{"=1:X -2", "u"}, "ABCD", false, false, true},
        {{"=0:X =3:Y", "+Z", "-1", "u", "u"}, "XBCY", true, true, true},
        {{"=0:X =3:Y", "+Z", "-1", "u", "u", "u", "r", "r", "r"}, "XCYZ", true, true, false},
        {{"-0", "+E", "u", "u"}, "ABCD", false, false, true},
        // an empty change is no step
        {{"+E", "-", "u"}, "ABCD", false, false, true},
        {{"=1:B"}, "ABCD", false, false, false},
        // saved states
        {{"+E", "s"}, "ABCDE", false, true, false},
        {{"+E", "s", "u"}, "ABCD", true, false, true},
        {{"+E", "s", "u", "r"}, "ABCDE", false, true, false},
        {{"+E", "s", "-0", "u"}, "ABCDE", false, true, true},
        {{"+E", "p"}, "ABCDE", true, true, false},
        {{"+E", "p", "u"}, "ABCD", true, false, true},
        {{"+E", "s", "+F", "p", "u"}, "ABCDE", true, true, true},
        // a new change drops what could be redone, a saved state among it
        {{"+E", "u", "+F"}, "ABCDF", true, true, false},
        {{"+E", "s", "u", "+F", "u"}, "ABCD", true, false, true},
        {{"+E", "s", "u", "+F", "u", "r"}, "ABCDF", true, true, false},
        // a load starts over
        {{"+E", "-0", "l"}, "BCDE", false, false, false},
        {{"+E", "u", "l"}, "ABCD", false, false, false},
        {{"+E", "l", "+F", "u"}, "ABCDE", false, false, true},
    };
    for (const auto& c : cases)
    {
        std::string trace;
        for (const std::string& step : c.steps)
            trace += "[" + step + "] ";
        SCOPED_TRACE(trace);
        std::vector<wxString> list = W({"A", "B", "C", "D"});
        PlaylistHistory history;
        for (const std::string& step : c.steps)
            Play(step, list, history);
        EXPECT_EQ(Joined(list), c.list);
        EXPECT_EQ(history.IsChanged(), c.changed);
        EXPECT_EQ(history.CanUndo(), c.canUndo);
        EXPECT_EQ(history.CanRedo(), c.canRedo);
    }
}

TEST(PlaylistHistory, KeepsAHundredStepsAndDropsTheOldest)
{
    std::vector<wxString> list;
    PlaylistHistory history;
    for (int k = 0; k < 150; ++k)
        Play("+" + std::to_string(k), list, history);
    for (int k = 0; k < 150; ++k)
        Play("u", list, history);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(history.IsChanged());

    // beyond its depth the oldest step goes, and the saved state with it
    PlaylistHistory shallow(3);
    list.clear();
    for (int k = 0; k < 5; ++k)
        Play("+" + std::to_string(k), list, shallow);
    for (int k = 0; k < 5; ++k)
        Play("u", list, shallow);
    EXPECT_EQ(Joined(list), "01");
    EXPECT_TRUE(shallow.IsChanged());
    EXPECT_FALSE(shallow.CanUndo());
}

TEST(PlaylistHistory, StepsHoldOnlyTheEntriesTheyTouch)
{
    std::vector<wxString> list;
    for (int k = 0; k < 5000; ++k)
        list.push_back(wxString::Format(wxS("Artist %d : Title"), k));
    const ListChange added = ListChange::Append(list, W({"New : Song"}));
    EXPECT_TRUE(added.removed.empty());
    ASSERT_EQ(added.inserted.size(), 1u);
    EXPECT_EQ(added.inserted[0].first, 5000u);

    const ListChange removed = ListChange::Remove(list, {4999, 7, 7});
    EXPECT_EQ(removed.removed.size(), 2u);
    EXPECT_TRUE(removed.inserted.empty());

    // thousands removed and brought back in their places
    std::vector<size_t> odd;
    for (size_t k = 1; k < list.size(); k += 2)
        odd.push_back(k);
    std::vector<wxString> changed = list;
    const ListChange change = ListChange::Remove(list, odd);
    change.ApplyTo(changed);
    ASSERT_EQ(changed.size(), 2500u);
    EXPECT_EQ(changed[1], list[2]);
    change.Inverse().ApplyTo(changed);
    EXPECT_EQ(changed, list);
}
