// A song library in a scratch folder, loaded into the window as the
// "Lade Songs" button does.
#ifndef DUZEDAZIZODAVA_TESTS_SONGLIBRARY_H
#define DUZEDAZIZODAVA_TESTS_SONGLIBRARY_H

#include <string>
#include <vector>

#include <wx/filename.h>

#include "functions.h"
#include "main.h"
#include "testutil.h"

// Builds the smallest song text the loader accepts: title and artist headers, then tags inserted
// verbatim, so each extra tag line must bring its own trailing newline, then two notes and the end
// marker.
inline std::string SongText(const std::string& artist, const std::string& title, const std::string& tags = "")
{
    return "#TITLE:" + title + "\n#ARTIST:" + artist + "\n" + tags + ": 0 4 60 la\n: 4 4 62 la\nE\n";
}

class SongLibrary : public FrameTest
{
protected:
    // Writes the song below the scratch folder, creating the missing parent folders first, so rel
    // may name nested folders.
    void Song(const char* rel, const std::string& artist, const std::string& title, const std::string& tags = "")
    {
        const wxString path = songs / rel;
        MakeDirs(wxFileName(path).GetPath());
        WriteBytes(path, SongText(artist, title, tags));
    }
    // Fills the song list, tag choice, value choice and value lists straight from the scratch
    // folder, without sending any event to the frame.
    void Load()
    {
        GetAllSongs(songs.Path(), frame->SongList, frame->TagChoice, frame->TagValueChoice, frame->TagValueLists);
    }
    std::vector<wxString> Songs() { return Items(frame->SongList); }
    std::vector<wxString> Tags() { return Items(frame->TagChoice); }

    ScratchDir songs;
};

#endif
