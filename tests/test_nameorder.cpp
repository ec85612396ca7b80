// Folders are read in name order: by the UTF-16 code units of the
// upper-cased names, names alike there by their own units, on every
// system and whatever order its file system lists them in.
#include <algorithm>
#include <string>
#include <vector>

#include "nameorder.h"
#include "playlistfile.h"
#include "songscan.h"
#include "testutil.h"

namespace
{
// in the order they must come, UTF-8
const char* const kOrdered[] = {
    "Alpha",
    "b",
    "Liste 0100",
    "Liste 0859",
    "liste 1000",
    "Z",
    "[eckig",
    "_unter",
    "\xc3\x84pfel",          // after every ASCII letter
    "\xc3\xa9t\xc3\xa9",     // É is U+00C9
    "\xe2\x82\xac uro",      // U+20AC
    "\xf0\x9f\x98\x80 lach", // U+1F600: the surrogates D83D DE00
    "\xef\xbd\x82reit",      // U+FF42, upper U+FF22: after the surrogates
};

std::vector<wxString> Expected()
{
    std::vector<wxString> names;
    for (const char* name : kOrdered)
        names.push_back(U8(name));
    return names;
}

// the same names, made in an order no file system sorts by
std::vector<size_t> MakingOrder()
{
    std::vector<size_t> order;
    for (size_t i = 0; i < std::size(kOrdered); ++i)
        order.push_back((i * 7 + 3) % std::size(kOrdered));
    return order;
}
}

TEST(NameOrder, UpperCaseUnitsFirstThenTheNamesThemselves)
{
    const struct
    {
        const char* a;
        const char* b;  // a comes before b
    } rows[] = {
        {"A", "a"},                         // alike upper-cased: by the units
        {"a", "B"},                         // case does not split
        {"Z", "_"},                         // '_' is above 'Z', below 'a'
        {"\xc3\x84", "\xc3\xa4"},           // Ä before ä
        {"\xc3\xa4", "\xc3\x85"},           // ä is Ä, before Å
        {"\xc3\xbf", "\xc5\xb8x"},          // ÿ is Ÿ (U+0178)
        {"\xc3\xa0", "\xc3\x9f"},           // à is À (U+00C0); ß stays itself (U+00DF)
        {"ab", "abc"},
        {"\xf0\x9f\x98\x80", "\xef\xbc\xa1"},  // surrogates before U+FF21
    };
    for (const auto& row : rows)
    {
        const std::u16string a = NameUnits(U8(row.a));
        const std::u16string b = NameUnits(U8(row.b));
        SCOPED_TRACE(std::string(row.a) + " / " + row.b);
        EXPECT_LT(CompareNames(a, b), 0);
        EXPECT_GT(CompareNames(b, a), 0);
    }
    EXPECT_EQ(CompareNames(NameUnits(U8("Gleich")), NameUnits(U8("Gleich"))), 0);
    // Linux names: UTF-8 where valid, else Windows-1252
    EXPECT_EQ(NameUnits("\xc3\xa4", 2), NameUnits(U8("\xc3\xa4")));
    EXPECT_EQ(NameUnits("\xe4", 1), NameUnits(U8("\xc3\xa4")));
}

TEST(NameOrder, PlaylistsAreListedAndSongFoldersWalkedInNameOrder)
{
    ScratchDir lists;
    ScratchDir songs;
    for (size_t i : MakingOrder())
    {
        const std::string name = kOrdered[i];
        WriteBytes(lists.Path() + wxFILE_SEP_PATH + U8(name.c_str()) + wxS(".kvl"), "#Name: " + name + "\nS : 1\n");
        // a folder per name holding a song per name, each titled by both
        const wxString folder = songs.Path() + wxFILE_SEP_PATH + U8(name.c_str());
        MakeDirs(folder);
        for (size_t k : MakingOrder())
            WriteBytes(folder + wxFILE_SEP_PATH + U8(kOrdered[k]) + wxS(".txt"),
                       "#TITLE:" + std::string(kOrdered[k]) + "\n#ARTIST:" + name + "\n: 0 4 60 la\nE\n");
    }
    EXPECT_EQ(Strings(ListPlaylistNames(lists.Path())), Expected());

    wxArrayString labels;
    ScanSongFolder(songs.Path(), SongFilter(), nullptr, labels);
    std::vector<wxString> walked;
    for (const wxString& folder : Expected())
        for (const wxString& file : Expected())
            walked.push_back(folder + wxS(" : ") + file);
    EXPECT_EQ(Strings(labels), walked);
}
