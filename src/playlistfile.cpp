/*
 * Builds, parses, reads, lists and writes playlist files. Writing runs from PlaylistFileLines
 * through PlaylistFileBytes, which encodes the header as typed text and each song through
 * SongLineBytes, to WritePlaylistFile, which checks the name with PlaylistPath before any byte is
 * written. Reading goes through ReadTextLines with the same limits. ReadPlaylistSongs also records
 * each song's encoding with RememberLineOrigin, so that a later save writes the song back in the
 * same bytes. One comment rule, IsSongLine, serves both the readers and PlaylistCanHold.
 */
#include "playlistfile.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/textbuf.h>

#include "labelbytes.h"
#include "nameorder.h"
#include "paths.h"
#include "safefile.h"
#include "textdecode.h"
#include "textread.h"

namespace
{
const wxString kBar = wxS("######################################");

// Comment rule: every line that does not begin with '#' is a song.
bool IsSongLine(const wxString& line)
{
    return !line.StartsWith(wxS("#"));
}
}

wxArrayString PlaylistFileLines(const wxString& name, const wxArrayString& songs)
{
    wxArrayString lines;
    // Seven header lines come before the songs.
    lines.reserve(songs.size() + 7);
    lines.Add(kBar);
    lines.Add(wxS("#Cantavo Playlist Format v1.0"));
    lines.Add(wxS("#Playlist \"") + name + wxString::Format(wxS("\" with %d Songs."), static_cast<int>(songs.size())));
    lines.Add(wxS("#Erstellt mit Cantavo DuzedaziZodava"));
    lines.Add(kBar);
    lines.Add(wxS("#Name: ") + name);
    lines.Add(wxS("#Songs:"));
    for (const wxString& song : songs)
        lines.Add(song);
    return lines;
}

wxArrayString PlaylistSongLines(const wxArrayString& lines)
{
    wxArrayString songs;
    for (const wxString& line : lines)
        if (IsSongLine(line))
            songs.Add(line);
    return songs;
}

bool PlaylistNameOf(const wxArrayString& lines, wxString& name)
{
    // Because of i + 1 < size, a "#Name:" on the last line is never taken. A file written with no
    // songs still ends in "#Songs:", so its name line is never the last one.
    for (size_t i = 0; i + 1 < lines.size(); ++i)
    {
        if (lines[i].StartsWith(wxS("#Name:")))
        {
            // "#Name: Rock" and "#Name:Rock" both give "Rock". A bare "#Name:" is six characters
            // long, so it gives an empty name and true.
            name = lines[i].Mid(lines[i].length() > 6 && lines[i][6] == wxS(' ') ? 7 : 6);
            return true;
        }
    }
    return false;
}

bool PlaylistCanHold(const wxString& song)
{
    if (!IsSongLine(song))
        return false;
    for (const wxUniChar c : song)
        if (c == 0 || c == kNulInControls || c == wxUniChar('\r') || c == wxUniChar('\n'))
            return false;
    return true;
}

wxString ControlText(const wxString& text)
{
    // Text without NUL is returned as it is.
    if (text.find(wxUniChar(0)) == wxString::npos)
        return text;
    wxString shown(text);
    for (size_t i = 0; i < shown.length(); ++i)
        if (shown[i] == wxUniChar(0))
            shown[i] = wxUniChar(kNulInControls);
    return shown;
}

bool PlaylistPath(const wxString& folder, const wxString& name, wxString& path)
{
    if (!IsPlainFileName(name))
        return false;
    path = JoinPath(folder, name + wxS(".kvl"));
    return true;
}

wxString PlaylistHeadingText(const wxString& name, unsigned int count)
{
    return wxS("   Playlist \"") + name + wxS("\"") + wxString::Format(wxS(" (%d Songs):"), static_cast<int>(count));
}

bool ReadPlaylistFile(const wxString& path, wxArrayString& lines)
{
    return ReadTextLines(path, lines, kPlaylistFileLimit, LineDecoder::ForLocale(), nullptr, kPlaylistLineLimit);
}

bool ReadPlaylistSongs(const wxString& path, wxArrayString& songs)
{
    wxArrayString lines;
    std::vector<TextEncoding> encodings;
    if (!ReadTextLines(path, lines, kPlaylistFileLimit, LineDecoder::ForLocale(), &encodings, kPlaylistLineLimit))
        return false;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (!IsSongLine(lines[i]))
            continue;
        // The song is remembered under its shown text, after ControlText, because that is the text
        // the list later hands back for saving.
        songs.Add(ControlText(lines[i]));
        LineOrigin origin;
        // The encoding is looked up under the same index as the line, i, and not under the song's
        // place in songs.
        origin.first = encodings[i];
        origin.firstLength = wxString::npos;
        RememberLineOrigin(songs.Last(), origin);
    }
    return true;
}

wxArrayString ListPlaylistNames(const wxString& folder)
{
    wxArrayString names;
    // Silences wx error logging while listing: a folder that cannot be opened or read just gives
    // no names.
    wxLogNull quiet;
    if (folder.empty() || !wxDirExists(folder))
        return names;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return names;
    wxArrayString files;
    wxString file;
    // Only files matching "*.kvl" directly in the folder are taken; folders are not.
    for (bool more = dir.GetFirst(&file, wxS("*.kvl"), wxDIR_FILES); more; more = dir.GetNext(&file))
        files.Add(file);
    // The file names are sorted, not the playlist names, so the result follows file-name order.
    SortNames(files);
    for (const wxString& file : files)
    {
        wxArrayString lines;
        wxString name;
        // A file that cannot be read, or that has no name line, adds nothing, so there can be
        // fewer names than files.
        if (ReadPlaylistFile(JoinPath(folder, file), lines) && PlaylistNameOf(lines, name))
            names.Add(name);
    }
    return names;
}

namespace
{
// The file's bytes, each line with the platform's line end: the header as
// typed text, each song as it was read.
std::string PlaylistFileBytes(const wxString& name, const wxArrayString& songs)
{
    // The platform's line end, as UTF-8 bytes.
    const std::string eol(wxString(wxTextBuffer::GetEOL()).utf8_str().data());
    const wxArrayString lines = PlaylistFileLines(name, songs);
    // The header is as long as PlaylistFileLines makes it (seven lines); everything after it is a
    // song.
    const size_t header = lines.size() - songs.size();
    std::string bytes;
    for (size_t i = 0; i < lines.size(); ++i)
        bytes += (i < header ? EncodeTyped(lines[i]) : SongLineBytes(lines[i])) + eol;
    return bytes;
}


// write takes a path, the data and its length, and gives false on failure. A bad name returns
// BadName before anything is written.
template <class Write>
PlaylistFileStatus WritePlaylistFile(const wxString& folder, const wxString& name, const wxArrayString& songs,
                                     Write write)
{
    wxString path;
    if (!PlaylistPath(folder, name, path))
        return PlaylistFileStatus::BadName;
    const std::string bytes = PlaylistFileBytes(name, songs);
    if (!write(path, bytes.data(), bytes.size()))
        return PlaylistFileStatus::Failed;
    return PlaylistFileStatus::Done;
}
}

PlaylistFileStatus SavePlaylistFile(const wxString& folder, const wxString& name, const wxArrayString& songs,
                                    wxArrayString* unsaved)
{
    wxArrayString held;
    held.reserve(songs.size());
    for (const wxString& song : songs)
    {
        if (PlaylistCanHold(song))
            held.Add(song);
        else if (unsaved)
            unsaved->Add(song);
    }
    return WritePlaylistFile(folder, name, held, [](const wxString& path, const char* data, size_t length) {
        // The old file is replaced only through ReplaceFileContents, which receives the whole byte
        // string at once.
        return ReplaceFileContents(path, data, length);
    });
}

PlaylistFileStatus CreatePlaylistFile(const wxString& folder, const wxString& name)
{
    // With no songs, the file holds only the seven header lines, with a count of 0.
    // CreateFileExclusively is passed directly as the writer.
    return WritePlaylistFile(folder, name, wxArrayString(), CreateFileExclusively);
}

PlaylistFileStatus RemovePlaylistFile(const wxString& folder, const wxString& name)
{
    wxString path;
    // The same name check as for saving: a name that could not be saved cannot address a file to
    // remove.
    if (!PlaylistPath(folder, name, path))
        return PlaylistFileStatus::BadName;
    return RemoveFileOrLink(path) ? PlaylistFileStatus::Done : PlaylistFileStatus::Failed;
}
