#include "functions.h"

#include "songload.h"

void GetAllSongs(const wxString& folder, wxCheckListBox* songList, wxChoice* tagChoice,
                 wxChoice* tagValueChoice, std::vector<wxArrayString>& tagValueLists)
{
    LoadAllSongs(folder, songList, tagChoice, tagValueChoice, tagValueLists);
}

void GetAllTextfiles(const wxString& folder, wxCheckListBox* songList, wxChoice* tagChoice,
                     wxChoice* tagValueChoice, std::vector<wxArrayString>& tagValueLists)
{
    AppendSongs(folder, false, songList, tagChoice, tagValueChoice, tagValueLists);
}

void ReadTextfile(const wxString& path, wxCheckListBox* songList, wxChoice* tagChoice,
                  wxChoice* tagValueChoice, std::vector<wxArrayString>& tagValueLists)
{
    AppendSongs(path, true, songList, tagChoice, tagValueChoice, tagValueLists);
}
