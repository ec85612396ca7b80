// The playlist commands and the folder dialogs, through the event table.
#include <functional>

#include <wx/dirdlg.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "main.h"
#include "settings.h"
#include "testutil.h"

namespace
{
// What the playlist area shows.
struct Area
{
    // Entries of the playlist choice control, in display order.
    std::vector<wxString> choice;
    // Selection index of the choice, or wxNOT_FOUND when nothing is selected.
    int selected;
    bool buttons;  // load, save and delete alike
    // Entries of the playlist song list, in display order.
    std::vector<wxString> list;
    // Heading label above the song list, for example "   Playlist \"Alpha\" (2 Songs):".
    wxString heading;
};

// Flattens an Area into one string, so a mismatch in any field shows as a single readable diff.
// Entries are bracketed so that empty or space-padded entries stay visible.
std::string Describe(const Area& a)
{
    std::string out = "choice:";
    for (const wxString& c : a.choice)
        out += " [" + std::string(c.utf8_str().data()) + "]";
    out += " selected " + std::to_string(a.selected) + (a.buttons ? " buttons on" : " buttons off") + " list:";
    for (const wxString& c : a.list)
        out += " [" + std::string(c.utf8_str().data()) + "]";
    return out + " heading [" + std::string(a.heading.utf8_str().data()) + "]";
}

// The literal is split after the hex escape because a \x escape would otherwise go on taking the
// following letters "b" and "e" as more hex digits.
const wxString kSaveQuestionTail = U8(" wirklich gespeichert werden? \nDer Inhalt wird dabei komplett \xc3\xbc" "berschrieben!");
const wxString kNothingFound = U8("In dem ausgew\xc3\xa4hlten Verzeichnis befanden sich keine Cantavo Playlisten!");

// loaded: the list was last loaded from or created as that playlist, so
// Enter may mean Yes
ExpectMessage SaveQuestion(const char* name, int answer, bool loaded = true)
{
    // The flags always include wxYES_NO and wxICON_QUESTION. With loaded false, wxNO_DEFAULT is
    // added, so the box defaults to No. The answer is returned as the user's click.
    return ExpectMessage(wxS("Soll die Playlist ") + U8(name) + kSaveQuestionTail, wxS("Wirklich speichern?"),
                         wxYES_NO | wxICON_QUESTION | (loaded ? 0 : wxNO_DEFAULT), answer);
}

class Commands : public FrameTest
{
protected:
    // The base SetUp runs first so the frame exists. The playlist folder field then names this
    // test's own empty scratch folder.
    void SetUp() override
    {
        FrameTest::SetUp();
        frame->PlaylistFolderText->SetValue(folder.Path());
    }
    Area Now()
    {
        // The state of all three buttons is read from the load button, and the other two are
        // checked to match it.
        const bool on = frame->LoadPlaylistButton->IsEnabled();
        EXPECT_EQ(frame->SavePlaylistButton->IsEnabled(), on);
        EXPECT_EQ(frame->DeletePlaylistButton->IsEnabled(), on);
        return Area{Items(frame->PlaylistChoice), frame->PlaylistChoice->GetSelection(), on,
                    Items(frame->PlaylistSongList), frame->PlaylistHeading->GetLabel()};
    }
    void ExpectArea(const Area& expected)
    {
        EXPECT_EQ(Describe(Now()), Describe(expected));
    }
    void Playlist(const char* file, const std::string& bytes) { WriteBytes(folder / file, bytes); }
    // Lists the folder's playlists into the choice, without loading any of them.
    void ListFolder() { Send(idLoadPlaylists); }

    ScratchDir folder;
};

// Heading before any playlist is loaded. The three leading spaces belong to every heading.
const char* const kStartHeading = "   Playlist:";
}

// Listing fills the choice with the names from the "#Name:" lines, selects index 0 and enables the
// buttons. The song list and heading stay as they were, as the appended "kept" shows.
TEST_F(Commands, ListingSelectsTheFirstAndSwitchesTheButtonsOn)
{
    ExpectArea({W({"keine Playlisten geladen"}), 0, false, {}, U8(kStartHeading)});
    Playlist("Alpha.kvl", "#Name: Alpha\nB : 2\nA : 1\n");
    frame->PlaylistSongList->Append(wxS("kept"));
    ListFolder();
    ExpectArea({W({"Alpha"}), 0, true, W({"kept"}), U8(kStartHeading)});
    // Listing also writes the settings file as two lines: the song folder field first, then the
    // playlist folder.
    EXPECT_EQ(ReadBytes(kSettingsFileName),
              NativeLines(std::string((DefaultFolder("Songs") + wxS("\n") + folder.Path()).utf8_str().data())));
}

// A folder with no playlist, and one whose only playlist has the placeholder's name, both count as
// nothing found. The report comes, nothing is selected and the buttons go off, though the second
// row's choice still shows that name.
TEST_F(Commands, ListingThatFindsNothingSaysSoAndSwitchesTheButtonsOff)
{
    const struct
    {
        const char* what;
        std::string bytes;  // of the one file, empty: none
        std::vector<wxString> choice;
    } rows[] = {
        {"no playlist files", "", {}},
        {"only a playlist named like the placeholder", "#Name: keine Playlisten geladen\nx\n",
         W({"keine Playlisten geladen"})},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A real playlist is listed first so the buttons are on, otherwise seeing them off
        // afterwards would prove nothing.
        Playlist("on.kvl", "#Name: On\nx\n");
        ListFolder();
        ASSERT_TRUE(Now().buttons);
        wxRemoveFile(folder / "on.kvl");
        if (!row.bytes.empty())
            Playlist("p.kvl", row.bytes);
        // The settings file is removed so that the check below shows a listing that finds nothing
        // still writes it.
        wxRemoveFile(kSettingsFileName);
        wxTEST_DIALOG(ListFolder(), ExpectReport(kNothingFound));
        ExpectArea({row.choice, wxNOT_FOUND, false, {}, U8(kStartHeading)});
        EXPECT_TRUE(Exists(kSettingsFileName));
        // Removing p.kvl lets the next row start from on.kvl alone.
        wxRemoveFile(folder / "p.kvl");
    }
}

// Alpha's entries are stored as "B", then "A", and show sorted, with none marked. "#Songs:" is not
// counted as a song, so Leer has 0.
TEST_F(Commands, LoadShowsTheSelectedPlaylistSortedWithItsCount)
{
    Playlist("Alpha.kvl", "#Name: Alpha\nB : 2\nA : 1\n");
    Playlist("b.kvl", "");
    Playlist("Leer.kvl", "#Name: Leer\n#Songs:\n");
    ListFolder();
    frame->PlaylistChoice->SetStringSelection(wxS("Alpha"));
    Send(idLoadPlaylist);
    // Choice and selection are read back from Now(), since only the list and heading are under
    // test here.
    ExpectArea({Now().choice, Now().selected, true, W({"A : 1", "B : 2"}), wxS("   Playlist \"Alpha\" (2 Songs):")});
    EXPECT_TRUE(Checked(frame->PlaylistSongList).empty());
    frame->PlaylistChoice->SetStringSelection(wxS("Leer"));
    Send(idLoadPlaylist);
    EXPECT_EQ(frame->PlaylistHeading->GetLabel(), wxS("   Playlist \"Leer\" (0 Songs):"));
    EXPECT_EQ(frame->PlaylistSongList->GetCount(), 0u);
}

TEST_F(Commands, SaveAsksAndWritesEveryEntryOfTheList)
{
    Playlist("Alpha.kvl", "#Name: Alpha\nB : 2\nA : 1\n");
    Playlist("Zeta.kvl", "#Name: Zeta\nZ : 9\n");
    ListFolder();
    frame->PlaylistChoice->SetStringSelection(wxS("Alpha"));
    Send(idLoadPlaylist);
    // Marks the second entry, "B : 2", so that the check after saving shows marks survive a save.
    frame->PlaylistSongList->Check(1);
    const Area before = Now();

    // Answered No, the cancel notice comes and the file keeps its exact bytes.
    wxTEST_DIALOG(Send(idSavePlaylist), SaveQuestion("Alpha", wxNO),
                  ExpectMessage(wxS("Das Speichern wurde abgebrochen!"), wxS("Paylist speichern"),
                                wxOK | wxICON_INFORMATION));
    EXPECT_EQ(ReadBytes(folder / "Alpha.kvl"), "#Name: Alpha\nB : 2\nA : 1\n");

    // the entries of one playlist saved under another selected name
    frame->PlaylistChoice->SetStringSelection(wxS("Zeta"));
    // The list came from Alpha, not Zeta, so this question gets wxNO_DEFAULT. Yes writes the
    // list's entries under Zeta: a header stating the count of 2, then the sorted entries.
    wxTEST_DIALOG(Send(idSavePlaylist), SaveQuestion("Zeta", wxYES, false),
                  ExpectReport(wxS("Playlist erfolgreich gespeichert!")));
    EXPECT_EQ(ReadBytes(folder / "Zeta.kvl"),
              NativeLines("######################################\n#Cantavo Playlist Format v1.0\n#Playlist \"Zeta\" "
                          "with 2 Songs.\n#Erstellt mit Cantavo DuzedaziZodava\n######################################\n"
                          "#Name: Zeta\n#Songs:\nA : 1\nB : 2\n"));
    // After saving, only the choice's selection has moved to Zeta. List and heading are untouched,
    // and the heading still reads Alpha.
    EXPECT_EQ(Describe(Now()), Describe(Area{before.choice, frame->PlaylistChoice->FindString(wxS("Zeta")), true,
                                             before.list, before.heading}));
    EXPECT_EQ(Checked(frame->PlaylistSongList), W({"B : 2"}));

    // an edited folder field counts at once
    ScratchDir other;
    // The folder field is read at save time, with no new listing needed, so the file lands in the
    // new folder.
    frame->PlaylistFolderText->SetValue(other.Path());
    wxTEST_DIALOG(Send(idSavePlaylist), SaveQuestion("Zeta", wxYES, false),
                  ExpectReport(wxS("Playlist erfolgreich gespeichert!")));
    EXPECT_TRUE(Exists(other / "Zeta.kvl"));
}

TEST_F(Commands, NewPlaylistCreatesSelectsAndEmptiesTheList)
{
    // cancelled, or confirmed empty: nothing at all
    for (int answer : {wxID_CANCEL, wxID_OK})
    {
        // Cancel with typed text and OK with an empty name both leave the area at its starting
        // state.
        wxTEST_DIALOG(Send(idNewPlaylist), ExpectTextEntry(answer == wxID_CANCEL ? wxS("typed") : wxS(""), answer));
        ExpectArea({W({"keine Playlisten geladen"}), 0, false, {}, U8(kStartHeading)});
    }
    frame->PlaylistSongList->Append(wxS("old"));
    wxTEST_DIALOG(Send(idNewPlaylist), ExpectTextEntry(wxS("Neu"), wxID_OK),
                  ExpectReport(wxS("Die Playlist \"Neu\" wurde erstellt, ist allerdings noch leer!\nSongs werden erst ")
                               wxS("nach klick auf \"Playlist speichern\" gespeichert.")));
    // The new name is appended after the placeholder and selected as index 1. The list is emptied,
    // even of "old", and the heading shows 0 songs.
    ExpectArea({W({"keine Playlisten geladen", "Neu"}), 1, true, {}, wxS("   Playlist \"Neu\" (0 Songs):")});
    // The new file holds just the header for zero songs.
    EXPECT_EQ(ReadBytes(folder / "Neu.kvl"), NativeLines(PlaylistHeader("Neu", 0)));

    // the same name again fails and changes nothing
    frame->PlaylistSongList->Append(wxS("kept"));
    // Taken after "kept" is appended, so the failed create is shown to leave the list alone as
    // well.
    const Area before = Now();
    wxTEST_DIALOG(Send(idNewPlaylist), ExpectTextEntry(wxS("Neu"), wxID_OK),
                  ExpectReport(wxS("Die Playlist \"Neu\" konnte nicht erstellt werden.\nEine Andere Playlist mit ")
                               wxS("diesem Namen existiert bereits oder das Verzeichnis existiert nicht!")));
    ExpectArea(before);
}

TEST_F(Commands, NewPlaylistAfterALoadNamesTheNewPlaylist)
{
    Playlist("Alpha.kvl", "#Name: Alpha\nA : 1\n");
    ListFolder();
    Send(idLoadPlaylist);
    wxTEST_DIALOG(Send(idNewPlaylist), ExpectTextEntry(wxS("Beta"), wxID_OK),
                  ExpectReport(wxS("Die Playlist \"Beta\" wurde erstellt, ist allerdings noch leer!\nSongs werden ")
                               wxS("erst nach klick auf \"Playlist speichern\" gespeichert.")));
    // After a listing, the placeholder is gone, so "Beta" comes right after "Alpha" at index 1.
    ExpectArea({W({"Alpha", "Beta"}), 1, true, {}, wxS("   Playlist \"Beta\" (0 Songs):")});
}

TEST_F(Commands, DeleteRemovesTheEntryAndSelectsTheFirst)
{
    Playlist("Alpha.kvl", "#Name: Alpha\nA : 1\n");
    Playlist("Beta.kvl", "#Name: Beta\nB : 1\n");
    ListFolder();
    frame->PlaylistChoice->SetStringSelection(wxS("Beta"));
    Send(idLoadPlaylist);
    const Area loaded = Now();

    // Answered No, the area and the file stay as they were.
    wxTEST_DIALOG(Send(idDeletePlaylist), DeleteQuestion("Beta", wxNO));
    ExpectArea(loaded);
    EXPECT_TRUE(Exists(folder / "Beta.kvl"));

    wxTEST_DIALOG(Send(idDeletePlaylist), DeleteQuestion("Beta", wxYES),
                  ExpectReport(U8("Die Playlist \"Beta\" wurde erfolgreich von der Festplatte gel\xc3\xb6scht!")));
    // The deleted entry leaves the choice and the first entry is selected. The loaded list and
    // heading stay.
    ExpectArea({W({"Alpha"}), 0, true, loaded.list, loaded.heading});
    EXPECT_FALSE(Exists(folder / "Beta.kvl"));

    // the last one: nothing left to act on, so the buttons go off
    wxTEST_DIALOG(Send(idDeletePlaylist), DeleteQuestion("Alpha", wxYES),
                  ExpectReport(U8("Die Playlist \"Alpha\" wurde erfolgreich von der Festplatte gel\xc3\xb6scht!")));
    // With the choice empty, nothing is selected and the buttons go off. List and heading still
    // stay.
    ExpectArea({{}, wxNOT_FOUND, false, loaded.list, loaded.heading});
}

// The playlist in lists/ names itself "../x", while root/x.kvl exists with one entry. Loading it
// empties the list, even of "old", and reads none of that entry. The heading shows the name with 0
// songs.
TEST_F(Commands, UnsafeNameFromAFileLoadsNothing)
{
    ScratchDir root;
    WriteBytes(root / "x.kvl", "#Name: x\nSecret : 1\n");
    frame->PlaylistFolderText->SetValue(root / "lists");
    MakeDirs(root / "lists");
    WriteBytes(root / "lists/p.kvl", "#Name: ../x\nA : 1\n");
    ListFolder();
    frame->PlaylistSongList->Append(wxS("old"));
    Send(idLoadPlaylist);
    EXPECT_EQ(frame->PlaylistSongList->GetCount(), 0u);
    EXPECT_EQ(frame->PlaylistHeading->GetLabel(), wxS("   Playlist \"../x\" (0 Songs):"));
}

namespace
{
// The real GTK folder dialog, shown and answered through its own API the
// way a click on its "Select" button would: wxGTK reports no folder for a
// dialog that is merely dismissed by the testing hook. The Windows dialog
// is shown by the system inside ShowModal, so there the hook answers it.
class PickFolder : public wxExpectModalBase<wxDirDialog, PickFolder>
{
public:
    // start: the folder the dialog opens at
    PickFolder(const wxString& start, const wxString& folder) : m_start(start), m_folder(folder) {}

protected:
    // Checks the prompt and that every wxDD_DEFAULT_STYLE bit is set. An empty m_folder answers
    // with Cancel.
    int OnInvoked(wxDirDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), U8("Pfad ausw\xc3\xa4hlen"));
        EXPECT_EQ(dialog->GetWindowStyle() & wxDD_DEFAULT_STYLE, wxDD_DEFAULT_STYLE);
#ifdef __WXMSW__
        // On Windows the hook's return value becomes ShowModal's result, and the path set here is
        // what the dialog reports.
        EXPECT_EQ(dialog->GetPath(), m_start);
        if (m_folder.empty())
            return wxID_CANCEL;
        dialog->SetPath(m_folder);
        return wxID_OK;
#else
        // On GTK, the chooser is shown and waited on until it reaches the start folder. It is then
        // moved to the wanted folder and waited on again. GTKOnAccept then stores that folder, as
        // a click on Select would.
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog->GetHandle());
        gtk_widget_show(dialog->GetHandle());
        EXPECT_EQ(ShownFolder(chooser, m_start.utf8_str().data()), m_start.utf8_str().data());
        if (m_folder.empty())
        {
            // Hides the widget shown above before answering Cancel.
            gtk_widget_hide(dialog->GetHandle());
            return wxID_CANCEL;
        }
        gtk_file_chooser_set_current_folder(chooser, m_folder.utf8_str());
        EXPECT_EQ(ShownFolder(chooser, m_folder.utf8_str().data()), m_folder.utf8_str().data());
        dialog->GTKOnAccept();
        return wxID_OK;
#endif
    }

private:
#ifdef __WXGTK__
    // lets GTK work until the chooser shows the folder, or gives up
    static std::string ShownFolder(GtkFileChooser* chooser, const std::string& wanted)
    {
        std::string shown;
        // At most 300 rounds, with a 10 ms sleep after each miss, so it gives up after about 3 s
        // plus event time. The last folder seen is returned so a failed check prints it.
        for (int i = 0; i < 300 && shown != wanted; ++i)
        {
            while (gtk_events_pending())
                gtk_main_iteration();
            gchar* folder = gtk_file_chooser_get_current_folder(chooser);
            // A null answer from the chooser is compared as an empty string. The returned string
            // is freed with g_free.
            shown = folder ? folder : "";
            g_free(folder);
            if (shown != wanted)
                g_usleep(10000);
        }
        return shown;
    }
#endif

    // Folder the dialog is expected to open at.
    wxString m_start;
    // Folder to pick. Empty means the dialog is cancelled.
    wxString m_folder;
};
}

TEST_F(Commands, FolderDialogSetsTheFieldAndLoads)
{
    ScratchDir songs;
    MakeDirs(songs / "a");
    // A song file in a subfolder. It is listed as "A : T", with the artist before the title.
    WriteBytes(songs / "a/s.txt", "#TITLE:T\n#ARTIST:A\n: 0\nE\n");
    Playlist("Alpha.kvl", "#Name: Alpha\nA : 1\n");
    frame->PlaylistFolderText->SetValue(wxS("/before"));

    // at the home folder while a field names no folder that is there
    wxTEST_DIALOG(Send(idSongPathButton), PickFolder(wxGetHomeDir(), songs.Path()));
    EXPECT_EQ(frame->SongFolderText->GetValue(), songs.Path());
    EXPECT_EQ(Items(frame->SongList), W({"A : T"}));
    // The settings file keeps the playlist field's text "/before", even though no such folder is
    // there.
    EXPECT_EQ(ReadBytes(kSettingsFileName), NativeLines(std::string(songs.Path().utf8_str().data()) + "\n/before"));

    wxTEST_DIALOG(Send(idPlaylistPathButton), PickFolder(wxGetHomeDir(), folder.Path()));
    EXPECT_EQ(frame->PlaylistFolderText->GetValue(), folder.Path());
    ExpectArea({W({"Alpha"}), 0, true, {}, U8(kStartHeading)});

    // the same folder again still reloads; the dialog opens at the field's folder
    frame->PlaylistChoice->Clear();
    wxTEST_DIALOG(Send(idPlaylistPathButton), PickFolder(folder.Path(), folder.Path()));
    EXPECT_EQ(Items(frame->PlaylistChoice), W({"Alpha"}));
    frame->SongList->Clear();
    wxTEST_DIALOG(Send(idSongPathButton), PickFolder(songs.Path(), songs.Path()));
    EXPECT_EQ(Items(frame->SongList), W({"A : T"}));
}

TEST_F(Commands, CancelledFolderDialogChangesNothing)
{
    for (int id : {idSongPathButton, idPlaylistPathButton})
    {
        // The song dialog is expected at the home folder, the playlist one at the scratch folder
        // its field names. Neither field, the settings file nor the area may change.
        wxTEST_DIALOG(Send(id), PickFolder(id == idSongPathButton ? wxGetHomeDir() : folder.Path(), wxString()));
        EXPECT_EQ(frame->SongFolderText->GetValue(), DefaultFolder("Songs"));
        EXPECT_EQ(frame->PlaylistFolderText->GetValue(), folder.Path());
        EXPECT_FALSE(Exists(kSettingsFileName));
        ExpectArea({W({"keine Playlisten geladen"}), 0, false, {}, U8(kStartHeading)});
    }
}

namespace
{
const wxString kDropQuestion = U8("Die Playlist wurde ge\xc3\xa4ndert und ist noch nicht gespeichert.\n\xc3\x84nderungen "
                                  "verwerfen?");
// NoteQuestion recognises the unsaved-changes question by this caption.
const wxString kDropCaption = U8("\xc3\x84nderungen verwerfen?");

ExpectMessage DropQuestion(int answer)
{
    return ExpectMessage(kDropQuestion, kDropCaption, wxYES_NO | wxICON_QUESTION | wxNO_DEFAULT, answer);
}

ExpectMessage AddReport(int added, int present)
{
    return ExpectReport(wxString::Format(U8("%d Songs wurden der Playlist hinzugef\xc3\xbcgt.\n%d Songs waren bereits "
                                            "vorhanden und wurden nicht hinzugef\xc3\xbcgt."),
                                         added, present));
}

// Answers every dialog and notes whether the question about unsaved
// changes came; the question is answered with No.
class NoteQuestion : public wxModalDialogHook
{
public:
    bool asked = false;

protected:
    // The unsaved-changes question is noted and answered No. Any other Yes/No box gets Yes, and
    // every other dialog, such as the name entry, gets Cancel.
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box && box->GetCaption() == kDropCaption)
        {
            asked = true;
            return wxID_NO;
        }
        return box && (box->GetMessageDialogStyle() & wxYES_NO) ? wxID_YES : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class Unsaved : public Commands
{
protected:
    void SetUp() override
    {
        Commands::SetUp();
        // Alpha is loaded with "A : 1". Of the two songs offered, only "B : 2" is new to it.
        Playlist("Alpha.kvl", "#Name: Alpha\nA : 1\n");
        ListFolder();
        Send(idLoadPlaylist);
        frame->SongList->Append(wxS("A : 1"));
        frame->SongList->Append(wxS("B : 2"));
    }
    // whether "Neue Playlist" asks first; answered No, so nothing happens
    bool Changed()
    {
        // The hook is registered only around this one command. Either answer leaves the area
        // unchanged: No to the question, or Cancel to the name entry.
        NoteQuestion hook;
        hook.Register();
        Send(idNewPlaylist);
        hook.Unregister();
        return hook.asked;
    }
    // ">>" with only "B : 2" marked, which the loaded playlist lacks
    void Add()
    {
        // Unmarks "A : 1" so that only "B : 2" is added, giving the report of 1 added and 0
        // present.
        frame->SongList->Check(0, false);
        frame->SongList->Check(1);
        wxTEST_DIALOG(Send(idAddSongsToPlaylist), AddReport(1, 0));
    }
};
}

// After deleting the playlist, the heading keeps its name and count. "New playlist" then first
// asks about the changes left by the earlier edits.
TEST_F(Commands, HeadingShowsNameAndCountAfterEveryCommandOnTheList)
{
    Playlist("Alpha.kvl", "#Name: Alpha\nA : 1\nB : 2\n");
    ListFolder();
    frame->SongList->Append(wxS("C : 3"));
    frame->SongList->Check(0);
    const struct
    {
        const char* what;
        std::function<void()> command;
        const char* heading;
    } steps[] = {
        {"load", [&] { Send(idLoadPlaylist); }, "   Playlist \"Alpha\" (2 Songs):"},
        {">>", [&] { wxTEST_DIALOG(Send(idAddSongsToPlaylist), AddReport(1, 0)); },
         "   Playlist \"Alpha\" (3 Songs):"},
        {"remove marked",
         [&]
         {
             // The list holds three entries here. Marking the first and third leaves one.
             frame->PlaylistSongList->Check(0);
             frame->PlaylistSongList->Check(2);
             Send(idDeleteSelected);
         },
         "   Playlist \"Alpha\" (1 Songs):"},
        {"delete the playlist",
         [&]
         {
             wxTEST_DIALOG(Send(idDeletePlaylist), DeleteQuestion("Alpha", wxYES),
                           ExpectReport(U8("Die Playlist \"Alpha\" wurde erfolgreich von der Festplatte gel\xc3\xb6scht!")));
         },
         "   Playlist \"Alpha\" (1 Songs):"},
        {"new playlist",
         [&]
         {
             wxTEST_DIALOG(Send(idNewPlaylist), DropQuestion(wxYES), ExpectTextEntry(wxS("Neu"), wxID_OK),
                           ExpectReport(wxS("Die Playlist \"Neu\" wurde erstellt, ist allerdings noch leer!\nSongs ")
                                        wxS("werden erst nach klick auf \"Playlist speichern\" gespeichert.")));
         },
         "   Playlist \"Neu\" (0 Songs):"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.command();
        EXPECT_EQ(frame->PlaylistHeading->GetLabel(), U8(step.heading));
    }
}

TEST_F(Unsaved, EditsCountAsChangedUntilLoadSaveOrCreate)
{
    EXPECT_FALSE(Changed());
    const struct
    {
        const char* what;
        std::function<void()> command;
        bool changed;
    } steps[] = {
        {">> that adds nothing new",
         [&]
         {
             // Entry 0, "A : 1", is already in Alpha, so nothing is added and no change is
             // counted.
             frame->SongList->Check(0);
             wxTEST_DIALOG(Send(idAddSongsToPlaylist), AddReport(0, 1));
         },
         false},
        {">> that adds", [&] { Add(); }, true},
        {"load, answered Yes", [&] { wxTEST_DIALOG(Send(idLoadPlaylist), DropQuestion(wxYES)); }, false},
        {">> again", [&] { Add(); }, true},
        {"declined save",
         [&]
         {
             wxTEST_DIALOG(Send(idSavePlaylist), SaveQuestion("Alpha", wxNO),
                           ExpectMessage(wxS("Das Speichern wurde abgebrochen!"), wxS("Paylist speichern"),
                                         wxOK | wxICON_INFORMATION));
         },
         true},
        {"failed save",
         [&]
         {
             // A folder that does not exist makes the save fail. It is set back afterwards so the
             // next save can succeed.
             frame->PlaylistFolderText->SetValue(folder / "missing");
             wxTEST_DIALOG(Send(idSavePlaylist), SaveQuestion("Alpha", wxYES),
                           ExpectReport(wxS("Achtung: Die Playlist konnte nicht gespeichert werden!")));
             frame->PlaylistFolderText->SetValue(folder.Path());
         },
         true},
        {"saved",
         [&]
         {
             wxTEST_DIALOG(Send(idSavePlaylist), SaveQuestion("Alpha", wxYES),
                           ExpectReport(wxS("Playlist erfolgreich gespeichert!")));
         },
         false},
        {"remove marked that removes nothing", [&] { Send(idDeleteSelected); }, false},
        {"remove marked that removes one",
         [&]
         {
             frame->PlaylistSongList->Check(0);
             Send(idDeleteSelected);
         },
         true},
        {"deleted playlist",
         [&]
         {
             wxTEST_DIALOG(Send(idDeletePlaylist), DeleteQuestion("Alpha", wxYES),
                           ExpectReport(U8("Die Playlist \"Alpha\" wurde erfolgreich von der Festplatte gel\xc3\xb6scht!")));
         },
         true},
        {"created playlist",
         [&]
         {
             wxTEST_DIALOG(Send(idNewPlaylist), DropQuestion(wxYES), ExpectTextEntry(wxS("Neu"), wxID_OK),
                           ExpectReport(wxS("Die Playlist \"Neu\" wurde erstellt, ist allerdings noch leer!\nSongs ")
                                        wxS("werden erst nach klick auf \"Playlist speichern\" gespeichert.")));
         },
         false},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.command();
        EXPECT_EQ(Changed(), step.changed);
    }
}

namespace
{
// What the window system does when the user clicks the title bar's close box.
void PressCloseBox(wxFrame* frame)
{
#ifdef __WXGTK__
    // gtk_window_close asks the window to close as a click on the close box would. On Windows a
    // WM_SYSCOMMAND with SC_CLOSE does the same.
    gtk_window_close(GTK_WINDOW(frame->GetHandle()));
#else
    ::SendMessage(frame->GetHWND(), WM_SYSCOMMAND, SC_CLOSE, 0);
#endif
    // Lets the close request be handled before the caller checks for the question.
    wxYield();
}
}

TEST_F(Unsaved, EachWayOfDroppingTheChangesAsksFirst)
{
    // The frame is shown so that the window system can deliver the close-box request.
    frame->Show();
    wxYield();
    Add();
    const Area changed = Now();
    const struct
    {
        const char* what;
        std::function<void()> command;
    } ways[] = {
        {"Playlist laden", [&] { Send(idLoadPlaylist); }},
        {"Neue Playlist", [&] { Send(idNewPlaylist); }},
        {"Beenden", [&] { Send(idMenuQuit, wxEVT_MENU); }},
        {"close box", [&] { PressCloseBox(frame); }},
    };
    // No: nothing happens
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.what);
        wxTEST_DIALOG(way.command(), DropQuestion(wxNO));
        ExpectArea(changed);
        // Either state counts as closing, since the frame may be deleted at once or scheduled for
        // deletion at idle time.
        EXPECT_FALSE(frame->IsBeingDeleted() || wxTheApp->IsScheduledForDestruction(frame));
    }
    // Yes: the command goes on
    wxTEST_DIALOG(Send(idLoadPlaylist), DropQuestion(wxYES));
    // Loading with Yes drops the added "B : 2" and shows Alpha as saved.
    EXPECT_EQ(Items(frame->PlaylistSongList), W({"A : 1"}));
    Add();
    wxTEST_DIALOG(Send(idNewPlaylist), DropQuestion(wxYES), ExpectTextEntry(wxS(""), wxID_CANCEL));
    wxTEST_DIALOG(Send(idMenuQuit, wxEVT_MENU), DropQuestion(wxYES));
    EXPECT_TRUE(frame->IsBeingDeleted() || wxTheApp->IsScheduledForDestruction(frame));
    // Deletes the scheduled frame now. frame is then nulled because the window no longer exists.
    wxTheApp->ProcessIdle();
    frame = nullptr;
}

TEST_F(Unsaved, NoQuestionWithoutChangesOrWhereTheCloseCannotBeRefused)
{
    // the unexpected-dialog hook fails the test on any question
    wxTEST_DIALOG(Send(idNewPlaylist), ExpectTextEntry(wxS(""), wxID_CANCEL));
    // Loading without changes asks nothing. After Add, Close(true) forces the close, which cannot
    // be refused, so no question comes.
    Send(idLoadPlaylist);
    Add();
    frame->Close(true);
    EXPECT_TRUE(frame->IsBeingDeleted() || wxTheApp->IsScheduledForDestruction(frame));
    wxTheApp->ProcessIdle();
    frame = nullptr;
}
