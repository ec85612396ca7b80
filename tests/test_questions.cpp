// The questions whose Yes destroys something, answered with real Return and
// Escape key presses in the message box as the system shows it.
#include <string>
#include <vector>

#include <wx/uiaction.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#else
#include <wx/msw/wrapwin.h>
#endif

#include "main.h"
#include "testutil.h"

namespace
{
// Presses one key in each message box shown while it lives, in order, and
// notes the caption of each. Escape leaves a Yes/No box of Windows open:
// there it is noted whether the box stayed, and Return closes it.
class KeyAnswers
{
public:
    explicit KeyAnswers(std::vector<int> keys) : m_keys(std::move(keys))
    {
        s_self = this;
#ifdef __WXGTK__
        m_timer = g_timeout_add(50, [](gpointer) -> gboolean { Tick(); return G_SOURCE_CONTINUE; }, nullptr);
#else
        m_timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) { Tick(); });
#endif
    }
    ~KeyAnswers()
    {
#ifdef __WXGTK__
        g_source_remove(m_timer);
#else
        KillTimer(nullptr, m_timer);
#endif
        s_self = nullptr;
    }

    std::vector<std::string> captions;  // of the boxes shown, in order
    bool escapeLeftBoxOpen = false;

private:
    using Box = void*;

    static void Tick()
    {
        KeyAnswers* self = s_self;
        if (!self)
            return;
        Box box = Shown(self->m_caption);
        if (self->m_escaped)
        {
            if (++self->m_ticks < 10)
                return;
            self->escapeLeftBoxOpen = box == self->m_answered;
            self->m_escaped = false;
            if (box == self->m_answered)
                self->Press(box, WXK_RETURN);
            return;
        }
        if (!box || box == self->m_answered)
            return;
        // a new box, on screen for a moment
        if (box != self->m_seen)
        {
            self->m_seen = box;
            self->m_ticks = 0;
            return;
        }
        if (++self->m_ticks < 4)
            return;
        self->captions.push_back(self->m_caption);
        self->m_answered = box;
        const size_t n = self->captions.size() - 1;
        const int key = n < self->m_keys.size() ? self->m_keys[n] : WXK_ESCAPE;
        self->Press(box, key);
#ifdef __WXMSW__
        if (key == WXK_ESCAPE)
        {
            self->m_escaped = true;
            self->m_ticks = 0;
        }
#endif
    }

    void Press(Box box, int key)
    {
        // the pointer over the box: without a window manager the key goes
        // to the window under it
        m_sim.MouseMove(Middle(box));
        m_sim.Char(key);
    }

#ifdef __WXGTK__
    static Box Shown(std::string& caption)
    {
        Box found = nullptr;
        GList* windows = gtk_window_list_toplevels();
        for (GList* l = windows; l && !found; l = l->next)
        {
            GtkWidget* window = GTK_WIDGET(l->data);
            if (GTK_IS_MESSAGE_DIALOG(window) && gtk_widget_get_mapped(window))
            {
                found = window;
                const char* title = gtk_window_get_title(GTK_WINDOW(window));
                caption = title ? title : "";
            }
        }
        g_list_free(windows);
        return found;
    }

    static wxPoint Middle(Box box)
    {
        GtkWidget* window = static_cast<GtkWidget*>(box);
        int x = 0;
        int y = 0;
        gdk_window_get_origin(gtk_widget_get_window(window), &x, &y);
        return wxPoint(x + gtk_widget_get_allocated_width(window) / 2, y + gtk_widget_get_allocated_height(window) / 2);
    }
#else
    static BOOL CALLBACK Top(HWND window, LPARAM data)
    {
        wchar_t cls[64] = L"";
        GetClassNameW(window, cls, 64);
        if (IsWindowVisible(window) && !lstrcmpW(cls, L"#32770"))
        {
            *reinterpret_cast<HWND*>(data) = window;
            return FALSE;
        }
        return TRUE;
    }

    static Box Shown(std::string& caption)
    {
        HWND found = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &KeyAnswers::Top, reinterpret_cast<LPARAM>(&found));
        if (found)
        {
            wchar_t title[256] = L"";
            GetWindowTextW(found, title, 256);
            caption = wxString(title).utf8_str().data();
        }
        return found;
    }

    static wxPoint Middle(Box box)
    {
        RECT r;
        GetWindowRect(static_cast<HWND>(box), &r);
        return wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
#endif

    static inline KeyAnswers* s_self = nullptr;
    std::vector<int> m_keys;
    wxUIActionSimulator m_sim;
    std::string m_caption;
    Box m_seen = nullptr;
    Box m_answered = nullptr;
    int m_ticks = 0;
    bool m_escaped = false;
#ifdef __WXGTK__
    guint m_timer;
#else
    UINT_PTR m_timer;
#endif
};

class Questions : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        frame->PlaylistFolderText->SetValue(folder.Path());
        WriteBytes(folder / "Duette.kvl", kDuette);
        WriteBytes(folder / "Partyabend.kvl", kParty);
        frame->Move(0, 0);
        frame->Show();
        frame->Raise();
        wxYield();
        Send(idLoadPlaylists);
        frame->PlaylistChoice->SetStringSelection(wxS("Partyabend"));
        Send(idLoadPlaylist);
        ASSERT_EQ(frame->PlaylistSongList->GetCount(), 2u);
    }

    // the command, its boxes answered by the keys; the captions shown
    std::vector<std::string> Answer(int id, std::vector<int> keys)
    {
        ShowDialogsForReal real;
        KeyAnswers answers(std::move(keys));
        Send(id);
        wxYield();
#ifdef __WXMSW__
        // Escape left the question open, and Return then answered it
        if (m_escape && !answers.captions.empty())
        {
            EXPECT_TRUE(answers.escapeLeftBoxOpen) << answers.captions[0];
        }
#endif
        return answers.captions;
    }

    // one change to the list that no save has caught up with
    void ChangeList()
    {
        frame->PlaylistSongList->Check(0);
        Send(idDeleteSelected);
        ASSERT_EQ(frame->PlaylistSongList->GetCount(), 1u);
    }

    static constexpr const char* kDuette = "#Name: Duette\nDuo : Zwei\n";
    static constexpr const char* kParty = "#Name: Partyabend\nA : Eins\nB : Zwei\n";
    ScratchDir folder;
    bool m_escape = false;
};
}

TEST_F(Questions, ReturnAndEscapeAnswerNoWhereYesDestroys)
{
    for (int key : {WXK_RETURN, WXK_ESCAPE})
    {
        m_escape = key == WXK_ESCAPE;
        SCOPED_TRACE(m_escape ? "Escape" : "Return");
        const auto untouched = Snapshot(folder.Path());

        // deleting the shown playlist
        EXPECT_EQ(Answer(idDeletePlaylist, {key}), std::vector<std::string>({"Wirklich entfernen?"}));
        EXPECT_EQ(Snapshot(folder.Path()), untouched);
        EXPECT_EQ(Items(frame->PlaylistChoice), W({"Duette", "Partyabend"}));

        // loading over unsaved changes
        ChangeList();
        EXPECT_EQ(Answer(idLoadPlaylist, {key}), std::vector<std::string>({"\xc3\x84nderungen verwerfen?"}));
        EXPECT_EQ(Items(frame->PlaylistSongList), W({"B : Zwei"}));

        // saving the list into the file of a playlist it was not loaded from
        frame->PlaylistChoice->SetStringSelection(wxS("Duette"));
        EXPECT_EQ(Answer(idSavePlaylist, {key, WXK_RETURN}),
                  std::vector<std::string>({"Wirklich speichern?", "Paylist speichern"}));
        EXPECT_EQ(Snapshot(folder.Path()), untouched);

        // back to the state of SetUp
        frame->PlaylistChoice->SetStringSelection(wxS("Partyabend"));
        wxTEST_DIALOG(Send(idLoadPlaylist),
                      ExpectMessage(U8("Die Playlist wurde ge\xc3\xa4ndert und ist noch nicht gespeichert.\n"
                                       "\xc3\x84nderungen verwerfen?"),
                                    U8("\xc3\x84nderungen verwerfen?"), wxYES_NO | wxICON_QUESTION | wxNO_DEFAULT,
                                    wxYES));
    }
}

// The file of the playlist the list was loaded from or created as: there
// Return saves, as before.
TEST_F(Questions, ReturnSavesIntoThePlaylistTheListCameFrom)
{
    ChangeList();
    std::vector<std::string> shown = Answer(idSavePlaylist, {WXK_RETURN, WXK_RETURN});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Wirklich speichern?");
    EXPECT_NE(shown[1], "Paylist speichern");
    EXPECT_EQ(ReadBytes(folder / "Partyabend.kvl"), NativeLines(PlaylistHeader("Partyabend", 1) + "B : Zwei\n"));

    wxTEST_DIALOG(Send(idNewPlaylist), ExpectTextEntry(wxS("Neu"), wxID_OK),
                  ExpectReport(wxS("Die Playlist \"Neu\" wurde erstellt, ist allerdings noch leer!\nSongs werden erst ")
                               wxS("nach klick auf \"Playlist speichern\" gespeichert.")));
    frame->PlaylistSongList->Append(wxS("N : Eins"));
    shown = Answer(idSavePlaylist, {WXK_RETURN, WXK_RETURN});
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1], "Paylist speichern");
    EXPECT_EQ(ReadBytes(folder / "Neu.kvl"), NativeLines(PlaylistHeader("Neu", 1) + "N : Eins\n"));
}

// The course that overwrote a playlist: the shown one deleted, the choice
// shows the next, and the save question is answered with Return.
TEST_F(Questions, AfterDeletingTheShownPlaylistReturnDoesNotSaveIntoTheNext)
{
    wxTEST_DIALOG(Send(idDeletePlaylist), DeleteQuestion("Partyabend", wxYES),
                  ExpectReport(U8("Die Playlist \"Partyabend\" wurde erfolgreich von der Festplatte gel\xc3\xb6scht!")));
    EXPECT_EQ(frame->PlaylistChoice->GetStringSelection(), wxS("Duette"));
    EXPECT_EQ(Answer(idSavePlaylist, {WXK_RETURN, WXK_RETURN}),
              std::vector<std::string>({"Wirklich speichern?", "Paylist speichern"}));
    EXPECT_EQ(ReadBytes(folder / "Duette.kvl"), kDuette);
}
