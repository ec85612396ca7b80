// The whole course from song folder to saved playlist, driven the way a user
// drives it: real mouse clicks and key presses on the shown window.
#include <algorithm>
#include <functional>

#include <wx/uiaction.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif
#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>
#endif

#include "main.h"
#include "settings.h"
#include "testutil.h"

namespace
{
// Each test gets four songs in two subfolders; Anna and Bert carry the Party edition, Cleo carries
// Classics, and Dora has no tag.
class EndToEnd : public FrameTest
{
protected:
    // The folder fields are filled before any click, so the load buttons read these scratch
    // folders. The window sits at the screen origin and is raised so that simulated input reaches
    // it.
    void SetUp() override
    {
        FrameTest::SetUp();
        Song("Pop/a.txt", "Anna", "Eins", "#EDITION:Party\n");
        Song("Pop/b.txt", "Bert", "Zwei", "#EDITION:Party\n");
        Song("Rock/c.txt", "Cleo", "Drei", "#EDITION:Classics\n");
        Song("Rock/d.txt", "Dora", "Vier");
        frame->SongFolderText->SetValue(songs.Path());
        frame->PlaylistFolderText->SetValue(playlists.Path());
        frame->Move(0, 0);
        frame->Show();
        frame->Raise();
        // The predicate never holds, so this only waits out the count, giving the window time to
        // be shown before the first click.
        Settle([] { return false; }, 20);
    }

    // Writes a minimal song file. For example, Song("Rock/d.txt", "Dora", "Vier") writes
    // "#TITLE:Vier\n#ARTIST:Dora\n: 0 4 60 la\nE\n". Extra tag lines go between the artist line
    // and the note line.
    void Song(const char* rel, const std::string& artist, const std::string& title, const std::string& tags = "")
    {
        const wxString path = songs / rel;
        // The path is built with '/', so everything before the last '/' is the song's folder,
        // which may not exist yet.
        MakeDirs(path.BeforeLast('/'));
        WriteBytes(path, "#TITLE:" + title + "\n#ARTIST:" + artist + "\n" + tags + ": 0 4 60 la\nE\n");
    }


    // The global qualifier reaches the free helper, which takes this fixture's simulator, instead
    // of calling this member again.
    void ClickAt(const wxPoint& screen) { ::ClickAt(sim, screen); }

    // ASSERT_NE returns from this void helper when no window has the id, so a missing button ends
    // the step before any click.
    void Click(int id, const std::function<bool()>& done)
    {
        wxWindow* button = frame->FindWindow(id);
        ASSERT_NE(button, nullptr);
        // The centre of the button in screen coordinates, from its top-left corner plus half its
        // size.
        ClickAt(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        EXPECT_TRUE(Settle(done)) << "no effect of a click on " << button->GetLabel().utf8_str().data();
    }

    // a click on the check box of the row showing the text
    void Mark(wxCheckListBox* list, const wxString& text)
    {
        // The search is case-sensitive, so the text must match the row exactly.
        const int row = list->FindString(text, true);
        ASSERT_NE(row, wxNOT_FOUND);
        // The row's place on screen is found by probing: scanning down the client area in 4-pixel
        // columns until HitTest reports the wanted row at the top pixel.
        for (int y = 1; y < list->GetClientSize().y; ++y)
        {
            for (int x = 4; x < 40; x += 4)
            {
                if (list->HitTest(x, y) != row)
                    continue;
                // the middle of the row, at the check box
                int bottom = y;
                // This extends to the row's last pixel, so the click lands halfway down, 8 pixels
                // right of the probe, where the check box is.
                while (list->HitTest(x, bottom + 1) == row)
                    ++bottom;
                ClickAt(list->ClientToScreen(wxPoint(x + 8, (y + bottom) / 2)));
                EXPECT_TRUE(Settle([&] { return list->IsChecked(row); })) << text.utf8_str().data();
                return;
            }
        }
        // Reached when no probed point hits the row, for example when the row is scrolled out of
        // view.
        ADD_FAILURE() << "row not found on screen: " << text.utf8_str().data();
    }

    // Reports whether the drop-down list is open. It asks the native combo box on Windows and
    // reads the widget's "popup-shown" property on GTK.
    static bool PopupShown(wxChoice* choice)
    {
#ifdef __WXMSW__
        return ::SendMessage(choice->GetHWND(), CB_GETDROPPEDSTATE, 0, 0) != 0;
#else
        gboolean shown = FALSE;
        g_object_get(G_OBJECT(choice->GetHandle()), "popup-shown", &shown, nullptr);
        return shown;
#endif
    }

    // A click opens the choice's list, the arrow keys move to the entry and
    // Return takes it, as a user does.
    void Choose(wxChoice* choice, const wxString& text)
    {
        const int wanted = choice->FindString(text, true);
        ASSERT_NE(wanted, wxNOT_FOUND) << text.utf8_str().data();
        const int before = choice->GetSelection();
        // With nothing selected, GetSelection gives -1, and the count starts from the first entry.
        // For example, with before = -1 and wanted = 3, Down is pressed three times. Only Down is
        // pressed, so an entry above the current one fails the assertion.
        const int steps = wanted - std::max(before, 0);
        ASSERT_GE(steps, 0);
        ClickAt(choice->GetScreenRect().GetPosition() + choice->GetSize() / 2);
        // Keys are sent only once the list is really open; otherwise they would change the closed
        // choice directly.
        ASSERT_TRUE(Settle([&] { return PopupShown(choice); })) << "the click did not open the list";
        Settle([] { return false; }, 5);
        for (int i = 0; i < steps; ++i)
        {
            sim.Char(WXK_DOWN);
            Settle([] { return false; }, 2);
        }
        // the keys went to the open list, not to the closed choice
        EXPECT_EQ(choice->GetSelection(), before);
        sim.Char(WXK_RETURN);
        EXPECT_TRUE(Settle([&] { return choice->GetSelection() == wanted; })) << text.utf8_str().data();
        // A pause after the choice has taken the entry, before the caller checks what the
        // selection changed.
        Settle([] { return false; }, 10);
    }

    // Drives the real mouse and keyboard, so the window must be shown and in front.
    wxUIActionSimulator sim;
    // Fresh scratch folders for each test, one for the song files and one for the playlists.
    ScratchDir songs;
    ScratchDir playlists;
};

// Builds the text a saved playlist must have: a header carrying the name and the song count, then
// one line per song. For example, {"Anna : Eins", "Bert : Zwei"} puts "2" into the header.
std::string Playlist(const char* name, std::initializer_list<const char*> songs)
{
    std::string text = "######################################\n#Cantavo Playlist Format v1.0\n#Playlist \"" +
                       std::string(name) + "\" with " + std::to_string(songs.size()) +
                       " Songs.\n#Erstellt mit Cantavo DuzedaziZodava\n######################################\n#Name: " +
                       name + "\n#Songs:\n";
    for (const char* s : songs)
        text += std::string(s) + "\n";
    return text;
}
}

TEST_F(EndToEnd, FromSongFolderToSavedPlaylistAndBack)
{
    // load the songs
    Click(idLoadSongs, [&] { return frame->SongList->GetCount() == 4; });
    EXPECT_EQ(frame->SongListHeading->GetLabel(), wxS("   Alle Songs (4 Songs geladen):"));
    // After loading, the settings file holds the song folder, then the playlist folder, one per
    // line.
    EXPECT_EQ(ReadBytes(kSettingsFileName),
              NativeLines(std::string(songs.Path().utf8_str().data()) + "\n" + playlists.Path().utf8_str().data()));

    // filter by a tag value
    Choose(frame->TagChoice, wxS("#EDITION"));
    EXPECT_EQ(Items(frame->TagValueChoice), W({"Bitte ausw\xc3\xa4hlen", "ohne #EDITION-Tag", "Party", "Classics"}));
    Choose(frame->TagValueChoice, wxS("Party"));
    // Only the two Party songs stay; Cleo is in Classics and Dora has no edition.
    EXPECT_TRUE(Settle([&] { return frame->SongList->GetCount() == 2; }));
    EXPECT_EQ(Items(frame->SongList), W({"Anna : Eins", "Bert : Zwei"}));
    EXPECT_EQ(frame->SongListHeading->GetLabel(), wxS("   Sortierung: \"#EDITION: Party\" (2 Songs geladen):"));

    // mark the songs and move them over
    Mark(frame->SongList, wxS("Bert : Zwei"));
    Mark(frame->SongList, wxS("Anna : Eins"));
    EXPECT_EQ(Checked(frame->SongList), W({"Anna : Eins", "Bert : Zwei"}));
    wxTEST_DIALOG(Click(idAddSongsToPlaylist, [&] { return frame->PlaylistSongList->GetCount() == 2; }),
                  ExpectReport(U8("2 Songs wurden der Playlist hinzugef\xc3\xbcgt.\n0 Songs waren bereits vorhanden "
                                  "und wurden nicht hinzugef\xc3\xbcgt.")));
    EXPECT_EQ(frame->PlaylistHeading->GetLabel(), wxS("   Playlist \"keine Playlisten geladen\" (2 Songs):"));

    // buttons that are off do nothing
    ClickAt(frame->SavePlaylistButton->GetScreenRect().GetPosition() + frame->SavePlaylistButton->GetSize() / 2);
    Settle([] { return false; }, 10);

    // create a playlist: first the question about the unsaved list, then the
    // list empties, so move the songs over again
    wxTEST_DIALOG(Click(idNewPlaylist, [&] { return frame->PlaylistChoice->GetCount() == 2; }),
                  ExpectMessage(U8("Die Playlist wurde ge\xc3\xa4ndert und ist noch nicht gespeichert.\n\xc3\x84nderungen "
                                   "verwerfen?"),
                                U8("\xc3\x84nderungen verwerfen?"), wxYES_NO | wxICON_QUESTION | wxNO_DEFAULT, wxYES),
                  ExpectTextEntry(wxS("Party Mix"), wxID_OK),
                  ExpectReport(wxS("Die Playlist \"Party Mix\" wurde erstellt, ist allerdings noch leer!\nSongs ")
                               wxS("werden erst nach klick auf \"Playlist speichern\" gespeichert.")));
    EXPECT_EQ(frame->PlaylistChoice->GetStringSelection(), wxS("Party Mix"));
    EXPECT_EQ(frame->PlaylistHeading->GetLabel(), wxS("   Playlist \"Party Mix\" (0 Songs):"));
    EXPECT_TRUE(frame->SavePlaylistButton->IsEnabled());
    EXPECT_EQ(frame->PlaylistSongList->GetCount(), 0u);
    // Creating writes the file at once, with a header for zero songs.
    EXPECT_EQ(ReadBytes(playlists / "Party Mix.kvl"), NativeLines(PlaylistHeader("Party Mix", 0)));
    wxTEST_DIALOG(Click(idAddSongsToPlaylist, [&] { return frame->PlaylistSongList->GetCount() == 2; }),
                  ExpectReport(U8("2 Songs wurden der Playlist hinzugef\xc3\xbcgt.\n0 Songs waren bereits vorhanden "
                                  "und wurden nicht hinzugef\xc3\xbcgt.")));

    // save it
    wxTEST_DIALOG(Click(idSavePlaylist, [&] { return !ReadBytes(playlists / "Party Mix.kvl").empty(); }),
                  ExpectMessage(U8("Soll die Playlist Party Mix wirklich gespeichert werden? \nDer Inhalt wird dabei "
                                   "komplett \xc3\xbc" "berschrieben!"),
                                wxS("Wirklich speichern?"), wxYES_NO | wxICON_QUESTION, wxYES),
                  ExpectReport(wxS("Playlist erfolgreich gespeichert!")));
    EXPECT_EQ(ReadBytes(playlists / "Party Mix.kvl"),
              NativeLines(Playlist("Party Mix", {"Anna : Eins", "Bert : Zwei"})));

    // list the folder and load it back into an emptied list
    frame->PlaylistSongList->Clear();
    frame->PlaylistChoice->Clear();
    Click(idLoadPlaylists, [&] { return frame->PlaylistChoice->GetCount() == 1; });
    // The only playlist listed is selected by itself.
    EXPECT_EQ(frame->PlaylistChoice->GetSelection(), 0);
    Click(idLoadPlaylist, [&] { return frame->PlaylistSongList->GetCount() == 2; });
    EXPECT_EQ(Items(frame->PlaylistSongList), W({"Anna : Eins", "Bert : Zwei"}));
    EXPECT_EQ(frame->PlaylistHeading->GetLabel(), wxS("   Playlist \"Party Mix\" (2 Songs):"));

    // delete it: nothing left to select, so the buttons go off
    wxTEST_DIALOG(Click(idDeletePlaylist, [&] { return frame->PlaylistChoice->GetCount() == 0; }),
                  ExpectMessage(U8("Soll die Playlist Party Mix wirklich gel\xc3\xb6scht werden? \nDie Datei wird "
                                   "dabei unwiederruflich von der Festplatte entfernt!"),
                                wxS("Wirklich entfernen?"), wxYES_NO | wxICON_QUESTION | wxNO_DEFAULT, wxYES),
                  ExpectReport(U8("Die Playlist \"Party Mix\" wurde erfolgreich von der Festplatte gel\xc3\xb6scht!")));
    EXPECT_FALSE(Exists(playlists / "Party Mix.kvl"));
    EXPECT_FALSE(frame->LoadPlaylistButton->IsEnabled());
    EXPECT_FALSE(frame->SavePlaylistButton->IsEnabled());
    EXPECT_FALSE(frame->DeletePlaylistButton->IsEnabled());
    EXPECT_EQ(Items(frame->PlaylistSongList), W({"Anna : Eins", "Bert : Zwei"}));
}
