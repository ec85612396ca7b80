// "Lade Songs" as the window runs it: the song list and the tag lists are
// replaced only when the load is complete, and a load that takes longer
// than a moment shows its progress and can be cancelled.
#ifndef DUZEDAZIZODAVA_SONGLOAD_H
#define DUZEDAZIZODAVA_SONGLOAD_H

#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/progdlg.h>
#include <wx/string.h>

class LoadedSongs;

// Does what GetAllSongs does; false when the user cancelled, and then the
// list, the tag choice and the table are exactly as they were. Every song
// listed also goes into loaded, if given, with its tags.
bool LoadAllSongs(const wxString& folder, wxCheckListBox* songList, wxChoice* tagChoice, wxChoice* tagValueChoice,
                  std::vector<wxArrayString>& tagValueLists, LoadedSongs* loaded = nullptr);

// Appends the songs of the folder, or the one song file, to the list, with
// no progress shown; without a tag filter, the tags met go to the tag
// choice and the table. Memory running out is reported and changes nothing.
void AppendSongs(const wxString& path, bool oneFile, wxCheckListBox* songList, wxChoice* tagChoice,
                 wxChoice* tagValueChoice, std::vector<wxArrayString>& tagValueLists);

// How long a load runs before its progress dialog shows (about a second).
void SetSlowLoadDelay(int milliseconds);

// Called with the progress dialog each time it is brought up to date; for
// tests, which answer it as a user would.
void SetLoadProgressHook(std::function<void(wxGenericProgressDialog&)> hook);

#endif
