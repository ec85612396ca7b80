// The menu "Prüfen" on the window: missing playlist entries counted in the
// heading, marked and relinked, and the duplicates view of the song list.
#include <functional>
#include <string>
#include <vector>

#include <wx/choicdlg.h>
#include <wx/uiaction.h>

#include "collectionview.h"
#include "main.h"
#include "testutil.h"

namespace
{
// SetUp writes song files only for kAbba, kLooseEnds, kJoMara, both versions under kQueen, both
// forms under kBeatles and kAerzte; kTheLooseEnds, kMaraJo, kQueen and kGone appear only in
// playlists, so they are the entries found missing.
const char* const kAbba = "ABBA : Waterloo";
const char* const kLooseEnds = "Loose Ends : Hangin' On";
const char* const kTheLooseEnds = "The Loose Ends : Hangin' On";
const char* const kJoMara = "Jo & Mara : Duett";
const char* const kMaraJo = "Mara & Jo : Duett";
const char* const kQueen = "Queen : Song";
const char* const kQueenLive = "Queen : Song (Live)";
const char* const kQueenRadio = "Queen : Song (Radio Edit)";
const char* const kBeatles = "The Beatles : Help!";
const char* const kBeatlesComma = "Beatles, The : Help";
const char* const kAerzte = "Die \xc3\x84rzte : Westerland";
const char* const kGone = "Gone : Away";

// The report shown instead of the relink dialog when no missing entry has exactly one match.
const wxString kNoRow = U8("F\xc3\xbcr keinen fehlenden Song gibt es genau einen passenden Song.");

// The dialog's message with the number of offered rows first and the number of unmatched entries
// second.
wxString RelinkText(int rows, int unmatched)
{
    return wxString::Format(U8("%d fehlende Songs lassen sich eindeutig ersetzen.\n%d fehlende Songs haben keinen "
                               "oder mehrere passende Songs und bleiben unver\xc3\xa4ndert."),
                            rows, unmatched);
}

// The separator between the two labels must match the dialog's row text byte for byte, spaces
// included.
wxString Row(const char* from, const char* to)
{
    return U8(from) + U8("  \xe2\x86\x92  ") + U8(to);
}

// The report after ">>": first the number of songs added, then the number already in the playlist
// and skipped.
wxString Added(int added, int already)
{
    return wxString::Format(wxS("%d Songs wurden der Playlist hinzugef\u00fcgt.\n%d Songs waren bereits vorhanden ")
                                wxS("und wurden nicht hinzugef\u00fcgt."),
                            added, already);
}

// The question before unsaved playlist changes are dropped, with No as the default button; answer
// is what the test makes it return.
ExpectMessage DropQuestion(int answer)
{
    return ExpectMessage(U8("Die Playlist wurde ge\xc3\xa4ndert und ist noch nicht gespeichert.\n\xc3\x84nderungen "
                            "verwerfen?"),
                         U8("\xc3\x84nderungen verwerfen?"), wxYES_NO | wxICON_QUESTION | wxNO_DEFAULT, answer);
}

// every text a window shows below it, one per line
void Texts(wxWindow* window, std::vector<wxString>& out)
{
    // Depth first, so the texts come in the dialog's child order, which is the order ExpectRelink
    // joins them in.
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            out.push_back(text->GetLabel());
        Texts(child, out);
    }
}

// Depth-first search for the first check list box below the window; null when there is none.
wxCheckListBox* RowsOf(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* list = dynamic_cast<wxCheckListBox*>(child))
            return list;
        if (wxCheckListBox* list = RowsOf(child))
            return list;
    }
    return nullptr;
}

// The relink choice: caption, message and rows checked, every row chosen;
// the rows at the positions in drop are unchosen before it is answered.
class ExpectRelink : public wxExpectModalBase<wxMultiChoiceDialog, ExpectRelink>
{
public:
    // drop holds row positions in the dialog's list, not entry indices in the playlist.
    ExpectRelink(const wxString& message, std::vector<wxString> rows, int answer, std::vector<unsigned> drop = {})
        : m_message(message), m_rows(std::move(rows)), m_answer(answer), m_drop(std::move(drop))
    {
    }

protected:
    // The static texts are joined with newlines, so a message laid out over several labels still
    // compares equal to one RelinkText string. Every row must start out checked, and with no list
    // the dialog is answered with Cancel, so nothing dereferences null after the failed
    // expectation.
    int OnInvoked(wxMultiChoiceDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetTitle(), wxS("Fehlende Songs ersetzen"));
        std::vector<wxString> texts;
        Texts(dialog, texts);
        wxString message;
        for (const wxString& text : texts)
            message += (message.empty() ? wxString() : wxString(wxS("\n"))) + text;
        EXPECT_EQ(message, m_message);
        wxCheckListBox* list = RowsOf(dialog);
        EXPECT_NE(list, nullptr);
        if (!list)
            return wxID_CANCEL;
        EXPECT_EQ(Items(list), m_rows);
        EXPECT_EQ(Checked(list), m_rows);
        // Rows are unchecked before the answer is returned; RelinkReplacesTheChosenRows shows that
        // the frame then replaces only the rows left checked.
        for (unsigned row : m_drop)
            list->Check(row, false);
        return m_answer;
    }

private:
    wxString m_message;
    std::vector<wxString> m_rows;
    int m_answer;
    std::vector<unsigned> m_drop;
};

// Eight song files with eight different labels; five of them have the genre Pop, which is what the
// filtered loads below rely on. The folder fields point at the scratch folders so the load events
// read them.
class CollectionTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        Song("a", kAbba, "Pop");
        Song("b", kLooseEnds, "Soul");
        Song("c", kJoMara, "Pop");
        Song("d", kQueenLive, "Rock");
        Song("e", kQueenRadio, "Pop");
        Song("f", kBeatles, "Pop");
        Song("g", kBeatlesComma, "Pop");
        Song("h", kAerzte, "Punk");
        frame->SongFolderText->SetValue(songs.Path());
        frame->PlaylistFolderText->SetValue(playlists.Path());
    }

    // label: "ARTIST : TITLE"
    void Song(const char* file, const std::string& label, const char* genre)
    {
        // The text after the first " : " becomes the title and the text before it the artist, so
        // the file loads back as the same label; every file goes below a "Songs" subfolder.
        const size_t colon = label.find(" : ");
        const wxString path = songs / (std::string("Songs/") + file + ".txt").c_str();
        MakeDirs(path.BeforeLast('/'));
        WriteBytes(path, "#TITLE:" + label.substr(colon + 3) + "\n#ARTIST:" + label.substr(0, colon) +
                             "\n#GENRE:" + genre + "\n: 0 4 60 la\nE\n");
    }

    // the playlist file as a save writes it; the lines in the list's order
    std::string PlaylistFile(const char* name, const std::vector<std::string>& lines)
    {
        // The header gets the number of lines, and the text is passed through NativeLines because
        // SavedPlaylistKeepsMissingLinesByteForByte compares this exact text with the file a save
        // writes.
        std::string text = PlaylistHeader(name, static_cast<int>(lines.size()));
        for (const std::string& line : lines)
            text += line + "\n";
        return NativeLines(text);
    }

    // The playlist choice is reloaded before the name is selected, since the new file is not among
    // the choices until then; the selection is exact, then the playlist itself is loaded.
    void LoadPlaylist(const char* name, const std::vector<std::string>& lines)
    {
        WriteBytes(playlists / (std::string(name) + ".kvl").c_str(), PlaylistFile(name, lines));
        Send(idLoadPlaylists);
        frame->PlaylistChoice->SetStringSelection(U8(name));
        Send(idLoadPlaylist);
    }

    // the playlist of present, renamed, swapped-duet, ambiguous and gone
    // entries, in the list's order
    void LoadRock() { LoadPlaylist("Rock", {kAbba, kGone, kMaraJo, kQueen, kTheLooseEnds}); }

    // A load with whatever tag filter is currently chosen; after SetUp no filter is chosen, so it
    // loads every song.
    void Load() { Send(idLoadSongs); }

    // The tag is chosen first so the value choice holds that tag's values; choosing the value then
    // performs the filtered load.
    void LoadWith(const wxString& tag, const wxString& value)
    {
        Choose(frame->TagChoice, frame->TagChoice->FindString(tag, true), idChangeTag);
        Choose(frame->TagValueChoice, frame->TagValueChoice->FindString(value, true), idChangeEdition);
    }

    // Tag index 0 means no filter; it is chosen again only when needed, and the load that follows
    // is a full one, which the heading tests show is the only kind that rebuilds the collection.
    void LoadAll()
    {
        if (frame->TagChoice->GetSelection() != 0)
            Choose(frame->TagChoice, 0, idChangeTag);
        Load();
    }

    // The search is case sensitive; the ASSERT leaves only this helper, so the calling test
    // carries on with nothing checked.
    void MarkSong(wxCheckListBox* list, const char* utf8)
    {
        const int row = list->FindString(U8(utf8), true);
        ASSERT_NE(row, wxNOT_FOUND) << utf8;
        list->Check(static_cast<unsigned int>(row));
    }

    wxString PlaylistHeading() const { return frame->PlaylistHeading->GetLabel(); }
    wxString SongHeading() const { return frame->SongListHeading->GetLabel(); }

    // Reads the enabled state from the menu bar, the same state that decides whether a sent menu
    // event acts.
    bool On(int id) const { return frame->GetMenuBar()->IsEnabled(id); }

    ScratchDir songs;
    ScratchDir playlists;
};
}

// The menu sits after the first menu, and index + 2 == count puts it second to last with the help
// menu last; all three items start disabled, the last one being a check item.
TEST_F(CollectionTest, MenuBeforeHilfeWithItsItemsOff)
{
    wxMenuBar* bar = frame->GetMenuBar();
    const int at = bar->FindMenu(U8("Pr\xc3\xbc" "fen"));
    ASSERT_NE(at, wxNOT_FOUND);
    EXPECT_GT(at, 0);
    EXPECT_EQ(bar->GetMenuLabel(0), wxS("&Datei"));
    EXPECT_EQ(bar->GetMenuLabel(at), U8("&Pr\xc3\xbc" "fen"));
    EXPECT_EQ(static_cast<size_t>(at) + 2, bar->GetMenuCount());
    EXPECT_EQ(bar->GetMenuLabel(at + 1), wxS("&Hilfe"));
    wxMenu* menu = bar->GetMenu(at);
    ASSERT_EQ(menu->GetMenuItemCount(), 3u);
    const struct
    {
        int id;
        const char* text;
        wxItemKind kind;
    } items[] = {
        {idMarkMissing, "Fehlende Songs markieren", wxITEM_NORMAL},
        {idRelinkMissing, "Fehlende Songs ersetzen \xe2\x80\xa6", wxITEM_NORMAL},
        {idShowDuplicates, "Doppelte Songs anzeigen", wxITEM_CHECK},
    };
    for (size_t i = 0; i < 3; ++i)
    {
        wxMenuItem* item = menu->FindItemByPosition(i);
        EXPECT_EQ(item->GetId(), items[i].id);
        EXPECT_EQ(item->GetItemLabel(), U8(items[i].text));
        EXPECT_EQ(item->GetKind(), items[i].kind);
        EXPECT_FALSE(item->IsEnabled()) << items[i].text;
    }
    EXPECT_FALSE(menu->IsChecked(idShowDuplicates));
    // sent while off, they do nothing
    LoadRock();
    // Sent while the items are disabled, the events change neither the playlist's checks nor the
    // song list.
    for (int id : {idMarkMissing, idRelinkMissing, idShowDuplicates})
        Send(id, wxEVT_MENU);
    EXPECT_EQ(Checked(frame->PlaylistSongList), std::vector<wxString>());
    EXPECT_EQ(SongHeading(), wxS("   Alle Songs (0 geladen):"));

    // songs loaded: the duplicates view can act
    Load();
    // After songs are loaded, the duplicates item is enabled.
    EXPECT_TRUE(On(idShowDuplicates));
}

// Only a load without a tag filter makes the collection; the count follows
// the list, and when only the collection changes, only the count changes.
TEST_F(CollectionTest, HeadingCountsTheMissingEntries)
{
    // no count before the first full load
    LoadRock();
    // With no full load yet there is no collection, so the heading has no missing count and
    // marking and relinking stay off.
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Rock\" (5 Songs):"));
    EXPECT_FALSE(On(idMarkMissing));
    EXPECT_FALSE(On(idRelinkMissing));

    Load();
    // After the full load only kAbba is present, so 4 of the 5 entries are missing.
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Rock\" (5 Songs, 4 fehlen):"));
    EXPECT_TRUE(On(idMarkMissing));
    EXPECT_TRUE(On(idRelinkMissing));

    // another playlist chosen, not loaded: the name stays, the count follows
    WriteBytes(playlists / "Pop.kvl", PlaylistFile("Pop", {kAbba}));
    Send(idLoadPlaylists);
    ASSERT_TRUE(frame->PlaylistChoice->SetStringSelection(wxS("Pop")));
    // The file behind kAbba is deleted, so the next full load misses all 5 entries, and the
    // heading still shows "Rock", because choosing another playlist loads nothing.
    ASSERT_TRUE(wxRemoveFile(songs / "Songs/a.txt"));
    Load();
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Rock\" (5 Songs, 5 fehlen):"));

    // the song back, but a filtered load changes nothing
    Song("a", kAbba, "Pop");
    // The filtered load lists the five Pop songs sorted, kAbba among them again, yet the count
    // stays at 5 because the collection is not rebuilt; the full load after it brings the count
    // back to 4.
    LoadWith(wxS("#GENRE"), wxS("Pop"));
    EXPECT_EQ(Items(frame->SongList), W({kAbba, kBeatlesComma, kJoMara, kQueenRadio, kBeatles}));
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Rock\" (5 Songs, 5 fehlen):"));
    LoadAll();
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Rock\" (5 Songs, 4 fehlen):"));

    // an empty collection: everything is missing
    ScratchDir empty;
    // The Songs subfolder exists but is empty, so the load succeeds and every entry is missing.
    MakeDirs(empty / "Songs");
    frame->SongFolderText->SetValue(empty.Path());
    Load();
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Rock\" (5 Songs, 5 fehlen):"));
}

TEST_F(CollectionTest, HeadingNeverSetStaysSo)
{
    Load();
    // The heading stays bare until a playlist is loaded, even after a full load; a playlist loaded
    // after the collection exists gets its count at once.
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist:"));
    EXPECT_FALSE(On(idMarkMissing));
    LoadRock();
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Rock\" (5 Songs, 4 fehlen):"));
}

TEST_F(CollectionTest, MarkingAndTheCountAfterAddingAndRemoving)
{
    Load();
    LoadRock();
    MarkSong(frame->PlaylistSongList, kAbba);
    // Marking replaces the existing checks: the manual check on kAbba, which is present, is gone
    // and exactly the four missing entries are checked.
    Send(idMarkMissing, wxEVT_MENU);
    EXPECT_EQ(Checked(frame->PlaylistSongList), W({kGone, kMaraJo, kQueen, kTheLooseEnds}));
    // marking again changes nothing
    Send(idMarkMissing, wxEVT_MENU);
    EXPECT_EQ(Checked(frame->PlaylistSongList), W({kGone, kMaraJo, kQueen, kTheLooseEnds}));

    // Deleting the checked entries leaves only kAbba; with nothing missing the count disappears
    // from the heading and both items are disabled again.
    Send(idDeleteSelected);
    EXPECT_EQ(Items(frame->PlaylistSongList), W({kAbba}));
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Rock\" (1 Songs):"));
    EXPECT_FALSE(On(idMarkMissing));
    EXPECT_FALSE(On(idRelinkMissing));

    // a song new since the full load comes in through a filtered load
    Song("n", "Neu : Lied", "Pop");
    // The new song is absent from the collection built by the last full load, so after it is added
    // with ">>" it counts as missing: 3 songs, 1 missing. Only the full load at the end takes it
    // in and clears the count.
    LoadWith(wxS("#GENRE"), wxS("Pop"));
    MarkSong(frame->SongList, "Neu : Lied");
    MarkSong(frame->SongList, kQueenRadio);
    wxTEST_DIALOG(Send(idAddSongsToPlaylist), ExpectReport(Added(2, 0)));
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Rock\" (3 Songs, 1 fehlen):"));
    EXPECT_TRUE(On(idMarkMissing));
    Send(idMarkMissing, wxEVT_MENU);
    EXPECT_EQ(Checked(frame->PlaylistSongList), W({"Neu : Lied"}));
    LoadAll();
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Rock\" (3 Songs):"));
}

TEST_F(CollectionTest, RelinkReplacesTheChosenRows)
{
    Load();
    LoadRock();
    // Rows follow the playlist's sorted order; the entry under kQueen and kGone make the two
    // unmatched ones.
    const std::vector<wxString> rows = {Row(kMaraJo, kJoMara), Row(kTheLooseEnds, kLooseEnds)};
    const std::vector<wxString> before = Items(frame->PlaylistSongList);

    // Cancel: nothing changed, so loading again asks nothing
    wxTEST_DIALOG(Send(idRelinkMissing, wxEVT_MENU), ExpectRelink(RelinkText(2, 2), rows, wxID_CANCEL));
    EXPECT_EQ(Items(frame->PlaylistSongList), before);
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Rock\" (5 Songs, 4 fehlen):"));
    // Sent without an expected dialog: after the cancelled relink, loading the playlist again must
    // ask no question.
    Send(idLoadPlaylist);

    // OK with the first row unchosen
    wxTEST_DIALOG(Send(idRelinkMissing, wxEVT_MENU), ExpectRelink(RelinkText(2, 2), rows, wxID_OK, {0}));
    EXPECT_EQ(Items(frame->PlaylistSongList), W({kAbba, kGone, kLooseEnds, kMaraJo, kQueen}));
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Rock\" (5 Songs, 3 fehlen):"));

    // The next relink offers only the row left, and replacing it brings the count down to 2.
    wxTEST_DIALOG(Send(idRelinkMissing, wxEVT_MENU),
                  ExpectRelink(RelinkText(1, 2), {Row(kMaraJo, kJoMara)}, wxID_OK));
    EXPECT_EQ(Items(frame->PlaylistSongList), W({kAbba, kGone, kJoMara, kLooseEnds, kQueen}));
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Rock\" (5 Songs, 2 fehlen):"));

    // gone, and one with two versions: no row left
    wxTEST_DIALOG(Send(idRelinkMissing, wxEVT_MENU), ExpectReport(kNoRow));
    EXPECT_EQ(Items(frame->PlaylistSongList), W({kAbba, kGone, kJoMara, kLooseEnds, kQueen}));

    // the list counts as changed
    wxTEST_DIALOG(Send(idLoadPlaylist), DropQuestion(wxYES));
    EXPECT_EQ(Items(frame->PlaylistSongList), before);
}

TEST_F(CollectionTest, RelinkToASongInTheListAlreadyOnlyRemoves)
{
    Load();
    // kJoMara is both in the list already and the target of kMaraJo's row, so relinking removes
    // kMaraJo; nothing is missing afterwards and the count leaves the heading.
    LoadPlaylist("Duette", {kAbba, kJoMara, kMaraJo});
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Duette\" (3 Songs, 1 fehlen):"));
    wxTEST_DIALOG(Send(idRelinkMissing, wxEVT_MENU),
                  ExpectRelink(RelinkText(1, 0), {Row(kMaraJo, kJoMara)}, wxID_OK));
    EXPECT_EQ(Items(frame->PlaylistSongList), W({kAbba, kJoMara}));
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Duette\" (2 Songs):"));
}

TEST_F(CollectionTest, SavedPlaylistKeepsMissingLinesByteForByte)
{
    // a Windows-1252 line and a UTF-8 one, both missing
    const std::vector<std::string> lines = {kAbba, "Gone : Caf\xe9", kMaraJo, "Queen : S\xc3\xbc\xc3\x9f"};
    LoadPlaylist("Alt", lines);
    Load();
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Alt\" (4 Songs, 3 fehlen):"));
    Send(idMarkMissing, wxEVT_MENU);
    wxTEST_DIALOG(Send(idRelinkMissing, wxEVT_MENU),
                  ExpectRelink(RelinkText(1, 2), {Row(kMaraJo, kJoMara)}, wxID_CANCEL));
    // The save first asks for confirmation, answered Yes, then reports success.
    wxTEST_DIALOG(Send(idSavePlaylist),
                  ExpectMessage(wxS("Soll die Playlist Alt") +
                                    U8(" wirklich gespeichert werden? \nDer Inhalt wird dabei komplett "
                                       "\xc3\xbc" "berschrieben!"),
                                wxS("Wirklich speichern?"), wxYES_NO | wxICON_QUESTION, wxYES),
                  ExpectReport(wxS("Playlist erfolgreich gespeichert!")));
    EXPECT_EQ(ReadBytes(playlists / "Alt.kvl"), PlaylistFile("Alt", lines));
}

TEST_F(CollectionTest, DuplicatesViewNarrowsTheSongList)
{
    Load();
    // The view keeps the songs whose key repeats: both forms under kBeatles and both versions
    // under kQueen, 4 of the 8 loaded.
    Send(idShowDuplicates, wxEVT_MENU);
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(idShowDuplicates));
    EXPECT_EQ(Items(frame->SongList), W({kBeatlesComma, kQueenLive, kQueenRadio, kBeatles}));
    EXPECT_EQ(SongHeading(), wxS("   Doppelte Songs (4 von 8 Songs geladen):"));

    // the search narrows further, and clearing it goes back to the view
    frame->SongSearch->SetValue(wxS("queen"));
    // The search filters inside the view, and the heading counts the rows still shown against all
    // songs loaded.
    EXPECT_EQ(Items(frame->SongList), W({kQueenLive, kQueenRadio}));
    EXPECT_EQ(SongHeading(), wxS("   Doppelte Songs (2 von 8 Songs geladen):"));
    frame->SongSearch->SetValue(wxS("abba"));
    EXPECT_EQ(Items(frame->SongList), std::vector<wxString>());
    EXPECT_EQ(SongHeading(), wxS("   Doppelte Songs (0 von 8 Songs geladen):"));

    // marked songs the view hides go with ">>"
    frame->SongSearch->SetValue(wxString());
    Send(idShowDuplicates, wxEVT_MENU);
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(idShowDuplicates));
    EXPECT_EQ(SongHeading(), wxS("   Alle Songs (8 Songs geladen):"));
    // kAbba is checked while every song is shown, then hidden by the view; ">>" still adds it,
    // while Checked sees only the rows shown, so only kQueenLive appears checked afterwards.
    MarkSong(frame->SongList, kAbba);
    Send(idShowDuplicates, wxEVT_MENU);
    MarkSong(frame->SongList, kQueenLive);
    wxTEST_DIALOG(Send(idAddSongsToPlaylist), ExpectReport(Added(2, 0)));
    EXPECT_EQ(Items(frame->PlaylistSongList), W({kAbba, kQueenLive}));
    EXPECT_EQ(Checked(frame->SongList), W({kQueenLive}));

    // a search alone after the view ends
    frame->SongSearch->SetValue(wxS("song"));
    // A search typed while the view is on stays in force after the view is turned off, and so does
    // the check on kQueenLive.
    Send(idShowDuplicates, wxEVT_MENU);
    EXPECT_EQ(Items(frame->SongList), W({kQueenLive, kQueenRadio}));
    EXPECT_EQ(SongHeading(), wxS("   Alle Songs (2 von 8 Songs geladen):"));
    EXPECT_EQ(Checked(frame->SongList), W({kQueenLive}));

    // a new load ends it; under a tag filter only the loaded songs count
    frame->SongSearch->SetValue(wxString());
    Send(idShowDuplicates, wxEVT_MENU);
    // A new load turns the view off. Under the Pop filter only the five loaded songs are compared,
    // so kQueenRadio has no partner left and only the two forms under kBeatles remain; a search
    // term with a leading minus drops both, as their labels contain "the".
    LoadWith(wxS("#GENRE"), wxS("Pop"));
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(idShowDuplicates));
    EXPECT_EQ(SongHeading(), wxS("   Sortierung: \"#GENRE: Pop\" (5 Songs geladen):"));
    Send(idShowDuplicates, wxEVT_MENU);
    EXPECT_EQ(Items(frame->SongList), W({kBeatlesComma, kBeatles}));
    EXPECT_EQ(SongHeading(), wxS("   Doppelte Songs in \"#GENRE: Pop\" (2 von 5 Songs geladen):"));
    frame->SongSearch->SetValue(wxS("help"));
    EXPECT_EQ(SongHeading(), wxS("   Doppelte Songs in \"#GENRE: Pop\" (2 von 5 Songs geladen):"));
    frame->SongSearch->SetValue(wxS("beatles -the"));
    EXPECT_EQ(SongHeading(), wxS("   Doppelte Songs in \"#GENRE: Pop\" (0 von 5 Songs geladen):"));
}

namespace
{
// The shown window, driven by keys: Alt+P opens the menu, the arrow keys
// step to an item, Return chooses it.
class CollectionInput : public CollectionTest
{
protected:
    // The window is shown, placed at the origin and raised so the simulated keys reach it, then
    // given time to appear.
    void SetUp() override
    {
        CollectionTest::SetUp();
        frame->Move(0, 0);
        frame->Show();
        frame->Raise();
        Settle([] { return false; }, 20);
    }

    // steps: of the arrow key down from the first item
    void ChooseItem(int steps, const std::function<bool()>& done)
    {
        // The focus goes to a list first so that Alt+P reaches the frame's menu bar rather than
        // some other window.
        frame->PlaylistSongList->SetFocus();
        Settle([] { return false; }, 5);
#ifdef __WXMSW__
        // the open menu runs a loop of its own until an item is chosen: the
        // keys are all queued before the window handles the first
        sim.Char('P', wxMOD_ALT);
        for (int i = 0; i < steps; ++i)
            sim.Char(WXK_DOWN);
        sim.Char(WXK_RETURN);
#else
        // Outside Windows each key gets time to take effect before the next one, so the menu is
        // open before the arrow keys step through it.
        sim.Char('P', wxMOD_ALT);
        Settle([] { return false; }, 10);
        for (int i = 0; i < steps; ++i)
        {
            sim.Char(WXK_DOWN);
            Settle([] { return false; }, 2);
        }
        sim.Char(WXK_RETURN);
#endif
        // done is polled until it holds, so the check waits for the item's effect instead of a
        // fixed delay.
        EXPECT_TRUE(Settle(done)) << "no effect of the item " << steps;
        Settle([] { return false; }, 5);
    }

    wxUIActionSimulator sim;
};
}

TEST_F(CollectionInput, MenuChosenByKeys)
{
    Load();
    LoadRock();
    // Zero steps chooses the marking item, one the relink item and two the duplicates toggle; the
    // relink dialog opened from the keys is answered by the expected dialog.
    ChooseItem(0, [&] { return Checked(frame->PlaylistSongList).size() == 4; });
    EXPECT_EQ(Checked(frame->PlaylistSongList), W({kGone, kMaraJo, kQueen, kTheLooseEnds}));

    wxTEST_DIALOG(ChooseItem(1, [&] { return frame->PlaylistSongList->FindString(U8(kJoMara), true) >= 0; }),
                  ExpectRelink(RelinkText(2, 2), {Row(kMaraJo, kJoMara), Row(kTheLooseEnds, kLooseEnds)}, wxID_OK));
    EXPECT_EQ(Items(frame->PlaylistSongList), W({kAbba, kGone, kJoMara, kLooseEnds, kQueen}));
    EXPECT_EQ(PlaylistHeading(), wxS("   Playlist \"Rock\" (5 Songs, 2 fehlen):"));

    ChooseItem(2, [&] { return frame->SongList->GetCount() == 4; });
    EXPECT_EQ(SongHeading(), wxS("   Doppelte Songs (4 von 8 Songs geladen):"));
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(idShowDuplicates));
    ChooseItem(2, [&] { return frame->SongList->GetCount() == 8; });
    EXPECT_FALSE(frame->GetMenuBar()->IsChecked(idShowDuplicates));
}
