// The encodings the songs of a playlist were read in. A song line of a
// playlist file is meant to hold the very bytes of the header lines its
// label came from (or of the playlist line it was loaded from), so that the
// game finds the song by the same bytes: a save writes each part back in
// the encoding it was read in.
#ifndef DUZEDAZIZODAVA_LABELBYTES_H
#define DUZEDAZIZODAVA_LABELBYTES_H

#include <cstddef>
#include <string>

#include <wx/string.h>

#include "textdecode.h"

// How one line of text was read: its first part (the artist of a song
// label, or the whole of a playlist line) and its second part (the title).
struct LineOrigin
{
    TextEncoding first = TextEncoding::Utf8;
    TextEncoding second = TextEncoding::Utf8;
    std::size_t firstLength = 0;  // in characters; npos: the line is one part
};

// The origin of a song label: artist, " : ", title.
LineOrigin LabelOrigin(TextEncoding artist, std::size_t artistLength, TextEncoding title);

// Remembers, for the rest of the run, how a text was read; the last reading
// of a text counts. Text read as UTF-8 throughout needs no memory.
void RememberLineOrigin(const wxString& text, const LineOrigin& origin);

// The bytes of a song line: each remembered part in its encoding, anything
// else in UTF-8.
std::string SongLineBytes(const wxString& text);

#endif
