// The three choices with thousands of long entries, driven by real mouse
// clicks and key presses on the shown window: they open as a popup within
// the screen, take the entry clicked or chosen with the keys, and act again
// when the entry they show is chosen once more.
#include <algorithm>
#include <functional>

#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/uiaction.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif
#ifdef __WXMSW__
#include <wx/msw/wrapwin.h>
#endif

#include "main.h"
#include "quickcontrols.h"
#include "testutil.h"

namespace
{
const char* const kPick = "\xc3\x84skulap Trio - Ein sehr langer Titel.mp3";  // 40 characters

class LongChoices : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        frame->SongFolderText->SetValue(songs.Path());
        frame->PlaylistFolderText->SetValue(playlists.Path());
        frame->Move(0, 0);
        frame->Show();
        frame->Raise();
        Settle([] { return false; }, 20);
    }

    void Song(const char* rel, const std::string& mp3)
    {
        const wxString path = songs / rel;
        MakeDirs(path.BeforeLast('/'));
        WriteBytes(path, "#TITLE:T\n#ARTIST:A " + std::string(rel) + "\n#MP3:" + mp3 + "\n: 0 4 60 la\nE\n");
    }

    static bool Settle(const std::function<bool()>& done, int rounds = 300)
    {
        return ::Settle(done, rounds);
    }

    void ClickAt(const wxPoint& screen) { ::ClickAt(sim, screen); }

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

    // A click on the closed choice, or Alt+Down while it has the focus,
    // opens its popup, within the screen.
    void Open(wxChoice* choice, bool byMouse)
    {
        if (byMouse)
        {
            ClickAt(choice->GetScreenRect().GetPosition() + choice->GetSize() / 2);
        }
        else
        {
            choice->SetFocus();
            Settle([] { return false; }, 5);
            sim.Char(WXK_DOWN, wxMOD_ALT);
        }
        ASSERT_TRUE(Settle([&] { return PopupShown(choice); })) << "the popup did not open";
        Settle([] { return false; }, 10);
#ifdef __WXGTK__
        GtkTreeView* list = static_cast<QuickChoice*>(choice)->PopupList();
        ASSERT_NE(list, nullptr);
        GtkWidget* popup = gtk_widget_get_toplevel(GTK_WIDGET(list));
        const wxRect screen = wxDisplay(static_cast<unsigned>(wxDisplay::GetFromWindow(frame))).GetGeometry();
        EXPECT_LE(gtk_widget_get_allocated_height(popup), screen.height);
        EXPECT_LE(gtk_widget_get_allocated_width(popup), screen.width);
        GtkAdjustment* scroll = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(list));
        if (choice->GetCount() > 100)
        {
            EXPECT_GT(gtk_adjustment_get_upper(scroll), gtk_adjustment_get_page_size(scroll)) << "it does not scroll";
        }
#endif
    }

    void Close(wxChoice* choice)
    {
        if (PopupShown(choice))
            sim.Char(WXK_ESCAPE);
        EXPECT_TRUE(Settle([&] { return !PopupShown(choice); }));
    }

    // where the row is on the screen, scrolled into view in the open popup
    wxPoint RowOnScreen(wxChoice* choice, int row)
    {
#ifdef __WXGTK__
        GtkTreeView* list = static_cast<QuickChoice*>(choice)->PopupList();
        GtkTreePath* path = gtk_tree_path_new_from_indices(row, -1);
        gtk_tree_view_scroll_to_cell(list, path, nullptr, TRUE, 0.5f, 0);
        Settle([] { return false; }, 10);
        GdkRectangle cell;
        gtk_tree_view_get_cell_area(list, path, nullptr, &cell);
        gtk_tree_path_free(path);
        int x = 0;
        int y = 0;
        gdk_window_get_origin(gtk_tree_view_get_bin_window(list), &x, &y);
        return wxPoint(x + gtk_widget_get_allocated_width(GTK_WIDGET(list)) / 2, y + cell.y + cell.height / 2);
#else
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ::GetComboBoxInfo(choice->GetHWND(), &info);
        ::SendMessage(info.hwndList, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
        Settle([] { return false; }, 10);
        RECT rect{};
        ::SendMessage(info.hwndList, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
        POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ::ClientToScreen(info.hwndList, &middle);
        return wxPoint(middle.x, middle.y);
#endif
    }

    // Opens the choice and takes the row with clicks, or with the keys: End
    // for the last row, or Return alone for the row shown.
    void Pick(wxChoice* choice, int row, bool byMouse)
    {
        Open(choice, byMouse);
        if (byMouse)
        {
            ClickAt(RowOnScreen(choice, row));
        }
        else
        {
            if (row != choice->GetSelection())
            {
                ASSERT_EQ(row, static_cast<int>(choice->GetCount()) - 1) << "the keys go to the last row only";
                sim.Char(WXK_END);
                Settle([] { return false; }, 5);
            }
            sim.Char(WXK_RETURN);
        }
        EXPECT_TRUE(Settle([&] { return !PopupShown(choice); })) << "the popup stayed open";
        EXPECT_TRUE(Settle([&] { return choice->GetSelection() == row; }));
        // the choice event, sent after the popup closed
        Settle([] { return false; }, 20);
    }

    // The shown entry is drawn from its left edge on, within the box.
    void ExpectShownEntryDrawn(wxChoice* choice)
    {
#ifdef __WXGTK__
        GtkWidget* shown = gtk_bin_get_child(GTK_BIN(choice->GetHandle()));
        GtkAllocation area;
        gtk_widget_get_allocation(shown, &area);
        GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(choice->GetHandle()));
        for (GList* c = cells; c; c = c->next)
        {
            int width = 0;
            gtk_cell_renderer_get_fixed_size(GTK_CELL_RENDERER(c->data), &width, nullptr);
            EXPECT_LE(width, area.width) << "wider than the box: drawn cut";
            PangoEllipsizeMode mode = PANGO_ELLIPSIZE_NONE;
            g_object_get(c->data, "ellipsize", &mode, nullptr);
            EXPECT_EQ(mode, PANGO_ELLIPSIZE_MIDDLE);
        }
        g_list_free(cells);
        // dark pixels of the text near the left edge of the entry's area
        Settle([] { return false; }, 10);
        int x = 0;
        int y = 0;
        gdk_window_get_origin(gtk_widget_get_window(shown), &x, &y);
        const wxRect rect(x + area.x, y + area.y, area.width, area.height);
        wxBitmap shot(rect.width, rect.height);
        {
            wxScreenDC screen;
            wxMemoryDC memory(shot);
            memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
        }
        const wxImage image = shot.ConvertToImage();
        int left = rect.width;
        for (int px = 0; px < image.GetWidth(); ++px)
            for (int py = 0; py < image.GetHeight(); ++py)
                if (image.GetRed(px, py) + image.GetGreen(px, py) + image.GetBlue(px, py) < 3 * 100)
                    left = std::min(left, px);
        EXPECT_LT(left, 20) << "no text drawn at the left of the shown entry";
#else
        (void)choice;  // the native box draws its own entry
#endif
    }

    wxUIActionSimulator sim;
    wxCommandEvent event;
    ScratchDir songs;
    ScratchDir playlists;
};

wxString Value(int i)
{
    // 40 characters, the number in the middle where the ellipsis goes
    return wxString::Format(wxS("Kellerkinder Live %05d Zwei Welten.mp3xx"), i).Left(40);
}
}

TEST_F(LongChoices, TwentyThousandValuesOpenPickAndRepick)
{
    Song("a/a.txt", kPick);
    Song("b/b.txt", "other.mp3");
    frame->OnLoadSongs(event);
    ASSERT_EQ(frame->SongList->GetCount(), 2u);
    // a library with one value per song: 20,000 of them, the real one last
    const int tag = frame->TagChoice->FindString(wxS("#MP3"));
    ASSERT_NE(tag, wxNOT_FOUND);
    wxArrayString& values = frame->TagValueLists[static_cast<size_t>(tag)];
    values.clear();
    for (int i = 0; i < 19999; ++i)
        values.Add(Value(i));
    values.Add(U8(kPick));
    wxChoice* tags = frame->TagChoice;
    wxChoice* choice = frame->TagValueChoice;

    Pick(tags, tag, false);
    ASSERT_EQ(choice->GetCount(), 20002u);
    EXPECT_EQ(choice->GetSelection(), 0);
    EXPECT_EQ(choice->GetString(1), wxS("ohne #MP3-Tag"));
    ExpectShownEntryDrawn(choice);

    // "Bitte auswählen" right after the tag: its load
    Pick(choice, 0, true);
    EXPECT_EQ(frame->SongListHeading->GetLabel(),
              U8("   Sortierung: \"#MP3: Bitte ausw\xc3\xa4hlen\" (0 Songs geladen):"));

    // by the keys: the last value, the one of a real song
    Pick(choice, 20001, false);
    const wxString heading = wxS("   Sortierung: \"#MP3: ") + U8(kPick) + wxS("\" (%d Songs geladen):");
    EXPECT_EQ(frame->SongListHeading->GetLabel(), wxString::Format(heading, 1));
    EXPECT_EQ(Items(frame->SongList), W({"A a/a.txt : T"}));
    ExpectShownEntryDrawn(choice);

    // chosen again, by mouse and by the keys: loaded again, so a song added
    // since is found
    Song("c/c.txt", kPick);
    Pick(choice, 20001, true);
    EXPECT_EQ(frame->SongListHeading->GetLabel(), wxString::Format(heading, 2));
    Song("d/d.txt", kPick);
    Pick(choice, 20001, false);
    EXPECT_EQ(frame->SongListHeading->GetLabel(), wxString::Format(heading, 3));

    // by mouse, a value in the middle
    Pick(choice, 10002, true);
    EXPECT_EQ(frame->SongListHeading->GetLabel(),
              wxS("   Sortierung: \"#MP3: ") + Value(10000) + wxS("\" (0 Songs geladen):"));
    ExpectShownEntryDrawn(choice);

    // the same tag again, by mouse and by the keys: the values from the top
    for (bool byMouse : {true, false})
    {
        SCOPED_TRACE(byMouse ? "mouse" : "keys");
        choice->SetSelection(5);
        Pick(tags, tag, byMouse);
        EXPECT_EQ(choice->GetSelection(), 0);
        EXPECT_EQ(choice->GetStringSelection(), U8("Bitte ausw\xc3\xa4hlen"));
        EXPECT_EQ(choice->GetCount(), 20002u);
    }
    Close(choice);
}

TEST_F(LongChoices, FiveThousandTagsOpenAndPick)
{
    Song("a/a.txt", kPick);
    frame->OnLoadSongs(event);
    // tags named like long values, each with a value list of its own
    wxArrayString names;
    for (int i = 0; i < 5000; ++i)
        names.Add(wxS("#") + Value(i));
    frame->TagChoice->Append(names);
    frame->TagValueLists.resize(frame->TagChoice->GetCount(), wxArrayString());
    frame->TagValueLists.back().Add(wxS("v"));
    wxChoice* tags = frame->TagChoice;
    const int last = static_cast<int>(tags->GetCount()) - 1;

    Pick(tags, last, false);
    EXPECT_EQ(Items(frame->TagValueChoice), (std::vector<wxString>{U8("Bitte ausw\xc3\xa4hlen"),
                                                                   wxS("ohne #") + Value(4999) + wxS("-Tag"),
                                                                   wxS("v")}));
    ExpectShownEntryDrawn(tags);
    Pick(tags, 2500, true);
    EXPECT_EQ(frame->TagValueChoice->GetString(1), wxS("ohne #") + Value(2500 - (last - 4999)) + wxS("-Tag"));
}

TEST_F(LongChoices, FiveThousandPlaylistsOpenPickAndLoad)
{
    for (int i = 0; i < 5000; ++i)
    {
        const std::string name(Value(i).utf8_str().data());
        WriteBytes(playlists / (name + ".kvl").c_str(),
                   i == 4321 ? PlaylistHeader(name, 1) + "X : Y\n" : PlaylistHeader(name, 0));
    }
    wxChoice* choice = frame->PlaylistChoice;
    frame->OnLoadPlaylists(event);
    ASSERT_EQ(choice->GetCount(), 5000u);
    const int row = choice->FindString(Value(4321), true);
    ASSERT_NE(row, wxNOT_FOUND);

    // first opened by the keys
    Pick(choice, 4999, false);
    EXPECT_EQ(choice->GetStringSelection(), choice->GetString(4999));

    Pick(choice, row, true);
    EXPECT_EQ(choice->GetStringSelection(), Value(4321));
    ExpectShownEntryDrawn(choice);
    frame->OnLoadPlaylist(event);
    EXPECT_EQ(Items(frame->PlaylistSongList), W({"X : Y"}));
}
