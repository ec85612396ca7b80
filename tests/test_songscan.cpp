// The song folder scan, the song list, the tag filter and their handlers.
#include <wx/filename.h>
#include <wx/progdlg.h>
#include <wx/uiaction.h>

#include "functions.h"
#include "main.h"
#include "quickcontrols.h"
#include "safefile.h"
#include "settings.h"
#include "songlibrary.h"
#include "songload.h"
#include "songscan.h"
#include "testutil.h"

// GetAllSongs is called directly with three folders: an existing empty one, one never created and
// an empty path. Each call must clear the list left by the earlier load, cut the tag choice back
// to its fixed first entry with that entry selected, and leave exactly one empty value list beside
// it.
TEST_F(SongLibrary, EmptyMissingOrBlankFolderGivesNothingAndResetsTags)
{
    // One tagged song is loaded first, so each reset has tags and a song to undo.
    Song("a/one.txt", "A", "T", "#EDITION:X\n");
    Load();
    // The tag choice always begins with its fixed no-sorting entry, and the tags found come after
    // it.
    EXPECT_EQ(Tags(), W({"Keine Sortierung nach Tags", "#EDITION"}));
    for (const wxString& folder : {songs / "a/empty", songs / "missing", wxString()})
    {
        SCOPED_TRACE(folder.utf8_str().data());
        // Only the empty folder is created. The missing folder and the empty path are passed as
        // they are, and SCOPED_TRACE names whichever one failed.
        if (folder.EndsWith(wxS("empty")))
            MakeDirs(folder);
        GetAllSongs(folder, frame->SongList, frame->TagChoice, frame->TagValueChoice, frame->TagValueLists);
        EXPECT_TRUE(Songs().empty());
        EXPECT_EQ(Tags(), W({"Keine Sortierung nach Tags"}));
        EXPECT_EQ(frame->TagChoice->GetSelection(), 0);
        // TagValueLists runs parallel to the tag choice. Its index 0 belongs to the fixed entry
        // and holds no values.
        ASSERT_EQ(frame->TagValueLists.size(), 1u);
        EXPECT_TRUE(frame->TagValueLists[0].empty());
    }
}

// Tag names are matched without regard to case, so #Edition joins #EDITION. Values keep their
// case: "Pop" and "pop" are two values, while a repeated "Pop" is not added again.
TEST_F(SongLibrary, GathersTagsInFirstSeenOrderAndEachValueOnce)
{
    // one folder each, so the reading order is the order of the folders
    Song("1/s.txt", "A", "T1", "#EDITION:Pop\n#GENRE:Rock\n");
    // This load sees only the first song. The second Load rereads all four files, and the
    // expectations show its results replace the first load's rather than being added to them.
    Load();
    Song("1/2/s.txt", "B", "T2", "#EDITION:pop\n#Edition:Pop\n#YEAR:\n");
    Song("1/2/3/s.txt", "C", "T3", "#EDITION:Pop\n#FOO\n");
    // A fourth song with the same artist and title as the third still gets its own row, so labels
    // are not merged.
    Song("1/2/3/4/s.txt", "C", "T3");
    Load();
    EXPECT_EQ(Songs(), W({"A : T1", "B : T2", "C : T3", "C : T3"}));
    // the lookup ignores case like the choice's own FindString does
    EXPECT_EQ(Tags(), W({"Keine Sortierung nach Tags", "#EDITION", "#GENRE", "#YEAR", "#FOO"}));
    // There are five value lists for five tag entries, and the one at index 0 stays empty.
    ASSERT_EQ(frame->TagValueLists.size(), 5u);
    EXPECT_TRUE(frame->TagValueLists[0].empty());
    EXPECT_EQ(Strings(frame->TagValueLists[1]), W({"Pop", "pop"}));
    EXPECT_EQ(Strings(frame->TagValueLists[2]), W({"Rock"}));
    // A #YEAR: line with nothing after the colon records one empty value.
    EXPECT_EQ(Strings(frame->TagValueLists[3]), W({""}));
    // A line such as #FOO with no colon still opens a tag, and its value list is expected to hold
    // the line itself.
    EXPECT_EQ(Strings(frame->TagValueLists[4]), W({"#FOO"}));
}

// Many values, so the value index grows, and a second read into lists that
// already hold values, so it starts from what is there.
TEST_F(SongLibrary, ValueListsStayExactWithManyValues)
{
    // Only the first 200 names are expected, because i % 200 repeats for i from 200 to 299. For
    // example, i 205 writes "5.mp3", which is already present from i 5 and must not be added
    // twice.
    std::vector<wxString> expected;
    wxString folder = wxS("d");
    for (int i = 0; i < 300; ++i)
    {
        folder += wxS("/d");  // one folder below the other: a known reading order
        Song((folder + wxS("/s.txt")).utf8_str().data(), "A", std::to_string(i),
             "#MP3:" + std::to_string(i % 200) + ".mp3\n#GENRE:g" + std::to_string(i % 3) + "\n");
        if (i < 200)
            expected.push_back(wxString::Format(wxS("%d.mp3"), i));
    }
    Load();
    ASSERT_EQ(Tags(), W({"Keine Sortierung nach Tags", "#MP3", "#GENRE"}));
    EXPECT_EQ(Strings(frame->TagValueLists[1]), expected);
    EXPECT_EQ(Strings(frame->TagValueLists[2]), W({"g0", "g1", "g2"}));

    // The added file repeats 5.mp3 and g1 and brings new.mp3. ReadTextfile must append only
    // new.mp3 after the 200 names already there, so its duplicate check covers values stored by
    // the earlier load.
    Song("x/new.txt", "B", "T", "#MP3:5.mp3\n#MP3:new.mp3\n#GENRE:g1\n");
    ReadTextfile(songs / "x/new.txt", frame->SongList, frame->TagChoice, frame->TagValueChoice,
                 frame->TagValueLists);
    expected.push_back(wxS("new.mp3"));
    EXPECT_EQ(Strings(frame->TagValueLists[1]), expected);
    EXPECT_EQ(Strings(frame->TagValueLists[2]), W({"g0", "g1", "g2"}));
}

// A row is checked and a tag and value are chosen, and then the next Load lists only songs whose
// #EDITION is X, here A and C. The check mark is gone, and the tag choice and value lists from
// before are kept, so #NEW never appears and Y stays among the values.
TEST_F(SongLibrary, FilterKeepsTheTagListsAndMarksGoOnEveryLoad)
{
    Song("1/s.txt", "A", "T1", "#EDITION:X\n");
    Song("1/2/s.txt", "B", "T2", "#EDITION:Y\n");
    Load();
    frame->SongList->Check(0);
    frame->TagChoice->SetSelection(1);
    // The value choice is filled by hand rather than through the tag handler, and selection 2
    // makes X the filter value.
    frame->TagValueChoice->Append(wxS("Bitte ausw\u00e4hlen"));
    frame->TagValueChoice->Append(wxS("ohne #EDITION-Tag"));
    frame->TagValueChoice->Append(wxS("X"));
    frame->TagValueChoice->SetSelection(2);
    Song("3/s.txt", "C", "T3", "#EDITION:X\n#NEW:1\n");
    Load();
    EXPECT_EQ(Songs(), W({"A : T1", "C : T3"}));
    EXPECT_TRUE(Checked(frame->SongList).empty());
    EXPECT_EQ(Tags(), W({"Keine Sortierung nach Tags", "#EDITION"}));
    EXPECT_EQ(Strings(frame->TagValueLists[1]), W({"X", "Y"}));
}

// Bytes as editors save them: a byte-order mark, Windows-1252 throughout, or
// UTF-8 with one stray byte, which spoils only its own line.
TEST_F(SongLibrary, SongFilesAsEditorsSaveThem)
{
    // Each row gives raw file bytes and the UTF-8 label the song list must show for them.
    const struct
    {
        const char* what;
        std::string bytes;
        const char* label;
    } rows[] = {
        {"byte-order mark", "\xef\xbb\xbf#TITLE:Mark\r\n#ARTIST:Byte\r\n: 0\r\nE\r\n", "Byte : Mark"},
        {"byte-order mark, artist first", "\xef\xbb\xbf#ARTIST:A\n#TITLE:T\n: 0\nE\n", "A : T"},
        {"Windows-1252 throughout",
         "#TITLE:\xdc" "bermorgen\r\n#ARTIST:Grete M\xf6hrle\r\n#GENRE:Schlager\r\n: 0 la\xe4\r\nE\r\n",
         "Grete M\xc3\xb6hrle : \xc3\x9c" "bermorgen"},
        {"UTF-8 with a stray byte in a lyric", "#TITLE:Stra\xc3\x9f" "e\n#ARTIST:J\xc3\xbcrgen\n: 0 la\xe4\nE\n",
         "J\xc3\xbcrgen : Stra\xc3\x9f" "e"},
        {"UTF-8 title, Windows-1252 artist", "#TITLE:Stra\xc3\x9f" "e\n#ARTIST:J\xfcrgen\n: 0\nE\n",
         "J\xc3\xbcrgen : Stra\xc3\x9f" "e"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // The same path is rewritten for every row, so each Load sees only that row's file.
        MakeDirs(songs / "a");
        WriteBytes(songs / "a/s.txt", row.bytes);
        Load();
        // In the stray-byte row, the bad byte in a lyric line does not stop the title and artist
        // lines from being read as UTF-8. The last row mixes the two encodings line by line within
        // one file.
        EXPECT_EQ(Songs(), W({row.label}));
    }
}

// ReadTextfile appends one file to the list and tags already on the frame. A missing path adds
// neither a row nor a tag.
TEST_F(SongLibrary, ReadTextfileAppendsOneSong)
{
    Song("a/s.txt", "A", "T", "#GENRE:Pop\n");
    ReadTextfile(songs / "a/s.txt", frame->SongList, frame->TagChoice, frame->TagValueChoice,
                 frame->TagValueLists);
    ReadTextfile(songs / "a/missing.txt", frame->SongList, frame->TagChoice, frame->TagValueChoice,
                 frame->TagValueLists);
    EXPECT_EQ(Songs(), W({"A : T"}));
    EXPECT_EQ(Tags(), W({"Keine Sortierung nach Tags", "#GENRE"}));
    // There are two value lists, the fixed entry's and #GENRE's, even though GetAllSongs never
    // ran.
    ASSERT_EQ(frame->TagValueLists.size(), 2u);
    EXPECT_EQ(Strings(frame->TagValueLists[1]), W({"Pop"}));
}

// The handlers, reached through the window's event table.
TEST_F(SongLibrary, LoadButtonWritesSettingsFirstAndCountsSongs)
{
    // Three songs are set up, but b/2.txt has an empty title and the heading expects 2, so that
    // song is not counted. The two identical "A : T" songs in different folders are both counted.
    Song("a/1.txt", "A", "T");
    Song("b/1.txt", "A", "T");
    Song("b/2.txt", "No", "");
    frame->SongFolderText->SetValue(songs.Path());
    // The blanks around the playlist folder reach the settings file, so the text is written
    // untrimmed.
    frame->PlaylistFolderText->SetValue(wxS(" /p "));
    Send(idLoadSongs);
    EXPECT_EQ(frame->SongListHeading->GetLabel(), wxS("   Alle Songs (2 Songs geladen):"));
    // The settings file holds the song folder and then the playlist folder on a second line, in
    // the form NativeLines gives.
    EXPECT_EQ(ReadBytes(kSettingsFileName), NativeLines(std::string(songs.Path().utf8_str().data()) + "\n /p "));

    // A missing folder still has its settings written before the load, and the heading reports 0
    // songs.
    frame->SongFolderText->SetValue(songs / "missing");
    Send(idLoadSongs);
    EXPECT_EQ(frame->SongListHeading->GetLabel(), wxS("   Alle Songs (0 Songs geladen):"));
    EXPECT_EQ(ReadBytes(kSettingsFileName),
              NativeLines(std::string((songs / "missing").utf8_str().data()) + "\n /p "));
}

// Choosing a tag rebuilds the value choice as a prompt, an "ohne ...-Tag" entry and then that
// tag's values, with the prompt selected. The song list and its heading stay as they were loaded.
TEST_F(SongLibrary, ChoosingATagOffersItsValuesWithoutLoading)
{
    // before any load only the two fixed entries
    Choose(frame->TagChoice, 0, idChangeTag);
    // Before any load, entry 0 gets the same two fixed entries, with its own text placed inside
    // the second.
    EXPECT_EQ(Items(frame->TagValueChoice),
              W({"Bitte ausw\xc3\xa4hlen", "ohne Keine Sortierung nach Tags-Tag"}));

    Song("1/s.txt", "A", "T1", "#EDITION:X\n");
    Song("1/2/s.txt", "B", "T2", "#EDITION:Y\n");
    frame->SongFolderText->SetValue(songs.Path());
    Send(idLoadSongs);
    Choose(frame->TagChoice, 1, idChangeTag);
    EXPECT_EQ(Items(frame->TagValueChoice), W({"Bitte ausw\xc3\xa4hlen", "ohne #EDITION-Tag", "X", "Y"}));
    EXPECT_EQ(frame->TagValueChoice->GetSelection(), 0);
    EXPECT_EQ(frame->SongList->GetCount(), 2u);
    EXPECT_EQ(frame->SongListHeading->GetLabel(), wxS("   Alle Songs (2 Songs geladen):"));

    // Choosing the same tag again after picking a value still resets the selection to the prompt
    // at 0.
    frame->TagValueChoice->SetSelection(3);
    Choose(frame->TagChoice, 1, idChangeTag);
    EXPECT_EQ(frame->TagValueChoice->GetSelection(), 0);
    Choose(frame->TagChoice, 0, idChangeTag);
    EXPECT_EQ(Items(frame->TagValueChoice),
              W({"Bitte ausw\xc3\xa4hlen", "ohne Keine Sortierung nach Tags-Tag"}));
}

// Each row picks a value entry by its text and fires idChangeEdition. The list reloads at once
// with only the matching songs, and the heading names the tag and the entry.
TEST_F(SongLibrary, ChoosingAValueLoadsTheFilteredList)
{
    Song("1/s.txt", "A", "T1", "#EDITION:X\n");
    Song("2/s.txt", "B", "T2", "#EDITION:Y\n");
    Song("3/s.txt", "C", "T3");
    frame->SongFolderText->SetValue(songs.Path());
    Send(idLoadSongs);
    Choose(frame->TagChoice, 1, idChangeTag);
    // The "ohne" entry lists the song that lacks the tag. The prompt entry lists none, but it is
    // still named in the heading.
    const struct
    {
        const char* entry;
        const char* heading;
        std::vector<wxString> songs;
    } rows[] = {
        {"X", "   Sortierung: \"#EDITION: X\" (1 Songs geladen):", W({"A : T1"})},
        {"ohne #EDITION-Tag", "   Sortierung: \"#EDITION: ohne #EDITION-Tag\" (1 Songs geladen):", W({"C : T3"})},
        {"Bitte ausw\xc3\xa4hlen", "   Sortierung: \"#EDITION: Bitte ausw\xc3\xa4hlen\" (0 Songs geladen):", {}},
        {"Y", "   Sortierung: \"#EDITION: Y\" (1 Songs geladen):", W({"B : T2"})},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.heading);
        // The settings file is removed before each choice, so the Exists check shows that settings
        // are written on every filtered load.
        wxRemoveFile(kSettingsFileName);
        // FindString with true matches case-sensitively, so the row text must equal the entry
        // exactly.
        Choose(frame->TagValueChoice, frame->TagValueChoice->FindString(U8(row.entry), true), idChangeEdition);
        EXPECT_EQ(Items(frame->SongList), row.songs);
        EXPECT_EQ(frame->SongListHeading->GetLabel(), U8(row.heading));
        EXPECT_TRUE(Exists(kSettingsFileName));
        // The tag choice still holds only its two entries, so filtering does not rebuild the tags.
        EXPECT_EQ(Items(frame->TagChoice).size(), 2u);
    }
    // "Lade Songs" keeps the filter; back to no filter rebuilds the tags
    Send(idLoadSongs);
    // With the filter still set, "Lade Songs" keeps the Y heading. Only after the tag returns to
    // entry 0 does a load show all three songs.
    EXPECT_EQ(frame->SongListHeading->GetLabel(), wxS("   Sortierung: \"#EDITION: Y\" (1 Songs geladen):"));
    Choose(frame->TagChoice, 0, idChangeTag);
    Send(idLoadSongs);
    EXPECT_EQ(frame->SongListHeading->GetLabel(), wxS("   Alle Songs (3 Songs geladen):"));
}

namespace
{
// TearDown puts the delay back to 1000 and removes the hook before the base teardown. Later tests
// therefore neither inherit the zero delay nor call a hook that refers to locals of a finished
// test.
class SlowLoad : public SongLibrary
{
protected:
    void TearDown() override
    {
        SetSlowLoadDelay(1000);
        SetLoadProgressHook(nullptr);
        SongLibrary::TearDown();
    }

    // Window snapshots what a load can change: song labels, tags, every value list and the
    // heading. operator== compares all four, so a cancelled load can be shown to change none of
    // them.
    struct Window
    {
        std::vector<wxString> songs;
        std::vector<wxString> tags;
        std::vector<std::vector<wxString>> values;
        wxString heading;
        bool operator==(const Window& o) const
        {
            return songs == o.songs && tags == o.tags && values == o.values && heading == o.heading;
        }
    };
    Window Now()
    {
        // values starts empty and is filled from TagValueLists, one vector per list, in the same
        // order as the tags.
        Window now{Songs(), Tags(), {}, frame->SongListHeading->GetLabel()};
        for (const wxArrayString& list : frame->TagValueLists)
            now.values.push_back(Strings(list));
        return now;
    }
};

// Only direct children that are static texts are collected, so the test can count the text lines
// the dialog shows.
std::vector<wxString> TextsOf(wxWindow* window)
{
    std::vector<wxString> texts;
    for (wxWindow* child : window->GetChildren())
        if (dynamic_cast<wxStaticText*>(child))
            texts.push_back(child->GetLabel());
    return texts;
}
}

// A load that runs longer than the delay shows its progress; the tests set
// the delay to nothing. Cancelled with the dialog's button, it leaves the
// window as it was.
TEST_F(SlowLoad, ShowsProgressAndCancelLeavesTheWindowAsItWas)
{
    // Before the delay is lowered, a load of one song ends without calling the hook.
    Song("1/s.txt", "A", "T1", "#EDITION:X\n");
    frame->SongFolderText->SetValue(songs.Path());
    int shown = 0;
    SetLoadProgressHook([&](wxGenericProgressDialog&) { ++shown; });
    Send(idLoadSongs);
    EXPECT_EQ(shown, 0) << "a quick load shows nothing new";

    Song("1/2/s.txt", "B", "T2", "#GENRE:Pop\n");
    // With delay 0 the dialog appears at once. The hook checks its title, that the frame is its
    // parent, that a single text matches "* Songs gefunden", and the label of its cancel button.
    SetSlowLoadDelay(0);
    SetLoadProgressHook([&](wxGenericProgressDialog& dialog) {
        ++shown;
        EXPECT_EQ(dialog.GetTitle(), wxS("Lade Songs"));
        EXPECT_EQ(dialog.GetParent(), frame);
        // the message alone: no time labels
        const std::vector<wxString> texts = TextsOf(&dialog);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(texts[0].Matches(wxS("* Songs gefunden"))) << texts[0];
        wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->GetLabel(), wxS("Abbrechen"));
    });
    Send(idLoadSongs);
    EXPECT_GT(shown, 0);
    EXPECT_EQ(Songs(), W({"A : T1", "B : T2"}));
    EXPECT_EQ(Tags(), W({"Keine Sortierung nach Tags", "#EDITION", "#GENRE"}));

    // The snapshot is taken after a successful two-song load. The cancelled load of another folder
    // must leave it unchanged.
    const Window before = Now();
    ScratchDir other;
    MakeDirs(other / "x");
    WriteBytes(other / "x/s.txt", SongText("C", "T3", "#YEAR:1999\n"));
    frame->SongFolderText->SetValue(other.Path());
    // The settings are still written, since the last check expects the new folder and "/p" even
    // though the load is cancelled.
    frame->PlaylistFolderText->SetValue(wxS("/p"));
    bool cancelled = false;
    // The hook can be called again while the load runs. Once cancellation has been seen, it
    // returns at once, so the click loop never repeats.
    SetLoadProgressHook([&](wxGenericProgressDialog& dialog) {
        if (cancelled)
            return;
        // a real click on the shown button
        wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
        ASSERT_NE(cancel, nullptr);
        wxUIActionSimulator sim;
        // There are at most 200 tries of about 10 ms each. The mouse moves and clicks every 50
        // tries, at tries 0, 50, 100 and 150, and wxYield lets the dialog handle the click in
        // between.
        for (int tries = 0; tries < 200 && !dialog.WasCancelled(); ++tries)
        {
            if (tries % 50 == 0)
            {
                // The button's centre is its screen top-left plus half its size.
                sim.MouseMove(cancel->GetScreenRect().GetPosition() + cancel->GetSize() / 2);
                sim.MouseClick();
            }
            wxMilliSleep(10);
            wxYield();
        }
        cancelled = dialog.WasCancelled();
    });
    Send(idLoadSongs);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(Now() == before);
    EXPECT_EQ(ReadBytes(kSettingsFileName), NativeLines(std::string(other.Path().utf8_str().data()) + "\n/p"));
}

// With 20001 entries, QuickChoice must still count, select, return strings, find without regard to
// case, clear and accept new entries after Clear, just as a wxChoice does.
TEST(QuickChoice, StaysAnOrdinaryChoiceWithManyEntries)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("t"));
    QuickChoice* choice = new QuickChoice(frame, wxID_ANY, wxDefaultPosition, wxSize(170, -1));
    frame->Show();
    wxArrayString values;
    for (int i = 0; i < 20000; ++i)
        values.Add(wxString::Format(wxS("Song %d.mp3"), i));
    choice->Append(wxS("Bitte ausw\u00e4hlen"));
    choice->Select(0);
    choice->Append(values);
    EXPECT_EQ(choice->GetCount(), 20001u);
    EXPECT_EQ(choice->GetSelection(), 0);
    EXPECT_EQ(choice->GetString(20000), wxS("Song 19999.mp3"));
    // Index 6 holds "Song 5.mp3" because the prompt occupies index 0. Without a case flag the
    // lookup ignores case.
    EXPECT_EQ(choice->FindString(wxS("song 5.MP3")), 6);
    choice->SetSelection(20000);
    EXPECT_EQ(choice->GetStringSelection(), wxS("Song 19999.mp3"));
    choice->Clear();
    EXPECT_EQ(choice->GetCount(), 0u);
    // Clear also drops the selection, leaving wxNOT_FOUND.
    EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
    choice->Append(wxS("one"));
    EXPECT_EQ(choice->GetString(0), wxS("one"));
    frame->Destroy();
}
