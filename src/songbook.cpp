/*
 * Builds the song book exports: an HTML page with a letter index, a table-based HTML page for
 * printing, and a semicolon-separated table with one column per tag name. Each writer first builds
 * a Book. The Book splits every label into artist and title at " : ", sorts the rows by letter and
 * by the caller's keys, and groups adjacent rows into artists, which the writers then walk in
 * order. Append turns wxString text into escaped UTF-8 for all three outputs. The remaining
 * functions map a save dialog's choice to a path and format, write the bytes through
 * ReplaceFileContents, and turn a failure into a German reason.
 */
#include "songbook.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <map>
#include <numeric>
#include <unordered_map>

#include <wx/filename.h>
#include <wx/log.h>

#include "collectioncheck.h"
#include "loadedsongs.h"
#include "paths.h"
#include "safefile.h"

#ifdef __UNIX__
#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#else
#include <wx/msw/wrapwin.h>
#endif

namespace
{
const char kNoArtist[] = "(ohne K\xc3\xbcnstler)";
// Used as the index of the last bucket: present has 27 slots, and this bucket sorts after A to Z
// because 26 is greater than 25.
const int kOtherLetter = 26;  // "#", after A to Z

// The base letter of U+00C0 to U+017F, '#' for signs among them.
const char kLatinBase[] =
    "AAAAAAACEEEEIIII"
    "DNOOOOO#OUUUUY#S"
    "AAAAAAACEEEEIIII"
    "DNOOOOO#OUUUUY#Y"
    "AAAAAA"
    "CCCCCCCC"
    "DDDD"
    "EEEEEEEEEE"
    "GGGGGGGG"
    "HHHH"
    "IIIIIIIIII"
    "II"
    "JJ"
    "KKK"
    "LLLLLLLLLL"
    "NNNNNNNNN"
    "OOOOOOOO"
    "RRRRRR"
    "SSSSSSSS"
    "TTTTTT"
    "UUUUUUUUUUUU"
    "WW"
    "YYY"
    "ZZZZZZ"
    "S";
static_assert(sizeof(kLatinBase) == 0x180 - 0xC0 + 1, "one letter for each of U+00C0 to U+017F");

// 0 to 25 for A to Z, kOtherLetter for anything else
int IndexLetter(const wxString& artist)
{
    for (const wxUniChar ch : artist)
    {
        const wxUniChar::value_type c = ch.GetValue();
        // Only ASCII whitespace is skipped. A space outside ASCII counts as the first character
        // and lands in the other bucket.
        if (c < 0x80 && wxIsspace(static_cast<int>(c)))
            continue;
        if (c >= 'a' && c <= 'z')
            return static_cast<int>(c - 'a');
        if (c >= 'A' && c <= 'Z')
            return static_cast<int>(c - 'A');
        // The table is read only inside its range. Its '#' entries fall through to kOtherLetter,
        // like every character outside the range.
        if (c >= 0xC0 && c < 0x180 && kLatinBase[c - 0xC0] != '#')
            return kLatinBase[c - 0xC0] - 'A';
        return kOtherLetter;
    }
    return kOtherLetter;
}

char LetterSign(int letter)
{
    return letter == kOtherLetter ? '#' : static_cast<char>('A' + letter);
}

std::string LetterId(int letter)
{
    // Gives the anchor id of a letter section, such as "buchstabe-B" for 1, which the index links
    // point to.
    return letter == kOtherLetter ? std::string("buchstabe-andere") : std::string("buchstabe-") + LetterSign(letter);
}

enum class Escape
{
    Html,  // & < > " ' as references, control characters as U+FFFD
    Csv    // " doubled
};

// Standard UTF-8 encoding in one to four bytes by range. For 0xE9 the result is 0xC0|3 = 0xC3,
// then 0x80|0x29 = 0xA9. Append only passes values up to 0x10FFFF that are not surrogates.
void AppendCodePoint(std::string& out, std::uint32_t c)
{
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The text in UTF-8, escaped. Written here rather than through the
// toolkit's converter, which gives nothing at all for a text holding a
// lone surrogate; such a one becomes U+FFFD.
void Append(std::string& out, const wxString& text, Escape escape)
{
    const wchar_t* p = text.wc_str();
    const std::size_t n = text.length();
    for (std::size_t i = 0; i < n; ++i)
    {
        std::uint32_t c = static_cast<std::uint32_t>(p[i]);
        // A high surrogate followed by a low one is joined. For example, 0xD83D then 0xDE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the second unit is skipped.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && static_cast<std::uint32_t>(p[i + 1]) >= 0xDC00 &&
            static_cast<std::uint32_t>(p[i + 1]) <= 0xDFFF)
        {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(p[i + 1]) - 0xDC00);
            ++i;
        }
        else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = 0xFFFD;
        if (escape == Escape::Html)
        {
            switch (c)
            {
            // Each reference is written whole, and continue skips the AppendCodePoint at the end
            // so the character is not written twice.
            case '&':
                out += "&amp;";
                continue;
            case '<':
                out += "&lt;";
                continue;
            case '>':
                out += "&gt;";
                continue;
            case '"':
                out += "&quot;";
                continue;
            case '\'':
                out += "&#39;";
                continue;
            default:
                break;
            }
            // not allowed in an HTML document
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || (c >= 0x7F && c <= 0x9F))
                c = 0xFFFD;
        }
        else if (c == '"')
            out += '"';
        AppendCodePoint(out, c);
    }
}

void AppendHtml(std::string& out, const wxString& text)
{
    Append(out, text, Escape::Html);
}

// One song of the book, with the keys it is ordered by.
struct Row
{
    wxString artist;
    wxString title;
    std::string artistKey;
    std::string titleKey;
    // Index into the caller's entries, which SongbookCsv uses to find the row's tags after
    // sorting.
    std::size_t entry;
    int letter;
    // Set when the label has no " : ". The artist and its key then stay empty, and the letter is
    // always kOtherLetter.
    bool noArtist;
};

// The rows in the book's order: by letter; within one, the artists by key
// (the same key but another spelling makes another artist), the entries
// without an artist last; an artist's titles by key.
class Book
{
public:
    // The rows of one artist, first to end.
    struct Artist
    {
        std::size_t first;
        std::size_t end;
        int letter;
    };

    Book(const std::vector<SongbookEntry>& entries, const SortKeyFunction& key)
    {
        m_rows.resize(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            Row& row = m_rows[i];
            row.entry = i;
            row.noArtist = !SplitLabel(entries[i].label, row.artist, row.title);
            row.letter = row.noArtist ? kOtherLetter : IndexLetter(row.artist);
            if (!row.noArtist)
                row.artistKey = key(row.artist);
            row.titleKey = key(row.title);
        }
        // the rows stay where they are: wxString has no move constructor
        m_order.resize(m_rows.size());
        std::iota(m_order.begin(), m_order.end(), 0);
        std::sort(m_order.begin(), m_order.end(), [this](std::size_t a, std::size_t b) {
            const Row& x = m_rows[a];
            const Row& y = m_rows[b];
            if (x.letter != y.letter)
                return x.letter < y.letter;
            // Within a letter, rows without an artist come after those with one. Since such rows
            // always carry kOtherLetter, they end up after every '#' artist.
            if (x.noArtist != y.noArtist)
                return y.noArtist;
            if (const int c = x.artistKey.compare(y.artistKey))
                return c < 0;
            // When two artists share a key but differ in spelling, the spelling decides. Those two
            // stay separate artists, because the grouping below compares the artist text itself.
            if (const int c = x.artist.compare(y.artist))
                return c < 0;
            if (const int c = x.titleKey.compare(y.titleKey))
                return c < 0;
            if (const int c = x.title.compare(y.title))
                return c < 0;
            // std::sort is not stable, so the entry index breaks the last tie and makes the order
            // fully determined.
            return a < b;
        });
        for (std::size_t i = 0; i < m_order.size(); ++i)
        {
            const Row& row = (*this)[i];
            // A new group starts where the artist text or the noArtist flag changes. For example,
            // rows A:x, A:y, B:z give {0,2} and {2,3}.
            if (i == 0 || row.noArtist != (*this)[i - 1].noArtist || row.artist != (*this)[i - 1].artist)
                m_artists.push_back({i, i + 1, row.letter});
            else
                m_artists.back().end = i + 1;
        }
    }

    std::size_t Size() const { return m_order.size(); }
    // Gives the i-th row in book order, not in entry order.
    const Row& operator[](std::size_t i) const { return m_rows[m_order[i]]; }
    const std::vector<Artist>& Artists() const { return m_artists; }

    void AppendName(std::string& out, const Artist& artist) const
    {
        // The name comes from the group's first row. All rows of a group share it.
        const Row& row = (*this)[artist.first];
        if (row.noArtist)
            out += kNoArtist;
        else
            AppendHtml(out, row.artist);
    }

    // the artist's titles, each after the separator
    void AppendTitles(std::string& out, const Artist& artist, const char* before, const char* after) const
    {
        for (std::size_t i = artist.first; i < artist.end; ++i)
        {
            out += before;
            AppendHtml(out, (*this)[i].title);
            out += after;
        }
    }

private:
    std::vector<Row> m_rows;
    std::vector<std::size_t> m_order;
    std::vector<Artist> m_artists;
};

void AppendCountLine(std::string& out, std::size_t songs, const wxDateTime& date)
{
    char line[96];
    // GetMonth counts from zero, hence the +1. Day 5 with month index 2 prints as 05.03.
    std::snprintf(line, sizeof line, "%zu Songs, Stand %02d.%02d.%04d", songs, date.GetDay(),
                  static_cast<int>(date.GetMonth()) + 1, date.GetYear());
    out += line;
}

// The tag names met, numbered in the order met. The songs of a collection
// mostly carry the same tags in the same order: a name in the place it had
// in the songs before needs no look-up.
class TagNames
{
public:
    // Compares the name with the one the previous tagged song had at the same position i. On a
    // match it reuses that number without a map look-up. Otherwise it searches the map and numbers
    // an unmet name next. The stored pointers refer into the caller's tag lists, which must
    // outlive this object.
    std::size_t Number(const SongTags& tags, std::size_t i)
    {
        const wxString& name = tags[i].first;
        if (i < m_last.size() && m_last[i].first && *m_last[i].first == name)
            return m_last[i].second;
        std::size_t number = Find(name);
        if (number == static_cast<std::size_t>(-1))
        {
            number = m_names.size();
            m_numbers.emplace(name, number);
            m_names.push_back(&name);
        }
        if (i >= m_last.size())
            m_last.resize(i + 1);
        m_last[i] = {&name, number};
        return number;
    }

    // -1 for a name not met
    std::size_t Find(const wxString& name) const
    {
        const auto it = m_numbers.find(name);
        return it == m_numbers.end() ? static_cast<std::size_t>(-1) : it->second;
    }

    std::size_t Count() const { return m_names.size(); }
    const wxString& Name(std::size_t number) const { return *m_names[number]; }

private:
    std::map<wxString, std::size_t> m_numbers;
    // Holds the first occurrence of each name, indexed by its number, for Name.
    std::vector<const wxString*> m_names;
    // One slot per tag position: the name last seen there and its number.
    std::vector<std::pair<const wxString*, std::size_t>> m_last;
};

// Print media hides the sticky index, sets the book in two columns, and keeps each artist's block
// unbroken.
const char kStyle[] =
    "body { font-family: sans-serif; margin: 1em 2em; color: #000; background: #fff; }\n"
    "h1 { margin-bottom: 0.2em; }\n"
    ".index { position: sticky; top: 0; background: #fff; padding: 0.4em 0; border-bottom: 1px solid #bbb;"
    " font-size: 1.2em; }\n"
    ".index a, .index span { display: inline-block; min-width: 1.5em; text-align: center; }\n"
    ".index span { color: #aaa; }\n"
    "h2 { border-bottom: 2px solid #444; margin: 1em 0 0.4em; }\n"
    ".artist { break-inside: avoid; page-break-inside: avoid; margin: 0 0 0.8em; }\n"
    "h3 { font-size: 1.05em; margin: 0 0 0.2em; }\n"
    "ul { margin: 0; padding-left: 1.4em; }\n"
    "@media print {\n"
    "  body { margin: 0; }\n"
    "  .index { display: none; }\n"
    "  .book { columns: 2; column-gap: 2em; }\n"
    "  .artist { break-inside: avoid; page-break-inside: avoid; }\n"
    "  h2 { break-after: avoid; page-break-after: avoid; }\n"
    "}\n";
}

bool SplitLabel(const wxString& label, wxString& artist, wxString& title)
{
    // Only the first separator counts: "A : B : C" gives artist "A" and title "B : C". The 3 skips
    // the separator's length.
    const std::size_t separator = label.find(wxS(" : "));
    if (separator == wxString::npos)
    {
        artist.clear();
        title = label;
        return false;
    }
    artist = label.substr(0, separator);
    title = label.substr(separator + 3);
    return true;
}

std::string SongbookHtml(const std::vector<SongbookEntry>& entries, const wxString& title, const wxDateTime& date,
                         const SortKeyFunction& key)
{
    const Book book(entries, key);
    // Marks each letter that has at least one artist. The index links those letters and shows the
    // rest as grey text.
    bool present[kOtherLetter + 1] = {};
    for (const Book::Artist& artist : book.Artists())
        present[artist.letter] = true;

    std::string out;
    out.reserve(4096 + entries.size() * 64);
    out += "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
    AppendHtml(out, title);
    out += "</title>\n<style>\n";
    out += kStyle;
    out += "</style>\n</head>\n<body>\n<h1>";
    AppendHtml(out, title);
    out += "</h1>\n<p class=\"count\">";
    AppendCountLine(out, entries.size(), date);
    out += "</p>\n<div class=\"index\">\n";
    for (int letter = 0; letter <= kOtherLetter; ++letter)
    {
        if (present[letter])
            out += "<a href=\"#" + LetterId(letter) + "\">" + LetterSign(letter) + "</a>\n";
        else
            out += std::string("<span>") + LetterSign(letter) + "</span>\n";
    }
    out += "</div>\n<div class=\"book\">\n";
    // -1 means no letter block is open yet. Each block is closed before the next one opens and
    // once after the loop. With no entries, no block is written.
    int letter = -1;
    for (const Book::Artist& artist : book.Artists())
    {
        if (artist.letter != letter)
        {
            if (letter >= 0)
                out += "</div>\n";
            letter = artist.letter;
            out += "<div class=\"letter\" id=\"" + LetterId(letter) + "\">\n<h2>" + LetterSign(letter) + "</h2>\n";
        }
        out += "<div class=\"artist\">\n<h3>";
        book.AppendName(out, artist);
        out += "</h3>\n<ul>\n";
        book.AppendTitles(out, artist, "<li>", "</li>\n");
        out += "</ul>\n</div>\n";
    }
    if (letter >= 0)
        out += "</div>\n";
    out += "</div>\n</body>\n</html>\n";
    return out;
}

std::string SongbookPrintHtml(const std::vector<SongbookEntry>& entries, const wxString& title,
                              const wxDateTime& date, const SortKeyFunction& key)
{
    const Book book(entries, key);
    std::string out;
    out.reserve(1024 + entries.size() * 48);
    out += "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n<title>";
    AppendHtml(out, title);
    out += "</title>\n</head>\n<body>\n<h2>";
    AppendHtml(out, title);
    out += "</h2>\n<p>";
    AppendCountLine(out, entries.size(), date);
    out += "</p>\n<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"6\">\n";
    // two artists to a row, so that a page breaks between artists
    const auto& artists = book.Artists();
    const char* const cell = "<td width=\"50%\" valign=\"top\">";
    for (std::size_t i = 0; i < artists.size();)
    {
        // A heading row starts each new letter. The first artist always gets one, since the i == 0
        // test guards i - 1.
        if (i == 0 || artists[i - 1].letter != artists[i].letter)
            out += std::string("<tr><td colspan=\"2\"><b><font size=\"+1\">") + LetterSign(artists[i].letter) +
                   "</font></b><hr></td></tr>\n";
        out += "<tr>\n";
        for (int column = 0; column < 2; ++column)
        {
            out += cell;
            // Column 0 always takes the next artist. Column 1 takes one only if it shares the
            // letter of the artist just placed, which also makes i - 1 valid there. Otherwise the
            // cell stays empty, so the next letter starts on a new row under its heading.
            if (i < artists.size() && (column == 0 || artists[i - 1].letter == artists[i].letter))
            {
                out += "<b>";
                book.AppendName(out, artists[i]);
                out += "</b>";
                book.AppendTitles(out, artists[i], "<br>", "");
                ++i;
            }
            out += "</td>\n";
        }
        out += "</tr>\n";
    }
    out += "</table>\n</body>\n</html>\n";
    return out;
}

std::string SongbookCsv(const std::vector<SongbookEntry>& entries, const wxArrayString& tagOrder,
                        const SortKeyFunction& key)
{
    // The first pass numbers every tag name in the order first met, so the second pass finds each
    // name already numbered.
    TagNames names;
    for (const SongbookEntry& entry : entries)
        if (entry.tags)
            for (std::size_t i = 0; i < entry.tags->size(); ++i)
                names.Number(*entry.tags, i);
    // the column of each tag name's number
    const std::size_t none = static_cast<std::size_t>(-1);
    std::vector<std::size_t> columnOf(names.Count(), none);
    std::vector<const wxString*> columns;
    const auto addColumn = [&](std::size_t number) {
        if (number != none && columnOf[number] == none)
        {
            columnOf[number] = columns.size();
            columns.push_back(&names.Name(number));
        }
    };
    // Columns follow tagOrder first, skipping names no song carries and repeats. The second loop
    // then adds every remaining name in first-met order, so each number gets a column.
    for (const wxString& name : tagOrder)
        addColumn(names.Find(name));
    for (std::size_t number = 0; number < names.Count(); ++number)
        addColumn(number);

    std::string out = "\xEF\xBB\xBF";
    out.reserve(1024 + entries.size() * (32 + 16 * columns.size()));
    const auto field = [&out](const wxString& text, bool first) {
        if (!first)
            out += ';';
        out += '"';
        Append(out, text, Escape::Csv);
        out += '"';
    };
    out += "\"K\xc3\xbcnstler\";\"Titel\"";
    for (const wxString* name : columns)
        field(name->StartsWith(wxS("#")) ? name->substr(1) : *name, false);
    out += "\r\n";

    // Rows come in book order. A label without an artist writes an empty artist field.
    const Book book(entries, key);
    std::vector<const wxString*> values(columns.size());
    for (std::size_t i = 0; i < book.Size(); ++i)
    {
        const Row& row = book[i];
        field(row.artist, true);
        field(row.title, false);
        std::fill(values.begin(), values.end(), nullptr);
        // An entry without tags writes empty fields in every tag column.
        if (const auto& tags = entries[row.entry].tags)
            for (std::size_t t = 0; t < tags->size(); ++t)
            {
                const wxString*& value = values[columnOf[names.Number(*tags, t)]];
                // When a song carries a name twice, the first value wins.
                if (!value)
                    value = &(*tags)[t].second;
            }
        for (const wxString* value : values)
        {
            out += ";\"";
            if (value)
                Append(out, *value, Escape::Csv);
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

wxString ExportWildcard()
{
    return wxS("HTML-Songbuch (*.html)|*.html|CSV-Tabelle (*.csv)|*.csv");
}

ExportFormat ExportFormatOfFilter(int filterIndex)
{
    // Index 1 is the CSV filter in the order ExportWildcard lists. Any other index gives HTML.
    return filterIndex == 1 ? ExportFormat::Csv : ExportFormat::Html;
}

ExportTarget ResolveExportTarget(const wxString& chosen, ExportFormat filter)
{
    ExportTarget target;
    target.path = chosen;
    const wxString lower = chosen.Lower();
    // The extension is checked without regard to case: "Liste.CSV" keeps its path and becomes CSV.
    // "Liste" under the HTML filter becomes "Liste.html" with extensionAdded set, and "Liste.txt"
    // becomes "Liste.txt.html".
    if (lower.EndsWith(wxS(".html")))
        target.format = ExportFormat::Html;
    else if (lower.EndsWith(wxS(".csv")))
        target.format = ExportFormat::Csv;
    else
    {
        target.format = filter;
        target.path += filter == ExportFormat::Csv ? wxS(".csv") : wxS(".html");
        target.extensionAdded = true;
    }
    return target;
}

wxString ExportReplaceQuestion(const wxString& path)
{
    // Only the file name appears, not its folder.
    return wxS("Die Datei ") + wxFileName(path).GetFullName() + wxS(" gibt es schon. Ersetzen?");
}

std::vector<SongbookEntry> SongbookEntriesOf(const std::vector<wxString>& labels, const LoadedSongs& songs)
{
    std::unordered_map<std::wstring, uint32_t> first;
    first.reserve(songs.Count());
    // emplace keeps the first song for a compare form, so a later duplicate label never replaces
    // it.
    for (uint32_t song = 0; song < songs.Count(); ++song)
        first.emplace(EntryCompareForm(songs.Label(song)), song);
    std::vector<SongbookEntry> entries(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i)
    {
        entries[i].label = labels[i];
        const auto it = first.find(EntryCompareForm(labels[i]));
        // A label with no loaded song of the same compare form keeps its tags empty. It then
        // writes empty tag fields in the CSV.
        if (it != first.end())
            entries[i].tags = songs.Tags(it->second);
    }
    return entries;
}

wxString ExportDefaultName(const wxString& title)
{
    wxString name = title;
    for (wxString::iterator it = name.begin(); it != name.end(); ++it)
    {
        const wxUniChar::value_type c = (*it).GetValue();
        // Each control character, and each of the listed ASCII signs, becomes '_'. For example,
        // "AC/DC: Live" gives "AC_DC_ Live.html".
        if (c < 0x20 || c == 0x7F || (c < 0x80 && wxStrchr(wxS("/\\:*?\"<>|"), static_cast<wxChar>(c))))
            *it = wxUniChar('_');
    }
    // a leading dot would hide the file
    if (name.empty() || name[0] == wxUniChar('.'))
        name.Prepend(wxS("_"));
    return name + wxS(".html");
}

wxString ExportFailureMessage(bool playlist, const wxString& reason)
{
    return (playlist ? wxS("Die Playlist konnte nicht exportiert werden: ")
                     : wxS("Das Songbuch konnte nicht gespeichert werden: ")) +
           reason;
}

namespace
{
wxString NoFolder()
{
    return wxS("Den Ordner gibt es nicht.");
}

wxString NoPermission()
{
    return wxS("Keine Berechtigung, dort zu schreiben.");
}

wxString ReadOnlyFileSystem()
{
    return wxString::FromUTF8("Das Dateisystem ist schreibgesch\xc3\xbctzt.");
}

wxString NoSpace()
{
    return wxString::FromUTF8("Auf dem Datentr\xc3\xa4ger ist nicht genug Platz.");
}

wxString Unknown()
{
    return wxS("Der Grund ist nicht bekannt.");
}

// The safe replace says only whether it worked: the error it left and a
// look at the folder and the file tell why.
#ifdef __UNIX__
wxString FailureReason(const wxString& path, int code)
{
    const std::string file(path.fn_str());
    const std::string::size_type slash = file.rfind('/');
    // Takes the folder the same way as the save does: the part before the last '/', "." when there
    // is none, and "/" for a file at the root.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    struct stat st;
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return NoFolder();
    struct statvfs volume;
    // The order of the checks matters. A missing folder is reported first. A read-only mount is
    // reported even when the code says EACCES, because statvfs is asked as well. Space comes next,
    // then permissions, then missing path parts.
    if (code == EROFS || (statvfs(folder.c_str(), &volume) == 0 && (volume.f_flag & ST_RDONLY)))
        return ReadOnlyFileSystem();
    if (code == ENOSPC || code == EDQUOT)
        return NoSpace();
    const bool exists = stat(file.c_str(), &st) == 0;
    if (code == EACCES || code == EPERM || access(folder.c_str(), W_OK) != 0 ||
        (exists && S_ISREG(st.st_mode) && access(file.c_str(), W_OK) != 0))
        return NoPermission();
    if (code == ENOENT || code == ENOTDIR)
        return NoFolder();
    // A folder standing at the path gets the system's message for EISDIR rather than whatever code
    // the save left.
    if (exists && S_ISDIR(st.st_mode))
        code = EISDIR;
    // A code of 0 means the save left no error, which gives the unknown reason.
    return code ? wxSysErrorMsgStr(static_cast<unsigned long>(code)) : Unknown();
}
#else
wxString FailureReason(const wxString& path, DWORD code)
{
    const std::wstring file = SystemPath(path);
    const std::wstring::size_type slash = file.rfind(L'\\');
    const std::wstring folder = slash == std::wstring::npos ? std::wstring(L".") : file.substr(0, slash + 1);
    const DWORD folderAttributes = GetFileAttributesW(folder.c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return NoFolder();
    if (code == ERROR_WRITE_PROTECT)
        return ReadOnlyFileSystem();
    if (code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL)
        return NoSpace();
    const DWORD attributes = GetFileAttributesW(file.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (code == ERROR_ACCESS_DENIED || (exists && (attributes & FILE_ATTRIBUTE_READONLY)))
        return NoPermission();
    if (code == ERROR_PATH_NOT_FOUND)
        return NoFolder();
    if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        code = 336;  // ERROR_DIRECTORY_NOT_SUPPORTED, which MinGW does not name
    return code ? wxSysErrorMsgStr(code) : Unknown();
}
#endif
}

ExportWriteResult WriteExportFile(const wxString& path, const std::string& bytes)
{
    ExportWriteResult result;
#ifdef __UNIX__
    // errno is cleared first so that a code left from an earlier call is not taken for this
    // save's. It is read straight after the call, before anything else can change it.
    errno = 0;
    // This uses the default Fail fallback, so an export is never written in place.
    result.ok = ReplaceFileContents(path, bytes.data(), bytes.size());
    const int code = errno;
#else
    SetLastError(0);
    result.ok = ReplaceFileContents(path, bytes.data(), bytes.size());
    const DWORD code = GetLastError();
#endif
    if (!result.ok)
    {
        // Keeps the toolkit from logging to the user while the reason is worked out.
        wxLogNull quiet;
        result.reason = FailureReason(path, code);
    }
    return result;
}
