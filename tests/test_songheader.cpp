// The song header reader on lines alone, and the way files become lines.
#include <wx/textfile.h>
#ifdef _WIN32
#include <wx/msw/wrapwin.h>
#endif

#include "songheader.h"
#include "testutil.h"
#include "textread.h"

namespace
{
// Sink for ReadSongHeader that records each gathered tag as one "NAME=VALUE" string in call order,
// so a row compares the whole sequence, with order and duplicates included.
struct Collected : SongTagSink
{
    void AddTag(wxString name, wxString value) override
    {
        tags.push_back(name + wxS("=") + value);
    }
    // The order of the calls is kept, so EXPECT_EQ against a row's list fails on an extra, a
    // missing or a reordered tag.
    std::vector<wxString> tags;
};

// Builds the line array that ReadSongHeader takes, decoding each literal as UTF-8 so rows can
// spell non-ASCII text as escaped bytes; an empty list gives an empty array.
wxArrayString Lines(std::initializer_list<const char*> lines)
{
    wxArrayString out;
    for (const char* line : lines)
        out.Add(wxString::FromUTF8(line));
    return out;
}

// One row of the header table: the lines, the filter to apply, and what ReadSongHeader should
// report for them.
struct HeaderCase
{
    const char* what;
    std::initializer_list<const char*> lines;
    // mode, tag and value are copied into a SongFilter; rows with mode None pass an empty tag and
    // value.
    SongFilterMode mode;
    const char* tag;
    const char* value;
    const char* label;  // nullptr: not listed
    std::initializer_list<const char*> tags;  // gathered, as NAME=VALUE
};

// Rows are grouped by filter mode: None, then MissingTag, then Value. As the rows show, a line
// beginning with a colon decides; a song whose deciding line is missing or is the file's last line
// is not listed; and tags after the deciding line are not read. Only None rows expect gathered
// tags, and none of them is #TITLE or #ARTIST.
const HeaderCase kHeaderCases[] = {
    {"artist then title", {"#ARTIST:A", "#TITLE:T", ": 0 1 2 la", "E"}, SongFilterMode::None, "", "", "A : T",
     {}},
    {"title then artist", {"#TITLE:T", "#ARTIST:A", ": 0", "E"}, SongFilterMode::None, "", "", "A : T", {}},
    {"blank after the colon stays", {"#ARTIST: A", "#TITLE:T ", ": 0", "E"}, SongFilterMode::None, "", "",
     " A : T ", {}},
    {"no title: not listed, tags still gathered", {"#ARTIST:A", "#EDITION:X", ": 0", "#GENRE:Pop", "E"},
     SongFilterMode::None, "", "", nullptr, {"#EDITION=X", "#GENRE=Pop"}},
    {"empty title", {"#TITLE:", "#ARTIST:A", ": 0", "E"}, SongFilterMode::None, "", "", nullptr, {}},
    {"tags after the deciding line are not read", {"#TITLE:T", "#ARTIST:A", "#BPM:300", ": 0", "#GENRE:Pop", "E"},
     SongFilterMode::None, "", "", "A : T", {"#BPM=300"}},
    {"header line without colon, empty value, case kept",
     {"#FOO", "#EDITION:", "#title:x", "#TITLE:T", "#ARTIST:A", ": 0", "E"}, SongFilterMode::None, "", "",
     "A : T", {"#FOO=#FOO", "#EDITION=", "#title=x"}},
    {"value keeps later colons", {"#VIDEO:v:1,a:2", "#TITLE:T", "#ARTIST:A", ": 0", "E"}, SongFilterMode::None,
     "", "", "A : T", {"#VIDEO=v:1,a:2"}},
    {"single line", {"#TITLE:T"}, SongFilterMode::None, "", "", nullptr, {}},
    {"deciding line is the last line", {"#TITLE:T", "#ARTIST:A", ": 0"}, SongFilterMode::None, "", "", nullptr,
     {}},
    {"last line never examined for tags", {"#TITLE:T", "#GENRE:Pop"}, SongFilterMode::None, "", "", nullptr, {}},
    {"a title that begins with a colon decides at once", {"#ARTIST:A", "#TITLE::x", "E"}, SongFilterMode::None,
     "", "", "A : :x", {}},

    {"missing tag: empty value listed", {"#TITLE:T", "#ARTIST:A", "#EDITION:", ": 0", "E"},
     SongFilterMode::MissingTag, "#EDITION", "", "A : T", {}},
    {"missing tag: no tag listed", {"#TITLE:T", "#ARTIST:A", "#GENRE:Pop", ": 0", "E"}, SongFilterMode::MissingTag,
     "#EDITION", "", "A : T", {}},
    {"missing tag: value present", {"#TITLE:T", "#ARTIST:A", "#EDITION:X", ": 0", "E"},
     SongFilterMode::MissingTag, "#EDITION", "", nullptr, {}},
    {"missing tag: deciding line last", {"#TITLE:T", "#ARTIST:A", ": 0"}, SongFilterMode::MissingTag, "#EDITION",
     "", nullptr, {}},

    {"value before title and artist", {"#EDITION:X", "#TITLE:T", "#ARTIST:A", ": 0", "E"}, SongFilterMode::Value,
     "#EDITION", "X", "A : T", {}},
    {"value after title and artist", {"#TITLE:T", "#ARTIST:A", "#EDITION:X", ": 0", "E"}, SongFilterMode::Value,
     "#EDITION", "X", "A : T", {}},
    {"value differs in case", {"#TITLE:T", "#ARTIST:A", "#EDITION:x", ": 0", "E"}, SongFilterMode::Value,
     "#EDITION", "X", nullptr, {}},
    {"value differs by a blank", {"#TITLE:T", "#ARTIST:A", "#EDITION:X ", ": 0", "E"}, SongFilterMode::Value,
     "#EDITION", "X", nullptr, {}},
    {"tag missing at the deciding line", {"#TITLE:T", "#ARTIST:A", ": 0", "#EDITION:X", "E"}, SongFilterMode::Value,
     "#EDITION", "X", nullptr, {}},
    {"tag name is case-sensitive", {"#TITLE:T", "#ARTIST:A", "#Edition:X", ": 0", "E"}, SongFilterMode::Value,
     "#EDITION", "X", nullptr, {}},
    {"empty value wanted: tag after title and artist", {"#TITLE:T", "#ARTIST:A", "#EDITION:Y", ": 0", "E"},
     SongFilterMode::Value, "#EDITION", "", nullptr, {}},
    {"empty value wanted: empty tag line", {"#TITLE:T", "#ARTIST:A", "#EDITION:", ": 0", "E"},
     SongFilterMode::Value, "#EDITION", "", "A : T", {}},
    {"empty value wanted: no tag line", {"#TITLE:T", "#ARTIST:A", ": 0", "E"}, SongFilterMode::Value, "#EDITION",
     "", "A : T", {}},
    {"empty value wanted: a value, then the empty value", {"#EDITION:Y", "#TITLE:T", "#ARTIST:A", "#EDITION:", ": 0",
     "E"}, SongFilterMode::Value, "#EDITION", "", nullptr, {}},
    {"empty value wanted: tag after the deciding line", {"#TITLE:T", "#ARTIST:A", ": 0", "#EDITION:Y", "E"},
     SongFilterMode::Value, "#EDITION", "", "A : T", {}},
    {"empty value wanted: title only after the deciding line", {"#ARTIST:A", ": 0", "#TITLE:T", "E"},
     SongFilterMode::Value, "#EDITION", "", nullptr, {}},
    {"empty value wanted: no deciding line, a value", {"#TITLE:T", "#ARTIST:A", "#EDITION:Y", "E"},
     SongFilterMode::Value, "#EDITION", "", nullptr, {}},
    {"empty value wanted: no deciding line, the value on the last line", {"#TITLE:T", "#ARTIST:A", "#EDITION:Y"},
     SongFilterMode::Value, "#EDITION", "", "A : T", {}},
    {"empty value wanted: tag first", {"#EDITION:Y", "#TITLE:T", "#ARTIST:A", ": 0", "E"}, SongFilterMode::Value,
     "#EDITION", "", nullptr, {}},
    {"placeholder text as value", {"#EDITION:X", "#TITLE:T", "#ARTIST:A", ": 0", "E"}, SongFilterMode::Value,
     "#EDITION", "Bitte ausw\xc3\xa4hlen", nullptr, {}},
    {"tag at the start of the title line is cut too", {"#ARTIST:A", "#TITLE:#EDITION:X", ": 0", "E"},
     SongFilterMode::Value, "#EDITION", "X", "A : #EDITION:X", {}},
};
}

// Runs every row against ReadSongHeader with a fresh filter, sink and label, so one row's tags or
// label cannot carry into the next.
TEST(SongHeader, ListsAndGathersAsTheLinesSay)
{
    for (const HeaderCase& c : kHeaderCases)
    {
        // All rows share one test, so the trace names the failing row.
        SCOPED_TRACE(c.what);
        SongFilter filter;
        filter.mode = c.mode;
        filter.tag = U8(c.tag);
        filter.value = U8(c.value);
        Collected collected;
        wxString label;
        // The return value says whether the song is listed; the label is compared only when the
        // row expects a listing.
        const bool listed = ReadSongHeader(Lines(c.lines), filter, &collected, label);
        EXPECT_EQ(listed, c.label != nullptr);
        if (c.label)
        {
            EXPECT_EQ(label, U8(c.label));
        }
        std::vector<wxString> tags;
        for (const char* t : c.tags)
            tags.push_back(U8(t));
        // Compared even for unlisted songs: the "no title" row shows that tags are gathered
        // although the song is not listed.
        EXPECT_EQ(collected.tags, tags);
    }
}

// MakeSongFilter takes the text of the tag choice, the index of the value choice and the text of
// the value choice.
TEST(SongHeader, FilterComesFromTheTwoChoices)
{
    // This exact text selects no filtering, whatever index and value come with it.
    const wxString none = wxS("Keine Sortierung nach Tags");
    EXPECT_EQ(MakeSongFilter(none, 1, wxS("x")).mode, SongFilterMode::None);
    // Index 1 with a tag chosen gives MissingTag and keeps the tag name.
    const SongFilter missing = MakeSongFilter(wxS("#EDITION"), 1, wxS("ohne #EDITION-Tag"));
    EXPECT_EQ(missing.mode, SongFilterMode::MissingTag);
    EXPECT_EQ(missing.tag, wxS("#EDITION"));
    // Index 0 still yields a Value filter, with the placeholder text itself as the value, so the
    // header row filtering on that text lists nothing.
    const SongFilter placeholder = MakeSongFilter(wxS("#EDITION"), 0, U8("Bitte ausw\xc3\xa4hlen"));
    EXPECT_EQ(placeholder.mode, SongFilterMode::Value);
    EXPECT_EQ(placeholder.value, U8("Bitte ausw\xc3\xa4hlen"));
    // Index 3 likewise takes the value text as given.
    EXPECT_EQ(MakeSongFilter(wxS("#EDITION"), 3, wxS("X")).value, wxS("X"));
    // The check for the no-filter text is case-sensitive: in lower case it gives a Value filter.
    EXPECT_EQ(MakeSongFilter(wxS("keine sortierung nach tags"), 0, wxString()).mode, SongFilterMode::Value);
}

namespace
{
// Reads a file through TextFileLines, indexed while Has(i) holds. Each line's FirstChar is checked
// against the decoded line: NUL for an empty line, the character itself below 0x80, and U+FFFD for
// any other first character.
std::vector<wxString> LazyLines(const wxString& path)
{
    TextFileLines lines;
    lines.Read(path);
    std::vector<wxString> out;
    for (size_t i = 0; lines.Has(i); ++i)
    {
        out.push_back(lines[i]);
        EXPECT_EQ(lines.FirstChar(i), out.back().empty() ? wxUniChar(0)
                                      : out.back()[0] < 0x80 ? out.back()[0] : wxUniChar(0xFFFD));
    }
    // size() must agree with the number of lines that Has(i) walks.
    EXPECT_EQ(lines.size(), out.size());
    return out;
}
}

// Both readers split and decode like wxTextFile does for text it can decode,
// skip a byte-order mark at the start, and read each line that is no UTF-8
// as Windows-1252 (on Windows in the code page, which the rows take to be
// Windows-1252).
TEST(TextLines, SplitAndDecodeLikeTheTextFileClass)
{
    // Each pass appends a two-byte, a three-byte and a four-byte UTF-8 sequence, so the line
    // crosses multi-byte boundaries throughout.
    std::string kLongLine = "#TITLE:";
    for (int i = 0; i < 40; ++i)  // 367 bytes: within the limit read below
        kLongLine += "\xc3\xa4\xe2\x82\xac\xf0\x9f\x8e\xa4";
#ifdef _WIN32
    // The stray-byte rows expect Windows-1252, so other code pages skip the test. A UTF-8 code
    // page is kept because the fallback there is Windows-1252, as the code-page test below checks.
    if (GetACP() != 1252 && GetACP() != CP_UTF8)
        GTEST_SKIP() << "the rows are for code page 1252; this system's is " << GetACP();
#endif
    ScratchDir dir;
    const wxString path = dir / "f.txt";
    // toolkitDecodes marks the rows that are also read with wxTextFile and wxConvUTF8. The other
    // rows are checked against the two readers of this program only.
    const struct
    {
        std::string bytes;
        std::vector<const char*> lines;
        bool toolkitDecodes;
    } rows[] = {
        {"", {}, true},
        {"a", {"a"}, true},
        {"a\n", {"a"}, true},
        {"a\r\nb", {"a", "b"}, true},
        {"a\rb\r", {"a", "b"}, true},
        {"\n", {""}, true},
        {"\n\n", {"", ""}, true},
        {"a\r\r\nb\n\rc", {"a", "", "b", "", "c"}, true},
        {"\xc3\xa4\xe2\x82\xac\n#\xc3\x9c", {"\xc3\xa4\xe2\x82\xac", "#\xc3\x9c"}, true},
        // every length of sequence at both of its ends, and a line longer than most
        {"\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbd\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
         {"\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbd\xf0\x90\x80\x80\xf4\x8f\xbf\xbf"}, true},
        {kLongLine + "\n" + kLongLine, {kLongLine.c_str(), kLongLine.c_str()}, true},
        {"#TITLE:\xdc" "bermorgen\r\n\x80\x81", {"#TITLE:\xc3\x9c" "bermorgen", "\xe2\x82\xac\xc2\x81"}, false},
        {"ok\n\xc3", {"ok", "\xc3\x83"}, false},
        {"\xed\xa0\x80", {"\xc3\xad\xc2\xa0\xe2\x82\xac"}, false},
        // found by fuzzing: the C library decodes this beyond U+10FFFF
        {"#\xf4\x9b\x9b\x9b\n\r\n", {"#\xc3\xb4\xe2\x80\xba\xe2\x80\xba\xe2\x80\xba", ""}, false},
        // a byte-order mark is no part of the first line, and only there
        {"\xef\xbb\xbf#TITLE:T\r\n\xef\xbb\xbfx", {"#TITLE:T", "\xef\xbb\xbfx"}, false},
        {"\xef\xbb\xbf", {}, false},
        {"\xef\xbb\xbf\n", {""}, false},
        {"\xef\xbb", {"\xc3\xaf\xc2\xbb"}, false},
        // one stray byte spoils its own line only
        {"#ARTIST:J\xc3\xbcrgen\n: 0 la\xe4\n#TITLE:Stra\xc3\x9f" "e",
         {"#ARTIST:J\xc3\xbcrgen", ": 0 la\xc3\xa4", "#TITLE:Stra\xc3\x9f" "e"}, false},
    };
    // Every row is written to the same file, then read in one go by ReadTextLines, line by line by
    // TextFileLines, and, for marked rows, by wxTextFile.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.bytes);
        WriteBytes(path, row.bytes);
        std::vector<wxString> expected;
        for (const char* line : row.lines)
            expected.push_back(U8(line));
        wxArrayString whole;
        // 1000 is the size limit; every row stays under it, while the next test shows that a file
        // of 1001 bytes fails.
        ASSERT_TRUE(ReadTextLines(path, whole, 1000));
        EXPECT_EQ(Strings(whole), expected);
        EXPECT_EQ(LazyLines(path), expected);
        if (row.toolkitDecodes)
        {
            wxTextFile file;
            ASSERT_TRUE(file.Open(path, wxConvUTF8));
            std::vector<wxString> toolkit;
            for (size_t i = 0; i < file.GetLineCount(); ++i)
                toolkit.push_back(file[i]);
            EXPECT_EQ(toolkit, expected);
        }
    }
    // NUL bytes are characters like any other
    WriteBytes(path, std::string("a\0b\nc", 5));
    // The string of length 5 keeps the embedded NUL; the expected wxString is built with an
    // explicit length for the same reason.
    EXPECT_EQ(LazyLines(path), (std::vector<wxString>{wxString(L"a\0b", 3), wxS("c")}));
}

// A missing file, a folder and a file one byte over the limit all fail.
TEST(TextLines, MissingFolderOrOddFilesGiveNothing)
{
    ScratchDir dir;
    wxArrayString lines;
    EXPECT_FALSE(ReadTextLines(dir / "missing.txt", lines, 1000));
    EXPECT_FALSE(ReadTextLines(dir.Path(), lines, 1000));
    // 1001 bytes against a limit of 1000.
    WriteBytes(dir / "long.kvl", std::string(1001, 'x'));
    EXPECT_FALSE(ReadTextLines(dir / "long.kvl", lines, 1000));
    TextFileLines lazy;
    EXPECT_FALSE(lazy.Read(dir / "missing.txt"));
    EXPECT_TRUE(lazy.empty());
    // lines was passed to all three failing calls and is still empty after them.
    EXPECT_TRUE(lines.empty());
}

#ifdef __linux__
// A load keeps only a few readers here because each asks for the files of
// its job at once; were that request lost, a cold load would wait on few
// reads at a time.
TEST(TextLines, ReadAheadIsAskedForOnOpenFilesOnly)
{
    // Prefetch fails before Open, with no file to ask about, and succeeds once the file is open.
    ScratchDir dir;
    WriteBytes(dir / "s.txt", "#TITLE:T\n");
    ReadOnlyFile file;
    EXPECT_FALSE(file.Prefetch(kFirstTextPiece));
    ASSERT_TRUE(file.Open(dir / "s.txt"));
    EXPECT_TRUE(file.Prefetch(kFirstTextPiece));
    std::string bytes;
    // At most 100 bytes are asked for; the file is shorter, so all of it arrives.
    ASSERT_TRUE(file.ReadMore(bytes, 100));
    EXPECT_EQ(bytes, "#TITLE:T\n");
}
#endif

#ifdef _WIN32
// Lines that are no UTF-8 are read in the system's code page, so a Polish or
// Russian system reads its own collection; a line of UTF-8 is UTF-8 there.
TEST(TextLines, OtherLinesInTheCodePageOfTheSystem)
{
    // Each row pairs bytes in one code page with their UTF-8 text, and both directions are
    // checked.
    const struct
    {
        unsigned int codePage;
        std::string bytes;
        const char* text;
    } rows[] = {
        {1252, "J\xfcrgen \x80", "J\xc3\xbcrgen \xe2\x82\xac"},
        {1250, "\xa3\xf3" "d\xbf", "\xc5\x81\xc3\xb3" "d\xc5\xbc"},
        {1251, "\xcc\xee\xf1\xea\xe2\xe0", "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0"},
        {932, "\x93\xfa\x96\x7b", "\xe6\x97\xa5\xe6\x9c\xac"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.codePage);
        EXPECT_EQ(DecodeCodePage(row.codePage, row.bytes.data(), row.bytes.size()), U8(row.text));
        std::string bytes;
        EXPECT_TRUE(EncodeCodePage(row.codePage, U8(row.text), bytes));
        EXPECT_EQ(bytes, row.bytes);
    }
    // EncodeCodePage reports false when the text holds a character that the code page cannot hold.
    std::string lost;
    EXPECT_FALSE(EncodeCodePage(1252, U8("\xe6\x97\xa5"), lost));
    // Bytes that are not UTF-8. DecodeFallback must match Windows-1252 under a UTF-8 code page and
    // the system's code page otherwise.
    const std::string stray = "la\xe4 \xc0";
    EXPECT_EQ(DecodeFallback(stray.data(), stray.size()),
              GetACP() == CP_UTF8 ? DecodeWindows1252(stray.data(), stray.size())
                                  : DecodeCodePage(GetACP(), stray.data(), stray.size()));
    // used starts as Utf8 so that the next check shows the decoder setting it to Fallback; the
    // UTF-8 line after it must set it back.
    TextEncoding used = TextEncoding::Utf8;
    EXPECT_EQ(LineDecoder::ForLocale()(stray.data(), stray.size(), &used), DecodeFallback(stray.data(), stray.size()));
    EXPECT_EQ(used, TextEncoding::Fallback);
    const std::string utf8 = "J\xc3\xbcrgen";
    EXPECT_EQ(LineDecoder::ForLocale()(utf8.data(), utf8.size(), &used), U8("J\xc3\xbcrgen"));
    EXPECT_EQ(used, TextEncoding::Utf8);
}
#endif
