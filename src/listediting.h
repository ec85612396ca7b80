// The menu "Bearbeiten" and the ways to edit the two lists by hand: undo
// and redo, the keys, double-click, dragging songs over, a random pick.
#ifndef DUZEDAZIZODAVA_LISTEDITING_H
#define DUZEDAZIZODAVA_LISTEDITING_H

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/checklst.h>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/textentry.h>

#include "playlisthistory.h"
#include "textundo.h"

class MyFrame;

extern const int idUndo;
extern const int idRedo;
extern const int idRandomPick;

// The menu "Bearbeiten"; its items do nothing until a ListEditing serves them.
wxMenu* CreateEditMenu();

// Where a folder dialog opens: at the folder in its field when there is
// one, else at the home folder.
wxString FolderDialogStart(const wxString& field);

// Makes the change on the list: the entries at the positions it takes out
// go, then the entries it puts in come, unmarked, where the list's order
// places them (so the positions of those are only hints).
void ApplyToList(wxCheckListBox* list, const ListChange& change);

// The change with the entries it takes out where the list holds them now:
// at their positions, or where an entry has moved (the list orders entries
// of equal sort keys its own way), at the nearest position holding its
// text; an entry found nowhere stays out of it.
ListChange FoundIn(const wxCheckListBox* list, const ListChange& change);

// The random pick draws from this seed from now on (the tests' way to know
// the pick).
void SeedRandomPick(uint32_t seed);

class ListEditing : public wxEvtHandler
{
public:
    // The frame's controls and menu bar are there already.
    explicit ListEditing(MyFrame* frame);
    ~ListEditing() override;
    ListEditing(const ListEditing&) = delete;
    ListEditing& operator=(const ListEditing&) = delete;

    // A change made to the playlist list; one step, unless it is an undo or
    // a redo being made.
    void Applied(const ListChange& change);
    // A playlist loaded or made: no steps, and the list is as in its file.
    void Restart();
    // A save went through; whole: every entry is in the file.
    void Saved(bool whole);
    // The list differs from its file.
    bool Changed() const;

    // ">>": the marked songs, shown or hidden, that the playlist list lacks
    // go in as one step, and a report tells how many.
    void AddMarkedSongs();
    // The songs that the playlist list lacks go in as one step.
    void AddSongs(const wxArrayString& songs, bool report);
    // The marked entries go out as one step; where none is marked and
    // orSelected, the selected one.
    void RemoveMarked(bool orSelected);

    void Undo();
    void Redo();
    // Switches undo and redo on or off by what they would act on now.
    void UpdateMenu();

private:
    struct Field
    {
        wxWindow* window;
        wxTextEntryBase* entry;
        TextUndo undo;
        bool showing = false;  // an undo or redo is being shown
    };

    Field* FocusedField();
    Field* FieldOf(wxObject* object);
    void Show(Field& field, const TextUndo::Shown& shown);
    void Replay(const ListChange& change);
    bool CanPick();
    void RandomPick();
    // as a click on the button does, unless the button is off
    void Press(int id);
    // the song in that row goes in, as a double-click adds it
    void AddRow(int row);
    void Drop(int row);

    void OnMenu(wxCommandEvent& event);
    void OnUpdateMenu(wxUpdateUIEvent& event);
    void OnFocus(wxChildFocusEvent& event);
    void OnFrameKey(wxKeyEvent& event);
    void OnFieldText(wxCommandEvent& event);
    void OnFieldEnter(wxCommandEvent& event);
    void OnSongKey(wxKeyEvent& event);
    void OnPlaylistKey(wxKeyEvent& event);
    void OnSongDoubleClick(wxCommandEvent& event);
    void OnSongMouse(wxMouseEvent& event);

    MyFrame* m_frame;
    PlaylistHistory m_history;
    std::vector<std::unique_ptr<Field>> m_fields;
    bool m_replaying = false;
    // a drag from the song list: the row pressed, and whether the mouse
    // went far enough for a drag
    int m_dragRow = wxNOT_FOUND;
    wxPoint m_dragStart;
    bool m_dragging = false;
};

#endif
