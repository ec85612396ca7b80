/*
 * Connects the frame's text fields, song list and playlist list to undo and redo, to keyboard
 * shortcuts, to adding songs by double-click or drag, and to random marking. Each text field has
 * its own TextUndo. The playlist has one history of ListChange records, fed through Applied
 * whenever the frame applies a change. A change is replayed through FoundIn so that it matches
 * what the list holds now. Undo and Redo act on the focused field if there is one and on the
 * playlist history otherwise, and the menu's state is refreshed after each step.
 */
#include "listediting.h"

#include <algorithm>
#include <new>
#include <random>
#include <string>
#include <unordered_map>

#include <wx/filefn.h>
#include <wx/log.h>
#include <wx/numdlg.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#else
#include <wx/renderer.h>
#endif

#include "listmarks.h"
#include "main.h"
#include "playlists.h"
#include "quickcontrols.h"
#include "randompick.h"
#include "report.h"
#include "songsearchview.h"

// Menu ids used by CreateEditMenu and by the handlers bound in the constructor; wxNewId gives each
// one its own value.
const int idUndo = wxNewId();
const int idRedo = wxNewId();
const int idRandomPick = wxNewId();

namespace
{
std::mt19937& PickGenerator()
{
    // Seeded once from random_device on first use; SeedRandomPick can reseed it so that later
    // picks repeat.
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

bool IsEnter(int key)
{
    return key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
}

// Whether the pointer is over the text of a row (not its check box), and
// over which row.
int RowTextAtPointer(wxCheckListBox* list)
{
    // HitTest finds the row under the pointer at any x; the platform branches below then decide
    // whether the check box was hit.
    const wxPoint at = list->ScreenToClient(wxGetMousePosition());
    const int row = list->HitTest(at);
    if (row == wxNOT_FOUND)
        return wxNOT_FOUND;
#ifdef __WXGTK__
    GtkTreeView* view = list->m_treeview;
    int binX = 0;
    int binY = 0;
    // Tree view hits are reckoned in the bin window's coordinates, so that window's offset within
    // the widget is taken off the client point.
    gdk_window_get_geometry(gtk_tree_view_get_bin_window(view), &binX, &binY, nullptr, nullptr);
    GtkTreeViewColumn* column = nullptr;
    if (!gtk_tree_view_get_path_at_pos(view, at.x - binX, at.y - binY, nullptr, &column, nullptr, nullptr))
        return wxNOT_FOUND;
    // the check boxes are the first column, the text the last
    const int columns = static_cast<int>(gtk_tree_view_get_n_columns(view));
    // Only a hit in the last column counts, so a press on the check box column gives wxNOT_FOUND.
    return column == gtk_tree_view_get_column(view, columns - 1) ? row : wxNOT_FOUND;
#else
    // the check box is drawn at the row's left edge, one pixel in
    return at.x > wxRendererNative::Get().GetCheckBoxSize(list).x + 1 ? row : wxNOT_FOUND;
#endif
}

// Whether the event being handled is a key press: GTK's list turns Enter
// into the double-click event.
bool FromKeyboard()
{
#ifdef __WXGTK__
    // gtk_get_current_event returns a copy, or null outside event handling, so it is freed once
    // its type has been read.
    GdkEvent* current = gtk_get_current_event();
    const bool key = current && current->type == GDK_KEY_PRESS;
    if (current)
        gdk_event_free(current);
    return key;
#else
    // Other ports count as the mouse, so OnSongDoubleClick always checks the pointer there.
    return false;
#endif
}

std::vector<wxString> Entries(const wxCheckListBox* list)
{
    std::vector<wxString> entries;
    entries.reserve(list->GetCount());
    for (unsigned int i = 0; i < list->GetCount(); ++i)
        entries.push_back(list->GetString(i));
    return entries;
}
}

wxMenu* CreateEditMenu()
{
    wxMenu* menu = new wxMenu(wxEmptyString, 0);
    wxMenuItem* undo = menu->Append(idUndo, wxS("&R\u00fcckg\u00e4ngig\tCtrl+Z"));
    wxMenuItem* redo = menu->Append(idRedo, wxS("&Wiederholen\tCtrl+Y"));
    // A second accelerator for redo, matching the Ctrl+Shift+Z test in OnFrameKey.
    redo->AddExtraAccel(wxAcceleratorEntry(wxACCEL_CTRL | wxACCEL_SHIFT, 'Z', idRedo));
    menu->AppendSeparator();
    wxMenuItem* pick = menu->Append(idRandomPick, wxS("&Zufallsauswahl \u2026"));
    // All three start disabled; UpdateMenu and OnUpdateMenu enable them once there is something to
    // undo, redo or pick.
    for (wxMenuItem* item : {undo, redo, pick})
        item->Enable(false);
    return menu;
}

wxString FolderDialogStart(const wxString& field)
{
    {
        // Any log output of the existence test stays hidden; the braces end the silence before the
        // fallback.
        wxLogNull quiet;
        // An empty field, or a folder that does not exist, falls back to the home folder.
        if (!field.empty() && wxDirExists(field))
            return field;
    }
    return wxGetHomeDir();
}

void ApplyToList(wxCheckListBox* list, const ListChange& change)
{
    if (!change.removed.empty())
    {
        BulkListChange bulk(list);
        // Removed positions are taken as ascending. Walking them from the back keeps the earlier
        // positions valid after each Delete, and a position past the end is passed over.
        for (auto it = change.removed.rbegin(); it != change.removed.rend(); ++it)
            if (it->first < list->GetCount())
                list->Delete(static_cast<unsigned int>(it->first));
    }
    if (!change.inserted.empty())
    {
        wxArrayString added;
        added.reserve(change.inserted.size());
        // Only the texts of inserted are used: they go to the end of the list, whatever positions
        // their entries carry.
        for (const auto& entry : change.inserted)
            added.Add(entry.second);
        // Redrawing waits until the whole batch is appended.
        wxWindowUpdateLocker noDrawing(list);
        list->Append(added);
    }
}

// Maps a recorded change onto the list as it is now. Each removed entry is looked for by its text,
// first at its recorded position and otherwise at the nearest free row holding that text. An entry
// with no match is dropped. The inserted entries are kept as given.
ListChange FoundIn(const wxCheckListBox* list, const ListChange& change)
{
    const size_t count = list->GetCount();
    // taken marks the rows already claimed, so two removed entries with the same text never claim
    // one row.
    std::vector<char> taken(count, 0);
    std::vector<const std::pair<size_t, wxString>*> missed;
    for (const auto& entry : change.removed)
    {
        // For removed (3, A): if row 3 holds A it is claimed at once; if row 3 holds B, the entry
        // waits for the nearest-match search below.
        if (entry.first < count && !taken[entry.first] &&
            list->GetString(static_cast<unsigned int>(entry.first)) == entry.second)
            taken[entry.first] = 1;
        else
            missed.push_back(&entry);
    }
    if (!missed.empty())
    {
        // the positions of each text, ascending
        std::unordered_map<std::wstring, std::vector<size_t>> where;
        // Only unclaimed rows are indexed, each text with its positions in ascending order.
        for (size_t i = 0; i < count; ++i)
            if (!taken[i])
                where[list->GetString(static_cast<unsigned int>(i)).ToStdWstring()].push_back(i);
        for (const auto* entry : missed)
        {
            const auto found = where.find(entry->second.ToStdWstring());
            if (found == where.end())
                continue;
            // count stands for none found. Distances are computed without unsigned underflow. A
            // tie keeps the lower row: for entry 5 with A at rows 3 and 7, both 2 away, row 7 is
            // not strictly closer, so row 3 stays.
            size_t best = count;
            for (size_t at : found->second)
                if (!taken[at] && (best == count || (at > entry->first ? at - entry->first : entry->first - at) <
                                                        (best > entry->first ? best - entry->first : entry->first - best)))
                    best = at;
            if (best < count)
                taken[best] = 1;
        }
    }
    ListChange found;
    // The result is built by scanning the rows, so its removals come out ascending with their
    // current texts, as ApplyToList needs, whatever order the recorded change had.
    for (size_t i = 0; i < count; ++i)
        if (taken[i])
            found.removed.emplace_back(i, list->GetString(static_cast<unsigned int>(i)));
    found.inserted = change.inserted;
    return found;
}

void SeedRandomPick(uint32_t seed)
{
    PickGenerator().seed(seed);
}

ListEditing::ListEditing(MyFrame* frame) : m_frame(frame)
{
    for (wxTextEntryBase* entry : std::initializer_list<wxTextEntryBase*>{frame->SongFolderText,
                                                                          frame->PlaylistFolderText,
                                                                          frame->SongSearch})
    {
        // window is the same entry seen as a window, for comparing with the focus and with event
        // objects; the undo starts from the text the field holds now.
        std::unique_ptr<Field> field(new Field{dynamic_cast<wxWindow*>(entry), entry, TextUndo(), false});
        field->undo.Reset(entry->GetValue());
        field->window->Bind(wxEVT_TEXT, &ListEditing::OnFieldText, this);
        m_fields.push_back(std::move(field));
    }
    // Enter in either folder field presses the matching load button; see OnFieldEnter.
    for (wxTextCtrl* folder : {frame->SongFolderText, frame->PlaylistFolderText})
        folder->Bind(wxEVT_TEXT_ENTER, &ListEditing::OnFieldEnter, this);

    for (int id : {idUndo, idRedo, idRandomPick})
    {
        frame->Bind(wxEVT_MENU, &ListEditing::OnMenu, this, id);
        frame->Bind(wxEVT_UPDATE_UI, &ListEditing::OnUpdateMenu, this, id);
    }
    // A focus change decides which undo applies, so the menu is refreshed then.
    frame->Bind(wxEVT_CHILD_FOCUS, &ListEditing::OnFocus, this);
    // The char hook reaches the frame before the focused child, so the shortcuts work from any
    // control.
    frame->Bind(wxEVT_CHAR_HOOK, &ListEditing::OnFrameKey, this);

    frame->SongList->Bind(wxEVT_KEY_DOWN, &ListEditing::OnSongKey, this);
    frame->SongList->Bind(wxEVT_LISTBOX_DCLICK, &ListEditing::OnSongDoubleClick, this);
    // Press, motion and release all go to OnSongMouse, which tells them apart by event type.
    frame->SongList->Bind(wxEVT_LEFT_DOWN, &ListEditing::OnSongMouse, this);
    frame->SongList->Bind(wxEVT_MOTION, &ListEditing::OnSongMouse, this);
    frame->SongList->Bind(wxEVT_LEFT_UP, &ListEditing::OnSongMouse, this);
    frame->PlaylistSongList->Bind(wxEVT_KEY_DOWN, &ListEditing::OnPlaylistKey, this);
    UpdateMenu();
}

// The frame's children outlive this: nothing of theirs may call here then.
ListEditing::~ListEditing()
{
    for (const auto& field : m_fields)
        field->window->Unbind(wxEVT_TEXT, &ListEditing::OnFieldText, this);
    // Each Unbind matches a Bind of the constructor with the same handler and id.
    for (wxTextCtrl* folder : {m_frame->SongFolderText, m_frame->PlaylistFolderText})
        folder->Unbind(wxEVT_TEXT_ENTER, &ListEditing::OnFieldEnter, this);
    for (int id : {idUndo, idRedo, idRandomPick})
    {
        m_frame->Unbind(wxEVT_MENU, &ListEditing::OnMenu, this, id);
        m_frame->Unbind(wxEVT_UPDATE_UI, &ListEditing::OnUpdateMenu, this, id);
    }
    m_frame->Unbind(wxEVT_CHILD_FOCUS, &ListEditing::OnFocus, this);
    m_frame->Unbind(wxEVT_CHAR_HOOK, &ListEditing::OnFrameKey, this);
    m_frame->SongList->Unbind(wxEVT_KEY_DOWN, &ListEditing::OnSongKey, this);
    m_frame->SongList->Unbind(wxEVT_LISTBOX_DCLICK, &ListEditing::OnSongDoubleClick, this);
    m_frame->SongList->Unbind(wxEVT_LEFT_DOWN, &ListEditing::OnSongMouse, this);
    m_frame->SongList->Unbind(wxEVT_MOTION, &ListEditing::OnSongMouse, this);
    m_frame->SongList->Unbind(wxEVT_LEFT_UP, &ListEditing::OnSongMouse, this);
    m_frame->PlaylistSongList->Unbind(wxEVT_KEY_DOWN, &ListEditing::OnPlaylistKey, this);
}

void ListEditing::Applied(const ListChange& change)
{
    // A change made by Replay is already in the history, so it is not recorded a second time.
    if (!m_replaying)
        m_history.Record(change);
    UpdateMenu();
}

void ListEditing::Restart()
{
    // Drops every undo and redo step of the playlist; the text fields keep their own steps.
    m_history.Clear();
    UpdateMenu();
}

void ListEditing::Saved(bool whole)
{
    // A whole save marks the present history point as saved; any other save leaves no point marked
    // as saved.
    if (whole)
        m_history.MarkSaved();
    else
        m_history.ForgetSaved();
}

bool ListEditing::Changed() const
{
    return m_history.IsChanged();
}

void ListEditing::AddMarkedSongs()
{
    try
    {
        // a search or the duplicates view hides marked songs, which go too
        if (m_frame->m_songSearch->Narrowed())
        {
            AddSongs(m_frame->m_songSearch->MarkedSongs(), true);
            return;
        }
        // Otherwise the checked rows of the song list are all the marked songs, collected from top
        // to bottom.
        wxArrayString marked;
        for (unsigned int i = 0; i < m_frame->SongList->GetCount(); ++i)
            if (m_frame->SongList->IsChecked(i))
                marked.Add(m_frame->SongList->GetString(i));
        AddSongs(marked, true);
    }
    catch (const std::bad_alloc&)
    {
        Report(wxS("Nicht genug Arbeitsspeicher, um die Songs hinzuzuf\u00fcgen."));
    }
}

void ListEditing::AddSongs(const wxArrayString& songs, bool report)
{
    try
    {
        const std::vector<wxString> entries = m_frame->PlaylistEntries();
        int already = 0;
        // already counts the songs passed over by SongsToAdd, for the report.
        const wxArrayString fresh = SongsToAdd(songs, entries, already);
        // nothing was added if memory runs out before this: the songs go in
        // at once, after everything else
        m_frame->ApplyPlaylistChange(ListChange::Append(entries, std::vector<wxString>(fresh.begin(), fresh.end())));
        if (report)
            Report(AddedReport(static_cast<int>(fresh.size()), already));
    }
    catch (const std::bad_alloc&)
    {
        Report(wxS("Nicht genug Arbeitsspeicher, um die Songs hinzuzuf\u00fcgen."));
    }
}

void ListEditing::RemoveMarked(bool orSelected)
{
    wxCheckListBox* list = m_frame->PlaylistSongList;
    ListChange change;
    for (unsigned int i = 0; i < list->GetCount(); ++i)
        if (list->IsChecked(i))
            change.removed.emplace_back(i, list->GetString(i));
    const int selected = list->GetSelection();
    // Only when no row is checked and orSelected is set, as with the Delete key, does the selected
    // row go on its own.
    if (change.empty() && orSelected && selected != wxNOT_FOUND)
        change.removed.emplace_back(selected, list->GetString(static_cast<unsigned int>(selected)));
    m_frame->ApplyPlaylistChange(change);
}

void ListEditing::Undo()
{
    // A focused text field takes undo for its own text; otherwise the playlist history is used.
    if (Field* field = FocusedField())
        Show(*field, field->undo.Undo());
    else
        Replay(m_history.Undo());
    UpdateMenu();
}

void ListEditing::Redo()
{
    if (Field* field = FocusedField())
        Show(*field, field->undo.Redo());
    else
        Replay(m_history.Redo());
    UpdateMenu();
}

void ListEditing::Replay(const ListChange& change)
{
    // The flag keeps Applied from recording the replayed change. It is cleared on the way out even
    // when ApplyPlaylistChange throws, and the exception is then passed on.
    m_replaying = true;
    try
    {
        m_frame->ApplyPlaylistChange(FoundIn(m_frame->PlaylistSongList, change));
    }
    catch (...)
    {
        m_replaying = false;
        throw;
    }
    m_replaying = false;
}

void ListEditing::UpdateMenu()
{
    wxMenuBar* bar = m_frame->GetMenuBar();
    // Before the menu bar exists, or without the edit menu, there is nothing to enable.
    if (!bar || !bar->FindItem(idUndo))
        return;
    const Field* field = FocusedField();
    bar->Enable(idUndo, field ? field->undo.CanUndo() : m_history.CanUndo());
    bar->Enable(idRedo, field ? field->undo.CanRedo() : m_history.CanRedo());
}

ListEditing::Field* ListEditing::FocusedField()
{
    wxWindow* focus = wxWindow::FindFocus();
    // a field may be made of a text control inside the field's window
    for (wxWindow* w = focus; w && w != m_frame; w = w->GetParent())
        for (const auto& field : m_fields)
            if (field->window == w)
                return field.get();
    return nullptr;
}

ListEditing::Field* ListEditing::FieldOf(wxObject* object)
{
    // The same walk as FocusedField, starting from the object that sent the event.
    for (wxWindow* w = dynamic_cast<wxWindow*>(object); w && w != m_frame; w = w->GetParent())
        for (const auto& field : m_fields)
            if (field->window == w)
                return field.get();
    return nullptr;
}

void ListEditing::Show(Field& field, const TextUndo::Shown& shown)
{
    // the field's own event tells the search what it holds now
    field.showing = true;
    field.entry->SetValue(shown.value);
    // While showing is set, OnFieldText records nothing, so showing an undo state does not become
    // a new step.
    field.showing = false;
    // The caret is placed after the text is set, at the position stored with that state.
    field.entry->SetInsertionPoint(shown.caret);
}

void ListEditing::OnFieldText(wxCommandEvent& event)
{
    // Skipped first, so the field's other handlers still get the event.
    event.Skip();
    Field* field = FieldOf(event.GetEventObject());
    if (!field || field->showing)
        return;
    // what the program puts there is no step of the user's
    if (FocusedField() == field)
        field->undo.Changed(field->entry->GetValue());
    else
        field->undo.Reset(field->entry->GetValue());
    UpdateMenu();
}

void ListEditing::OnFieldEnter(wxCommandEvent& event)
{
    // Any other sender is the playlist folder field, the only other field bound to Enter.
    Press(event.GetEventObject() == m_frame->SongFolderText ? idLoadSongs : idLoadPlaylists);
}

void ListEditing::Press(int id)
{
    wxWindow* button = m_frame->FindWindow(id);
    // A missing or disabled button does nothing, just as a click on it would.
    if (!button || !button->IsEnabled())
        return;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    // The click is handled at once, as if the user had clicked the button.
    button->GetEventHandler()->ProcessEvent(click);
}

void ListEditing::OnMenu(wxCommandEvent& event)
{
    if (event.GetId() == idUndo)
        Undo();
    else if (event.GetId() == idRedo)
        Redo();
    else
        RandomPick();
}

void ListEditing::OnUpdateMenu(wxUpdateUIEvent& event)
{
    if (event.GetId() == idRandomPick)
    {
        // The pick is enabled through CanPick, which works out the candidates anew on each update.
        event.Enable(CanPick());
        return;
    }
    const Field* field = FocusedField();
    if (event.GetId() == idUndo)
        event.Enable(field ? field->undo.CanUndo() : m_history.CanUndo());
    else
        event.Enable(field ? field->undo.CanRedo() : m_history.CanRedo());
}

void ListEditing::OnFocus(wxChildFocusEvent& event)
{
    event.Skip();
    UpdateMenu();
}

void ListEditing::OnFrameKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int modifiers = event.GetModifiers();
    // The modifiers must match exactly, so a combination such as Ctrl+Alt+Z is skipped on to the
    // controls.
    if (modifiers == wxMOD_CONTROL && key == 'Z')
        Undo();
    else if ((modifiers == wxMOD_CONTROL && key == 'Y') || (modifiers == (wxMOD_CONTROL | wxMOD_SHIFT) && key == 'Z'))
        Redo();
    else if (modifiers == wxMOD_CONTROL && key == 'S')
        Press(idSavePlaylist);
    else if (modifiers == wxMOD_CONTROL && key == 'N')
        Press(idNewPlaylist);
    else if (modifiers == wxMOD_NONE && key == WXK_F5)
        Press(idLoadSongs);
    else
        event.Skip();
}

namespace
{
// Space on a list: the selected row's mark turns over, as a click on its
// check box does.
bool ToggleSelected(wxCheckListBox* list)
{
    const int row = list->GetSelection();
    if (row == wxNOT_FOUND)
        return false;
    list->Check(static_cast<unsigned int>(row), !list->IsChecked(static_cast<unsigned int>(row)));
    // Check alone does not act as a user click, so the event built here lets the list's handlers
    // react as if one happened.
    wxCommandEvent toggled(wxEVT_CHECKLISTBOX, list->GetId());
    toggled.SetInt(row);
    toggled.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(toggled);
    return true;
}
}

void ListEditing::OnSongKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // With any modifier the key passes on; Space marks the selected row and Enter adds the
    // selected song.
    if (event.HasAnyModifiers())
        event.Skip();
    else if (key == WXK_SPACE)
        ToggleSelected(m_frame->SongList);
    else if (IsEnter(key))
        AddRow(m_frame->SongList->GetSelection());
    else
        event.Skip();
}

void ListEditing::OnPlaylistKey(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (event.HasAnyModifiers())
        event.Skip();
    else if (key == WXK_SPACE)
        ToggleSelected(m_frame->PlaylistSongList);
    else if (key == WXK_DELETE || key == WXK_NUMPAD_DELETE)
        RemoveMarked(true);
    else
        event.Skip();
}

void ListEditing::AddRow(int row)
{
    // A row outside the list is ignored; a single song is added without a report.
    if (row == wxNOT_FOUND || static_cast<unsigned int>(row) >= m_frame->SongList->GetCount())
        return;
    wxArrayString song;
    song.Add(m_frame->SongList->GetString(static_cast<unsigned int>(row)));
    AddSongs(song, false);
}

void ListEditing::OnSongDoubleClick(wxCommandEvent& event)
{
    // When GTK turned Enter into the double-click, the event's row is added wherever the pointer
    // is.
    if (FromKeyboard())
    {
        AddRow(event.GetInt());
        return;
    }
    // a double-click on a check box only marks
    const int row = RowTextAtPointer(m_frame->SongList);
    // The row under the pointer's text must be the row that was double-clicked, so a double-click
    // on a check box adds nothing.
    if (row != wxNOT_FOUND && row == event.GetInt())
        AddRow(row);
}

// A drag follows the pointer while the button is down: the list the press
// was in receives the motion and the release wherever the pointer is.
void ListEditing::OnSongMouse(wxMouseEvent& event)
{
    // Skipped at once, so the list still does its own selecting and checking.
    event.Skip();
    wxCheckListBox* songs = m_frame->SongList;
    if (event.GetEventType() == wxEVT_LEFT_DOWN)
    {
        // A press on a check box leaves m_dragRow at wxNOT_FOUND, so no drag can start from it.
        m_dragRow = RowTextAtPointer(songs);
        m_dragStart = wxGetMousePosition();
        m_dragging = false;
        return;
    }
    if (event.GetEventType() == wxEVT_MOTION)
    {
        if (m_dragRow == wxNOT_FOUND || m_dragging || !event.LeftIsDown())
            return;
        const wxPoint moved = wxGetMousePosition() - m_dragStart;
        int reachX = wxSystemSettings::GetMetric(wxSYS_DRAG_X, songs);
        int reachY = wxSystemSettings::GetMetric(wxSYS_DRAG_Y, songs);
        // Without usable system values the threshold is 4 pixels each way.
        if (reachX <= 0 || reachY <= 0)
            reachX = reachY = 4;
        // A drag starts once the pointer has moved the threshold along either axis. With the
        // 4-pixel fallback, 3 right and 2 down is still a click.
        if (std::abs(moved.x) < reachX && std::abs(moved.y) < reachY)
            return;
        m_dragging = true;
        songs->SetCursor(wxCursor(wxCURSOR_HAND));
        m_frame->PlaylistSongList->SetCursor(wxCursor(wxCURSOR_HAND));
        return;
    }
    // the button is up
    const int row = m_dragRow;
    const bool dragged = m_dragging;
    // The drag state is cleared before anything else, so the next press starts afresh even when no
    // drop follows.
    m_dragRow = wxNOT_FOUND;
    m_dragging = false;
    if (!dragged)
        return;
    songs->SetCursor(wxNullCursor);
    m_frame->PlaylistSongList->SetCursor(wxNullCursor);
    // A drop counts only when the release lies inside the playlist's screen rectangle.
    if (m_frame->PlaylistSongList->GetScreenRect().Contains(wxGetMousePosition()))
        // after the list is done with the release
        CallAfter([this, row] { Drop(row); });
}

void ListEditing::Drop(int row)
{
    wxCheckListBox* songs = m_frame->SongList;
    // The row is checked again against the list as it stands when the call runs.
    if (static_cast<unsigned int>(row) >= songs->GetCount())
        return;
    // A checked row stands for all marked songs, added through the add button; an unchecked row
    // adds itself alone, with a report.
    if (songs->IsChecked(static_cast<unsigned int>(row)))
    {
        Press(idAddSongsToPlaylist);
        return;
    }
    wxArrayString song;
    song.Add(songs->GetString(static_cast<unsigned int>(row)));
    AddSongs(song, true);
}

bool ListEditing::CanPick()
{
    if (m_frame->SongList->IsEmpty())
        return false;
    // A pick needs at least one candidate from PickCandidates, given the songs shown and the
    // playlist.
    return !PickCandidates(Entries(m_frame->SongList), m_frame->PlaylistEntries()).empty();
}

void ListEditing::RandomPick()
{
    wxCheckListBox* songs = m_frame->SongList;
    const std::vector<wxString> shown = Entries(songs);
    const std::vector<size_t> candidates = PickCandidates(shown, m_frame->PlaylistEntries());
    if (candidates.empty())
        return;
    // Asks for a number from 1 to 500, starting at 10; a cancel or a value below 1 ends the pick
    // with no marks changed.
    wxNumberEntryDialog dialog(m_frame, wxS("Wie viele Songs sollen zuf\u00e4llig markiert werden?"), wxS("Anzahl:"),
                               wxS("Zufallsauswahl"), 10, 1, 500);
    if (dialog.ShowModal() != wxID_OK || dialog.GetValue() < 1)
        return;
    const size_t wanted = static_cast<size_t>(dialog.GetValue());
    std::vector<wxString> labels;
    labels.reserve(candidates.size());
    for (size_t k : candidates)
        labels.push_back(shown[k]);
    // picked holds positions within labels, so candidates[k] leads back to a row of the song list.
    const std::vector<size_t> picked = PickSongsOf(labels, wanted, UniformBelow(PickGenerator()));

    // every other song loses its mark, hidden ones too
    m_frame->m_songSearch->ClearMarks();
    SetAllMarks(songs, false);
    // first starts past the end to mean none; the lowest picked row is scrolled to the top.
    size_t first = shown.size();
    for (size_t k : picked)
    {
        songs->Check(static_cast<unsigned int>(candidates[k]));
        first = std::min(first, candidates[k]);
    }
    if (first < shown.size())
        songs->SetFirstItem(static_cast<int>(first));
    // Fewer picked than asked for, such as 6 of 10, is reported to the user.
    if (picked.size() < wanted)
        Report(TooFewToPickMessage(picked.size()));
}
