// The shown window comes back at its size and place after a close, and
// falls back to where a first start puts it when the stored place is of no
// use.
#include <cstdlib>
#include <functional>
#include <string>

#include <wx/display.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "main.h"
#include "testutil.h"
#include "windowplace.h"

namespace
{
// Counts what the program logs, which would reach the user as a dialog.
class CountLog : public wxLog
{
public:
    CountLog() : m_old(wxLog::SetActiveTarget(this)) {}
    ~CountLog() override { wxLog::SetActiveTarget(m_old); }
    int count = 0;

protected:
    void DoLogRecord(wxLogLevel, const wxString& msg, const wxLogRecordInfo&) override
    {
        ++count;
        ADD_FAILURE() << "logged: " << msg.utf8_str().data();
    }

private:
    wxLog* m_old;
};

// Points the settings folders of both systems somewhere else for a while.
class SettingsFolderAt
{
public:
    explicit SettingsFolderAt(const wxString& folder)
    {
        wxGetEnv(wxS("XDG_CONFIG_HOME"), &m_xdg);
        wxGetEnv(wxS("APPDATA"), &m_appData);
        wxSetEnv(wxS("XDG_CONFIG_HOME"), folder);
        wxSetEnv(wxS("APPDATA"), folder);
    }
    ~SettingsFolderAt()
    {
        wxSetEnv(wxS("XDG_CONFIG_HOME"), m_xdg);
        wxSetEnv(wxS("APPDATA"), m_appData);
    }

private:
    wxString m_xdg;
    wxString m_appData;
};

std::string PlaceFile(const wxRect& rect, bool maximized)
{
    return NativeLines(wxString::Format(wxS("x=%d\ny=%d\nbreite=%d\nhoehe=%d\nmaximiert=%d\n"), rect.x, rect.y,
                                        rect.width, rect.height, maximized ? 1 : 0)
                           .utf8_string());
}

class KeptPlace : public FrameTest
{
protected:
    // the window of the next start
    void Reopen()
    {
        delete frame;
        frame = new MyFrame(nullptr, wxS("Cantavo DuzedaziZodava v1.3"));
    }

    void ShowAndFocus()
    {
        frame->Show();
        frame->Raise();
        Settle([&] { return frame->IsShownOnScreen(); });
        wxUIActionSimulator sim;
        // the window under the pointer has the keys where the focus follows it
        sim.MouseMove(frame->SongList->GetScreenRect().GetPosition() + wxPoint(10, 10));
        frame->SongFolderText->SetFocus();
        Settle([] { return false; }, 10);
    }

    // Alt+F4, as a user quits; whether the window went
    bool QuitByKey()
    {
        wxUIActionSimulator sim;
        sim.Char(WXK_F4, wxMOD_ALT);
        // the loop may delete the window between two looks
        const wxWeakRef<MyFrame> window(frame);
        const bool gone = Settle([&] {
            return !window || window->IsBeingDeleted() || wxTheApp->IsScheduledForDestruction(window.get());
        });
        if (gone)
        {
            wxTheApp->ProcessIdle();
            frame = nullptr;
        }
        return gone;
    }

    bool Exactly(const wxRect& rect)
    {
        return Settle([&] { return frame->GetRect() == rect; });
    }
};

using KeptPlaceUnderWindowManager = KeptPlace;
}

TEST_F(KeptPlace, SizeAndPlaceComeBackAfterQuitting)
{
    ShowAndFocus();
    const wxSize minimum = frame->GetMinSize();
    const wxRect moved(140, 90, minimum.x + 120, minimum.y + 60);
    frame->SetSize(moved);
    ASSERT_TRUE(Exactly(moved)) << frame->GetRect().x << "," << frame->GetRect().y;
    frame->SongFolderText->SetFocus();
    ASSERT_TRUE(QuitByKey());
    EXPECT_EQ(ReadBytes(WindowPlaceFile()), PlaceFile(moved, false));

    frame = new MyFrame(nullptr, wxS("Cantavo DuzedaziZodava v1.3"));
    EXPECT_EQ(frame->GetRect(), moved);
    EXPECT_EQ(frame->GetMinSize(), minimum);
    frame->Show();
    EXPECT_TRUE(Exactly(moved));
    EXPECT_FALSE(frame->IsMaximized());
    // the next close stores it again as it is then
    const wxRect smaller(30, 40, minimum.x, minimum.y);
    frame->SetSize(smaller);
    ASSERT_TRUE(Exactly(smaller));
    EXPECT_TRUE(frame->Close());
    EXPECT_EQ(ReadBytes(WindowPlaceFile()), PlaceFile(smaller, false));
}

TEST_F(KeptPlace, WrittenOnlyWhenTheCloseGoesAhead)
{
    frame->Show();
    frame->SongList->Append(wxS("A : 1"));
    frame->SongList->Check(0);
    wxTEST_DIALOG(Send(idAddSongsToPlaylist),
                  ExpectReport(U8("1 Songs wurden der Playlist hinzugef\xc3\xbcgt.\n0 Songs waren bereits vorhanden "
                                  "und wurden nicht hinzugef\xc3\xbcgt.")));
    const wxString question =
        U8("Die Playlist wurde ge\xc3\xa4ndert und ist noch nicht gespeichert.\n\xc3\x84nderungen verwerfen?");
    const long style = wxYES_NO | wxICON_QUESTION | wxNO_DEFAULT;
    bool closed = true;
    wxTEST_DIALOG(closed = frame->Close(), ExpectMessage(question, U8("\xc3\x84nderungen verwerfen?"), style, wxNO));
    EXPECT_FALSE(closed);
    EXPECT_FALSE(Exists(WindowPlaceFile()));

    wxTEST_DIALOG(closed = frame->Close(), ExpectMessage(question, U8("\xc3\x84nderungen verwerfen?"), style, wxYES));
    EXPECT_TRUE(closed);
    EXPECT_EQ(ReadBytes(WindowPlaceFile()), PlaceFile(frame->GetRect(), false));
}

TEST_F(KeptPlace, NeverShownWindowStoresNothing)
{
    EXPECT_TRUE(frame->Close());
    EXPECT_FALSE(Exists(WindowPlaceFile()));
}

TEST_F(KeptPlace, UselessPlacesFallBackToTheFirstStart)
{
    const wxRect first = frame->GetRect();
    const wxSize min = frame->GetMinSize();
    wxRect screen;
    for (unsigned int i = 0; i < wxDisplay::GetCount(); ++i)
        screen.Union(wxDisplay(i).GetGeometry());
    const struct
    {
        const char* what;
        wxRect rect;
        bool kept;
    } cases[] = {
        {"usable", wxRect(60, 50, min.x + 10, min.y + 10), true},
        {"right of every screen", wxRect(screen.GetRight() + 10, 50, min.x, min.y), false},
        {"below every screen", wxRect(60, screen.GetBottom() + 10, min.x, min.y), false},
        {"its top above the screens", wxRect(60, screen.y - min.y, min.x, min.y), false},
        {"left, only a sliver on the screen", wxRect(screen.x - min.x + 5, 50, min.x, min.y), false},
        {"too narrow", wxRect(60, 50, min.x - 1, min.y + 100), false},
        {"too low", wxRect(60, 50, min.x + 100, min.y - 1), false},
    };
    for (const auto& c : cases)
    {
        for (bool maximized : {false, true})
        {
            SCOPED_TRACE(std::string(c.what) + (maximized ? ", maximised" : ""));
            MakeDirs(wxFileName(WindowPlaceFile()).GetPath());
            WriteBytes(WindowPlaceFile(), PlaceFile(c.rect, maximized));
            CountLog log;
            Reopen();
            // a maximised one has its size only once shown (Windows tells the
            // maximised one before)
            if (!(c.kept && maximized))
            {
                EXPECT_EQ(frame->GetRect(), c.kept ? c.rect : first);
            }
            // whether a kept one is maximised only a window manager tells, once shown
            if (!c.kept)
            {
                EXPECT_FALSE(frame->IsMaximized());
            }
            EXPECT_EQ(frame->GetMinSize(), min);
        }
    }
    frame->Show();
    EXPECT_TRUE(Settle([&] { return frame->IsShownOnScreen(); }));
}

TEST_F(KeptPlace, FileThatCannotBeReadOrWrittenIsPassedOver)
{
    const wxRect first = frame->GetRect();
    const wxRect stored(60, 50, first.width + 10, first.height + 10);
    const struct
    {
        const char* what;
        std::function<void(const wxString& file)> make;
    } cases[] = {
        {"a folder where the file belongs", [](const wxString& file) { MakeDirs(file); }},
        {"not text", [](const wxString& file) { WriteBytes(file, std::string("\xff\xfe\0\x01[[[\n=", 9)); }},
        {"unreadable",
         [&](const wxString& file)
         {
             WriteBytes(file, PlaceFile(stored, false));
             MakeUnreadable(file);
         }},
        {"a file where the folder belongs", [](const wxString& file) { WriteBytes(wxFileName(file).GetPath(), "x"); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "unreadable" && ReadsEverything())
            continue;
        // a folder of its own, which takes what MakeUnreadable holds with it
        ScratchDir settings;
        SettingsFolderAt here(settings.Path());
        const wxString file = WindowPlaceFile();
        if (std::string(c.what) != "a file where the folder belongs")
            MakeDirs(wxFileName(file).GetPath());
        c.make(file);
        CountLog log;
        Reopen();
        EXPECT_EQ(frame->GetRect(), first);
        frame->Show();
        Settle([&] { return frame->IsShownOnScreen(); });
        // the close goes ahead without a word
        EXPECT_TRUE(frame->Close());
        wxTheApp->ProcessIdle();
        frame = nullptr;
        EXPECT_EQ(log.count, 0);
        frame = new MyFrame(nullptr, wxS("Cantavo DuzedaziZodava v1.3"));
    }
}

TEST_F(KeptPlaceUnderWindowManager, MovedResizedAndMaximisedComesBack)
{
    ShowAndFocus();
    frame->Maximize();
    if (!Settle([&] { return frame->IsMaximized(); }))
        GTEST_SKIP() << "maximising needs a window manager";
    frame->Maximize(false);
    ASSERT_TRUE(Settle([&] { return !frame->IsMaximized(); }));
    Settle([] { return false; }, 20);

    const wxRect start = frame->GetRect();
#ifdef __WXGTK__
    // moved, resized and maximised with the window manager's keys (a drag
    // with the mouse would hold the whole display while the simulated
    // pointer waits)
    wxUIActionSimulator sim;
    const int move = wxMOD_CONTROL | wxMOD_ALT;
    const int resize = move | wxMOD_SHIFT;
    const struct
    {
        int key;
        int modifiers;
    } keys[] = {{'l', move}, {'l', move}, {'j', move}, {'l', resize}, {'j', resize}, {'j', resize}};
    for (const auto& k : keys)
    {
        const wxRect before = frame->GetRect();
        sim.Char(k.key, k.modifiers);
        ASSERT_TRUE(Settle([&] { return frame->GetRect() != before; })) << "the window manager took no key";
    }
    const wxRect byHand = frame->GetRect();
    EXPECT_EQ(byHand.GetPosition(), start.GetPosition() + wxPoint(32, 16));
    EXPECT_EQ(byHand.GetSize(), start.GetSize() + wxSize(16, 32));
    Settle([] { return false; }, 20);
    sim.Char('x', move);
#else
    // no keys of a window manager to drive here: the same by the program
    const wxRect byHand(start.x + 32, start.y + 16, start.width + 16, start.height + 32);
    frame->SetSize(byHand);
    ASSERT_TRUE(Exactly(byHand));
    frame->Maximize();
#endif
    ASSERT_TRUE(Settle([&] { return frame->IsMaximized(); }));
    Settle([] { return false; }, 20);
    ShowAndFocus();
    ASSERT_TRUE(QuitByKey());
    EXPECT_EQ(ReadBytes(WindowPlaceFile()), PlaceFile(byHand, true));

    frame = new MyFrame(nullptr, wxS("Cantavo DuzedaziZodava v1.3"));
    frame->Show();
    EXPECT_TRUE(Settle([&] { return frame->IsMaximized(); }));
    frame->Maximize(false);
    // the window manager's border may shift the place the toolkit reports by a pixel or two
    const auto nearby = [&]
    {
        const wxRect now = frame->GetRect();
        return !frame->IsMaximized() && now.GetSize() == byHand.GetSize() && std::abs(now.x - byHand.x) <= 2 &&
               std::abs(now.y - byHand.y) <= 2;
    };
    EXPECT_TRUE(Settle(nearby)) << frame->GetRect().x << "," << frame->GetRect().y << " " << frame->GetRect().width
                                << "x" << frame->GetRect().height << ", not near " << byHand.x << "," << byHand.y;
}
