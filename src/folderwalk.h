// Walking a song folder for its song files: one walk per system, in
// folderwalk_linux.cpp and folderwalk_windows.cpp; no display.
#ifndef DUZEDAZIZODAVA_FOLDERWALK_H
#define DUZEDAZIZODAVA_FOLDERWALK_H

#include <wx/string.h>

#include "textread.h"

// Where the walk hands the song files it opens.
class SongFileSink
{
public:
    virtual ~SongFileSink() = default;
    // every song file, in the walk's order
    virtual void Add(ReadOnlyFile&& file) = 0;
    // true once the walk is to end; asked often
    virtual bool Stopped() const = 0;
    // For a walk out of file handles: hands over what it holds and waits
    // until every file handed over is closed. False when the walk is to end.
    virtual bool FreeHandles() = 0;
};

// Opens the "*.txt" files of every subfolder of the folder, at any depth,
// depth first: a folder's own files before its subfolders, a subfolder's
// whole tree before its next sibling; the folder's own files are not opened.
// Each folder's files and subfolders are taken in name order (nameorder.h).
// Hidden entries are passed over, and each folder is entered at most once,
// however many links lead to it. Few folders are open at any depth.
void WalkSongFolder(const wxString& folder, SongFileSink& sink);

#endif
