// German dialogs under any UTF-8 locale, and the order of the sorted lists
// under the environment's collation. Dialogs are shown for real here: the
// testing hook would answer them before GTK builds their buttons.
#include <algorithm>
#include <clocale>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#else
#include <wx/msw/wrapwin.h>
#endif

#include "main.h"
#include "quickcontrols.h"
#include "testutil.h"

namespace
{
// What one shown dialog held.
struct ShownDialog
{
    std::vector<std::string> buttons;  // the texts on its buttons
    std::vector<std::string> texts;    // every other text
};

#ifdef __WXGTK__

void Collect(GtkWidget* widget, ShownDialog& shown, bool inButton)
{
    if (GTK_IS_LABEL(widget))
    {
        const std::string text = gtk_label_get_text(GTK_LABEL(widget));
        if (!text.empty())
            (inButton ? shown.buttons : shown.texts).push_back(text);
    }
    if (GTK_IS_CONTAINER(widget))
    {
        struct Walk
        {
            ShownDialog* shown;
            bool inButton;
        } walk{&shown, inButton || GTK_IS_BUTTON(widget)};
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data)
            {
                auto* w = static_cast<Walk*>(data);
                Collect(child, *w->shown, w->inButton);
            },
            &walk);
    }
}

// Watches for dialogs that GTK shows, reads each once it is on screen and
// closes it as Cancel would.
class DialogReader
{
public:
    DialogReader() { m_source = g_timeout_add(50, &DialogReader::Look, this); }
    ~DialogReader() { g_source_remove(m_source); }
    std::vector<ShownDialog> shown;

private:
    static gboolean Look(gpointer data)
    {
        auto* self = static_cast<DialogReader*>(data);
        GList* windows = gtk_window_list_toplevels();
        for (GList* l = windows; l; l = l->next)
        {
            GtkWidget* window = GTK_WIDGET(l->data);
            if (!gtk_widget_get_mapped(window) || !gtk_window_get_modal(GTK_WINDOW(window)))
                continue;
            ShownDialog dialog;
            Collect(window, dialog, false);
            self->shown.push_back(dialog);
            Close(window);
            break;
        }
        g_list_free(windows);
        return G_SOURCE_CONTINUE;
    }

    static void Close(GtkWidget* window)
    {
        if (GTK_IS_DIALOG(window))
        {
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
            return;
        }
        for (wxWindow* top : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<wxDialog*>(top);
            if (dialog && dialog->GetHandle() == window && dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        }
    }

    guint m_source;
};

#else
std::string Utf8(const wchar_t* text)
{
    return std::string(wxString(text).utf8_str().data());
}

// A button's text without the mark of its access key.
std::string Plain(const std::string& label)
{
    std::string out;
    for (char c : label)
        if (c != '&')
            out += c;
    return out;
}

// Watches for dialogs that Windows shows, reads each once it is on screen
// and closes it as Cancel (or the last button) would. A thread timer, so
// that the dialog's own message loop runs it.
class DialogReader
{
public:
    DialogReader()
    {
        s_reader = this;
        m_timer = SetTimer(nullptr, 0, 50, &DialogReader::Look);
    }
    ~DialogReader()
    {
        KillTimer(nullptr, m_timer);
        s_reader = nullptr;
    }
    std::vector<ShownDialog> shown;

private:
    static BOOL CALLBACK Child(HWND child, LPARAM data)
    {
        auto* dialog = reinterpret_cast<ShownDialog*>(data);
        wchar_t cls[64] = L"";
        wchar_t text[512] = L"";
        GetClassNameW(child, cls, 64);
        GetWindowTextW(child, text, 512);
        if (!IsWindowVisible(child) || !text[0])
            return TRUE;
        if (!lstrcmpiW(cls, L"Button"))
            dialog->buttons.push_back(Plain(Utf8(text)));
        else
            dialog->texts.push_back(Utf8(text));
        return TRUE;
    }

    // the system's dialogs, and the toolkit's modal ones
    static bool IsDialog(HWND window)
    {
        wchar_t cls[64] = L"";
        GetClassNameW(window, cls, 64);
        if (!lstrcmpW(cls, L"#32770"))
            return true;
        for (wxWindow* top : wxTopLevelWindows)
        {
            auto* dialog = dynamic_cast<wxDialog*>(top);
            if (dialog && dialog->GetHWND() == window && dialog->IsModal())
                return true;
        }
        return false;
    }

    static BOOL CALLBACK Top(HWND window, LPARAM data)
    {
        if (IsWindowVisible(window) && IsDialog(window))
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
        return TRUE;
    }

    static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD)
    {
        if (!s_reader)
            return;
        // a shown dialog with buttons
        std::vector<HWND> owned;
        EnumThreadWindows(GetCurrentThreadId(), &DialogReader::Top, reinterpret_cast<LPARAM>(&owned));
        HWND window = nullptr;
        ShownDialog dialog;
        for (HWND candidate : owned)
        {
            dialog = ShownDialog();
            EnumChildWindows(candidate, &DialogReader::Child, reinterpret_cast<LPARAM>(&dialog));
            if (!dialog.buttons.empty())
            {
                window = candidate;
                break;
            }
        }
        if (!window)
            return;
        s_reader->shown.push_back(dialog);
        for (wxWindow* top : wxTopLevelWindows)
        {
            auto* wx = dynamic_cast<wxDialog*>(top);
            if (wx && wx->GetHWND() == window && wx->IsModal())
            {
                wx->EndModal(wxID_CANCEL);
                return;
            }
        }
        // the system's dialog: its last button, "Nein" or "OK"
        HWND last = nullptr;
        for (HWND child = FindWindowExW(window, nullptr, L"Button", nullptr); child;
             child = FindWindowExW(window, child, L"Button", nullptr))
            if (IsWindowVisible(child))
                last = child;

        if (last)
            SendMessageW(last, BM_CLICK, 0, 0);
    }

    static inline DialogReader* s_reader = nullptr;
    UINT_PTR m_timer;
};
#endif

std::vector<std::string> Shown(const std::function<void()>& command, std::vector<ShownDialog>& dialogs)
{
    ShowDialogsForReal real;
    DialogReader reader;
    command();
    dialogs = reader.shown;
    return dialogs.empty() ? std::vector<std::string>() : dialogs[0].buttons;
}

bool Holds(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

using GermanDialogs = FrameTest;
}

// The buttons as the system shows them: GTK puts No before Yes, Windows Yes
// before No.
TEST_F(GermanDialogs, ButtonsAndTextsOfShownDialogsAreGerman)
{
#ifdef __WXGTK__
    SCOPED_TRACE(std::string("LC_MESSAGES ") + std::setlocale(LC_MESSAGES, nullptr));
    const std::vector<std::string> question = {"Nein", "Ja"};
#else
    const std::vector<std::string> question = {"Ja", "Nein"};
#endif
    ScratchDir lists;
    frame->PlaylistFolderText->SetValue(lists.Path());
    WriteBytes(lists / "a.kvl", "#Name: a\nA : 1\n");
    Send(idLoadPlaylists);
    frame->Show();
    wxYield();

    const struct
    {
        const char* what;
        int id;
        std::vector<std::vector<std::string>> buttons;  // of each dialog shown, in order
    } rows[] = {
        {"question, then the report of the declined save", idSavePlaylist, {question, {"OK"}}},
        {"name dialog", idNewPlaylist, {{"OK", "Abbrechen"}}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        std::vector<ShownDialog> dialogs;
        Shown([&] { Send(row.id); }, dialogs);
        ASSERT_EQ(dialogs.size(), row.buttons.size());
        for (size_t i = 0; i < dialogs.size(); ++i)
            EXPECT_EQ(dialogs[i].buttons, row.buttons[i]);
    }

#ifdef __WXMSW__
    // the folder dialog is Windows' own, in the system's display language
    return;
#endif
    // the folder dialog: its own buttons from the toolkit, its texts from GTK
    std::vector<ShownDialog> dialogs;
    Shown([&] { Send(idSongPathButton); }, dialogs);
    ASSERT_EQ(dialogs.size(), 1u);
    const ShownDialog& folder = dialogs[0];
    EXPECT_TRUE(Holds(folder.buttons, "Abbrechen"));
    EXPECT_TRUE(Holds(folder.buttons, "\xc3\x96" "ffnen"));
    EXPECT_TRUE(Holds(folder.texts, "Andere Orte"));
    for (const char* english : {"Cancel", "Open", "Select", "Other Locations", "Size", "Modified"})
    {
        EXPECT_FALSE(Holds(folder.buttons, english)) << english;
        EXPECT_FALSE(Holds(folder.texts, english)) << english;
    }
    // nothing was picked, loaded or written
    EXPECT_EQ(frame->SongList->GetCount(), 0u);
}

TEST_F(GermanDialogs, TitleAndMenuTextsStayAsTheyAre)
{
    for (const char* text : {"Cantavo DuzedaziZodava v1.3", "&Beenden\tAlt-F4", "Beenden", "&Datei",
                             "&\xc3\x9c" "ber\tF1", "\xc3\x9c" "ber", "&Hilfe"})
        EXPECT_EQ(wxGetTranslation(U8(text)), U8(text));
}

// Windows sorts by the user's locale, whatever the C library's says.
TEST(SortedLists, FollowTheCollationOfAGermanOrEnglishLocale)
{
#ifndef _WIN32
    const char* collate = std::setlocale(LC_COLLATE, nullptr);
    if (std::strncmp(collate, "de_", 3) != 0 && std::strncmp(collate, "en_", 3) != 0)
        GTEST_SKIP() << "collation " << collate << "; run under de_DE.UTF-8 or en_US.UTF-8";
#endif
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("t"));
    wxCheckListBox* list = new QuickCheckListBox(frame, wxID_ANY, wxDefaultSize, wxLB_SORT | wxLB_HSCROLL);
    for (const char* label : {"Zorro : 1", "\xc3\xbc" "bermut : 2", "Oskar : 3", "anna : 4", "\xc3\x96" "mer Kr\xc3\xbc"
                              "ger : 5", "Bert : 6", "Ulf : 7"})
        list->Append(U8(label));
    EXPECT_EQ(Items(list), W({"anna : 4", "Bert : 6", "\xc3\x96" "mer Kr\xc3\xbc" "ger : 5", "Oskar : 3",
                              "\xc3\xbc" "bermut : 2", "Ulf : 7", "Zorro : 1"}));
    delete frame;
}

// Many entries at once are put in order before they go in, by the list's
// own key: the list must end up exactly as one entry at a time leaves it,
// ties of case and doubled entries included, into an empty list and into
// one that holds entries already.
TEST(SortedLists, ManyAtOnceEndAsOneAtATime)
{
    std::vector<wxString> labels;
    const char* const artists[] = {"abba", "ABBA", "Abba", "\xc3\x96" "mer", "Oskar", "\xc3\xbc" "bermut", "Ulf",
                                   "zorro", "Zorro", "\xc3\x89" "dith", "Edith"};
    for (int round = 0; round < 2; ++round)  // every label twice
        for (const char* artist : artists)
            for (int title = 0; title < 8; ++title)
                labels.push_back(U8(artist) + wxString::Format(wxS(" : Song %d"), (title * 5) % 8));
    std::rotate(labels.begin(), labels.begin() + 37, labels.end());
    const std::vector<wxString> early(labels.begin(), labels.begin() + 40);
    const std::vector<wxString> late(labels.begin() + 40, labels.end());
    ASSERT_GE(late.size(), 100u);  // enough to take the quick way

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("t"));
    const auto oneByOne = [&](const std::vector<wxString>& first, const std::vector<wxString>& then) {
        QuickCheckListBox plain(frame, wxID_ANY, wxDefaultSize, wxLB_SORT);
        for (const auto* part : {&first, &then})
            for (const wxString& label : *part)
                plain.Append(label);
        return Items(&plain);
    };
    const auto atOnce = [&](const std::vector<wxString>& first, const std::vector<wxString>& then, bool gathered) {
        QuickCheckListBox quick(frame, wxID_ANY, wxDefaultSize, wxLB_SORT);
        for (const auto* part : {&first, &then})
        {
            if (gathered)
            {
                SortedEntries entries;
                for (wxString label : *part)
                    entries.Add(label, ListSortKey(label));
                entries.AppendTo(&quick);
            }
            else
            {
                wxArrayString all;
                for (const wxString& label : *part)
                    all.Add(label);
                quick.Append(all);
            }
        }
        return Items(&quick);
    };
    const std::vector<wxString> none;
    for (bool gathered : {false, true})
    {
        SCOPED_TRACE(gathered ? "gathered with their keys" : "appended as an array");
        EXPECT_EQ(atOnce(none, labels, gathered), oneByOne(none, labels));
        EXPECT_EQ(atOnce(early, late, gathered), oneByOne(early, late));
    }
    delete frame;
}
