// The search over songs, the folding it shares with the song key, and the
// song key. Display-free.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "songkey.h"
#include "songsearch.h"
#include "testutil.h"
#include "textfold.h"

namespace
{
// A fold row holds the raw text and the exact bytes FoldText must return.
struct FoldCase
{
    const char* text;    // UTF-8
    const char* folded;  // UTF-8
};

// The expected outputs show what folding does: it lowercases, strips accents and expands some
// letters to two (grusse, ae, oe, th, ij). Apostrophes are dropped without leaving a gap. Other
// punctuation, symbols and invisible marks become at most one blank, trimmed at both ends.
// Digit-like signs become digits, a fraction becoming "1 2". Letters and digits of other scripts
// are kept.
const FoldCase kFoldCases[] = {
    {u8"Ain't AIN\u2019T ain`t Ain\u00b4t Ain\u2018t", "aint aint aint aint aint"},
    {u8"Gr\u00fc\u00dfe GR\u00dcSSE Stra\u1e9ee", "grusse grusse strasse"},
    {u8"\u00c0\u00c1\u00c2\u00c3\u00c4\u00c5 \u00e0\u00e1\u00e2\u00e3\u00e4\u00e5 \u00c7\u00e7 \u00d1\u00f1 "
     u8"\u00d2\u00d3\u00d4\u00d5\u00d6\u00d8 \u00f8 \u00dd\u00ff",
     "aaaaaa aaaaaa cc nn oooooo o yy"},
    {u8"\u00c6\u00e6 \u0152\u0153 \u00de \u00d0 \u0132", "aeae oeoe th d ij"},
    {u8"\u0141\u00f3d\u017a \u0110\u0111 \u0150\u0151 \u0160\u0161 \u017d\u017e \u0131 \u0130 \u0146 \u0119 \u016f "
     u8"\u0163 \u0127 \u017f",
     "lodz dd oo ss zz i i n e u t h s"},
    {u8"a\u0308o\u0301", "ao"},  // decomposed accents
    {"  AC/DC:  Hello,\tWorld!?  ", "ac dc hello world"},
    {u8"x \u00d7 y \u00f7 z \u00bf\u00a1 \u00ab\u00bb \u2013 \u2014 \u2026 \u00a7", "x y z"},
    {u8"Ka\u00adra\u200boke", "karaoke"},  // invisible characters
    {u8"Party \U0001F389 Hits \U0001F600", "party hits"},  // beyond the first 65,536 (UTF-16 pairs on Windows)
    {u8"x\u00b2 \u00bd Top 40 \uff21\uff22\uff23\uff11", "x2 1 2 top 40 abc1"},
    {u8"\u0386\u039b\u03a6\u0391 \u03c2 \u0401\u041b\u041a\u0410",
     u8"\u03b1\u03bb\u03c6\u03b1 \u03c3 \u0435\u043b\u043a\u0430"},  // Greek and Cyrillic
    {u8"\u65e5\u672c\u8a9e\u3001\u30c6\u30b9\u30c8 \u0661\u0662",
     u8"\u65e5\u672c\u8a9e \u30c6\u30b9\u30c8 \u0661\u0662"},  // other scripts kept
    {u8"'\u2019`", ""},
    {"", ""},
};

TEST(TextFold, CaseAccentsApostrophesAndPunctuation)
{
    for (const FoldCase& c : kFoldCases)
    {
        SCOPED_TRACE(c.text);
        // FoldText returns a std::string, compared with the expected UTF-8 bytes.
        EXPECT_EQ(FoldText(U8(c.text)), std::string(c.folded));
    }
}

// AppendFolded adds nothing between the existing text and the folded words ("x" and " a - b " give
// "xa b"), and text that folds to nothing adds nothing at all.
TEST(TextFold, AppendsWithoutBlankAtEitherEnd)
{
    std::string out = "x";
    AppendFolded(wxS(" a - b "), out);
    EXPECT_EQ(out, "xa b");
    AppendFolded(wxS(" ? "), out);
    EXPECT_EQ(out, "xa b");
}

using Tags = std::vector<std::pair<wxString, wxString>>;

// A library entry is a label of the form "Artist : Title" plus its tag name and value pairs.
struct Song
{
    const char* label;
    std::vector<std::pair<const char*, const char*>> tags;
};

// Every rule of the search has a song here that it finds or passes over.
const Song kLibrary[] = {
    {u8"Die \u00c4rzte : Schrei nach Liebe",
     {{"#GENRE", "Punk"},
      {"#LANGUAGE", "Deutsch"},
      {"#YEAR", "1993"},
      {"#MP3", u8"Die \u00c4rzte - Schrei nach Liebe.mp3"}}},
    {u8"Grete M\u00f6hrle : Stra\u00dfe der Sehnsucht",
     {{"#GENRE", "Schlager"}, {"#LANGUAGE", "Deutsch"}, {"#YEAR", " 1985 "}, {"#EDITION", "Party"}}},
    {"The Loose Ends : Ain't No Sunshine (Live)",
     {{"#GENRE", "Hard Rock"},
      {"#LANGUAGE", "Englisch"},
      {"#YEAR", "1980"},
      {"#VIDEO", "sunshine.avi"},
      {"#BPM", "120"}}},
    {"AC/DC : Back in Black",
     {{"#GENRE", "Rock"}, {"#LANGUAGE", "English"}, {"#YEAR", "1989"}, {"#COVER", "acdc cover.jpg"}}},
    {"Mara & Jo : Strasse ohne Ende",
     {{"#GENRE", "Pop"}, {"#YEAR", "1980s"}, {"#EDITION", "Duett"}, {"#Creator", u8"Zo\u00eb"}}},
    {"Kellerkinder : Live im Keller",
     {{"#LANGUAGE", "Deutsch"}, {"#GENRE", "Rock"}, {"#YEAR", "1990"}, {"#GAP", "1985"}}},
};

// Songs are added in kLibrary order, so the numbers Find returns are kLibrary indexes, which Shown
// relies on.
void Fill(SongSearchIndex& index)
{
    for (const Song& song : kLibrary)
    {
        Tags tags;
        for (const auto& tag : song.tags)
            tags.emplace_back(U8(tag.first), U8(tag.second));
        index.Add(U8(song.label), tags);
    }
}

// Each returned number is mapped back to its label, keeping the order Find gives.
std::vector<wxString> Shown(SongSearchIndex& index, const wxString& typed)
{
    std::vector<wxString> labels;
    for (uint32_t song : index.Find(typed))
        labels.push_back(U8(kLibrary[song].label));
    return labels;
}

const char* const kAerzte = u8"Die \u00c4rzte : Schrei nach Liebe";
const char* const kMoehrle = u8"Grete M\u00f6hrle : Stra\u00dfe der Sehnsucht";
const char* const kLooseEnds = "The Loose Ends : Ain't No Sunshine (Live)";
const char* const kAcdc = "AC/DC : Back in Black";
const char* const kMaraJo = "Mara & Jo : Strasse ohne Ende";
const char* const kKeller = "Kellerkinder : Live im Keller";

// The expected labels are listed in library order, the order Find returns.
struct SearchCase
{
    const char* typed;  // UTF-8
    std::vector<const char*> shown;
};

// An empty or blank query, or words that fold to nothing, show every song. Folding applies to both
// the query and the songs, so "ARZTE" finds an accented name while "aerzte" finds nothing. A word
// may match part of a value: "engl" finds both Englisch and English, and "zoe" finds an ordinary
// #Creator value.
const SearchCase kSearchCases[] = {
    {"", {kAerzte, kMoehrle, kLooseEnds, kAcdc, kMaraJo, kKeller}},
    {" \t ", {kAerzte, kMoehrle, kLooseEnds, kAcdc, kMaraJo, kKeller}},
    {"- '", {kAerzte, kMoehrle, kLooseEnds, kAcdc, kMaraJo, kKeller}},  // words that fold to nothing
    // case and accents, both ways
    {"SCHREI", {kAerzte}},
    {u8"\u00e4rzte", {kAerzte}},
    {"ARZTE", {kAerzte}},
    {"aerzte", {}},
    {u8"M\u00d6HRLE", {kMoehrle}},
    {u8"stra\u00dfe", {kMoehrle, kMaraJo}},
    {"STRASSE", {kMoehrle, kMaraJo}},
    {"zoe", {kMaraJo}},
    // apostrophes on both sides, other punctuation a blank
    {"aint", {kLooseEnds}},
    {u8"AIN\u2019T", {kLooseEnds}},
    {"ac/dc", {kAcdc}},
    {"ac-dc", {kAcdc}},
    {"back-in,", {kAcdc}},
    {"sunshine live", {kLooseEnds}},
    // several words, each anywhere
    {"liebe schrei", {kAerzte}},
    {"rock", {kLooseEnds, kAcdc, kKeller}},
    {"deutsch rock", {kKeller}},
    {"the loose", {kLooseEnds}},
    // file names and timings only by name
    {"acdc", {}},
    {"1985", {kMoehrle}},
    {"mp3", {}},
    {"cover:acdc", {kAcdc}},
    {"gap:1985", {kKeller}},
    {"mp3:arzte-schrei", {kAerzte}},
    {"video:sunshine", {kLooseEnds}},
    // NAME:VALUE
    {"genre:rock", {kLooseEnds, kAcdc, kKeller}},
    {"GENRE:Hard", {kLooseEnds}},
    {"#genre:pop", {kMaraJo}},
    {"language:engl", {kLooseEnds, kAcdc}},
    {"creator:zoe", {kMaraJo}},
    {"title:live", {kLooseEnds, kKeller}},
    {"artist:live", {}},
    {"artist:the", {kLooseEnds}},
    {"edition:", {kMoehrle, kMaraJo}},
    {"genre:sunshine", {}},
    {"sunshine:", {kLooseEnds}},  // no song has such a tag: an ordinary word
    // ranges of whole numbers, both ends included
    {"year:1980-1989", {kMoehrle, kLooseEnds, kAcdc}},
    {"year:1989-1980", {kMoehrle, kLooseEnds, kAcdc}},
    {"year:1990-1990", {kKeller}},
    {"year:01985-1985", {kMoehrle}},
    {"bpm:100-150", {kLooseEnds}},
    {"genre:1-9999", {}},
    // exclusion
    {"-live", {kAerzte, kMoehrle, kAcdc, kMaraJo}},
    {"rock -live", {kAcdc}},
    {"-language:deutsch", {kLooseEnds, kAcdc, kMaraJo}},
    {"-year:1980-1989 -genre:rock", {kAerzte, kMaraJo}},
    {"-edition:", {kAerzte, kLooseEnds, kAcdc, kKeller}},
};

// The #MP3, #VIDEO and #COVER values and #GAP are searched only through their name, so "1985"
// finds the #YEAR and not the #GAP. "title:" and "artist:" search the two sides of the label. A
// bare "edition:" finds every song with the tag. Ranges work in either order and accept leading
// zeros, and "1980s" is not a number. Every case runs on a fresh index and on one that has already
// answered the earlier cases.
TEST(SongSearch, TypedTextShowsTheMatchingSongs)
{
    SongSearchIndex index;
    Fill(index);
    for (const SearchCase& c : kSearchCases)
    {
        SCOPED_TRACE(c.typed);
        std::vector<wxString> expected;
        for (const char* label : c.shown)
            expected.push_back(U8(label));
        // alone, and after another search
        SongSearchIndex fresh;
        Fill(fresh);
        EXPECT_EQ(Shown(fresh, U8(c.typed)), expected);
        EXPECT_EQ(Shown(index, U8(c.typed)), expected);
    }
}

// Typed and deleted letter by letter, each step as if searched afresh: the
// search among the previous matches must never lose a song.
TEST(SongSearch, NarrowingAsTypedFindsWhatAFreshSearchFinds)
{
    // The steps add and delete letters, switch between words, exclusions, name:value and
    // unfinished ranges such as "year:1980-", and end in an empty query, so a wider query always
    // follows a narrower one somewhere.
    const char* const steps[] = {"r", "ro", "roc", "rock", "rock ", "rock -", "rock -l", "rock -li", "rock -live",
                                 "rock -liv", "rock", "genre:", "genre:r", "genre:ro", "genre:roc", "year:1",
                                 "year:19", "year:1980-", "year:1980-1", "year:1980-19", "year:1980-1989", "s",
                                 "st", "str", "stra", "stras", "strass", "strasse", "strasse e", "strasse en",
                                 "strasse -en", "strasse -e", "", "l", "li", "lie", "e lie", "ee lie"};
    SongSearchIndex index;
    Fill(index);
    for (const char* typed : steps)
    {
        SCOPED_TRACE(typed);
        SongSearchIndex fresh;
        Fill(fresh);
        // The numbers are compared directly, order included.
        EXPECT_EQ(index.Find(U8(typed)), fresh.Find(U8(typed)));
    }
}

// Songs are numbered in the order they are added: the new song is 6, right after the six library
// songs. Clear empties the index, so even the empty query, which otherwise lists every song, finds
// nothing.
TEST(SongSearch, ASongAddedAfterASearchIsFound)
{
    SongSearchIndex index;
    Fill(index);
    // Only entry 5, the Kellerkinder song, holds the word.
    EXPECT_EQ(index.Find(wxS("keller")), (std::vector<uint32_t>{5}));
    index.Add(wxS("Keller : Neu"), Tags());
    EXPECT_EQ(index.Find(wxS("keller")), (std::vector<uint32_t>{5, 6}));
    index.Clear();
    EXPECT_TRUE(index.Find(wxS("keller")).empty());
    EXPECT_TRUE(index.Find(wxString()).empty());
}

// Many songs fill several chunks; over-long values and labels without a
// separator stay where they belong.
TEST(SongSearch, LongAndOddSongsKeepTheirNumbers)
{
    // 3000 songs with varied tags. Every 1000th song from 7 gets a 100000-character genre, every
    // 500th from 3 has a label without " : ", the #NOTE names cycle over 50, and the year is 1900
    // + i.
    SongSearchIndex index;
    const wxString longValue = wxString(wxS('x'), 100000) + wxS(" tail");
    for (int i = 0; i < 3000; ++i)
    {
        Tags tags{{wxS("#GENRE"), i % 1000 == 7 ? longValue : wxString(wxS("Pop"))},
                  {wxS("#NOTE") + wxString::Format(wxS("%d"), i % 50), wxS("n")},
                  {wxS("#YEAR"), wxString::Format(wxS("%d"), 1900 + i)}};
        index.Add(i % 500 == 3 ? wxString::Format(wxS("Ohne Trenner %d"), i)
                               : wxString::Format(wxS("Artist %d : Song %d"), i, i),
                  tags);
    }
    // Size counts every Add, including the labels without a separator.
    ASSERT_EQ(index.Size(), 3000u);
    // Only song 2999's title holds the word 2999.
    EXPECT_EQ(index.Find(wxS("title:2999")), (std::vector<uint32_t>{2999}));
    // A label without " : " is searched as an artist: "Ohne Trenner 503" matches, with the hyphen
    // folded to a blank.
    EXPECT_EQ(index.Find(wxS("artist:trenner-503")), (std::vector<uint32_t>{503}));
    // Years 2900 to 2905 are 1900 + i for i from 1000 to 1005.
    EXPECT_EQ(index.Find(wxS("year:2900-2905")), (std::vector<uint32_t>{1000, 1001, 1002, 1003, 1004, 1005}));
    // Eight x find just the three songs whose genre begins with 100000 x: 7, 1007 and 2007.
    EXPECT_EQ(index.Find(wxS("xxxxxxxx")), (std::vector<uint32_t>{7, 1007, 2007}));
    // 3000 songs over 50 note names give 60 songs with #NOTE49, each with the value n.
    EXPECT_EQ(index.Find(wxS("note49:n")).size(), 60u);
    // Only a non-zero size is checked here.
    EXPECT_GT(index.MemoryBytes(), 0u);
}

// SongKey is computed for a and b, and same says whether the two keys must be equal.
struct KeyCase
{
    const char* what;
    const char* a;  // UTF-8
    const char* b;
    bool same;
};

// SongKey ignores case, accents, apostrophes, punctuation, a leading "The" or trailing ", The",
// featured singers, bracketed parts at the end of a title, and the order of singers joined by &,
// und, and, x, vs. or commas. The false rows mark where each rule stops, such as "The" inside a
// word, a title wholly in brackets, or "X" closing a name.
const KeyCase kKeyCases[] = {
    {"letter case", "ABBA : Waterloo", "abba : WATERLOO", true},
    {"umlauts", u8"Die \u00c4rzte : M\u00e4nner", "Die Arzte : Manner", true},
    {"sharp s", u8"Mara : Stra\u00dfe", "Mara : Strasse", true},
    {"accents", u8"Beyonc\u00e9 : Halo", "Beyonce : Halo", true},
    {"apostrophes", u8"Mara : Ain\u2019t No", "Mara : Aint No", true},
    {"punctuation and blanks", "AC/DC : Back  in Black!", "AC DC : Back in Black", true},
    {"leading The", "The Loose Ends : Sunshine", "Loose Ends : Sunshine", true},
    {"trailing , The", "Loose Ends, The : Sunshine", "The Loose Ends : Sunshine", true},
    {"The without a blank after it", "Theodor : Lied", "odor : Lied", false},
    {"feat. in the artist", "Mara feat. Jo : Lied", "Mara : Lied", true},
    {"ft. in the artist", "Mara Ft. Jo & Kim : Lied", "Mara : Lied", true},
    {"featuring in the artist", "Mara (Featuring Jo) : Lied", "Mara : Lied", true},
    {"ft. inside a word", "Soft Cell : Lied", "So : Lied", false},
    {"feat. in the title", "Mara : Lied (feat. Jo)", "Mara : Lied", true},
    {"featuring in the title", "Mara : Lied featuring Jo", "Mara : Lied", true},
    {"round brackets", "Mara : Lied (Karaoke)", "Mara : Lied", true},
    {"square brackets", "Mara : Lied [Duett]", "Mara : Lied", true},
    {"several bracketed parts", "Mara : Lied (Radio Edit) [Duett]", "Mara : Lied", true},
    {"brackets not at the end", "Mara : (Ich bin) Lied", "Mara : Lied", false},
    {"a title wholly in brackets stays", "Mara : (Lied)", "Mara : ", false},
    {"swapped duet partners", "Mara & Jo : Duett", "Jo & Mara : Duett", true},
    {"und, and, x, vs.", "Mara und Jo : Duett", "Jo and Mara : Duett", true},
    {"x and vs.", "Mara x Jo : Duett", "Jo vs. Mara : Duett", true},
    {"three singers in another order", "Anna, Ben & Cleo : Trio", "Cleo & Anna und Ben : Trio", true},
    {"The before a second singer", "Mara & The Boys : Lied", "The Boys & Mara : Lied", true},
    {"X at the end is a name", "Malcolm X : Rede", "Malcolm : Rede", false},
    {"same singers, another title", "Mara & Jo : Eins", "Jo & Mara : Zwei", false},
    {"another singer", "Mara & Jo : Duett", "Mara & Kim : Duett", false},
    {"empty artist", " : Lied", "Mara : Lied", false},
    {"empty title", "Mara : ", "Mara : Lied", false},
    {"both empty", " : ", "", true},
    {"no separator", "Lied", " : Lied", false},
    {"artist and title do not run together", "Mara Jo : Lied", "Mara : Jo Lied", false},
};

// Only whether the two keys are equal is checked, not what they contain.
TEST(SongKey, SameSongWhateverTheSpelling)
{
    for (const KeyCase& c : kKeyCases)
    {
        SCOPED_TRACE(c.what);
        const std::string a = SongKey(U8(c.a));
        const std::string b = SongKey(U8(c.b));
        if (c.same)
            EXPECT_EQ(a, b);
        else
            EXPECT_NE(a, b);
    }
}
}
