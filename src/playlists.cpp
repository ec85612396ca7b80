#include "playlists.h"

#include <unordered_set>

#include <wx/msgdlg.h>

#include "playlistfile.h"
#include "quickcontrols.h"

namespace
{
void Report(const wxString& text)
{
    wxMessageBox(text, wxASCII_STR(wxMessageBoxCaptionStr), wxOK | wxCENTRE | wxICON_NONE, nullptr);
}

const wxString kSaveFailed = wxS("Achtung: Die Playlist konnte nicht gespeichert werden!");
}

void GetPlaylists(const wxString& folder, wxControlWithItems* choice)
{
    choice->Clear();
    const wxArrayString names = ListPlaylistNames(folder);
    if (!names.empty())
        choice->Append(names);
}

void ReadPlaylists(const wxString& path, wxControlWithItems* choice)
{
    wxArrayString lines;
    wxString name;
    if (ReadPlaylistFile(path, lines) && PlaylistNameOf(lines, name))
        choice->Append(name);
}

void GetPlaylist(const wxString& path, wxControlWithItems* list)
{
    list->Clear();
    wxArrayString songs;
    if (ReadPlaylistSongs(path, songs) && !songs.empty())
        list->Append(songs);
}

void AddSongsToPlaylist(wxCheckListBox* source, wxCheckListBox* target)
{
    std::unordered_set<std::wstring> present;
    for (unsigned int i = 0; i < target->GetCount(); ++i)
        present.insert(FoldCase(target->GetString(i)));
    int added = 0;
    int already = 0;
    wxArrayString newSongs;
    for (unsigned int i = 0; i < source->GetCount(); ++i)
    {
        if (!source->IsChecked(i))
            continue;
        const wxString text = source->GetString(i);
        if (present.insert(FoldCase(text)).second)
        {
            newSongs.Add(text);
            ++added;
        }
        else
        {
            ++already;
        }
    }
    if (!newSongs.empty())
        target->Append(newSongs);
    Report(wxString::Format(wxS("%d Songs wurden der Playlist hinzugef\u00fcgt.\n%d Songs waren bereits vorhanden ")
                            wxS("und wurden nicht hinzugef\u00fcgt."),
                            added, already));
}

void WritePlaylist(wxString name, wxString folder, wxCheckListBox* list)
{
    SavePlaylist(name, folder, list);
}

bool SavePlaylist(const wxString& name, const wxString& folder, wxCheckListBox* list)
{
    wxArrayString songs;
    songs.reserve(list->GetCount());
    for (unsigned int i = 0; i < list->GetCount(); ++i)
        songs.Add(list->GetString(i));
    const bool saved = SavePlaylistFile(folder, name, songs) == PlaylistFileStatus::Done;
    if (saved)
        Report(wxS("Playlist erfolgreich gespeichert!"));
    else
        Report(kSaveFailed);
    return saved;
}

bool WritePlaylist(wxString name, wxString folder)
{
    const bool created = CreatePlaylistFile(folder, name) == PlaylistFileStatus::Done;
    if (created)
        Report(wxS("Die Playlist \"") + name +
               wxS("\" wurde erstellt, ist allerdings noch leer!\nSongs werden erst nach klick auf ")
               wxS("\"Playlist speichern\" gespeichert."));
    else
        Report(wxS("Die Playlist \"") + name +
               wxS("\" konnte nicht erstellt werden.\nEine Andere Playlist mit diesem Namen existiert ")
               wxS("bereits oder das Verzeichnis existiert nicht!"));
    return created;
}

bool DeletePlaylist(wxString name, wxString folder)
{
    const int answer = wxMessageBox(wxS("Soll die Playlist ") + name +
                                        wxS(" wirklich gel\u00f6scht werden? \nDie Datei wird dabei ")
                                        wxS("unwiederruflich von der Festplatte entfernt!"),
                                    wxS("Wirklich entfernen?"), wxYES_NO | wxICON_QUESTION | wxNO_DEFAULT, nullptr);
    if (answer != wxYES)
        return false;
    const bool removed = RemovePlaylistFile(folder, name) == PlaylistFileStatus::Done;
    if (removed)
        Report(wxS("Die Playlist \"") + name + wxS("\" wurde erfolgreich von der Festplatte gel\u00f6scht!"));
    else
        Report(wxS("Die Playlist \"") + name +
               wxS("\" konnte nicht gel\u00f6scht werden!\nDie Datei ist nicht vorhanden oder kann nicht ")
               wxS("zugegriffen werden."));
    return removed;
}
