// Playlist entries against the collection: missing ones, relinking, and the
// songs that are there more than once. Display-free.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collectioncheck.h"
#include "testutil.h"

namespace
{
// The list is taken by value, so ApplyTo edits only this copy and the caller's vector stays as it
// was; that lets a test apply a change and then its inverse and compare both results with the
// untouched original.
std::vector<wxString> Apply(std::vector<wxString> list, const ListChange& change)
{
    change.ApplyTo(list);
    return list;
}

// Present, renamed, swapped duet partners, another version only, gone, and
// one whose song is in the list already.
const std::vector<wxString> kCollection = W({
    "ABBA : Waterloo",
    "abba : waterloo",  // one song for the playlist, whatever the letter case
    "Loose Ends : Hangin' On",
    "Jo & Mara : Duett",
    "Queen : Song (Live)",
    "Queen : Song (Radio Edit)",
    u8"Die \u00c4rzte : Westerland",
});

// Against kCollection, entries 1 to 5 are missing as written; entry 0 matches exactly and entry 6
// matches even with its non-ASCII letter.
const std::vector<wxString> kPlaylist = W({
    "ABBA : Waterloo",
    "The Loose Ends : Hangin' On",
    "Mara & Jo : Duett",
    "Queen : Song",
    "Gone : Away",
    "ABBA : Waterloo (Karaoke)",
    u8"Die \u00c4rzte : Westerland",
});
}

// Contains compares the whole label, with letter case ignored and nothing else loosened: an added
// article, a dropped apostrophe, a trailing or doubled space, a lone artist or an empty entry all
// count as missing.
TEST(CollectionCheck, MissingComparesTheWholeTextIgnoringLetterCase)
{
    const Collection collection(kCollection);
    const struct
    {
        const char* entry;
        bool missing;
    } cases[] = {
        {"ABBA : Waterloo", false},
        {"aBbA : wATERLOO", false},
        {u8"Die \u00c4rzte : Westerland", false},
        {"The Loose Ends : Hangin' On", true},
        {"Loose Ends : Hangin On", true},
        {"Loose Ends : Hangin' On ", true},
        {"Loose Ends :  Hangin' On", true},
        {"Loose Ends", true},
        {"", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(collection.Contains(U8(c.entry)), !c.missing);
    }
    // Missing returns the indices of the missing entries in list order; an empty collection misses
    // every entry, and an empty list yields none.
    EXPECT_EQ(collection.Missing(kPlaylist), (std::vector<size_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Collection().Missing(W({"A : B", "C : D"})), (std::vector<size_t>{0, 1}));
    EXPECT_TRUE(collection.Missing({}).empty());
}

// A row is offered only when a missing entry has exactly one song under the looser match: leading
// article dropped, duet partners swapped, bracketed suffix dropped. Index 5 gets one row even
// though the collection holds its target in two letter cases, while index 3 matches two bracketed
// versions and index 4 matches nothing, so both only add to unmatched.
TEST(CollectionCheck, RelinkOffersEntriesWithExactlyOneSong)
{
    const RelinkPlan plan = Collection(kCollection).PlanRelink(kPlaylist);
    ASSERT_EQ(plan.rows.size(), 3u);
    const struct
    {
        size_t entry;
        const char* from;
        const char* to;
    } rows[] = {
        {1, "The Loose Ends : Hangin' On", "Loose Ends : Hangin' On"},
        {2, "Mara & Jo : Duett", "Jo & Mara : Duett"},
        {5, "ABBA : Waterloo (Karaoke)", "ABBA : Waterloo"},
    };
    // Rows come in playlist order, one per replaceable entry: indices 1, 2 and 5.
    for (size_t k = 0; k < plan.rows.size(); ++k)
    {
        EXPECT_EQ(plan.rows[k].entry, rows[k].entry);
        EXPECT_EQ(plan.rows[k].from, U8(rows[k].from));
        EXPECT_EQ(plan.rows[k].to, U8(rows[k].to));
    }
    EXPECT_EQ(plan.unmatched, 2u);  // two versions of "Queen : Song", nothing for "Gone : Away"

    EXPECT_EQ(RelinkRowText(plan.rows[1]), U8(u8"Mara & Jo : Duett  \u2192  Jo & Mara : Duett"));
    EXPECT_EQ(RelinkMessage(plan), U8(u8"3 fehlende Songs lassen sich eindeutig ersetzen.\n2 fehlende Songs haben "
                                      u8"keinen oder mehrere passende Songs und bleiben unver\u00e4ndert."));
    EXPECT_EQ(NoRelinkMessage(), U8(u8"F\u00fcr keinen fehlenden Song gibt es genau einen passenden Song."));

    // An entry that is present makes neither a row nor an unmatched count, so only the gone entry
    // counts here.
    const RelinkPlan none = Collection(kCollection).PlanRelink(W({"Gone : Away", "ABBA : Waterloo"}));
    EXPECT_TRUE(none.rows.empty());
    EXPECT_EQ(none.unmatched, 1u);
}

// Only chosen rows change the list, and a row whose target is in the list already removes its
// entry instead: with all three rows, index 5 becomes a copy of index 0 and goes, so seven entries
// become six. The inverse restores kPlaylist exactly for every choice, the empty one included.
TEST(CollectionCheck, RelinkReplacesOrOnlyRemoves)
{
    const RelinkPlan plan = Collection(kCollection).PlanRelink(kPlaylist);
    const struct
    {
        std::vector<size_t> chosen;  // rows of the plan
        std::vector<wxString> result;
    } cases[] = {
        {{0, 1, 2},
         W({"ABBA : Waterloo", "Loose Ends : Hangin' On", "Jo & Mara : Duett", "Queen : Song", "Gone : Away",
            u8"Die \u00c4rzte : Westerland"})},
        {{1},
         W({"ABBA : Waterloo", "The Loose Ends : Hangin' On", "Jo & Mara : Duett", "Queen : Song", "Gone : Away",
            "ABBA : Waterloo (Karaoke)", u8"Die \u00c4rzte : Westerland"})},
        {{}, kPlaylist},
    };
    for (const auto& c : cases)
    {
        std::vector<RelinkRow> chosen;
        for (size_t k : c.chosen)
            chosen.push_back(plan.rows[k]);
        const ListChange change = RelinkChange(kPlaylist, chosen);
        const std::vector<wxString> relinked = Apply(kPlaylist, change);
        EXPECT_EQ(relinked, c.result);
        EXPECT_EQ(Apply(relinked, change.Inverse()), kPlaylist);
    }

    // two missing entries that became the same song: the second goes
    const std::vector<wxString> twice = W({"The X : Y", "X, The : Y (Karaoke)", "Z : Z"});
    // Both of the first two entries map to "X : Y": the first is replaced, the second is removed
    // because its target is now present, and "Z : Z" stays, so three entries become two.
    const RelinkPlan both = Collection(W({"X : Y", "Z : Z"})).PlanRelink(twice);
    ASSERT_EQ(both.rows.size(), 2u);
    EXPECT_EQ(Apply(twice, RelinkChange(twice, both.rows)), W({"X : Y", "Z : Z"}));
}

// Indices 0 and 3 share a key through swapped partners, and 1, 4 and 6 share one through a dropped
// suffix and a dropped article; "Solo" and "Solo 2" stay apart, and the empty label repeats
// nothing. Duplicates lists every member of a repeated key in ascending order, not just the later
// ones.
TEST(CollectionCheck, DuplicatesAreTheSongsWhoseKeyRepeats)
{
    const std::vector<wxString> labels = W({
        "A & B : Song",
        "C : Other (Live)",
        "D : Solo",
        "B & A : Song",
        "C : Other",
        "D : Solo 2",
        "The C : Other",
        "",
    });
    const SongKeys keys(labels);
    EXPECT_EQ(keys.Duplicates(), (std::vector<size_t>{0, 1, 3, 4, 6}));
    EXPECT_FALSE(keys.IsDuplicate(2));
    // WithKey gives every index whose label has that key; a key no label has gives an empty list.
    EXPECT_EQ(keys.WithKey(keys.Key(1)), (std::vector<size_t>{1, 4, 6}));
    EXPECT_TRUE(keys.WithKey("nobody : nothing").empty());
    EXPECT_TRUE(SongKeys(std::vector<wxString>()).Duplicates().empty());
    // Labels that differ only in letter case share a key, so even the first of the two counts as a
    // duplicate.
    EXPECT_TRUE(SongKeys(W({"A : B", "a : b"})).IsDuplicate(0));
}
