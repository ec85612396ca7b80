// Finding songs by typed words in their artist, title and header tags.
#ifndef DUZEDAZIZODAVA_SONGSEARCH_H
#define DUZEDAZIZODAVA_SONGSEARCH_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <wx/string.h>

// The typed text is split into words at blanks. A song matches when every
// word does:
// - WORD: occurs in the song's artist, title or the value of a tag other than
//   the file names and timings (#MP3, #COVER, #BACKGROUND, #VIDEO, #VIDEOGAP,
//   #BPM, #GAP, #START, #END);
// - NAME:VALUE: VALUE occurs in the value of the tag #NAME (any tag, NAME in
//   any letter case; "artist" and "title" stand for the label's parts);
//   NAME:A-B matches a value that is a whole number from A to B (blanks
//   around it do not count, nor does the order of A and B); NAME: alone
//   matches the songs that carry the tag. A NAME no song carries makes the
//   word an ordinary one ("Mission:" is the start of a title).
// - -WORD: the song does not match WORD (either kind).
// Texts and words are folded (see textfold.h) before they are compared, so
// case, accents and apostrophes do not count and other punctuation is a
// blank ("ac/dc" finds "AC DC"). A text without words matches every song.
class SongSearchIndex
{
public:
    SongSearchIndex();

    void Clear();
    // room for that many songs, for a load that knows its count
    void Reserve(size_t songs);
    // The next song, numbered from 0 in the order of adding. Label: "ARTIST :
    // TITLE" (split at the first " : "); tags: name with its '#' and value, as
    // the header holds them (#TITLE and #ARTIST are taken from the label).
    void Add(const wxString& label, const std::vector<std::pair<wxString, wxString>>& tags);
    size_t Size() const
    {
        return m_start.size();
    }

    // The numbers of the matching songs, ascending. A text that only adds to
    // the words of the previous one is searched among its matches alone.
    std::vector<uint32_t> Find(const wxString& text);

    // what the index holds, in bytes
    size_t MemoryBytes() const;

private:
    // one typed word
    struct Term
    {
        enum Kind : uint8_t
        {
            Plain,  // text in a searched part
            Tag,    // text in the value of a tag
            Range   // a whole number from low to high in the value of a tag
        };
        Kind kind = Plain;
        bool exclude = false;
        uint16_t tag = 0;
        std::string text;  // folded; Range: the low bound's digits
        std::string high;  // Range: the high bound's digits
        bool operator==(const Term& other) const
        {
            return kind == other.kind && exclude == other.exclude && tag == other.tag && text == other.text &&
                   high == other.high;
        }
    };
    struct Chunk
    {
        std::unique_ptr<char[]> bytes;
        uint32_t used = 0;
    };
    struct TagInfo
    {
        std::string name;  // folded, without '#'
        bool searched;     // by words without a NAME
    };

    std::vector<Term> Parse(const wxString& text) const;
    // whether every song that matches the newer term also matches the older
    static bool Implies(const Term& newer, const Term& older);
    bool Matches(uint32_t song, const std::vector<Term>& terms);
    // a text of the song's other tags with the artist and the title put
    // back, into m_expanded
    void Expand(const char* text, const char* textEnd, const char* begin, const char* searchedEnd);
    uint16_t TagId(const wxString& name, size_t position);
    void AppendSegment(std::string& out, uint16_t tag, const wchar_t* begin, const wchar_t* end);

    // Each song's folded texts, one after the other in chunks of 64 KiB, as
    // segments: a marker byte (1, or 2 where the value is a whole number),
    // the tag's number in bytes 0x10 to 0x1F (0 artist, 1 title), the folded
    // text. The searched tags come first; in the others the artist's and
    // the title's text are written as bytes 3 and 4.
    std::vector<Chunk> m_chunks;
    std::vector<uint32_t> m_start;  // chunk number << 16 | offset in it
    std::vector<uint16_t> m_searchedLength;

    std::vector<TagInfo> m_tags;
    std::unordered_map<std::string, uint16_t> m_tagIds;
    // the tag names of the song added last, and their numbers
    std::vector<std::pair<wxString, uint16_t>> m_recentTags;

    std::string m_block, m_others, m_value, m_artist, m_title, m_expanded;

    std::vector<Term> m_lastTerms;
    std::vector<uint32_t> m_lastResult;
    bool m_haveLast = false;
};

#endif
