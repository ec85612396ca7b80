/*
 * Turns a song label of the form artist " : " title into a key for comparing labels. SongKey
 * splits the label at its first " : ", passes the artist to ArtistKey and the title through
 * DropFeaturing and DropBracketedTail, then appends the title folded by AppendFolded. ArtistKey
 * cuts a trailing ", the" and a featuring part, splits the rest into singers, then folds, sorts
 * and joins them with " & ". All cutting only moves the ends of Part ranges inside one wide copy
 * of the label.
 */
#include "songkey.h"

#include <algorithm>
#include <vector>

#include "textfold.h"

namespace
{
// A piece of the label's characters; the rules shorten it from either end.
struct Part
{
    const wchar_t* begin;
    const wchar_t* end;

    bool empty() const
    {
        return begin == end;
    }

    void Trim()
    {
        while (begin < end && IsBlankChar(static_cast<uint32_t>(*begin)))
            ++begin;
        while (end > begin && IsBlankChar(static_cast<uint32_t>(end[-1])))
            --end;
    }
};

wchar_t AsciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

// Whether the text at p begins with the word (lower case ASCII), letter case
// ignored.
bool StartsWith(const wchar_t* p, const wchar_t* end, const char* word)
{
    // Fails as soon as the text runs out before the word does, so a word longer than the rest
    // never matches; an empty word always matches.
    for (; *word; ++word, ++p)
        if (p == end || AsciiLower(*p) != static_cast<wchar_t>(*word))
            return false;
    return true;
}

size_t Length(const char* word)
{
    return std::char_traits<char>::length(word);
}

bool EndsWith(const Part& part, const char* word)
{
    const size_t n = Length(word);
    // The length check comes first so that part.end - n never falls before begin; "Beatles, The"
    // (12 characters) matches ", the" in its last 5.
    return static_cast<size_t>(part.end - part.begin) >= n && StartsWith(part.end - n, part.end, word);
}

// Leaves out the part from the first "feat.", "ft." or "featuring" on that
// follows a blank or an opening bracket.
void DropFeaturing(Part& part)
{
    if (part.empty())
        return;
    for (const wchar_t* p = part.begin + 1; p < part.end; ++p)
    {
        const wchar_t before = p[-1];
        // A match counts only after a blank, '(' or '[', so the "ft." in "Loft." is not cut, while
        // "Song feat. X" becomes "Song".
        if (!IsBlankChar(static_cast<uint32_t>(before)) && before != L'(' && before != L'[')
            continue;
        if (StartsWith(p, part.end, "feat.") || StartsWith(p, part.end, "ft.") ||
            StartsWith(p, part.end, "featuring"))
        {
            part.end = p;
            break;
        }
    }
    part.Trim();
}

// Leaves out trailing parts in round or square brackets, as long as
// something is left before them.
void DropBracketedTail(Part& part)
{
    for (;;)
    {
        part.Trim();
        if (part.empty())
            return;
        const wchar_t close = part.end[-1];
        wchar_t open;
        if (close == L')')
            open = L'(';
        else if (close == L']')
            open = L'[';
        else
            return;
        // Walks back counting only brackets of the closing one's kind, so "(a (b))" is taken whole
        // and brackets of the other kind are passed over.
        int depth = 0;
        const wchar_t* p = part.end;
        while (p > part.begin)
        {
            --p;
            if (*p == close)
                ++depth;
            else if (*p == open && --depth == 0)
                break;
        }
        if (depth != 0)
            return;
        Part before{part.begin, p};
        before.Trim();
        // A title that is only brackets, such as "(Intro)", keeps them. Otherwise the loop
        // repeats: "Song (Live) [2010]" loses "[2010]", then "(Live)".
        if (before.empty())
            return;
        part = before;
    }
}

// Tried in this order at each position, the first match winning; StartsWith ignores case, so " AND
// " splits too, and addSinger trims the blanks around a comma.
const char* const kSingerSeparators[] = {" & ", " und ", " and ", " x ", " vs. ", ","};

std::string ArtistKey(Part artist)
{
    artist.Trim();
    if (EndsWith(artist, ", the"))
        artist.end -= Length(", the");
    artist.Trim();
    DropFeaturing(artist);

    std::vector<std::string> singers;
    const auto addSinger = [&singers](Part singer) {
        singer.Trim();
        // "the" is dropped only when a blank and more text follow, so "Them" and a singer named
        // just "The" stay whole.
        if (StartsWith(singer.begin, singer.end, "the") && singer.end - singer.begin > 3 &&
            IsBlankChar(static_cast<uint32_t>(singer.begin[3])))
            singer.begin += 3;
        std::string folded;
        AppendFolded(singer.begin, singer.end, folded);
        if (!folded.empty())
            singers.push_back(std::move(folded));
    };
    const wchar_t* start = artist.begin;
    for (const wchar_t* p = artist.begin; p < artist.end;)
    {
        size_t skip = 0;
        for (const char* separator : kSingerSeparators)
            if (StartsWith(p, artist.end, separator))
            {
                skip = Length(separator);
                break;
            }
        if (skip == 0)
        {
            ++p;
            continue;
        }
        addSinger(Part{start, p});
        p += skip;
        start = p;
    }
    addSinger(Part{start, artist.end});
    // Sorting makes "B & A" and "A & B" give the same key; duplicate singers stay in.
    std::sort(singers.begin(), singers.end());

    std::string key;
    for (const std::string& singer : singers)
    {
        if (!key.empty())
            key += " & ";
        key += singer;
    }
    return key;
}
}

std::string SongKey(const wxString& label)
{
    const std::wstring text = label.ToStdWstring();
    const wchar_t* begin = text.data();
    const wchar_t* end = begin + text.size();
    // Only the first " : " splits; without one the whole label is the artist, and the key still
    // ends in " : " with an empty title.
    const size_t colon = text.find(L" : ");
    Part artist{begin, end};
    Part title{end, end};
    if (colon != std::wstring::npos)
    {
        artist.end = begin + colon;
        title.begin = begin + colon + 3;
    }

    // folded parts hold neither '&' nor ':', so the joints stay apart
    std::string key = ArtistKey(artist);
    key += " : ";
    title.Trim();
    DropFeaturing(title);
    DropBracketedTail(title);
    AppendFolded(title.begin, title.end, key);
    return key;
}

std::string SongKeyArtist(const std::string& key)
{
    // the first joint is the artist's end: neither part holds a ':'
    return key.substr(0, key.find(" : "));
}
