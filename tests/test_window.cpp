// The main window as it starts: controls, menus, layout, About box, quitting.
#include <functional>

#include <wx/uiaction.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif
#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>
#endif

#include "heading.h"
#include "main.h"
#include "quickcontrols.h"
#include "settings.h"
#include "testutil.h"

namespace
{
// One expected child of the frame, matched by position with GetChildren.
struct ControlRow
{
    const char* kind;   // class name
    const char* label;  // label or initial value
    const int* id;      // nullptr: any id
    int width;          // the smallest width; -1: the toolkit's default
    // The smallest height, -1 meaning the toolkit's default; only the check list boxes and the
    // ">>" button set one.
    int height;
};

// The folder fields start under the home folder.
const char* const kSongsDefault = "<default>Songs";
// The "<default>" prefix tells Expected to turn the rest into DefaultFolder of it.
const char* const kPlaylistsDefault = "<default>Playlists";

// Every child of the frame, in creation order.
const ControlRow kControls[] = {
    {"wxStaticBox", "Pfade", nullptr, -1, -1},
    {"wxStaticBox", "Playlist editieren", nullptr, -1, -1},
    {"wxStaticBox", "Playlist laden/ speichern / erstellen", nullptr, -1, -1},
    {"wxStaticText", "Songordner:", nullptr, -1, -1},
    {"wxStaticText", "Playlistordner:", nullptr, -1, -1},
    {"wxTextCtrl", kSongsDefault, nullptr, 230, -1},
    {"wxTextCtrl", kPlaylistsDefault, nullptr, 230, -1},
    {"wxButton", "Songordner suchen", &idSongPathButton, 110, -1},
    {"wxButton", "Lade Songs", &idLoadSongs, 150, -1},
    {"wxButton", "Playlistordner suchen", &idPlaylistPathButton, 110, -1},
    {"wxButton", "Lade Playlisten", &idLoadPlaylists, 150, -1},
    {"wxChoice", "", &idChangeEdition, 170, -1},
    {"wxChoice", "Keine Sortierung nach Tags", &idChangeTag, 170, -1},
    {"wxStaticText", "   Alle Songs (0 geladen):", nullptr, 250, -1},
    {"wxStaticText", "   Playlist:", nullptr, 250, -1},
    {"wxSearchCtrl", "", nullptr, -1, -1},
    {"wxStaticText", "Markieren:", nullptr, -1, -1},
    {"wxStaticText", "Markieren:", nullptr, -1, -1},
    {"wxCheckListBox", "", nullptr, 300, 250},
    {"wxCheckListBox", "", nullptr, 300, 250},
    {"wxButton", ">>", &idAddSongsToPlaylist, 40, 35},
    {"wxButton", "keine", &idDeselectAllSongs, 80, -1},
    {"wxButton", "keine", &idDeselectPlaylistSongs, 80, -1},
    {"wxButton", "Markierte entfernen", &idDeleteSelected, 120, -1},
    {"wxButton", "alle", &idSelectAllSongs, 80, -1},
    {"wxButton", "alle", &idSelectPlaylistSongs, 80, -1},
    {"wxChoice", "keine Playlisten geladen", nullptr, 200, -1},
    {"wxButton", "Playlist laden", &idLoadPlaylist, -1, -1},
    {"wxButton", "Playlist speichern", &idSavePlaylist, -1, -1},
    {"wxButton", "Neue Playlist", &idNewPlaylist, -1, -1},
    {"wxButton", "Playlist l\xc3\xb6schen", &idDeletePlaylist, -1, -1},
};

// What a control displays: a text field's value, a choice's selected string, a button's or static
// text's label; check list boxes give an empty string.
wxString Shown(wxWindow* window)
{
    if (auto* text = dynamic_cast<wxTextCtrl*>(window))
        return text->GetValue();
    if (auto* choice = dynamic_cast<wxChoice*>(window))
        return choice->GetStringSelection();
    // Check list boxes start empty; their items are checked in other tests.
    if (dynamic_cast<wxCheckListBox*>(window))
        return wxString();
    return window->GetLabel();
}

// Example: "<default>Songs" becomes DefaultFolder("Songs"); any other label is only converted from
// UTF-8.
wxString Expected(const char* label)
{
    wxString text = U8(label);
    // StartsWith puts the text after the prefix into text when it matches.
    if (text.StartsWith(wxS("<default>"), &text))
        return DefaultFolder(text.utf8_str().data());
    return text;
}

using WindowTest = FrameTest;
}

TEST_F(WindowTest, ChildrenInCreationOrderWithLabelsIdsAndSizes)
{
    const wxWindowList& children = frame->GetChildren();
    // Asserted first so the loop never indexes kControls past its end.
    ASSERT_EQ(children.size(), std::size(kControls));
    size_t i = 0;
    for (wxWindow* child : children)
    {
        const ControlRow& row = kControls[i++];
        SCOPED_TRACE(row.label);
        // The class is looked up by the name in kind; a mismatch prints the child's real class
        // name.
        EXPECT_TRUE(child->IsKindOf(wxClassInfo::FindClass(wxString::FromUTF8(row.kind))))
            << child->GetClassInfo()->GetClassName();
        EXPECT_EQ(Shown(child), Expected(row.label));
        if (row.id)
        {
            EXPECT_EQ(child->GetId(), *row.id);
        }
        else
        {
            // A child with no fixed id in the table must have an id wxWidgets generated, and those
            // are negative.
            EXPECT_LT(child->GetId(), 0);
        }
        // A width of -1 passes whatever the minimum size is, since an unset minimum is itself -1.
        EXPECT_GE(child->GetMinSize().x, row.width);
        EXPECT_GE(child->GetMinSize().y, row.height);
    }
}

TEST_F(WindowTest, StartsWithEmptyListsAndOnlyNewPlaylistUsable)
{
    EXPECT_EQ(frame->GetTitle(), wxS("Cantavo DuzedaziZodava v1.3"));
    EXPECT_EQ(frame->SongList->GetCount(), 0u);
    EXPECT_EQ(frame->PlaylistSongList->GetCount(), 0u);
    EXPECT_EQ(frame->TagValueChoice->GetCount(), 0u);
    EXPECT_EQ(frame->TagValueChoice->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Items(frame->TagChoice), std::vector<wxString>{wxS("Keine Sortierung nach Tags")});
    EXPECT_EQ(frame->TagChoice->GetSelection(), 0);
    EXPECT_EQ(Items(frame->PlaylistChoice), std::vector<wxString>{wxS("keine Playlisten geladen")});
    EXPECT_EQ(frame->PlaylistChoice->GetSelection(), 0);
    EXPECT_TRUE(frame->TagValueLists.empty());
    EXPECT_FALSE(frame->LoadPlaylistButton->IsEnabled());
    EXPECT_FALSE(frame->SavePlaylistButton->IsEnabled());
    EXPECT_FALSE(frame->DeletePlaylistButton->IsEnabled());
    EXPECT_TRUE(frame->FindWindow(idNewPlaylist)->IsEnabled());
    EXPECT_TRUE(frame->FindWindow(idLoadPlaylists)->IsEnabled());
    // FrameTest runs the window in a scratch working folder; merely starting must leave no
    // settings file there.
    EXPECT_FALSE(Exists(kSettingsFileName));
}

TEST_F(WindowTest, ListsSortAndScrollSideways)
{
    for (wxCheckListBox* list : {frame->SongList, frame->PlaylistSongList})
    {
        // Both lists sort: "b : 2" appended before "a : 1" reads back second.
        EXPECT_TRUE(list->HasFlag(wxLB_SORT));
        EXPECT_TRUE(list->HasFlag(wxLB_HSCROLL));
        list->Append(wxS("b : 2"));
        list->Append(wxS("a : 1"));
        EXPECT_EQ(Items(list), (std::vector<wxString>{wxS("a : 1"), wxS("b : 2")}));
    }
    EXPECT_TRUE(frame->FindWindow(idChangeTag)->IsKindOf(wxCLASSINFO(wxChoice)));
    // The tag choice keeps its entries in the order added, with no sorting.
    EXPECT_FALSE(frame->TagChoice->HasFlag(wxCB_SORT));
}

TEST_F(WindowTest, CannotShrinkAndGrowsTheListsWhenEnlarged)
{
    const wxSize start = frame->GetSize();
    // The fitted starting size is also the minimum, so the window cannot shrink below it.
    EXPECT_EQ(frame->GetMinSize(), start);
    const wxSize songList = frame->SongList->GetSize();
    frame->SetSize(start.x + 200, start.y + 100);
    frame->Layout();
    // The 200 extra pixels of width are shared by the two lists, 100 each; all 100 extra pixels of
    // height go to the lists.
    EXPECT_EQ(frame->SongList->GetSize().x, songList.x + 100);
    EXPECT_EQ(frame->PlaylistSongList->GetSize().x, frame->SongList->GetSize().x);
    EXPECT_EQ(frame->SongList->GetSize().y, songList.y + 100);
    // the path fields take the extra width, the buttons do not
    EXPECT_GT(frame->SongFolderText->GetSize().x, 230 + 150);
    // the stretch pushes delete and new to the right edge of the bottom box
    const wxRect choice = frame->PlaylistChoice->GetRect();
    const wxRect del = frame->DeletePlaylistButton->GetRect();
    EXPECT_GT(del.x - (choice.x + choice.width), 200);
    // A size 50 pixels below the start in both directions is refused and the size stays at start.
    frame->SetSize(start.x - 50, start.y - 50);
    EXPECT_EQ(frame->GetSize(), start);
}

TEST_F(WindowTest, MenusHoldQuitAndAboutWithTheirAccelerators)
{
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuCount(), 4u);
    EXPECT_EQ(bar->GetMenuLabel(0), wxS("&Datei"));
    EXPECT_EQ(bar->GetMenuLabel(1), wxS("&Bearbeiten"));
    EXPECT_EQ(bar->GetMenuLabel(2), U8("&Pr\xc3\xbc" "fen"));
    EXPECT_EQ(bar->GetMenuLabel(3), wxS("&Hilfe"));
    // Per item: the label with its accelerator after the tab, the help text, and the accelerator's
    // modifier flags and key.
    struct
    {
        int id;
        const char* text;
        const char* help;
        int flags;
        int key;
    } const rows[] = {
        {idMenuQuit, "&Beenden\tAlt-F4", "Beenden", wxACCEL_ALT, WXK_F4},
        {idMenuAbout, "&\xc3\x9c" "ber\tF1", "\xc3\x9c" "ber", wxACCEL_NORMAL, WXK_F1},
    };
    for (const auto& row : rows)
    {
        wxMenuItem* item = bar->FindItem(row.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabel(), U8(row.text));
        EXPECT_EQ(item->GetHelp(), U8(row.help));
        // GetAccel hands back a new entry the caller must delete, or null when there is none.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        ASSERT_TRUE(accel);
        EXPECT_EQ(accel->GetFlags(), row.flags);
        EXPECT_EQ(accel->GetKeyCode(), row.key);
    }
    // the songbook's four commands and a separator stand above "Beenden"
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 6u);
    // The help menu holds only the About item.
    EXPECT_EQ(bar->GetMenu(3)->GetMenuItemCount(), 1u);
}

TEST_F(WindowTest, AboutBoxShowsTitleCreditAndContact)
{
    // Title, a blank line, the credit, five line breaks, then the contact line; every line break
    // counts in the comparison.
    const wxString text = wxS("Cantavo DuzedaziZodava v1.3\n\nGeschrieben vom DuzedaziZodava-Team\n\n\n\n\n")
                           wxS("Kontakt: duzedazizodava@example.org");
    // wxTEST_DIALOG sends the About command and expects a message box with this text, caption and
    // style.
    wxTEST_DIALOG(Send(idMenuAbout, wxEVT_MENU),
                  ExpectMessage(text, U8("\xc3\x9c" "ber dieses Programm"), wxOK | wxCENTRE | wxICON_NONE));
}

TEST_F(WindowTest, F1KeyOpensAboutBox)
{
    // The F1 key press is real input, so the frame must be shown and raised, hold focus in a
    // field, and process its pending events before the key arrives.
    frame->Show();
    frame->Raise();
    frame->SongFolderText->SetFocus();
    wxYield();
    wxUIActionSimulator sim;
    bool shown = false;
    // the reply is checked in ExpectMessage; here only that it came
    class Seen : public wxExpectModalBase<wxMessageDialog, Seen>
    {
    public:
        explicit Seen(bool& flag) : m_flag(&flag) {}

    protected:
        int OnInvoked(wxMessageDialog* dialog) const override
        {
            *m_flag = dialog->GetCaption() == wxString::FromUTF8("\xc3\x9c" "ber dieses Programm");
            return wxID_OK;
        }

    private:
        bool* m_flag;
    };
    wxTEST_DIALOG(
        {
            sim.Char(WXK_F1);
            for (int i = 0; i < 50 && !shown; ++i)
            {
                wxMilliSleep(10);
                wxYield();
            }
        },
        Seen(shown));
    EXPECT_TRUE(shown);
}

TEST_F(WindowTest, QuitClosesWithoutWritingSettings)
{
    frame->SongFolderText->SetValue(wxS("/edited"));
    Send(idMenuQuit, wxEVT_MENU);
    // Quit either destroys the frame at once or schedules it for destruction at idle time; either
    // counts.
    EXPECT_TRUE(frame->IsBeingDeleted() || wxTheApp->IsScheduledForDestruction(frame));
    // ProcessIdle carries out a scheduled deletion; frame is then cleared so TearDown does not
    // delete it a second time.
    wxTheApp->ProcessIdle();
    frame = nullptr;
    // The edited song folder was not saved on quitting.
    EXPECT_FALSE(Exists(kSettingsFileName));
}

namespace
{
// What a control's text needs: the best size of a fresh control of the same
// kind with the same text; a button as narrow as its text allows.
wxSize TextNeeds(wxWindow* control)
{
    wxWindow* parent = control->GetParent();
    wxWindow* fresh = nullptr;
    if (auto* button = dynamic_cast<wxButton*>(control))
    {
        // wxBU_EXACTFIT makes the best size the text's own need, without the default minimum
        // button width.
        fresh = new wxButton(parent, wxID_ANY, button->GetLabel(), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    }
    else if (auto* choice = dynamic_cast<wxChoice*>(control))
    {
        // Measured with a control of the same class as the one checked, so a QuickChoice is
        // compared with a QuickChoice's sizing.
        wxChoice* same = dynamic_cast<QuickChoice*>(control) ? new QuickChoice(parent, wxID_ANY, wxDefaultPosition,
                                                                               wxDefaultSize)
                                                             : new wxChoice(parent, wxID_ANY);
        same->Append(choice->GetStringSelection());
        same->Select(0);
        fresh = same;
    }
    else
    {
        fresh = new wxStaticText(parent, wxID_ANY, control->GetLabel());
    }
    // The fresh control is a child of the same parent only while it is measured, then it is
    // deleted.
    const wxSize need = fresh->GetBestSize();
    delete fresh;
    return need;
}

// Every button and static text, and the choices while they show a fixed
// entry, has the room its text needs, inside the window. A heading shows
// what fits of its text in its column, the count part always whole.
void ExpectWholeTexts(wxFrame* frame, const char* when)
{
    const wxRect client(wxPoint(0, 0), frame->GetClientSize());
    // Collected before measuring, because TextNeeds adds and removes children of the frame while
    // the second loop runs.
    std::vector<wxWindow*> controls;
    for (wxWindow* child : frame->GetChildren())
    {
        if (auto* choice = dynamic_cast<wxChoice*>(child))
        {
            const wxString shown = choice->GetStringSelection();
            // A choice is checked only while it shows one of these two fixed entries; any other
            // selection is loaded data and is skipped.
            if (shown != wxS("Keine Sortierung nach Tags") && shown != wxS("keine Playlisten geladen"))
                continue;
        }
        else if (auto* heading = dynamic_cast<Heading*>(child))
        {
            const wxString whole = heading->GetLabel();
            const wxString shown = heading->Shown();
            SCOPED_TRACE(std::string(when) + ": " + whole.utf8_str().data());
            const wxRect rect = heading->GetRect();
            EXPECT_LE(heading->GetTextExtent(shown).x, rect.width);
            EXPECT_TRUE(client.Contains(rect));
            // the count part, from the closing quote on
            EXPECT_TRUE(shown.EndsWith(whole.Mid(whole.rfind(wxS('"')))));
            // The tooltip holds the whole label only when the heading shows less of it; otherwise
            // it is empty.
            EXPECT_EQ(heading->GetToolTipText(), shown == whole ? wxString() : whole);
            continue;
        }
        else if (!dynamic_cast<wxButton*>(child) && !dynamic_cast<wxStaticText*>(child))
        {
            continue;
        }
        controls.push_back(child);
    }
    for (wxWindow* control : controls)
    {
        // For a choice the text is its selected entry, not its label.
        const wxString text = dynamic_cast<wxChoice*>(control) ? dynamic_cast<wxChoice*>(control)->GetStringSelection()
                                                               : control->GetLabel();
        SCOPED_TRACE(std::string(when) + ": " + text.utf8_str().data());
        const wxSize need = TextNeeds(control);
        const wxRect rect = control->GetRect();
        EXPECT_GE(rect.width, need.x);
        EXPECT_GE(rect.height, need.y);
        // The control's whole rectangle must lie in the client area, so no text is cut at the
        // window's edge.
        EXPECT_TRUE(client.Contains(rect)) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height
                                           << " in " << client.width << "x" << client.height;
    }
}

// Example: Song(songs, "A", "A", "Schlager") makes folder A with s.txt holding title T, artist A,
// genre Schlager and one note line.
void Song(const ScratchDir& songs, const char* rel, const char* artist, const char* genre)
{
    MakeDirs(songs / rel);
    WriteBytes(songs / (std::string(rel) + "/s.txt").c_str(),
               std::string("#TITLE:T\n#ARTIST:") + artist + "\n#GENRE:" + genre + "\n: 0 1 2 la\nE\n");
}
}

TEST_F(WindowTest, EveryTextIsWholeAtEverySize)
{
    ScratchDir songs;
    ScratchDir lists;
    for (const char* artist : {"A", "B", "C"})
        Song(songs, artist, artist, "Schlager");
    // A playlist naming the three songs by "artist : title".
    WriteBytes(lists / "Grillabend Moewe.kvl", "#Name: Grillabend Moewe\nA : T\nB : T\nC : T\n");
    // wider than the column of the fitted window, narrower than half the screen
    const wxString kLongName = wxS("Grillabend an der Moewenbucht mit allen Nachbarn");
    const std::string longName(kLongName.utf8_str().data());
    WriteBytes(lists / (longName + ".kvl").c_str(), "#Name: " + longName + "\nA : T\n");
    frame->SongFolderText->SetValue(songs.Path());
    frame->PlaylistFolderText->SetValue(lists.Path());
    frame->Show();
    wxYield();
    // Kept to compare at the end: the long playlist name must not change the minimum size, and the
    // window returns to its starting size.
    const wxSize start = frame->GetSize();
    const wxSize startMin = frame->GetMinSize();

    // The steps run in order, each starting from the state the one before left: songs loaded and
    // filtered, a playlist loaded, then a playlist with a long name.
    const struct
    {
        const char* when;
        std::function<void()> command;
        const char* heading;  // of the heading the command changed, nullptr: none
    } steps[] = {
        {"start", [] {}, nullptr},
        {"filtered songs",
         [&]
         {
             // Choose sets the selection and sends the choice event the handler needs; the value
             // choice sends idChangeEdition, its id in kControls.
             Send(idLoadSongs);
             Choose(frame->TagChoice, frame->TagChoice->FindString(wxS("#GENRE")), idChangeTag);
             Choose(frame->TagValueChoice, frame->TagValueChoice->FindString(wxS("Schlager")), idChangeEdition);
         },
         "   Sortierung: \"#GENRE: Schlager\" (3 Songs geladen):"},
        {"loaded playlist",
         [&]
         {
             Send(idLoadPlaylists);
             frame->PlaylistChoice->SetStringSelection(wxS("Grillabend Moewe"));
             Send(idLoadPlaylist);
         },
         "   Playlist \"Grillabend Moewe\" (3 Songs):"},
        {"a playlist name wider than its column",
         [&]
         {
             frame->PlaylistChoice->SetStringSelection(kLongName);
             Send(idLoadPlaylist);
         },
         "   Playlist \"Grillabend an der Moewenbucht mit allen Nachbarn\" (1 Songs):"},
    };
    for (const auto& step : steps)
    {
        step.command();
        if (step.heading)
        {
            // The expected text chooses the heading: the playlist headings contain "Playlist", the
            // song heading does not.
            const wxString label = std::string(step.heading).find("Playlist") != std::string::npos
                                       ? frame->PlaylistHeading->GetLabel()
                                       : frame->SongListHeading->GetLabel();
            EXPECT_EQ(label, U8(step.heading));
        }
        // Each state is checked at the current size, at 1600x1000, and at the minimum size again.
        ExpectWholeTexts(frame, step.when);
        frame->SetSize(1600, 1000);
        frame->Layout();
        ExpectWholeTexts(frame, (std::string(step.when) + ", enlarged").c_str());
        frame->SetSize(frame->GetMinSize());
        frame->Layout();
        ExpectWholeTexts(frame, (std::string(step.when) + ", small again").c_str());
    }
    // the long name never grew the window; shortened inside its quotes
    EXPECT_EQ(frame->GetMinSize(), startMin);
    frame->SetSize(start);
    frame->Layout();
    // Back at the starting size the long name must show its start and end with an ellipsis
    // between, inside the quotes.
    const wxString shown = static_cast<Heading*>(frame->PlaylistHeading)->Shown();
    EXPECT_TRUE(shown.StartsWith(wxS("   Playlist \"Grillabend")) && shown.EndsWith(wxS("Nachbarn\" (1 Songs):")) &&
                shown.Contains(wxS("\u2026")))
        << shown.utf8_str().data();
}

namespace
{
// lets the toolkit lay out and draw: GTK's frame clock paces that by time
void Settle()
{
    // Ten rounds of yielding with 10 ms sleeps, then a last yield.
    for (int i = 0; i < 10; ++i)
    {
        wxYield();
        wxMilliSleep(10);
    }
    wxYield();
}
}

TEST_F(WindowTest, BigListsKeepOrderMarksSelectionAndPlaceThroughBulkChanges)
{
    frame->Show();
    wxCheckListBox* list = frame->SongList;
    wxArrayString labels;
    std::vector<wxString> sorted;
    // 300 labels plus a wide one, appended in reverse order; the sorted list must hold them in
    // ascending order, the W label last since "W" sorts after "A".
    for (int i = 0; i < 300; ++i)
        sorted.push_back(wxString::Format(wxS("Artist %03d : Song"), i));
    const wxString wide = wxString(wxS('W'), 60) + wxS(" : ") + wxString(wxS('W'), 60);
    sorted.push_back(wide);
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
        labels.Add(*it);
    list->Append(labels);
    EXPECT_EQ(Items(list), sorted);
    // Selection at 150 and the top row near 120; the top is read after Settle, when the toolkit
    // has scrolled.
    list->SetSelection(150);
    list->SetFirstItem(120);
    Settle();
    const int top = list->GetTopItem();
    EXPECT_GT(top, 100);

    // Marking all and none must keep both the selection and the scroll position.
    for (int id : {idSelectAllSongs, idDeselectAllSongs})
    {
        Send(id);
        Settle();
        EXPECT_EQ(Checked(list).size(), id == idSelectAllSongs ? sorted.size() : 0u);
        EXPECT_EQ(list->GetSelection(), 150);
        EXPECT_EQ(list->GetTopItem(), top);
    }
    // the widest label can be scrolled into view whole
#ifdef __WXGTK__
    GtkTreeViewColumn* text = gtk_tree_view_get_column(list->m_treeview, 1);
    EXPECT_GE(gtk_tree_view_column_get_width(text), list->GetTextExtent(wide).x);
#else
    EXPECT_GE(::SendMessage(list->GetHWND(), LB_GETHORIZONTALEXTENT, 0, 0), list->GetTextExtent(wide).x);
#endif
}

TEST_F(WindowTest, ChoiceWithManyValuesKeepsThemAndItsSelection)
{
    frame->Show();
    wxChoice* choice = frame->TagValueChoice;
    wxArrayString values;
    for (int i = 0; i < 500; ++i)
        values.Add(wxString::Format(wxS("Wert %d"), 499 - i));
    // Run twice, so a choice cleared and filled again gives the same 502 entries and keeps
    // selection 0.
    for (int round = 0; round < 2; ++round)
    {
        choice->Clear();
        choice->Append(wxS("Bitte ausw\u00e4hlen"));
        choice->Append(wxS("ohne #X-Tag"));
        choice->Select(0);
        choice->Append(values);
        wxYield();
        ASSERT_EQ(choice->GetCount(), 502u);
        EXPECT_EQ(choice->GetString(0), wxS("Bitte ausw\u00e4hlen"));
        EXPECT_EQ(choice->GetString(2), wxS("Wert 499"));
        EXPECT_EQ(choice->GetString(501), wxS("Wert 0"));
        EXPECT_EQ(choice->GetSelection(), 0);
        EXPECT_EQ(choice->FindString(wxS("Wert 7")), 494);
    }
    // After a final Clear the choice is empty and takes new entries as usual.
    choice->Clear();
    EXPECT_EQ(choice->GetCount(), 0u);
    choice->Append(wxS("a"));
    EXPECT_EQ(Items(choice), W({"a"}));
}
