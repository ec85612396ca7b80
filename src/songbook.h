// The songbook for the guests: the songs of a list grouped by artist, as an
// HTML page for browsers, as a plain page for the toolkit's HTML printer and
// as a CSV table for spreadsheets; and writing such a file. Works on texts
// alone.
#ifndef DUZEDAZIZODAVA_SONGBOOK_H
#define DUZEDAZIZODAVA_SONGBOOK_H

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "listorder.h"

class LoadedSongs;

// A song's header tags as its file gives them, in order: the name with its
// '#', and the value.
using SongTags = std::vector<std::pair<wxString, wxString>>;

struct SongbookEntry
{
    // "ARTIST : TITLE"; a playlist line without " : " has no artist
    wxString label;
    // none: nothing is known of the song (a playlist entry that is not in
    // the collection); its tag fields stay empty
    std::optional<SongTags> tags;
};

// What an artist or a title is ordered by, compared as bytes.
using SortKeyFunction = std::function<std::string(const wxString&)>;

// The artist part of a label (before the first " : ") and the title part;
// false, with the whole label as the title, for a label without " : ".
bool SplitLabel(const wxString& label, wxString& artist, wxString& title);

// The page for browsers, UTF-8: a title, the line "N Songs, Stand
// TT.MM.JJJJ", a letter index (A to Z and "#") and per letter the artists,
// each with its titles. Artists and titles are ordered by the key, the
// artist first; an umlaut or an accented letter counts as its base letter,
// any other first character as "#", where the entries without an artist
// come last, under "(ohne Künstler)".
std::string SongbookHtml(const std::vector<SongbookEntry>& entries, const wxString& title, const wxDateTime& date,
                         const SortKeyFunction& key = CollationKey);

// The same songs for the toolkit's HTML printer, which knows no style
// sheets: a table of two columns, one cell per artist, no letter index.
std::string SongbookPrintHtml(const std::vector<SongbookEntry>& entries, const wxString& title,
                              const wxDateTime& date, const SortKeyFunction& key = CollationKey);

// The table for spreadsheets, in the songbook's order: UTF-8 with a
// byte-order mark, fields separated by semicolons (as German spreadsheet
// programs expect), each in double quotes, lines ending in CR LF. Columns
// "Künstler", "Titel", then each tag that an entry carries, named without
// its '#': in the order of tagOrder (names with their '#'), then any other
// in the order the entries bring them. A tag given twice counts with its
// first value.
std::string SongbookCsv(const std::vector<SongbookEntry>& entries, const wxArrayString& tagOrder,
                        const SortKeyFunction& key = CollationKey);

enum class ExportFormat
{
    Html,
    Csv
};

// The file types of the save dialog, HTML first, in the order of
// ExportFormat.
wxString ExportWildcard();
ExportFormat ExportFormatOfFilter(int filterIndex);

struct ExportTarget
{
    wxString path;
    ExportFormat format = ExportFormat::Html;
    // the name got the filter's extension: it may now name a file the save
    // dialog did not ask about
    bool extensionAdded = false;
};

// A name ending in ".html" or ".csv" (in any case) keeps its type; any
// other gets the extension of the chosen filter.
ExportTarget ResolveExportTarget(const wxString& chosen, ExportFormat filter);

// "Die Datei NAME gibt es schon. Ersetzen?" for the file's name
wxString ExportReplaceQuestion(const wxString& path);

struct ExportWriteResult
{
    bool ok = false;
    wxString reason;  // German, for the report of a failure
};

// Writes the bytes through the safe replace of playlists: on failure an
// existing file stays as it was. The reason names a full disk, missing
// permission, a read-only file system or a missing folder in German, any
// other failure in the system's words.
ExportWriteResult WriteExportFile(const wxString& path, const std::string& bytes);

// The entries of a list of labels, each with the tags of the first loaded
// song whose label it names (letter case aside, as ">>" compares); a label
// that names none gets no tags.
std::vector<SongbookEntry> SongbookEntriesOf(const std::vector<wxString>& labels, const LoadedSongs& songs);

// "TITLE.html", the save dialog's first name for a songbook of that title:
// characters no file name on Linux or Windows can hold become "_".
wxString ExportDefaultName(const wxString& title);

// The report of a failed export: of the song list (false) or of a playlist.
wxString ExportFailureMessage(bool playlist, const wxString& reason);

#endif
