// The menu "Bearbeiten": undo and redo of the playlist list and of the text
// fields, the keys and mouse gestures on the lists, the random pick.
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include <wx/numdlg.h>
#include <wx/spinctrl.h>
#include <wx/uiaction.h>

#include "listediting.h"
#include "main.h"
#include "songkey.h"
#include "textundo.h"
#include "testutil.h"

namespace
{
// The exact question the frame asks before it drops unsaved changes to the playlist. Changed()
// compares a dialog's message against this text to tell this question apart from any other dialog.
const wxString kDropQuestion = U8("Die Playlist wurde ge\xc3\xa4ndert und ist noch nicht gespeichert.\n\xc3\x84nderungen "
                                  "verwerfen?");

// Expects the drop question with No as the default button and answers with the given button. wxYES
// lets the load or the new playlist go ahead.
ExpectMessage DropQuestion(int answer)
{
    return ExpectMessage(kDropQuestion, U8("\xc3\x84nderungen verwerfen?"), wxYES_NO | wxICON_QUESTION | wxNO_DEFAULT,
                         answer);
}

// Expects the report of ">>" with the count of songs added and the count already present. Add()
// passes 1,0 for a song not yet in the list and 0,1 for one that is.
ExpectMessage AddReport(int added, int present)
{
    return ExpectReport(wxString::Format(U8("%d Songs wurden der Playlist hinzugef\xc3\xbcgt.\n%d Songs waren bereits "
                                            "vorhanden und wurden nicht hinzugef\xc3\xbcgt."),
                                         added, present));
}

// The question of "Playlist speichern". When sameList is false, wxNO_DEFAULT is added to the
// expected style; when true, the style has no default flag. ButtonKeysGoThroughTheButtons uses
// false, and the history steps use the default true.
ExpectMessage SaveQuestion(const char* name, int answer, bool sameList = true)
{
    return ExpectMessage(wxS("Soll die Playlist ") + U8(name) +
                             U8(" wirklich gespeichert werden? \nDer Inhalt wird dabei komplett \xc3\xbc"
                                "berschrieben!"),
                         wxS("Wirklich speichern?"), wxYES_NO | wxICON_QUESTION | (sameList ? 0 : wxNO_DEFAULT),
                         answer);
}

// The value the dialog hands out once it is closed with OK.
struct NumberDialogValue : wxNumberEntryDialog
{
    // Taking the address of the protected m_value through a derived class is allowed, and the
    // result is a pointer to a member of the base. It can therefore be applied to any
    // wxNumberEntryDialog without ever making a NumberDialogValue.
    static long wxNumberEntryDialog::*Member() { return &NumberDialogValue::m_value; }
};

// The number dialog of the random pick: its texts, range and start value
// checked, then the number given.
class ExpectNumberEntry : public wxExpectModalBase<wxNumberEntryDialog, ExpectNumberEntry>
{
public:
    // value is what the dialog hands out when answer is wxID_OK; answer is the button the fake
    // dialog returns.
    ExpectNumberEntry(long value, int answer = wxID_OK) : m_value(value), m_answer(answer) {}

protected:
    // Instead of the dialog being shown, this collects the static texts and the spin control among
    // the dialog's direct children and checks them. It then writes the result straight into the
    // dialog's value, because no user ever touches the spin control.
    int OnInvoked(wxNumberEntryDialog* dialog) const override
    {
        EXPECT_EQ(dialog->GetTitle(), wxS("Zufallsauswahl"));
        std::vector<wxString> texts;
        wxSpinCtrl* spin = nullptr;
        for (wxWindow* child : dialog->GetChildren())
        {
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                texts.push_back(text->GetLabel());
            if (auto* found = dynamic_cast<wxSpinCtrl*>(child))
                spin = found;
        }
        EXPECT_EQ(texts, W({"Wie viele Songs sollen zuf\xc3\xa4llig markiert werden?", "Anzahl:"}));
        EXPECT_NE(spin, nullptr);
        // Checking the spin control only when it was found turns a missing control into one
        // failure instead of a null dereference.
        if (spin)
        {
            EXPECT_EQ(spin->GetMin(), 1);
            EXPECT_EQ(spin->GetMax(), 500);
            EXPECT_EQ(spin->GetValue(), 10);
        }
        // On OK the given number becomes the dialog's value; with any other answer it is -1.
        dialog->*NumberDialogValue::Member() = m_answer == wxID_OK ? m_value : -1;
        return m_answer;
    }

private:
    long m_value;
    int m_answer;
};

// Turns the UTF-8 literals of a table row into wxStrings, so rows can be written with byte
// escapes.
std::vector<wxString> Texts(const std::vector<const char*>& texts)
{
    std::vector<wxString> out;
    for (const char* text : texts)
        out.push_back(U8(text));
    return out;
}

// Takes its argument by value and sorts the copy. It is used where the test asserts the list's
// contents but not their order.
std::vector<wxString> Sorted(std::vector<wxString> texts)
{
    std::sort(texts.begin(), texts.end());
    return texts;
}

}

// Each row starts from a field holding "abc" with nothing to undo. For example, in "a blank ends
// the word", "abcx" starts a word and the blank is its own step. "y" and "yz" form a new word, so
// one undo removes "y" and "yz" and leaves "abcx " with the caret at 5, while older steps and the
// redo remain.
TEST(TextUndo, TypingIsOneStepUpToABlankAndOtherChangesAreStepsOfTheirOwn)
{
    // each step: what the field holds then, "<" undo, ">" redo; expected:
    // the field after the sequence and the caret after the last undo/redo
    const struct
    {
        const char* what;
        std::vector<const char*> steps;
        const char* value;
        long caret;
        bool canUndo, canRedo;
    } rows[] = {
        {"nothing typed", {"<"}, "abc", 3, false, false},
        {"a word typed is one step", {"abcd", "abcde", "abcdef", "<"}, "abc", 3, false, true},
        {"and comes back whole", {"abcd", "abcde", "<", ">"}, "abcde", 5, true, false},
        {"a blank ends the word", {"abcx", "abcx ", "abcx y", "abcx yz", "<"}, "abcx ", 5, true, true},
        {"the blank is a step of its own", {"abcx", "abcx ", "abcx y", "<", "<"}, "abcx", 4, true, true},
        {"typing elsewhere is a new step", {"abcx", "yabcx", "<"}, "abcx", 0, true, true},
        {"a deletion is a step", {"abcx", "abx", "ab", "<"}, "abx", 2, true, true},
        {"pasting is a step", {"abcxyz", "<"}, "abc", 3, false, true},
        {"a change after undo drops the redo", {"abcd", "<", "abcq", "<", ">", ">"}, "abcq", 4, true, false},
        {"typing after undo starts a new step", {"abcd", "abcde", "<", "abcx", "abcxy", "<"}, "abc", 3, false, true},
        {"the same text again is no step", {"abc", "<"}, "abc", 3, false, false},
        {"replaced whole", {"xyz", "<", ">"}, "xyz", 3, true, false},
        {"emptied", {"", "<"}, "abc", 0, false, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        TextUndo undo;
        // Reset makes "abc" the base that undo cannot go behind; this is why undoing in "nothing
        // typed" changes nothing.
        undo.Reset(wxS("abc"));
        // Every row ends with an undo or a redo, so the -1 never reaches the check.
        long caret = -1;
        for (const char* step : row.steps)
        {
            // Undo and redo are told apart from field contents by whole-string comparison, so a
            // field holding just "<" or ">" could not be written as a step.
            if (std::string(step) == "<")
                caret = undo.Undo().caret;
            else if (std::string(step) == ">")
                caret = undo.Redo().caret;
            else
                undo.Changed(U8(step));
        }
        EXPECT_EQ(undo.Value(), U8(row.value));
        EXPECT_EQ(caret, row.caret);
        EXPECT_EQ(undo.CanUndo(), row.canUndo);
        EXPECT_EQ(undo.CanRedo(), row.canRedo);
    }
}

// Each blank ends a word, so 150 blanks make 150 steps. Only the last 100 can be undone, and that
// leaves the first 50 blanks: 150 - 100 = 50.
TEST(TextUndo, KeepsAHundredSteps)
{
    TextUndo undo;
    undo.Reset(wxString());
    wxString text;
    for (int i = 0; i < 150; ++i)
    {
        text += wxS(" ");  // each blank a step of its own
        undo.Changed(text);
    }
    int undone = 0;
    while (undo.CanUndo())
    {
        undo.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(undo.Value(), wxString(wxS(' '), 50));
}

using EditMenu = FrameTest;

TEST_F(EditMenu, ItemsWithTheirKeysOffWhileTheyCannotAct)
{
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_EQ(bar->GetMenuLabel(1), wxS("&Bearbeiten"));
    wxMenu* menu = bar->GetMenu(1);
    // Four entries: the three rows below plus the separator at position 2.
    ASSERT_EQ(menu->GetMenuItemCount(), 4u);
    const struct
    {
        const int* id;
        const char* text;
        int key;
    } rows[] = {
        {&idUndo, "&R\xc3\xbc" "ckg\xc3\xa4ngig\tCtrl+Z", 'Z'},
        {&idRedo, "&Wiederholen\tCtrl+Y", 'Y'},
        {&idRandomPick, "&Zufallsauswahl \xe2\x80\xa6", 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        wxMenuItem* item = menu->FindItem(*row.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabel(), U8(row.text));
        EXPECT_FALSE(item->IsEnabled());
        // GetAccel hands out a new object the caller has to delete, hence the unique_ptr; it is
        // null for an item with no key.
        std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        // A row with key 0 must have no accelerator at all; the other rows must have Ctrl plus
        // their letter.
        ASSERT_EQ(accel != nullptr, row.key != 0);
        if (accel)
        {
            EXPECT_EQ(accel->GetFlags(), wxACCEL_CTRL);
            EXPECT_EQ(accel->GetKeyCode(), row.key);
        }
    }
    EXPECT_TRUE(menu->FindItemByPosition(2)->IsSeparator());
    // Redo answers to Ctrl+Shift+Z as well, through a second accelerator on the same item.
    const auto& extra = menu->FindItem(idRedo)->GetExtraAccels();
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_EQ(extra[0].GetFlags(), wxACCEL_CTRL | wxACCEL_SHIFT);
    EXPECT_EQ(extra[0].GetKeyCode(), 'Z');
}

namespace
{
// Every test starts with the playlist "Alpha" loaded from disk, holding only "A : 1". Four songs
// are appended straight to the song list; "#H : 4" starts with "#", which the save report rejects.
class EditHistory : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The file is written before the folder is set and the playlists are loaded, so "Alpha" is
        // in the choice when idLoadPlaylist is sent.
        WriteBytes(folder / "Alpha.kvl", "#Name: Alpha\nA : 1\n");
        frame->PlaylistFolderText->SetValue(folder.Path());
        Send(idLoadPlaylists);
        Send(idLoadPlaylist);
        for (const char* song : {"A : 1", "B : 2", "C : 3", "#H : 4"})
            frame->SongList->Append(U8(song));
    }

    // ">>" with only this song marked
    void Add(const wxString& song)
    {
        // Marks only the row whose text is song and unmarks every other one, so ">>" adds just
        // that song.
        for (unsigned int i = 0; i < frame->SongList->GetCount(); ++i)
            frame->SongList->Check(i, frame->SongList->GetString(i) == song);
        // The expected report depends on whether the song is already in the playlist: 1 added and
        // 0 present, or 0 added and 1 present.
        const bool there = frame->PlaylistSongList->FindString(song) != wxNOT_FOUND;
        wxTEST_DIALOG(Send(idAddSongsToPlaylist), AddReport(there ? 0 : 1, there ? 1 : 0));
    }

    void Remove(const wxString& song)
    {
        // The true argument makes the search case-sensitive; this matters where "b : 2" and "B :
        // 2" share a list.
        const int row = frame->PlaylistSongList->FindString(song, true);
        ASSERT_NE(row, wxNOT_FOUND);
        frame->PlaylistSongList->Check(static_cast<unsigned int>(row));
        Send(idDeleteSelected);
    }

    // Whether the list counts as changed: "Neue Playlist" asks first then
    // (answered No), else asks for a name (cancelled).
    bool Changed()
    {
        // The hook answers every dialog that appears during idNewPlaylist. The name entry is
        // cancelled and the drop question is answered No, so asking leaves the playlist and its
        // history as they were. If the name entry comes first, asked stays false.
        bool asked = false;
        class Note : public wxModalDialogHook
        {
        public:
            explicit Note(bool& asked) : m_asked(asked) {}

        protected:
            int Enter(wxDialog* dialog) override
            {
                if (dynamic_cast<wxTextEntryDialog*>(dialog))
                    return wxID_CANCEL;
                auto* box = dynamic_cast<wxMessageDialog*>(dialog);
                m_asked = box && box->GetMessage() == kDropQuestion;
                // Any message other than the drop question fails the test and shows what was
                // opened instead.
                EXPECT_TRUE(m_asked) << DescribeDialog(dialog);
                return wxID_NO;
            }
            void Exit(wxDialog*) override {}

        private:
            bool& m_asked;
        } hook(asked);
        hook.Register();
        Send(idNewPlaylist);
        hook.Unregister();
        return asked;
    }

    void Step(const std::string& step)
    {
        // For "+C" the song is "C : 3"; for "+#H" it is "#H : 4". The song is only used by "+" and
        // "-" steps; for one-letter steps, step[1] is the string's terminating null and the result
        // is ignored.
        const wxString song = U8(step.substr(1).c_str()) + wxString::Format(wxS(" : %d"), Number(step[1]));
        if (step[0] == '+')
        {
            Add(song);
        }
        else if (step[0] == '-')
        {
            Remove(song);
        }
        else if (step == "u")
        {
            // Undo and redo go in as menu events, the way the menu or its keys would send them.
            Send(idUndo, wxEVT_MENU);
        }
        else if (step == "r")
        {
            Send(idRedo, wxEVT_MENU);
        }
        else if (step == "s")
        {
            wxTEST_DIALOG(Send(idSavePlaylist), SaveQuestion("Alpha", wxYES),
                          ExpectReport(wxS("Playlist erfolgreich gespeichert!")));
        }
        else if (step == "p")
        {
            // The save writes the playlist but leaves out "#H : 4"; the table shows the list still
            // counting as changed afterwards.
            wxTEST_DIALOG(Send(idSavePlaylist), SaveQuestion("Alpha", wxYES),
                          ExpectReport(U8("Die Playlist wurde gespeichert, aber 1 Songs konnten nicht gespeichert "
                                          "werden, weil ihr Name mit # beginnt oder Steuerzeichen enth\xc3\xa4lt:\n"
                                          "#H : 4")));
        }
        else if (step == "l")
        {
            wxTEST_DIALOG(Send(idLoadPlaylist), DropQuestion(wxYES));
        }
        else if (step == "n")
        {
            // The drop question is answered Yes and the name "Neu" is given; the report says the
            // new playlist is empty.
            wxTEST_DIALOG(Send(idNewPlaylist), DropQuestion(wxYES), ExpectTextEntry(wxS("Neu"), wxID_OK),
                          ExpectReport(wxS("Die Playlist \"Neu\" wurde erstellt, ist allerdings noch leer!\nSongs ")
                                       wxS("werden erst nach klick auf \"Playlist speichern\" gespeichert.")));
        }
        else if (step == "d")
        {
            // Deleting the playlist's file leaves the list in the frame; the table shows it still
            // counting as changed, with its history kept.
            wxTEST_DIALOG(Send(idDeletePlaylist), DeleteQuestion("Alpha", wxYES),
                          ExpectReport(U8("Die Playlist \"Alpha\" wurde erfolgreich von der Festplatte gel\xc3\xb6scht!")));
        }
        else
        {
            ADD_FAILURE() << "no such step: " << step;
        }
    }

    static int Number(char artist)
    {
        // 'A' gives 1, 'B' 2, 'C' 3, and '#' gives 4, matching the songs appended in SetUp.
        return artist == '#' ? 4 : artist - 'A' + 1;
    }

    ScratchDir folder;
};
}

// Some rows and what they show. In "+B s u", the save makes the state with B the saved one, so
// undoing back to A counts as changed. In "+B l u", reloading ends the history, so there is
// nothing to undo. In "+B n +C u", the new playlist starts an empty history, and "+C" can then be
// undone and redone.
TEST_F(EditHistory, SequencesGiveTheListAndWhetherItChanged)
{
    // "+B" ">>" of B : 2, "-A" "Markierte entfernen" of A : 1, "u" undo,
    // "r" redo, "s" saved, "p" saved without #H : 4, "l" loaded again,
    // "n" a new playlist, "d" the playlist's file deleted
    const struct
    {
        const char* steps;
        std::vector<const char*> list;
        bool changed, canUndo, canRedo;
    } rows[] = {
        {"", {"A : 1"}, false, false, false},
        {"+B", {"A : 1", "B : 2"}, true, true, false},
        {"+B u", {"A : 1"}, false, false, true},
        {"+B u r", {"A : 1", "B : 2"}, true, true, false},
        {"+B +C u", {"A : 1", "B : 2"}, true, true, true},
        {"+B +C u u", {"A : 1"}, false, false, true},
        {"+B +C u u r r r", {"A : 1", "B : 2", "C : 3"}, true, true, false},
        {"+B +B", {"A : 1", "B : 2"}, true, true, false},
        {"+A", {"A : 1"}, false, false, false},
        {"-A", {}, true, true, false},
        {"-A u", {"A : 1"}, false, false, true},
        {"+B +C -B -A u u", {"A : 1", "B : 2", "C : 3"}, true, true, true},
        {"+B u +C", {"A : 1", "C : 3"}, true, true, false},
        {"+B u +C r", {"A : 1", "C : 3"}, true, true, false},
        {"+B s", {"A : 1", "B : 2"}, false, true, false},
        {"+B s u", {"A : 1"}, true, false, true},
        {"+B s u r", {"A : 1", "B : 2"}, false, true, false},
        {"+B s +C u", {"A : 1", "B : 2"}, false, true, true},
        {"+B u s r", {"A : 1", "B : 2"}, true, true, false},
        {"+B u s r u", {"A : 1"}, false, false, true},
        {"+#H p", {"#H : 4", "A : 1"}, true, true, false},
        {"+#H p u", {"A : 1"}, true, false, true},
        {"+#H p u r", {"#H : 4", "A : 1"}, true, true, false},
        {"+B l", {"A : 1"}, false, false, false},
        {"+B l u", {"A : 1"}, false, false, false},
        {"+B n", {}, false, false, false},
        {"+B n +C u", {}, false, false, true},
        {"+B d", {"A : 1", "B : 2"}, true, true, false},
        {"+B d u", {"A : 1"}, false, false, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.steps);
        // A "d" row deletes the file, so it is written again and the playlist names reloaded,
        // letting "Alpha" be chosen.
        if (!Exists(folder / "Alpha.kvl"))
        {
            WriteBytes(folder / "Alpha.kvl", "#Name: Alpha\nA : 1\n");
            Send(idLoadPlaylists);
        }
        // Removing "Neu.kvl" means an "n" row in a later row starts from the same folder as the
        // first one.
        if (Exists(folder / "Neu.kvl"))
            wxRemoveFile(folder / "Neu.kvl");
        // Written again on every row, because "s" and "p" rows overwrite it.
        WriteBytes(folder / "Alpha.kvl", "#Name: Alpha\nA : 1\n");
        frame->PlaylistChoice->SetStringSelection(wxS("Alpha"));
        // The last row may leave the list changed, and then loading asks the drop question first.
        // Changed() itself answers everything so that nothing changes.
        if (Changed())
        {
            wxTEST_DIALOG(Send(idLoadPlaylist), DropQuestion(wxYES));
        }
        else
        {
            Send(idLoadPlaylist);
        }

        std::istringstream steps(row.steps);
        std::string step;
        while (steps >> step)
            Step(step);
        EXPECT_EQ(Sorted(Items(frame->PlaylistSongList)), Sorted(Texts(row.list)));
        EXPECT_EQ(Checked(frame->PlaylistSongList), std::vector<wxString>()) << "brought back marked";
        EXPECT_EQ(Changed(), row.changed);
        EXPECT_EQ(frame->GetMenuBar()->IsEnabled(idUndo), row.canUndo);
        EXPECT_EQ(frame->GetMenuBar()->IsEnabled(idRedo), row.canRedo);
    }
}

TEST_F(EditHistory, TakesMoreThanAHundredStepsBack)
{
    // 60 adds and 60 removes make 120 steps, more than the 100 a text field keeps.
    for (int i = 0; i < 60; ++i)
    {
        Step("+B");
        Step("-B");
    }
    int undone = 0;
    // The cap of 1000 ends the loop if undo never turns off.
    while (frame->GetMenuBar()->IsEnabled(idUndo) && undone < 1000)
    {
        Send(idUndo, wxEVT_MENU);
        ++undone;
    }
    // All 120 steps go back, ending at the loaded state, which then counts as unchanged.
    EXPECT_EQ(undone, 120);
    EXPECT_EQ(Items(frame->PlaylistSongList), W({"A : 1"}));
    EXPECT_FALSE(Changed());
}

// A row comes back before the rows of an equal sort key, which need not be
// where it was: a step finds its entries again by their texts.
TEST_F(EditHistory, StepsFindEntriesTheListHasMoved)
{
    WriteBytes(folder / "Alpha.kvl", "#Name: Alpha\nb : 2\nB : 2\nA : 1\nb : 2\n");
    Send(idLoadPlaylist);
    // Equal sort keys keep the file's order after "A : 1". Row 3 is the second "b : 2".
    ASSERT_EQ(Items(frame->PlaylistSongList), W({"A : 1", "b : 2", "B : 2", "b : 2"}));
    // "-N": the entry in row N selected and Delete pressed (a mark would
    // move the row among its equals)
    const struct
    {
        const char* step;
        std::vector<const char*> list;
    } steps[] = {
        {"-3", {"A : 1", "b : 2", "B : 2"}},
        {"u", {"A : 1", "b : 2", "b : 2", "B : 2"}},
        {"r", {"A : 1", "b : 2", "B : 2"}},
        {"u", {"A : 1", "b : 2", "b : 2", "B : 2"}},
        {"-3", {"A : 1", "b : 2", "b : 2"}},
        {"u", {"A : 1", "B : 2", "b : 2", "b : 2"}},
        {"r", {"A : 1", "b : 2", "b : 2"}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.step);
        if (step.step[0] == '-')
        {
            // The row comes from one digit, so only rows 0 to 9 can be written. Selection rather
            // than a mark picks the entry.
            frame->PlaylistSongList->SetSelection(step.step[1] - '0');
            wxKeyEvent key(wxEVT_KEY_DOWN);
            key.m_keyCode = WXK_DELETE;
            key.SetEventObject(frame->PlaylistSongList);
            // The key is handed to the list's own event handler, not simulated, so the list does
            // not need the focus.
            frame->PlaylistSongList->GetEventHandler()->ProcessEvent(key);
        }
        else
        {
            Step(step.step);
        }
        EXPECT_EQ(Items(frame->PlaylistSongList), Texts(step.list));
    }
}

namespace
{
// The shown window driven with real mouse clicks and key presses.
class HandsOn : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Four songs in the subfolder "s", one per artist. They show as "Anna : Eins" up to "Dora
        // : Vier".
        MakeDirs(songs / "s");
        Song("s/a.txt", "Anna", "Eins");
        Song("s/b.txt", "Bert", "Zwei");
        Song("s/c.txt", "Cleo", "Drei");
        Song("s/d.txt", "Dora", "Vier");
        frame->SongFolderText->SetValue(songs.Path());
        frame->PlaylistFolderText->SetValue(playlists.Path());
        frame->Move(0, 0);
        frame->Show();
        frame->Raise();
        // With a condition that never holds, Settle lets its whole count of rounds pass. This
        // gives the shown window time to be laid out and drawn.
        Settle([] { return false; }, 20);
    }

    void Song(const char* rel, const std::string& artist, const std::string& title)
    {
        // A minimal song file: title and artist headers, one note line, and the end mark. The song
        // list shows it as "artist : title".
        WriteBytes(songs / rel, "#TITLE:" + title + "\n#ARTIST:" + artist + "\n: 0 4 60 la\nE\n");
    }

    void Load()
    {
        Send(idLoadSongs);
        ASSERT_EQ(frame->SongList->GetCount(), 4u);
        // the rows are on screen once the list has drawn them
        Settle([&] { return frame->SongList->HitTest(10, 5) == 0; });
    }

    // A point on the row showing the text: on its text, or on its check box.
    wxPoint RowPoint(wxCheckListBox* list, const wxString& text, bool onText = true)
    {
        // FindString gives the row index, but not where the row is on screen; that has to be found
        // with HitTest.
        const int row = list->FindString(text, true);
        if (row == wxNOT_FOUND)
        {
            ADD_FAILURE() << "no row " << text.utf8_str().data();
            return wxPoint();
        }
        wxPoint point;
        // the list may not have drawn a new row yet
        const bool found = Settle([&] {
            // Scans the client area from the top, a few x positions near the left edge per line.
            // At the first hit it follows the row down to its last pixel line, so the point lands
            // in the middle of the row's height.
            for (int y = 1; y < list->GetClientSize().y; ++y)
            {
                for (int x = 4; x < 40; x += 4)
                {
                    if (list->HitTest(x, y) != row)
                        continue;
                    int bottom = y;
                    while (list->HitTest(x, bottom + 1) == row)
                        ++bottom;
                    // On the text: 80 pixels right of the hit, or a third of the list's width if
                    // that is further. On the check box: 8 pixels right of the hit, which stays
                    // near the left edge where the box is drawn.
                    const int at = onText ? std::max(x + 80, list->GetClientSize().x / 3) : x + 8;
                    point = list->ClientToScreen(wxPoint(at, (y + bottom) / 2));
                    return true;
                }
            }
            return false;
        });
        // When the row never shows, the point stays (0, 0), and the click lands in the window's
        // corner after this failure.
        EXPECT_TRUE(found) << "row not on screen: " << text.utf8_str().data();
        return point;
    }

    void Click(wxCheckListBox* list, const wxString& text, bool onText = true)
    {
        ::ClickAt(sim, RowPoint(list, text, onText));
        Settle([] { return false; }, 10);
    }

    void DoubleClick(wxCheckListBox* list, const wxString& text, bool onText = true)
    {
        // past the double-click time of an earlier click
        Settle([] { return false; }, 50);
        // The pointer is moved first and given a moment, so the double-click lands where the list
        // already sees the mouse.
        sim.MouseMove(RowPoint(list, text, onText));
        Settle([] { return false; }, 3);
        sim.MouseDblClick();
        Settle([] { return false; }, 20);
    }

    // Pressed on the song's text, moved over the playlist list in steps,
    // released there.
    void Drag(const wxString& song)
    {
        const wxPoint from = RowPoint(frame->SongList, song);
        const wxRect to = frame->PlaylistSongList->GetScreenRect();
        // The drop point is the middle of the playlist list. Ten equal moves from the row end
        // exactly on it, because at i = 10 the offset is the whole distance.
        const wxPoint target(to.x + to.width / 2, to.y + to.height / 2);
        sim.MouseMove(from);
        Settle([] { return false; }, 3);
        sim.MouseDown();
        Settle([] { return false; }, 3);
        for (int i = 1; i <= 10; ++i)
        {
            sim.MouseMove(from + (target - from) * i / 10);
            Settle([] { return false; }, 2);
        }
        sim.MouseUp();
        Settle([] { return false; }, 20);
    }

    void Key(int key, int modifiers = wxMOD_NONE)
    {
        sim.Char(key, modifiers);
        Settle([] { return false; }, 10);
    }

    // Alt+B opens "Bearbeiten", "z" takes "Zufallsauswahl \u2026", then
    // more keys. Windows runs an open menu in a loop of its own, which
    // returns only once the menu is closed: there every key is sent first.
    void MenuKeys(std::initializer_list<int> then = {})
    {
        // Each call starts with "z" after Alt+B. The given keys follow, such as two Escapes that
        // close the menu when "z" picks nothing.
        std::vector<int> keys{'z'};
        keys.insert(keys.end(), then.begin(), then.end());
#ifdef __WXMSW__
        sim.Char('b', wxMOD_ALT);
        for (int key : keys)
            sim.Char(key);
        Settle([] { return false; }, 20);
#else
        Key('b', wxMOD_ALT);
        for (int key : keys)
            Key(key);
#endif
    }

    void Focus(wxWindow* window)
    {
        window->SetFocus();
        Settle([&] {
            const wxWindow* focus = wxWindow::FindFocus();
            // A direct child of the window counts as well, since the focus can land on a native
            // part inside the control.
            return focus && (focus == window || focus->GetParent() == window);
        });
    }

    std::vector<wxString> Playlist() { return Items(frame->PlaylistSongList); }

    wxUIActionSimulator sim;
    ScratchDir songs;
    ScratchDir playlists;
};
}

TEST_F(HandsOn, DoubleClickAndDragAddSongs)
{
    // Songs are loaded without a playlist, so the heading names no playlist.
    Load();
    // a double-click on a song's text adds it, without a report
    DoubleClick(frame->SongList, wxS("Bert : Zwei"));
    EXPECT_EQ(Playlist(), W({"Bert : Zwei"}));
    EXPECT_EQ(frame->PlaylistHeading->GetLabel(), wxS("   Playlist \"keine Playlisten geladen\" (1 Songs):"));
    EXPECT_EQ(Checked(frame->SongList), std::vector<wxString>());
    // a marked song stays marked; a song there already changes nothing
    Click(frame->SongList, wxS("Anna : Eins"), false);
    ASSERT_EQ(Checked(frame->SongList), W({"Anna : Eins"}));
    DoubleClick(frame->SongList, wxS("Anna : Eins"));
    DoubleClick(frame->SongList, wxS("Bert : Zwei"));
    EXPECT_EQ(Playlist(), W({"Anna : Eins", "Bert : Zwei"}));
    EXPECT_EQ(Checked(frame->SongList), W({"Anna : Eins"}));
    // on the check box it only marks (twice over on GTK, once on Windows)
    DoubleClick(frame->SongList, wxS("Cleo : Drei"), false);
    EXPECT_EQ(Playlist(), W({"Anna : Eins", "Bert : Zwei"}));
    // Cleo's mark is taken away by hand because the check-box double-click leaves it marked, and
    // Cleo must not ride along with the drag of Dora.
    frame->SongList->Check(static_cast<unsigned int>(frame->SongList->FindString(wxS("Cleo : Drei"))), false);

    // dragged unmarked: that song, with the report of ">>"
    wxTEST_DIALOG(Drag(wxS("Dora : Vier")), AddReport(1, 0));
    EXPECT_EQ(Playlist(), W({"Anna : Eins", "Bert : Zwei", "Dora : Vier"}));

    // dragged marked: every marked song, hidden ones too
    frame->PlaylistSongList->Clear();
    // The search hides everything but Cleo, while Anna keeps her earlier mark. The drag of the
    // marked Cleo therefore adds Anna and Cleo, and the report counts 2.
    frame->SongSearch->SetValue(wxS("cleo"));
    ASSERT_TRUE(Settle([&] { return frame->SongList->GetCount() == 1; }));
    Click(frame->SongList, wxS("Cleo : Drei"), false);
    ASSERT_EQ(Checked(frame->SongList), W({"Cleo : Drei"}));
    wxTEST_DIALOG(Drag(wxS("Cleo : Drei")), AddReport(2, 0));
    EXPECT_EQ(Playlist(), W({"Anna : Eins", "Cleo : Drei"}));
    // dropped elsewhere: nothing
    frame->PlaylistSongList->Clear();
    const wxPoint from = RowPoint(frame->SongList, wxS("Cleo : Drei"));
    sim.MouseMove(from);
    Settle([] { return false; }, 3);
    sim.MouseDown();
    // The pointer moves 100 pixels straight up from the row in five steps, away from the playlist
    // list, and is released there.
    for (int i = 1; i <= 5; ++i)
    {
        sim.MouseMove(from + wxPoint(0, -20 * i));
        Settle([] { return false; }, 2);
    }
    sim.MouseUp();
    Settle([] { return false; }, 20);
    EXPECT_EQ(Playlist(), std::vector<wxString>());
}

TEST_F(HandsOn, KeysOnTheLists)
{
    Load();
    // Space turns the selected song's mark over; Enter adds it
    Click(frame->SongList, wxS("Anna : Eins"));
    Key(WXK_SPACE);
    EXPECT_EQ(Checked(frame->SongList), W({"Anna : Eins"}));
    Key(WXK_SPACE);
    EXPECT_EQ(Checked(frame->SongList), std::vector<wxString>());
    Key(WXK_RETURN);
    EXPECT_EQ(Playlist(), W({"Anna : Eins"}));
    Key(WXK_DOWN);
    Key(WXK_SPACE);
    Key(WXK_RETURN);
    EXPECT_EQ(Playlist(), W({"Anna : Eins", "Bert : Zwei"}));
    EXPECT_EQ(Checked(frame->SongList), W({"Bert : Zwei"}));
    // Bert stays marked, but Enter after moving down adds only the newly selected Cleo; Bert is
    // already there.
    Key(WXK_DOWN);
    Key(WXK_RETURN);
    EXPECT_EQ(Playlist(), W({"Anna : Eins", "Bert : Zwei", "Cleo : Drei"}));

    // Delete in the playlist list: the marked entries, else the selected one
    Click(frame->PlaylistSongList, wxS("Cleo : Drei"));
    Key(WXK_SPACE);
    EXPECT_EQ(Checked(frame->PlaylistSongList), W({"Cleo : Drei"}));
    Click(frame->PlaylistSongList, wxS("Anna : Eins"));
    // Cleo is marked and Anna selected, so the first Delete removes Cleo alone and the second
    // removes the selected Anna.
    Key(WXK_DELETE);
    EXPECT_EQ(Playlist(), W({"Anna : Eins", "Bert : Zwei"}));
    Key(WXK_DELETE);
    EXPECT_EQ(Playlist(), W({"Bert : Zwei"}));
    EXPECT_EQ(frame->PlaylistHeading->GetLabel(), wxS("   Playlist \"keine Playlisten geladen\" (1 Songs):"));

    // the keys act on a list only while it has the focus
    Click(frame->PlaylistSongList, wxS("Bert : Zwei"));
    Focus(frame->SongList);
    Key(WXK_DELETE);
    EXPECT_EQ(Playlist(), W({"Bert : Zwei"}));
    Focus(frame->PlaylistSongList);
    Key(WXK_RETURN);
    EXPECT_EQ(Playlist(), W({"Bert : Zwei"}));

    // Ctrl+Z and Ctrl+Y, or Ctrl+Shift+Z, step through the changes
    Key('z', wxMOD_CONTROL);
    EXPECT_EQ(Playlist(), W({"Anna : Eins", "Bert : Zwei"}));
    Key('z', wxMOD_CONTROL);
    EXPECT_EQ(Playlist(), W({"Anna : Eins", "Bert : Zwei", "Cleo : Drei"}));
    EXPECT_EQ(Checked(frame->PlaylistSongList), std::vector<wxString>());
    Key('y', wxMOD_CONTROL);
    EXPECT_EQ(Playlist(), W({"Anna : Eins", "Bert : Zwei"}));
    Key('z', wxMOD_CONTROL | wxMOD_SHIFT);
    EXPECT_EQ(Playlist(), W({"Bert : Zwei"}));
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(idRedo));
    for (int i = 0; i < 5; ++i)
        Key('z', wxMOD_CONTROL);
    EXPECT_EQ(Playlist(), std::vector<wxString>());
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(idUndo));
}

TEST_F(HandsOn, UndoInATextFieldActsOnTheField)
{
    Load();
    DoubleClick(frame->SongList, wxS("Anna : Eins"));
    ASSERT_EQ(Playlist(), W({"Anna : Eins"}));

    ClickAt(sim, frame->SongSearch->GetScreenRect().GetPosition() + frame->SongSearch->GetSize() / 2);
    Settle([] { return false; }, 10);
    // Four letters typed make one word, so one undo empties the field, and the filter shows all
    // four songs again.
    sim.Text("dora");
    ASSERT_TRUE(Settle([&] { return frame->SongList->GetCount() == 1; }));
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(idUndo));
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(idRedo));
    Key('z', wxMOD_CONTROL);
    EXPECT_EQ(frame->SongSearch->GetValue(), wxString());
    EXPECT_TRUE(Settle([&] { return frame->SongList->GetCount() == 4; }));
    EXPECT_EQ(Playlist(), W({"Anna : Eins"}));
    // While the search field has the focus, the menu items follow the field's history, not the
    // playlist's.
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(idUndo));
    Key('y', wxMOD_CONTROL);
    EXPECT_EQ(frame->SongSearch->GetValue(), wxS("dora"));
    // The second undo has nothing left in the field and must not fall through to the playlist,
    // which keeps Anna.
    Key('z', wxMOD_CONTROL);
    Key('z', wxMOD_CONTROL);
    EXPECT_EQ(frame->SongSearch->GetValue(), wxString());
    EXPECT_EQ(Playlist(), W({"Anna : Eins"}));

    // a folder field: what the program put there is where undo stops
    ClickAt(sim, frame->PlaylistFolderText->GetScreenRect().GetPosition() + frame->PlaylistFolderText->GetSize() / 2);
    Settle([] { return false; }, 10);
    Key(WXK_END);
    sim.Text("xy");
    Settle([] { return false; }, 10);
    EXPECT_EQ(frame->PlaylistFolderText->GetValue(), playlists.Path() + wxS("xy"));
    Key('z', wxMOD_CONTROL);
    // The path set in SetUp is the field's base, so a second undo leaves it there.
    EXPECT_EQ(frame->PlaylistFolderText->GetValue(), playlists.Path());
    Key('z', wxMOD_CONTROL);
    EXPECT_EQ(frame->PlaylistFolderText->GetValue(), playlists.Path());
    EXPECT_EQ(Playlist(), W({"Anna : Eins"}));

    // out of the field, the keys act on the playlist list again
    Focus(frame->SongList);
    // With the focus on a list, undo acts on the playlist again and takes back the addition of
    // Anna.
    EXPECT_TRUE(frame->GetMenuBar()->IsEnabled(idUndo));
    Key('z', wxMOD_CONTROL);
    EXPECT_EQ(Playlist(), std::vector<wxString>());
}

TEST_F(HandsOn, ButtonKeysGoThroughTheButtons)
{
    // Written after the fixture's setup; the playlists are only read when Enter is pressed in the
    // folder field below.
    WriteBytes(playlists / "Alpha.kvl", "#Name: Alpha\nA : 1\n");
    Focus(frame->SongList);
    // the save button is off: Ctrl+S does nothing (any dialog would fail)
    Key('s', wxMOD_CONTROL);
    // F5: "Lade Songs"
    Key(WXK_F5);
    EXPECT_TRUE(Settle([&] { return frame->SongList->GetCount() == 4; }));
    // Enter in a folder field loads it
    frame->SongList->Clear();
    ClickAt(sim, frame->SongFolderText->GetScreenRect().GetPosition() + frame->SongFolderText->GetSize() / 2);
    Settle([] { return false; }, 10);
    Key(WXK_RETURN);
    EXPECT_TRUE(Settle([&] { return frame->SongList->GetCount() == 4; }));
    ClickAt(sim, frame->PlaylistFolderText->GetScreenRect().GetPosition() + frame->PlaylistFolderText->GetSize() / 2);
    Settle([] { return false; }, 10);
    Key(WXK_RETURN);
    EXPECT_TRUE(Settle([&] { return frame->SavePlaylistButton->IsEnabled(); }));
    EXPECT_EQ(Items(frame->PlaylistChoice), W({"Alpha"}));

    // Ctrl+S: the question of "Playlist speichern"
    Focus(frame->SongList);
    // The save is answered No, which brings the report that saving was cancelled.
    wxTEST_DIALOG(Key('s', wxMOD_CONTROL), SaveQuestion("Alpha", wxNO, false),
                  ExpectMessage(wxS("Das Speichern wurde abgebrochen!"), wxS("Paylist speichern"),
                                wxOK | wxICON_INFORMATION));
    // Ctrl+N: "Neue Playlist", the question first while the list is changed
    DoubleClick(frame->SongList, wxS("Anna : Eins"));
    // Adding Anna changed the list, so the drop question comes first. The name entry is then
    // cancelled, and the list keeps Anna.
    wxTEST_DIALOG(Key('n', wxMOD_CONTROL), DropQuestion(wxYES), ExpectTextEntry(wxS(""), wxID_CANCEL));
    EXPECT_EQ(Playlist(), W({"Anna : Eins"}));
}

namespace
{
ExpectMessage TooFewReport(int found)
{
    // The report of a pick that asked for more songs than are eligible, with how many were
    // eligible.
    return ExpectReport(wxString::Format(wxS("Es passen nur %d Songs; alle wurden markiert."), found));
}
}

TEST_F(HandsOn, RandomPickFromTheMenu)
{
    // opened with Alt+B; "z" takes the pick, which is off without songs
    Focus(frame->SongList);
    // Without songs the pick is off, so "z" does nothing and two Escapes close the open menu.
    MenuKeys({WXK_ESCAPE, WXK_ESCAPE});
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(idRandomPick));

    Load();
    DoubleClick(frame->SongList, wxS("Anna : Eins"));
    // The seed fixes which songs are picked, so the run is the same each time.
    SeedRandomPick(7);
    Focus(frame->SongList);
    wxTEST_DIALOG(MenuKeys(), ExpectNumberEntry(2));
    const std::vector<wxString> marked = Checked(frame->SongList);
    EXPECT_EQ(marked.size(), 2u);
    // Anna is in the playlist and may not be picked, so the two marks fall among Bert, Cleo and
    // Dora.
    EXPECT_EQ(std::count(marked.begin(), marked.end(), wxS("Anna : Eins")), 0);

    // fewer songs than asked: all of them, and a report
    wxTEST_DIALOG(MenuKeys(), ExpectNumberEntry(5), TooFewReport(3));
    EXPECT_EQ(Checked(frame->SongList), W({"Bert : Zwei", "Cleo : Drei", "Dora : Vier"}));
    // cancelled: the marks stay
    wxTEST_DIALOG(MenuKeys(), ExpectNumberEntry(1, wxID_CANCEL));
    EXPECT_EQ(Checked(frame->SongList), W({"Bert : Zwei", "Cleo : Drei", "Dora : Vier"}));

    // every song shown is in the playlist: off
    Send(idSelectAllSongs);
    // Select-all marks the four songs; Anna is already in the playlist, hence 3 added and 1
    // present. Afterwards no shown song is left to pick.
    wxTEST_DIALOG(Send(idAddSongsToPlaylist), AddReport(3, 1));
    Focus(frame->SongList);
    MenuKeys({WXK_ESCAPE, WXK_ESCAPE});
    EXPECT_FALSE(frame->GetMenuBar()->IsEnabled(idRandomPick));
}

TEST_F(HandsOn, RandomPickMarksOnlyThePickAmongTheShownSongs)
{
    // Sixty more songs by one artist, "Zoe : T00" to "Zoe : T59", for 64 in all.
    for (int i = 0; i < 60; ++i)
        Song(wxString::Format(wxS("s/z%02d.txt"), i).utf8_str().data(), "Zoe", wxString::Format(wxS("T%02d"), i)
                                                                                  .utf8_str()
                                                                                  .data());
    Send(idLoadSongs);
    ASSERT_EQ(frame->SongList->GetCount(), 64u);
    Settle([&] { return frame->SongList->HitTest(10, 5) == 0; });
    DoubleClick(frame->SongList, wxS("Anna : Eins"));
    ASSERT_EQ(Playlist(), W({"Anna : Eins"}));

    // each artist before any artist's second song: one song each of Bert,
    // Cleo, Dora and Zoe
    SeedRandomPick(1);
    // Sent as a menu event without opening the menu, since the pick's own behaviour is what is
    // checked here.
    wxTEST_DIALOG(Send(idRandomPick, wxEVT_MENU), ExpectNumberEntry(4));
    std::set<std::string> artists;
    for (const wxString& song : Checked(frame->SongList))
        artists.insert(SongKeyArtist(SongKey(song)));
    // Four marks with four eligible artists give one song each, and Anna is left out because her
    // song is in the playlist.
    EXPECT_EQ(artists.size(), 4u);
    EXPECT_EQ(artists.count(SongKeyArtist(SongKey(wxS("Anna : Eins")))), 0u);

    // a song hidden by the search loses its mark: ">>" moves the pick alone
    frame->SongSearch->SetValue(wxS("zoe"));
    ASSERT_TRUE(Settle([&] { return frame->SongList->GetCount() == 60; }));
    for (unsigned int seed = 0; seed < 5; ++seed)
    {
        SCOPED_TRACE(seed);
        SeedRandomPick(seed);
        // Each pick of one, seeded differently, must leave exactly one mark. The hidden songs of
        // Bert, Cleo and Dora marked earlier have lost theirs, and the picked row must be scrolled
        // into view.
        wxTEST_DIALOG(Send(idRandomPick, wxEVT_MENU), ExpectNumberEntry(1));
        const std::vector<wxString> marked = Checked(frame->SongList);
        ASSERT_EQ(marked.size(), 1u);
        // the list shows the pick
        const int row = frame->SongList->FindString(marked[0], true);
        EXPECT_TRUE(Settle([&] {
            for (int y = 1; y < frame->SongList->GetClientSize().y; ++y)
                if (frame->SongList->HitTest(10, y) == row)
                    return true;
            return false;
        })) << "row " << row << " not on screen";
    }
    // Only the single last pick is marked, so ">>" adds one song, and the playlist holds Anna plus
    // that song.
    wxTEST_DIALOG(Send(idAddSongsToPlaylist), AddReport(1, 0));
    EXPECT_EQ(Playlist().size(), 2u);

    // fewer than asked: every shown song not in the playlist
    wxTEST_DIALOG(Send(idRandomPick, wxEVT_MENU), ExpectNumberEntry(100), TooFewReport(59));
    EXPECT_EQ(Checked(frame->SongList).size(), 59u);
    frame->SongSearch->SetValue(wxString());
    ASSERT_TRUE(Settle([&] { return frame->SongList->GetCount() == 64; }));
    // With the search cleared, all 64 songs are shown again, but the count of marks stays at 59:
    // the other shown songs got no marks.
    EXPECT_EQ(Checked(frame->SongList).size(), 59u);
}
