// Playlist files without a display: the format on lines (what the writer
// writes and what the two readers take from a file), and reading, listing,
// saving, creating and removing the files, each with a status for the
// caller to report.
#ifndef DUZEDAZIZODAVA_PLAYLISTFILE_H
#define DUZEDAZIZODAVA_PLAYLISTFILE_H

#include <wx/arrstr.h>
#include <wx/string.h>

// The seven header lines, then one line per song, as the writer writes them.
wxArrayString PlaylistFileLines(const wxString& name, const wxArrayString& songs);

// Comment rule: every line that does not begin with '#' is a song.
wxArrayString PlaylistSongLines(const wxArrayString& lines);

// Name rule: the first line beginning with "#Name:", the file's last line
// excepted: what follows "#Name:", less one blank if one follows the colon.
// False when there is none.
bool PlaylistNameOf(const wxArrayString& lines, wxString& name);

// FOLDER, separator, NAME.kvl; false (and no path) for a name holding a
// path separator, which would address a file outside the folder, or a
// control character.
bool PlaylistPath(const wxString& folder, const wxString& name, wxString& path);

// GTK and Windows controls end a text at NUL: in the lists and choices each
// NUL of a song or a name stands as U+001A, another control character, so
// that the entry still addresses no file and still cannot be saved.
constexpr wxUniChar::value_type kNulInControls = 0x1A;
wxString ControlText(const wxString& text);

// Whether a song line reads back as the same song: not when it begins with
// '#' (a comment) or holds NUL (or its stand-in), CR or LF.
bool PlaylistCanHold(const wxString& song);

// The heading above the playlist list: the selected name and the count.
wxString PlaylistHeadingText(const wxString& name, unsigned int count);

enum class PlaylistFileStatus
{
    Done,
    BadName,  // the name addresses no file
    Failed
};

// The lines of a playlist file; false when it cannot be read or is longer
// than kPlaylistFileLimit.
bool ReadPlaylistFile(const wxString& path, wxArrayString& lines);

// The song lines of a playlist file, each remembered with the encoding it
// was read in, so that a save writes it back as it was; false as above.
bool ReadPlaylistSongs(const wxString& path, wxArrayString& songs);

// The names of the playlist files ("*.kvl", plain and visible, directly in
// the folder) in name order (nameorder.h); files without a name line give none.
wxArrayString ListPlaylistNames(const wxString& folder);

// Replaces the playlist's file by the header and the songs once they are
// written whole; a read-only file is not replaced. The name goes in as
// typed text, each song in the encoding it was read in. Songs a playlist
// line cannot hold (PlaylistCanHold) are left out and, if asked, listed in
// unsaved.
PlaylistFileStatus SavePlaylistFile(const wxString& folder, const wxString& name, const wxArrayString& songs,
                                    wxArrayString* unsaved = nullptr);

// A new file holding what saving an empty playlist writes; never replaces.
PlaylistFileStatus CreatePlaylistFile(const wxString& folder, const wxString& name);

PlaylistFileStatus RemovePlaylistFile(const wxString& folder, const wxString& name);

#endif
