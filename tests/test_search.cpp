// The search field over the song list: what it shows for a text, the
// headings, marks that belong to songs, and real typing into the field.
#include <functional>

#include <wx/clipbrd.h>
#include <wx/uiaction.h>

#include "main.h"
#include "testutil.h"

namespace
{
class SearchTest : public FrameTest
{
protected:
    // Makes six songs with different genres, languages, years and editions, then points the song
    // folder field at them. Nothing is loaded yet.
    void SetUp() override
    {
        FrameTest::SetUp();
        Song("a.txt", "ABBA", "Dancing Queen", "#GENRE:Pop\n#LANGUAGE:Englisch\n#YEAR:1976\n#EDITION:Party\n");
        Song("b.txt", "Die \xc3\x84rzte", "Schrei nach Liebe",
             "#GENRE:Punk Rock\n#LANGUAGE:Deutsch\n#YEAR:1993\n#EDITION:Party\n");
        Song("c.txt", "Guns N' Roses", "Ain't It Fun",
             "#GENRE:Hard Rock\n#LANGUAGE:Englisch\n#YEAR:1993\n#MP3:live.mp3\n");
        Song("d.txt", "AC/DC", "Highway to Hell (Live)", "#GENRE:Hard Rock\n#YEAR:1980\n#EDITION:Classics\n");
        Song("e.txt", "Stra\xc3\x9f" "enjungs", "Ohne Dich", "#GENRE:Punk\n#LANGUAGE:Deutsch\n#YEAR: 1985 \n");
        Song("f.txt", "C\xc3\xa9line Dion", "My Heart Will Go On",
             "#GENRE:Pop\n#LANGUAGE:Englisch\n#YEAR:1997\n#EDITION:Classics\n");
        frame->SongFolderText->SetValue(songs.Path());
    }

    void Song(const char* name, const std::string& artist, const std::string& title, const std::string& tags)
    {
        // Every song file lies under "Songs/" in the scratch folder. Its parent folder is made
        // before the bytes are written.
        const wxString path = songs / (std::string("Songs/") + name).c_str();
        MakeDirs(path.BeforeLast('/'));
        // The header tags are followed by one note line and "E", giving a file in the form the
        // song loader reads.
        WriteBytes(path, "#TITLE:" + title + "\n#ARTIST:" + artist + "\n" + tags + ": 0 4 60 la\nE\n");
    }

    void Load() { Send(idLoadSongs); }

    // a tag-value load, as the two choices make it
    void LoadWith(const wxString& tag, const wxString& value)
    {
        // The tag is chosen first and then the value is looked up in TagValueChoice, with a
        // case-sensitive search. Each Choose sends its command, and the second one is the load.
        Choose(frame->TagChoice, frame->TagChoice->FindString(tag, true), idChangeTag);
        Choose(frame->TagValueChoice, frame->TagValueChoice->FindString(value, true), idChangeEdition);
    }

    // The tests check the list straight after this call, so they rely on setting the value
    // updating the list at once.
    void Search(const char* utf8) { frame->SongSearch->SetValue(U8(utf8)); }

    // The case-sensitive search finds only a row that is shown. A song hidden by the search fails
    // the assertion.
    void MarkSong(const char* utf8)
    {
        const int row = frame->SongList->FindString(U8(utf8), true);
        ASSERT_NE(row, wxNOT_FOUND) << utf8;
        frame->SongList->Check(static_cast<unsigned int>(row));
    }

    std::vector<wxString> Shown() const { return Items(frame->SongList); }
    wxString Heading() const { return frame->SongListHeading->GetLabel(); }

    ScratchDir songs;
};

// The labels as the song list shows them, "Artist : Title".
const char* const kAbba = "ABBA : Dancing Queen";
const char* const kAerzte = "Die \xc3\x84rzte : Schrei nach Liebe";
const char* const kGuns = "Guns N' Roses : Ain't It Fun";
const char* const kAcdc = "AC/DC : Highway to Hell (Live)";
const char* const kStrasse = "Stra\xc3\x9f" "enjungs : Ohne Dich";
const char* const kCeline = "C\xc3\xa9line Dion : My Heart Will Go On";

// The report after ">>": songs added and songs already in the playlist.
wxString Added(int added, int already)
{
    return wxString::Format(wxS("%d Songs wurden der Playlist hinzugef\u00fcgt.\n%d Songs waren bereits vorhanden ")
                                wxS("und wurden nicht hinzugef\u00fcgt."),
                            added, already);
}

struct Case
{
    const char* text;
    std::vector<wxString> shown;  // in list order
};

TEST_F(SearchTest, TypedTextShowsTheMatchingSongs)
{
    Load();
    // The order in which the load shows the six songs. Every filtered list below keeps this order.
    const std::vector<wxString> all = W({kAbba, kAcdc, kCeline, kAerzte, kGuns, kStrasse});
    ASSERT_EQ(Shown(), all);
    // Matching ignores case, umlauts, "ß" and the kind of apostrophe. All words must match, and
    // "-" excludes a word. "tag:value" looks in that tag only, and "year:a-b" is a range. Tag
    // values such as the edition count, but the #MP3 file name does not.
    const Case cases[] = {
        {"", all},
        {"   ", all},
        {"abba", W({kAbba})},
        {"QUEEN", W({kAbba})},
        {"arzte", W({kAerzte})},
        {"\xc3\x84RZTE liebe", W({kAerzte})},
        {"strasse", W({kStrasse})},
        {"stra\xc3\x9f" "e", W({kStrasse})},
        {"celine", W({kCeline})},
        {"aint", W({kGuns})},
        {"ain\xe2\x80\x99t", W({kGuns})},
        {"ac/dc", W({kAcdc})},
        {"ac dc (live", W({kAcdc})},
        {"party", W({kAbba, kAerzte})},
        {"live", W({kAcdc})},  // not the file name in #MP3
        {"-live", W({kAbba, kCeline, kAerzte, kGuns, kStrasse})},
        {"genre:rock", W({kAcdc, kAerzte, kGuns})},
        {"GENRE:pop", W({kAbba, kCeline})},
        {"title:queen", W({kAbba})},
        {"artist:queen", {}},
        {"year:1980-1989", W({kAcdc, kStrasse})},
        {"-language:englisch", W({kAcdc, kAerzte, kStrasse})},
        {"rock 1993", W({kAerzte, kGuns})},
        {"rock 1993 -punk", W({kGuns})},
        {"nothing like it", {}},
    };
    for (const Case& c : cases)
    {
        Search(c.text);
        EXPECT_EQ(Shown(), c.shown) << "text: " << c.text;
    }
    Search("");
    EXPECT_EQ(Shown(), all);
    // With no search text the heading has no "von" part.
    EXPECT_EQ(Heading(), wxS("   Alle Songs (6 Songs geladen):"));
}

TEST_F(SearchTest, NarrowsWhatATagValueLoadPutIn)
{
    Load();
    LoadWith(wxS("#EDITION"), wxS("Party"));
    ASSERT_EQ(Shown(), W({kAbba, kAerzte}));
    // The search only narrows the two songs of the filtered load. "classics" finds nothing,
    // although other songs loaded earlier carry that edition.
    const Case cases[] = {
        {"rock", W({kAerzte})},
        {"genre:pop", W({kAbba})},  // the tags of a filtered load count too
        {"-deutsch", W({kAbba})},
        {"classics", {}},
        {" ", W({kAbba, kAerzte})},
    };
    for (const Case& c : cases)
    {
        Search(c.text);
        EXPECT_EQ(Shown(), c.shown) << "text: " << c.text;
    }
}

TEST_F(SearchTest, Headings)
{
    // before the first load: the start text, only the count changes
    Search("pop");
    // Before the first load the counts are 0 of 0.
    EXPECT_EQ(Heading(), wxS("   Alle Songs (0 von 0 geladen):"));
    Search("");
    EXPECT_EQ(Heading(), wxS("   Alle Songs (0 geladen):"));

    // a text set before a load applies when it completes
    Search("rock");
    Load();
    EXPECT_EQ(Shown(), W({kAcdc, kAerzte, kGuns}));
    EXPECT_EQ(Heading(), wxS("   Alle Songs (3 von 6 Songs geladen):"));
    Search("");
    EXPECT_EQ(Heading(), wxS("   Alle Songs (6 Songs geladen):"));

    LoadWith(wxS("#EDITION"), wxS("Party"));
    EXPECT_EQ(Heading(), wxS("   Sortierung: \"#EDITION: Party\" (2 Songs geladen):"));
    Search("pop");
    EXPECT_EQ(Heading(), wxS("   Sortierung: \"#EDITION: Party\" (1 von 2 Songs geladen):"));
    // another tag chosen but not loaded: the heading keeps the last load's
    Choose(frame->TagChoice, frame->TagChoice->FindString(wxS("#GENRE"), true), idChangeTag);
    Search("");
    EXPECT_EQ(Heading(), wxS("   Sortierung: \"#EDITION: Party\" (2 Songs geladen):"));
    Search("xyz");
    EXPECT_EQ(Heading(), wxS("   Sortierung: \"#EDITION: Party\" (0 von 2 Songs geladen):"));
}

TEST_F(SearchTest, MarksBelongToSongsAndHiddenOnesMoveToo)
{
    Load();
    Search("pop");
    // ABBA is marked while "pop" shows it.
    MarkSong(kAbba);
    Search("rock");
    // Checked reports only shown rows: ABBA is hidden by "rock", so nothing is reported, yet the
    // mark stays.
    EXPECT_EQ(Checked(frame->SongList), std::vector<wxString>());
    MarkSong(kGuns);
    Search("1993");
    EXPECT_EQ(Shown(), W({kAerzte, kGuns}));
    EXPECT_EQ(Checked(frame->SongList), W({kGuns}));
    Search("");
    EXPECT_EQ(Checked(frame->SongList), W({kAbba, kGuns}));

    // both hidden now: ">>" moves them, with the usual report
    Search("deutsch");
    EXPECT_EQ(Shown(), W({kAerzte, kStrasse}));
    // Neither marked song is shown, and still both are added.
    wxTEST_DIALOG(Send(idAddSongsToPlaylist), ExpectReport(Added(2, 0)));
    EXPECT_EQ(Items(frame->PlaylistSongList), W({kAbba, kGuns}));
    // No playlist has been loaded, so the heading names none.
    EXPECT_EQ(frame->PlaylistHeading->GetLabel(), wxS("   Playlist \"keine Playlisten geladen\" (2 Songs):"));
    // the duplicate rule as before
    MarkSong(kAerzte);
    // Die Ärzte is new, while ABBA and Guns N' Roses are still marked and already in the playlist,
    // which gives 1 added and 2 already there.
    wxTEST_DIALOG(Send(idAddSongsToPlaylist), ExpectReport(Added(1, 2)));
    EXPECT_EQ(Items(frame->PlaylistSongList), W({kAbba, kAerzte, kGuns}));

    // a new load clears every mark
    Load();
    Search("");
    EXPECT_EQ(Checked(frame->SongList), std::vector<wxString>());
}

TEST_F(SearchTest, AlleMarksTheShownKeineClearsAll)
{
    Load();
    MarkSong(kCeline);
    Search("rock");
    // "keine" clears the hidden mark as well
    Send(idDeselectAllSongs);
    Send(idSelectAllSongs);
    EXPECT_EQ(Checked(frame->SongList), W({kAcdc, kAerzte, kGuns}));
    Search("");
    EXPECT_EQ(Checked(frame->SongList), W({kAcdc, kAerzte, kGuns}));
    Search("hard");
    // "hard" shows AC/DC and Guns N' Roses. The hidden Die Ärzte mark is still added, so the
    // report says 3.
    wxTEST_DIALOG(Send(idAddSongsToPlaylist), ExpectReport(Added(3, 0)));
    EXPECT_EQ(Items(frame->PlaylistSongList), W({kAcdc, kAerzte, kGuns}));
}

class SearchInput : public SearchTest
{
protected:
    void SetUp() override
    {
        SearchTest::SetUp();
        // The window is placed at the screen's corner, shown and raised, so that simulated input
        // reaches it.
        frame->Move(0, 0);
        frame->Show();
        frame->Raise();
        Settle([] { return false; }, 20);
    }


    void ClickAt(const wxPoint& screen) { ::ClickAt(sim, screen); }

    // Typed input arrives through events. This waits, through Settle, until the list holds the
    // given number of rows.
    bool ShowsOnly(size_t count)
    {
        return Settle([&] { return frame->SongList->GetCount() == count; });
    }

    wxUIActionSimulator sim;
};

TEST_F(SearchInput, KeysIntoTheShownField)
{
    // directly above the list, as wide
    const wxRect field = frame->SongSearch->GetRect();
    const wxRect list = frame->SongList->GetRect();
    EXPECT_EQ(field.x, list.x);
    EXPECT_EQ(field.width, list.width);
    EXPECT_LE(field.GetBottom(), list.y);
    EXPECT_GT(field.GetBottom() + 20, list.y);
    EXPECT_EQ(frame->SongSearch->GetDescriptiveText(), wxS("Suchen: K\u00fcnstler, Titel, Tags"));

    Load();
    ASSERT_EQ(frame->SongList->GetCount(), 6u);
    // Ctrl+F from the list
    frame->SongList->SetFocus();
    Settle([] { return false; }, 5);
    // Ctrl+F is pressed while the list has the focus.
    sim.Char('F', wxMOD_CONTROL);
    // on Windows the field's own text box takes the focus
    ASSERT_TRUE(Settle([&] {
        const wxWindow* focus = wxWindow::FindFocus();
        // The focus may be on the search control or on a child window inside it.
        return focus && (focus == frame->SongSearch || focus->GetParent() == frame->SongSearch);
    })) << "Ctrl+F";

    sim.Text("rock");
    EXPECT_TRUE(ShowsOnly(3));
    // GTK shows it while the field holds text
    EXPECT_TRUE(frame->SongSearch->IsCancelButtonVisible());
    // "rock 1993" drops AC/DC, which is from 1980, leaving two songs.
    sim.Text(" 1993");
    EXPECT_TRUE(ShowsOnly(2));
    EXPECT_EQ(Heading(), wxS("   Alle Songs (2 von 6 Songs geladen):"));
    // Five backspaces remove " 1993".
    for (int i = 0; i < 5; ++i)
        sim.Char(WXK_BACK);
    EXPECT_TRUE(ShowsOnly(3));
    EXPECT_EQ(frame->SongSearch->GetValue(), wxS("rock"));

    // Escape empties the field and shows every song again.
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(ShowsOnly(6));
    EXPECT_EQ(frame->SongSearch->GetValue(), wxString());
    EXPECT_EQ(Heading(), wxS("   Alle Songs (6 Songs geladen):"));

    // pasted
    ASSERT_TRUE(wxTheClipboard->Open());
    // The clipboard holds "queen", and Ctrl+V pastes it into the focused field.
    wxTheClipboard->SetData(new wxTextDataObject(wxS("queen")));
    wxTheClipboard->Close();
    sim.Char('V', wxMOD_CONTROL);
    EXPECT_TRUE(ShowsOnly(1));
    EXPECT_EQ(Shown(), W({kAbba}));

    // the cancel button at the field's right end
    frame->SongSearch->SetFocus();
    // "queen x" matches nothing.
    sim.Text(" x");
    EXPECT_TRUE(ShowsOnly(0));
    const wxRect at = frame->SongSearch->GetScreenRect();
    // The click lands half a field height in from the right edge and at mid height, where the
    // cancel button sits.
    ClickAt(wxPoint(at.GetRight() - at.height / 2, at.y + at.height / 2));
    EXPECT_TRUE(ShowsOnly(6));
    EXPECT_EQ(frame->SongSearch->GetValue(), wxString());
}
}
