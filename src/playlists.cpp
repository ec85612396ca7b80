/*
 * Connects playlist files to wx controls. It fills choices and lists from files through
 * playlistfile, adds songs to a check list while skipping the ones already there, and saves,
 * creates and deletes files, reporting each outcome in German through Report. The steps that copy
 * whole lists catch std::bad_alloc and report a failure instead of stopping, leaving the old file
 * or the target list as it was.
 */
#include "playlists.h"

#include <new>
#include <unordered_set>

#include <wx/msgdlg.h>

#include "playlistfile.h"
#include "quickcontrols.h"
#include "report.h"

namespace
{
const wxString kSaveFailed = wxS("Achtung: Die Playlist konnte nicht gespeichert werden!");

// The songs a save left out, ten at most, one per line, control characters
// shown as '?'.
wxString UnsavedReport(const wxArrayString& unsaved)
{
    wxString text = wxString::Format(wxS("Die Playlist wurde gespeichert, aber %d Songs konnten nicht gespeichert ")
                                     wxS("werden, weil ihr Name mit # beginnt oder Steuerzeichen enth\u00e4lt:\n"),
                                     static_cast<int>(unsaved.size()));
    // At most ten songs are listed; a further line holding an ellipsis stands for the rest.
    for (size_t i = 0; i < unsaved.size() && i < 10; ++i)
    {
        wxString shown = unsaved[i];
        for (size_t k = 0; k < shown.length(); ++k)
        {
            const wxUniChar c = shown[k];
            if (c < 0x20 || c == 0x7F)
                shown[k] = wxUniChar('?');
        }
        text += (i > 0 ? wxS("\n") : wxS("")) + shown;
    }
    if (unsaved.size() > 10)
        text += wxS("\n\u2026");
    return text;
}
}

void GetPlaylists(const wxString& folder, wxControlWithItems* choice)
{
    choice->Clear();
    wxArrayString names = ListPlaylistNames(folder);
    for (wxString& name : names)
        name = ControlText(name);
    if (!names.empty())
        choice->Append(names);
}

void ReadPlaylists(const wxString& path, wxControlWithItems* choice)
{
    wxArrayString lines;
    wxString name;
    if (ReadPlaylistFile(path, lines) && PlaylistNameOf(lines, name))
        choice->Append(ControlText(name));
}

void GetPlaylist(const wxString& path, wxControlWithItems* list)
{
    list->Clear();
    wxArrayString songs;
    bool read = false;
    try
    {
        read = ReadPlaylistSongs(path, songs);
    }
    catch (const std::bad_alloc&)
    {
        // read as a file that cannot be read, which it stays
    }
    // A failed read, including running out of memory, leaves the list empty, since it was cleared
    // first.
    if (read && !songs.empty())
        list->Append(songs);
}

wxArrayString SongsToAdd(const wxArrayString& songs, const std::vector<wxString>& entries, int& already)
{
    // Existing entries and new songs share one set of case-folded keys, so repeats within songs
    // count as already present too: adding "a" and "A" to an empty list adds "a" and counts 1
    // already there.
    std::unordered_set<std::wstring> present;
    for (const wxString& entry : entries)
        present.insert(FoldCase(entry));
    already = 0;
    wxArrayString newSongs;
    for (const wxString& text : songs)
    {
        if (present.insert(FoldCase(text)).second)
            newSongs.Add(text);
        else
            ++already;
    }
    return newSongs;
}

wxString AddedReport(int added, int already)
{
    return wxString::Format(wxS("%d Songs wurden der Playlist hinzugef\u00fcgt.\n%d Songs waren bereits vorhanden ")
                            wxS("und wurden nicht hinzugef\u00fcgt."),
                            added, already);
}

namespace
{
void AddSongs(const wxArrayString& songs, wxCheckListBox* target)
{
    std::vector<wxString> entries;
    entries.reserve(target->GetCount());
    for (unsigned int i = 0; i < target->GetCount(); ++i)
        entries.push_back(target->GetString(i));
    int already = 0;
    const wxArrayString newSongs = SongsToAdd(songs, entries, already);
    // The report is shown even when nothing was added.
    if (!newSongs.empty())
        target->Append(newSongs);
    Report(AddedReport(static_cast<int>(newSongs.size()), already));
}

void AddMarkedSongs(wxCheckListBox* source, wxCheckListBox* target)
{
    wxArrayString marked;
    for (unsigned int i = 0; i < source->GetCount(); ++i)
        if (source->IsChecked(i))
            marked.Add(source->GetString(i));
    AddSongs(marked, target);
}
}

void AddSongsToPlaylist(wxCheckListBox* source, wxCheckListBox* target)
{
    try
    {
        AddMarkedSongs(source, target);
    }
    catch (const std::bad_alloc&)
    {
        // nothing was added: the songs go in at once, after everything else
        Report(wxS("Nicht genug Arbeitsspeicher, um die Songs hinzuzuf\u00fcgen."));
    }
}

void AddSongsToPlaylist(const wxArrayString& songs, wxCheckListBox* target)
{
    try
    {
        AddSongs(songs, target);
    }
    catch (const std::bad_alloc&)
    {
        // nothing was added: the songs go in at once, after everything else
        Report(wxS("Nicht genug Arbeitsspeicher, um die Songs hinzuzuf\u00fcgen."));
    }
}

void WritePlaylist(wxString name, wxString folder, wxCheckListBox* list)
{
    // The outcome is dropped; SavePlaylist has already reported it.
    SavePlaylist(name, folder, list);
}

SaveOutcome SavePlaylist(const wxString& name, const wxString& folder, wxCheckListBox* list)
{
    SaveOutcome outcome = SaveOutcome::Failed;
    wxArrayString unsaved;
    try
    {
        wxArrayString songs;
        // songs collects the entries in list order, the order in which the file stores them.
        songs.reserve(list->GetCount());
        for (unsigned int i = 0; i < list->GetCount(); ++i)
            songs.Add(list->GetString(i));
        // A bad name and a failed write both leave the outcome as Failed.
        if (SavePlaylistFile(folder, name, songs, &unsaved) == PlaylistFileStatus::Done)
            outcome = unsaved.empty() ? SaveOutcome::Saved : SaveOutcome::SavedInPart;
    }
    catch (const std::bad_alloc&)
    {
        // the old file is kept: it is replaced only once the new one is whole
        unsaved.Clear();
    }
    if (outcome == SaveOutcome::Saved)
        Report(wxS("Playlist erfolgreich gespeichert!"));
    else if (outcome == SaveOutcome::SavedInPart)
        Report(UnsavedReport(unsaved));
    else
        Report(kSaveFailed);
    return outcome;
}

bool WritePlaylist(wxString name, wxString folder)
{
    // CreatePlaylistFile never replaces a file, so a playlist that already exists fails here and
    // gets the failure message.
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
    // No is the default button, so pressing Enter does not delete the file.
    const int answer = wxMessageBox(wxS("Soll die Playlist ") + name +
                                        wxS(" wirklich gel\u00f6scht werden? \nDie Datei wird dabei ")
                                        wxS("unwiederruflich von der Festplatte entfernt!"),
                                    wxS("Wirklich entfernen?"), wxYES_NO | wxICON_QUESTION | wxNO_DEFAULT, nullptr);
    // Any answer other than yes, including closing the box, returns false with no report.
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
