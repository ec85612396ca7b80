// The header of a song text file: which song it is, whether the tag filter
// lets it through, and which tags it carries. Works on lines alone.
#ifndef DUZEDAZIZODAVA_SONGHEADER_H
#define DUZEDAZIZODAVA_SONGHEADER_H

#include <wx/arrstr.h>
#include <wx/string.h>

extern const wxString kNoTagFilter;  // "Keine Sortierung nach Tags"

enum class SongFilterMode
{
    None,        // every complete song; its tags are gathered
    MissingTag,  // songs without a non-empty value of the tag
    Value        // songs whose value of the tag is exactly the wanted one
};

struct SongFilter
{
    SongFilterMode mode = SongFilterMode::None;
    wxString tag;    // with its '#'
    wxString value;  // wanted value (value filter)
};

// The filter the two choices describe: the selected tag text, and the
// selected position and text of the value choice.
SongFilter MakeSongFilter(const wxString& selectedTag, int valuePosition, const wxString& selectedValue);

// Receives the tags of a song header while no filter is set.
class SongTagSink
{
public:
    virtual ~SongTagSink() = default;
    // by value: a sink that keeps them swaps them in instead of copying
    virtual void AddTag(wxString name, wxString value) = 0;
};

inline wxUniChar FirstCharOf(const wxArrayString& lines, size_t i)
{
    return lines[i].empty() ? wxUniChar(0) : lines[i][0];
}

inline bool HasLine(const wxArrayString& lines, size_t i)
{
    return i < lines.size();
}

namespace songheader_detail
{
inline const wxString& TitlePrefix()
{
    static const wxString prefix(wxS("#TITLE:"));
    return prefix;
}

inline const wxString& ArtistPrefix()
{
    static const wxString prefix(wxS("#ARTIST:"));
    return prefix;
}

inline bool BeginsWith(const wxString& line, wxUniChar c)
{
    return !line.empty() && line[0] == c;
}

inline wxString Label(const wxString& artist, const wxString& title)
{
    return artist + wxS(" : ") + title;
}

// The tag's own wildcard, so a tag name holding '*' or '?' matches as it
// always did.
class TagMatcher
{
public:
    explicit TagMatcher(const wxString& tag)
        : m_pattern(tag + wxS(":*")), m_plain(tag.find_first_of(wxS("*?")) == wxString::npos),
          m_prefix(tag + wxS(":"))
    {
    }
    bool operator()(const wxString& line) const
    {
        return m_plain ? line.StartsWith(m_prefix) : line.Matches(m_pattern);
    }

private:
    wxString m_pattern;
    bool m_plain;
    wxString m_prefix;
};
}

// The lines a song's artist and title were taken from.
struct LabelLines
{
    size_t artist = 0;
    size_t title = 0;
    size_t artistLength = 0;  // in characters: where the label's " : " begins
};

namespace songheader_detail
{
// What a walk over the header lines has found so far.
struct Found
{
    wxString title;
    wxString artist;
    LabelLines lines;

    bool Complete() const { return !title.empty() && !artist.empty(); }

    bool Listed(wxString& label, LabelLines* from) const
    {
        label = Label(artist, title);
        if (from)
        {
            *from = lines;
            from->artistLength = artist.length();
        }
        return true;
    }
};

// Every song with a title and an artist, telling the tags on the way.
template <class Lines>
bool ReadAnySong(const Lines& lines, SongTagSink* tags, wxString& label, LabelLines* from)
{
    Found found;
    for (size_t i = 0; HasLine(lines, i + 1); ++i)
    {
        // Only header lines can change what is known; every other line
        // needs nothing but its first character.
        if (FirstCharOf(lines, i) != wxUniChar('#'))
        {
            if (found.Complete() && FirstCharOf(lines, i) == wxUniChar(':'))
                return found.Listed(label, from);
            continue;
        }
        wxString line = lines[i];
        if (line.StartsWith(TitlePrefix()))
        {
            line.Remove(0, 7);
            found.title = line;
            found.lines.title = i;
        }
        else if (line.StartsWith(ArtistPrefix()))
        {
            line.Remove(0, 8);
            found.artist = line;
            found.lines.artist = i;
        }
        else if (BeginsWith(line, wxS('#')))
        {
            const size_t colon = line.find(wxS(':'));
            if (tags)
            {
                if (colon == wxString::npos)
                    tags->AddTag(line, line);
                else
                    tags->AddTag(line.substr(0, colon), line.substr(colon + 1));
            }
        }
        if (found.Complete() && BeginsWith(line, wxS(':')))
            return found.Listed(label, from);
    }
    return false;
}

// The songs the filter's tag and value let through.
template <class Lines>
bool ReadFilteredSong(const Lines& lines, const SongFilter& filter, wxString& label, LabelLines* from)
{
    Found found;
    wxString value;
    const TagMatcher carriesTag(filter.tag);
    const size_t cut = filter.tag.length() + 1;
    const bool hashTag = filter.tag.StartsWith(wxS("#"));
    // Under the empty value a song is decided at its first line that begins
    // with a colon, or after its last examined line: a non-empty value of
    // the tag anywhere before keeps it out, whatever the order of the lines.
    const bool emptyWanted = filter.mode == SongFilterMode::Value && filter.value.empty();
    bool sawValue = false;
    const auto decideEmpty = [&]() { return found.Complete() && !sawValue && found.Listed(label, from); };
    for (size_t i = 0; HasLine(lines, i + 1); ++i)
    {
        // A line that does not begin with '#' cannot be a title, an artist
        // or (as tag names begin with '#') the tag, so it is not decoded.
        const bool header = FirstCharOf(lines, i) == wxUniChar('#') || !hashTag;
        wxString line = header ? lines[i] : wxString(FirstCharOf(lines, i));
        if (header && line.StartsWith(TitlePrefix()))
        {
            line.Remove(0, 7);
            found.title = line;
            found.lines.title = i;
        }
        if (header && line.StartsWith(ArtistPrefix()))
        {
            line.Remove(0, 8);
            found.artist = line;
            found.lines.artist = i;
        }
        if (header && carriesTag(line))
        {
            line.Remove(0, cut);
            value = line;
            sawValue = sawValue || !value.empty();
        }
        if (emptyWanted)
        {
            if (BeginsWith(line, wxS(':')))
                return decideEmpty();
        }
        else if (filter.mode == SongFilterMode::MissingTag)
        {
            if (!value.empty())
                return false;
            if (found.Complete() && BeginsWith(line, wxS(':')))
                return found.Listed(label, from);
        }
        else
        {
            if (BeginsWith(line, wxS(':')) && value.empty())
                return false;
            if (found.Complete() && value == filter.value)
                return found.Listed(label, from);
        }
    }
    return emptyWanted && decideEmpty();
}
}

// Walks the lines up to the second-to-last. Returns true when the song is
// listed, with its label "ARTIST : TITLE" and, if asked, where its parts
// came from. Lines: wxArrayString, or anything else with size() and
// operator[] giving a wxString.
template <class Lines>
bool ReadSongHeader(const Lines& lines, const SongFilter& filter, SongTagSink* tags,
                    wxString& label, LabelLines* from = nullptr)
{
    if (filter.mode == SongFilterMode::None)
        return songheader_detail::ReadAnySong(lines, tags, label, from);
    return songheader_detail::ReadFilteredSong(lines, filter, label, from);
}

#endif
