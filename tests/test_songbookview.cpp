// The songbook's commands in the "Datei" menu, chosen with the keyboard on
// the shown window: exports through the save dialog, the question before an
// added extension replaces a file, failures, and the print preview.
#include <cstdio>
#include <string>

#include <wx/filedlg.h>
#include <wx/html/htmprint.h>
#include <wx/print.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "main.h"
#include "songbookview.h"
#include "testutil.h"

#ifdef _WIN32
#include <wx/msw/wrapwin.h>
#else
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
const wxString kSongbookCaption = wxS("Songbuch exportieren");

// The save dialog: caption, first name, file types and style checked; then
// the path typed and the file type chosen, or the dialog cancelled.
class ExpectSave : public wxExpectModalBase<wxFileDialog, ExpectSave>
{
public:
    ExpectSave(const wxString& caption, const wxString& name, const wxString& path, int filter = 0)
        : m_caption(caption), m_name(name), m_path(path), m_filter(filter)
    {
    }

protected:
    int OnInvoked(wxFileDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetMessage(), m_caption);
        EXPECT_EQ(dialog->GetFilename(), m_name);
        EXPECT_EQ(dialog->GetWildcard(), wxS("HTML-Songbuch (*.html)|*.html|CSV-Tabelle (*.csv)|*.csv"));
        EXPECT_EQ(dialog->GetWindowStyle() & (wxFD_SAVE | wxFD_OVERWRITE_PROMPT), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (m_path.empty())
            return wxID_CANCEL;
        dialog->SetPath(m_path);
        dialog->SetFilterIndex(m_filter);
        // GTK's chooser takes a folder in the background
        Settle([&] { return dialog->GetPath() == m_path; });
        EXPECT_EQ(dialog->GetPath(), m_path);
        return wxID_OK;
    }

private:
    wxString m_caption, m_name, m_path;
    int m_filter;
};

ExpectMessage ReplaceQuestion(const char* name, int answer)
{
    return ExpectMessage(wxS("Die Datei ") + U8(name) + wxS(" gibt es schon. Ersetzen?"), kSongbookCaption,
                         wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, answer);
}

std::string Today()
{
    const wxDateTime today = wxDateTime::Today();
    char text[48];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", today.GetDay(), static_cast<int>(today.GetMonth()) + 1,
                  today.GetYear());
    return text;
}

class SongbookMenu : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        MakeDirs(songs / "a");
        Song("a/a.txt", "Anna", "Eins", "#GENRE:Pop\n#YEAR:1999\n");
        Song("a/b.txt", "Bert", "Zwei", "#GENRE:Rock\n");
        Song("a/c.txt", "Cleo", "Drei", "#YEAR:2001\n#LANGUAGE:Deutsch\n");
        WriteBytes(playlists / "Party.kvl", PlaylistHeader("Party", 3) + "Cleo : Drei\nanna : eins\nFehlt : Nirgends\n");
        frame->SongFolderText->SetValue(songs.Path());
        frame->PlaylistFolderText->SetValue(playlists.Path());
        frame->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
            menuOpen = true;
            event.Skip();
        });
        frame->Bind(wxEVT_MENU_CLOSE, [this](wxMenuEvent& event) {
            menuOpen = false;
            event.Skip();
        });
        frame->Move(0, 0);
        frame->Show();
        frame->Raise();
        Settle([] { return false; }, 20);
        // the keys go to the window under the pointer
        ClickAt(sim, frame->SongListHeading->GetScreenRect().GetPosition() + wxPoint(5, 5));
        Settle([] { return false; }, 10);
    }

    void Song(const char* rel, const std::string& artist, const std::string& title, const std::string& tags)
    {
        WriteBytes(songs / rel, "#TITLE:" + title + "\n#ARTIST:" + artist + "\n" + tags + ": 0 4 60 la\nE\n");
    }

    void LoadSongs()
    {
        Send(idLoadSongs);
        ASSERT_EQ(frame->SongList->GetCount(), 3u);
    }

    void LoadParty()
    {
        Send(idLoadPlaylists);
        ASSERT_EQ(frame->PlaylistChoice->GetStringSelection(), wxS("Party"));
        Send(idLoadPlaylist);
        ASSERT_EQ(frame->PlaylistSongList->GetCount(), 3u);
    }

    // Alt+D opens "Datei" as the user does; once it is open, step runs.
    // Windows holds the program in its own loop while a menu is open: a
    // timer still fires there, so the step runs from one. Should the menu
    // stay open after the step, Escape closes it.
    void WithFileMenu(const std::function<void()>& step)
    {
        bool stepped = false;
        int ticks = 0;
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ++ticks;
            if (menuOpen && !stepped)
            {
                stepped = true;
                ticks = 0;
                step();
            }
            else if (menuOpen && ticks > 40)
                sim.Char(WXK_ESCAPE);
        });
        timer.Start(50);
        sim.Char('d', wxMOD_ALT);
        EXPECT_TRUE(Settle([&] { return stepped && !menuOpen; })) << "Alt+D opened no menu, or it stayed open";
        timer.Stop();
        Settle([] { return false; }, 5);
    }

    // the items' states, seen while the menu is open
    std::vector<bool> EnabledInMenu()
    {
        std::vector<bool> seen;
        WithFileMenu([&] {
            seen = Enabled();
            sim.Char(WXK_ESCAPE);
#ifdef __WXMSW__
            // the first leaves the menu bar in the menu loop
            sim.Char(WXK_ESCAPE);
#endif
        });
        return seen;
    }

    // The item's letter in the open "Datei" menu, until done holds; without
    // done, for half a second (its dialogs are answered meanwhile).
    void Choose(char letter, const std::function<bool()>& done = {})
    {
        WithFileMenu([&] { sim.Char(letter); });
        if (done)
        {
            EXPECT_TRUE(Settle(done)) << "no effect of the menu item " << letter;
        }
        Settle([] { return false; }, done ? 5 : 50);
    }

    std::vector<bool> Enabled() const
    {
        const wxMenuBar* bar = frame->GetMenuBar();
        return {bar->IsEnabled(idExportSongbook), bar->IsEnabled(idExportPlaylist), bar->IsEnabled(idPrintSongbook),
                bar->IsEnabled(idPreviewSongbook)};
    }

    wxUIActionSimulator sim;
    ScratchDir songs;
    ScratchDir playlists;
    bool menuOpen = false;
};

// The items in the order of the menu, then "Beenden".
TEST_F(SongbookMenu, ItemsStandAboveQuitAndFollowTheirLists)
{
    const wxMenu* file = frame->GetMenuBar()->GetMenu(0);
    ASSERT_EQ(file->GetMenuItemCount(), 6u);
    const char* const labels[] = {"Songbuch exportieren \xe2\x80\xa6", "Playlist exportieren \xe2\x80\xa6",
                                  "Songbuch drucken \xe2\x80\xa6", "Druckvorschau \xe2\x80\xa6"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(file->FindItemByPosition(i)->GetItemLabelText(), U8(labels[i]));
    EXPECT_TRUE(file->FindItemByPosition(4)->IsSeparator());
    EXPECT_EQ(file->FindItemByPosition(5)->GetId(), idMenuQuit);

    const std::vector<bool> none = {false, false, false, false};
    const std::vector<bool> songsOnly = {true, false, true, true};
    const std::vector<bool> playlistOnly = {false, true, false, false};
    const std::vector<bool> both = {true, true, true, true};

    EXPECT_EQ(EnabledInMenu(), none);

    LoadSongs();
    EXPECT_EQ(EnabledInMenu(), songsOnly);

    LoadParty();
    EXPECT_EQ(EnabledInMenu(), both);

    // a search that shows nothing empties the song list
    frame->SongSearch->SetValue(wxS("nirgendwo"));
    ASSERT_EQ(frame->SongList->GetCount(), 0u);
    EXPECT_EQ(EnabledInMenu(), playlistOnly);
}

// Exactly the songs the search leaves in the list, under "Songbuch".
TEST_F(SongbookMenu, SongListExportsTheSongsItShows)
{
    LoadSongs();
    frame->SongSearch->SetValue(wxS("-Bert"));
    ASSERT_EQ(frame->SongList->GetCount(), 2u);
    const wxString path = dir / "buch.html";
    wxTEST_DIALOG(Choose('s', [&] { return Exists(path); }),
                  ExpectSave(kSongbookCaption, wxS("Songbuch.html"), path));
    const std::string page = ReadBytes(path);
    EXPECT_NE(page.find("<title>Songbuch</title>"), std::string::npos);
    EXPECT_NE(page.find("2 Songs, Stand " + Today()), std::string::npos) << page;
    EXPECT_NE(page.find("<h3>Anna</h3>"), std::string::npos);
    EXPECT_NE(page.find("<li>Drei</li>"), std::string::npos);
    EXPECT_EQ(page.find("Bert"), std::string::npos);

    // cancelled, nothing is written
    wxTEST_DIALOG(Choose('s'), ExpectSave(kSongbookCaption, wxS("Songbuch.html"), wxString()));
    EXPECT_EQ(ReadBytes(path), page);
}

// The playlist under its name, as a table: the CSV filter adds ".csv", so
// the program asks before it replaces the file of that name. An entry takes
// the tags of its song whatever its letter case; one missing from the
// songs has empty tag fields.
TEST_F(SongbookMenu, PlaylistAsTableAsksBeforeAnAddedExtensionReplacesAFile)
{
    LoadSongs();
    LoadParty();
    const wxString path = dir / "Party.csv";
    WriteBytes(path, "alt");
    wxTEST_DIALOG(Choose('p'), ExpectSave(wxS("Playlist exportieren"), wxS("Party.html"), dir / "Party", 1),
                  ReplaceQuestion("Party.csv", wxNO));
    EXPECT_EQ(ReadBytes(path), "alt");

    wxTEST_DIALOG(Choose('p', [&] { return ReadBytes(path) != "alt"; }),
                  ExpectSave(wxS("Playlist exportieren"), wxS("Party.html"), dir / "Party", 1),
                  ReplaceQuestion("Party.csv", wxYES));
    EXPECT_EQ(ReadBytes(path), "\xef\xbb\xbf\"K\xc3\xbcnstler\";\"Titel\";\"GENRE\";\"YEAR\";\"LANGUAGE\"\r\n"
                               "\"anna\";\"eins\";\"Pop\";\"1999\";\"\"\r\n"
                               "\"Cleo\";\"Drei\";\"\";\"2001\";\"Deutsch\"\r\n"
                               "\"Fehlt\";\"Nirgends\";\"\";\"\";\"\"\r\n");

    // a name with its type is the dialog's business alone
    const wxString page = dir / "Party.html";
    WriteBytes(page, "alt");
    wxTEST_DIALOG(Choose('p', [&] { return ReadBytes(page) != "alt"; }),
                  ExpectSave(wxS("Playlist exportieren"), wxS("Party.html"), page, 1));
    EXPECT_NE(ReadBytes(page).find("<title>Party</title>"), std::string::npos);
}

// A failed export says why, and an existing file stays as it was. (The
// other reasons are the writer's; the save dialog offers only folders that
// are there.)
TEST_F(SongbookMenu, FailureIsReportedAndTheOldFileKept)
{
    LoadSongs();
    LoadParty();
    MakeDirs(dir / "fest");
    const wxString path = dir / "fest/Party.csv";
    WriteBytes(path, "alt");
    wxString reason;
#ifdef _WIN32
    ASSERT_TRUE(SetFileAttributesW(path.wc_str(), FILE_ATTRIBUTE_READONLY));
    reason = wxS("Keine Berechtigung, dort zu schreiben.");
#else
    const std::string folder((dir / "fest").fn_str());
    if (geteuid() == 0)
    {
        if (mount("none", folder.c_str(), "tmpfs", 0, "size=32k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        WriteBytes(path, "alt");
        ASSERT_EQ(mount("none", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=32k"), 0)
            << std::strerror(errno);
        reason = U8("Das Dateisystem ist schreibgesch\xc3\xbctzt.");
    }
    else
    {
        chmod(folder.c_str(), 0555);
        reason = wxS("Keine Berechtigung, dort zu schreiben.");
    }
#endif
    wxTEST_DIALOG(Choose('p'),
                  ExpectSave(wxS("Playlist exportieren"), wxS("Party.html"), path),
                  ExpectReport(wxS("Die Playlist konnte nicht exportiert werden: ") + reason));
    EXPECT_EQ(ReadBytes(path), "alt");
#ifdef _WIN32
    SetFileAttributesW(path.wc_str(), FILE_ATTRIBUTE_NORMAL);
#else
    if (geteuid() == 0)
        umount2(folder.c_str(), MNT_DETACH);
    else
        chmod(folder.c_str(), 0755);
#endif
}

// Wine may come without any printer, where nothing can be laid out.
bool NoPrinterUnderWine()
{
    if (!UnderWine())
        return false;
    wxPrintPreview probe(new wxHtmlPrintout, new wxHtmlPrintout);
    return !probe.IsOk();
}

wxPreviewFrame* PreviewFrame()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = dynamic_cast<wxPreviewFrame*>(window))
            if (!window->IsBeingDeleted())
                return preview;
    return nullptr;
}

// The preview of the songs the list shows opens in German and closes with
// its button.
TEST_F(SongbookMenu, PrintPreviewOpensAndClosesWithItsButton)
{
    LoadSongs();
    if (NoPrinterUnderWine())
        GTEST_SKIP() << "Wine has no printer to lay the pages out for";
    Choose('v', [] { return PreviewFrame() != nullptr; });
    wxPreviewFrame* preview = PreviewFrame();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTitle(), wxS("Songbuch Vorschau"));
    wxWindow* print = preview->FindWindow(wxID_PREVIEW_PRINT);
    wxWindow* close = preview->FindWindow(wxID_PREVIEW_CLOSE);
    ASSERT_TRUE(print && close);
    wxWindow* next = preview->FindWindow(wxID_PREVIEW_NEXT);
    ASSERT_NE(next, nullptr);
    // the buttons with a picture name themselves in their tooltips
    EXPECT_EQ(print->GetToolTipText(), wxS("Drucken"));
    EXPECT_EQ(next->GetToolTipText(), U8("N\xc3\xa4" "chste Seite"));
    EXPECT_EQ(close->GetLabel(), U8("&Schlie\xc3\x9f" "en"));
    Settle([] { return false; }, 20);
    ClickAt(sim, close->GetScreenRect().GetPosition() + close->GetSize() / 2);
    EXPECT_TRUE(Settle([] { return PreviewFrame() == nullptr; })) << "the preview stayed open";
    // the preview held the window while it was open
    EXPECT_TRUE(Settle([this] { return frame->IsEnabled(); }));
}
}

namespace
{
// The print dialog, cancelled.
class CancelPrint : public wxExpectModalBase<wxPrintDialogBase, CancelPrint>
{
protected:
    int OnInvoked(wxPrintDialogBase*) const override { return wxID_CANCEL; }
};
}

// Printing asks the print dialog first; cancelled, it prints nothing and
// reports nothing.
TEST_F(SongbookMenu, PrintingAsksThePrintDialogFirst)
{
    if (NoPrinterUnderWine())
        GTEST_SKIP() << "Wine has no printer to print on";
    LoadSongs();
    wxTEST_DIALOG(Choose('d'), CancelPrint());
}
