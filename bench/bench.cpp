// Times what a user waits for on a big collection: each command's handler
// and the toolkit's deferred work after it (layout, measuring rows,
// redrawing), until the event loop has nothing left to do. Every figure is
// also given as a ratio to a baseline timed the same way in the same run, a
// plain load into a bare list, since the machines are shared and noisy.
// Run under a display (xvfb-run); see the README's performance section.
//   dzz_bench [--songs 20000] [--playlists 5000] [--rounds 3] [--dir DIR]
//             [--only TEXT]   (only the cases whose name holds TEXT)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/stat.h>

#include <gtk/gtk.h>
#include <wx/dir.h>
#include <wx/wx.h>

#include "collectioncheck.h"
#include "collectionview.h"
#include "library.h"
#include "main.h"
#include "playlistfile.h"
#include "readers.h"
#include "loadedsongs.h"
#include "songbook.h"
#include "songsearchview.h"
#include "toolapp.h"

namespace
{
using Clock = std::chrono::steady_clock;

bool Dispatch()
{
    bool busy = false;
    while (gtk_events_pending())
    {
        gtk_main_iteration_do(FALSE);
        busy = true;
    }
    if (wxTheApp->HasPendingEvents())
    {
        wxTheApp->ProcessPendingEvents();
        busy = true;
    }
    return busy;
}

// The time from the start of the work to the last event the toolkit handled
// after it; the loop counts as idle once nothing came for a while (GTK paces
// its layout and drawing by a frame clock, so a short gap means nothing).
double UntilIdle(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    auto last = Clock::now();
    for (auto quiet = last; Clock::now() - quiet < std::chrono::milliseconds(250);)
    {
        if (Dispatch())
            last = quiet = Clock::now();
        else
            g_usleep(500);
    }
    return std::chrono::duration<double>(last - start).count();
}

void Settle()
{
    UntilIdle([] {});
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Timed(int rounds, const std::function<void()>& prepare, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r)
    {
        prepare();
        Settle();
        times.push_back(UntilIdle(work));
    }
    return Median(times);
}

void Report(const char* what, int n, double seconds, double baseline)
{
    std::printf("%-46s %7d %9.3f s %8.2f\n", what, n, seconds, seconds / baseline);
    std::fflush(stdout);
}

// The simplest load: every "*.txt" below the folder's subfolders read line
// by line up to the notes, the labels appended in one batch.
void CollectLabels(const wxString& folder, wxArrayString& labels)
{
    wxDir dir(folder);
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS); more; more = dir.GetNext(&name))
    {
        const wxString sub = folder + wxS("/") + name;
        wxDir files(sub);
        wxString file;
        for (bool f = files.GetFirst(&file, wxS("*.txt"), wxDIR_FILES); f; f = files.GetNext(&file))
        {
            std::ifstream in((sub + wxS("/") + file).fn_str());
            std::string line, title, artist;
            while (std::getline(in, line) && (line.empty() || line[0] != ':'))
            {
                if (line.compare(0, 7, "#TITLE:") == 0)
                    title = line.substr(7);
                else if (line.compare(0, 8, "#ARTIST:") == 0)
                    artist = line.substr(8);
            }
            if (!title.empty() && !artist.empty())
                labels.Add(wxString::FromUTF8(artist + " : " + title));
        }
        CollectLabels(sub, labels);
    }
}

struct BareList
{
    BareList()
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("baseline"));
        list = new wxCheckListBox(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 250), 0, nullptr,
                                  wxLB_SORT | wxLB_HSCROLL);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(list, 1, wxEXPAND);
        frame->SetSizerAndFit(column);
        frame->Show();
    }
    ~BareList() { frame->Destroy(); }
    wxFrame* frame;
    wxCheckListBox* list;
};

struct Options
{
    int songs = 20000;
    int playlists = 5000;
    int rounds = 3;
    std::string dir = "/tmp/dzz-bench";
    std::string only;
    std::string searchMemory;  // "on" or "off": only the peak memory of a load
};

Options Parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (!std::strcmp(argv[i], "--songs"))
            o.songs = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--playlists"))
            o.playlists = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rounds"))
            o.rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--dir"))
            o.dir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--only"))
            o.only = argv[i + 1];
        else if (!std::strcmp(argv[i], "--search-memory"))
            o.searchMemory = argv[i + 1];
    }
    return o;
}

// Times one case unless the options leave it out.
class Cases
{
public:
    Cases(const Options& o, double baseline) : m_o(o), m_baseline(baseline) {}
    void Run(const char* what, int n, const std::function<void()>& prepare, const std::function<void()>& work)
    {
        if (Wanted(what))
            Report(what, n, Timed(m_o.rounds, prepare, work), m_baseline);
    }
    // against a baseline of its own, the two taken in turns
    void Run(const char* what, int n, const std::function<void()>& prepare, const std::function<void()>& work,
             const char* baselineWhat, const std::function<void()>& baselineWork)
    {
        if (!Wanted(what))
            return;
        std::vector<double> ours, theirs;
        for (int r = 0; r < m_o.rounds; ++r)
        {
            theirs.push_back(Timed(1, prepare, baselineWork));
            ours.push_back(Timed(1, prepare, work));
        }
        const double baseline = Median(theirs);
        Report(baselineWhat, n, baseline, baseline);
        Report(what, n, Median(ours), baseline);
    }

private:
    bool Wanted(const char* what) const { return std::string(what).find(m_o.only) != std::string::npos; }

    const Options& m_o;
    double m_baseline;
};

void Pick(wxChoice* choice, const wxString& text)
{
    choice->SetSelection(choice->FindString(text, true));
}

void Run(const Options& o)
{
    const int n = o.songs;
    const std::string root = o.dir + "/songs-" + std::to_string(n);
    const std::string lists = o.dir + "/playlists-" + std::to_string(o.playlists);
    struct stat st;
    if (stat(root.c_str(), &st) != 0)
        GenerateLibrary(root, n);
    if (stat(lists.c_str(), &st) != 0)
        GeneratePlaylists(lists, o.playlists);
    const wxString folder = wxString::FromUTF8(root.c_str());

    double baseline = 0;
    {
        BareList bare;
        wxArrayString warm;
        CollectLabels(folder, warm);  // the file cache
        baseline = Timed(o.rounds, [&] { bare.list->Clear(); },
                         [&]
                         {
                             wxArrayString labels;
                             CollectLabels(folder, labels);
                             bare.list->Append(labels);
                         });
    }
    Report("baseline: plain load into a bare list", n, baseline, baseline);

    MyFrame* frame = new MyFrame(nullptr, wxS("bench"));
    frame->Show();
    frame->SongFolderText->SetValue(folder);
    frame->PlaylistFolderText->SetValue(wxString::FromUTF8(lists.c_str()));
    wxCommandEvent event;
    Cases cases(o, baseline);
    cases.Run("\"Lade Songs\", no filter", n, [] {}, [&] { frame->OnLoadSongs(event); });
    const std::vector<std::string> files = SongFiles(root);
    cases.Run("\"Lade Songs\", no filter, cold file cache", n, [&] { DropCache(files); },
              [&] { frame->OnLoadSongs(event); }, "baseline: eight readers, cold file cache",
              [&] { ReadByEight(files); });
    if (frame->SongList->IsEmpty())
        frame->OnLoadSongs(event);

    cases.Run(
        "choose a tag with one value per song", n,
        [&]
        {
            Pick(frame->TagChoice, wxS("#GENRE"));
            frame->OnChangeTag(event);
            Pick(frame->TagChoice, wxS("#MP3"));
        },
        [&] { frame->OnChangeTag(event); });
    cases.Run(
        "then another such tag", n,
        [&]
        {
            Pick(frame->TagChoice, wxS("#MP3"));
            frame->OnChangeTag(event);
            Pick(frame->TagChoice, wxS("#COVER"));
        },
        [&] { frame->OnChangeTag(event); });

    cases.Run(
        "\"alle\" on the song list", n,
        [&]
        {
            event.SetId(idDeselectAllSongs);
            frame->OnDeselectSongs(event);
        },
        [&]
        {
            event.SetId(idSelectAllSongs);
            frame->OnSelectSongs(event);
        });
    // the songs the list shows, each loaded with the nine tags of its file;
    // the export matches the shown labels to them as the menu command does
    LoadedSongs loaded;
    std::vector<wxString> shown;
    for (unsigned int i = 0; i < frame->SongList->GetCount(); ++i)
    {
        const wxString label = frame->SongList->GetString(i);
        const wxString file = label + wxS(" [") + wxString::Format(wxS("%u"), i) + wxS("]");
        loaded.Add(label, {{wxS("#MP3"), file + wxS(".mp3")},
                           {wxS("#COVER"), file + wxS(" [CO].jpg")},
                           {wxS("#VIDEO"), file + wxS(".avi")},
                           {wxS("#BPM"), wxString::Format(wxS("%u"), 100000 + i)},
                           {wxS("#GAP"), wxString::Format(wxS("%u"), 200000 + i)},
                           {wxS("#LANGUAGE"), wxS("Deutsch")},
                           {wxS("#GENRE"), wxS("Pop")},
                           {wxS("#EDITION"), wxS("Party")},
                           {wxS("#YEAR"), wxString::Format(wxS("%u"), 1960 + i % 60)}});
        shown.push_back(label);
    }
    const wxArrayString tagOrder = frame->TagChoice->GetStrings();
    const wxString exported = wxString::FromUTF8(o.dir.c_str()) + wxS("/Songbuch");
    cases.Run("songbook as HTML, matched, built and written", n, [] {}, [&] {
        WriteExportFile(exported + wxS(".html"),
                        SongbookHtml(SongbookEntriesOf(shown, loaded), wxS("Songbuch"), wxDateTime::Today()));
    });
    cases.Run("songbook as CSV, matched, built and written", n, [] {}, [&] {
        WriteExportFile(exported + wxS(".csv"), SongbookCsv(SongbookEntriesOf(shown, loaded), tagOrder));
    });

    event.SetId(idSelectAllSongs);
    frame->OnSelectSongs(event);
    cases.Run(
        "\">>\" with all marked, into an empty list", n, [&] { frame->PlaylistSongList->Clear(); },
        [&] { frame->OnAddSongsToPlaylist(event); });
    cases.Run(
        "\"Markierte entfernen\", all marked", n,
        [&]
        {
            frame->PlaylistSongList->Clear();
            frame->OnAddSongsToPlaylist(event);
            event.SetId(idSelectPlaylistSongs);
            frame->OnSelectSongs(event);
        },
        [&] { frame->OnDeleteSelected(event); });
    cases.Run(
        "\"Lade Playlisten\"", o.playlists,
        [&]
        {
            frame->PlaylistChoice->Clear();
            frame->PlaylistChoice->Append(wxS("keine Playlisten geladen"));
            frame->PlaylistChoice->Select(0);
        },
        [&] { frame->OnLoadPlaylists(event); });

    // the playlist against the collection: 5,000 entries, every tenth renamed
    std::vector<wxString> collection;
    for (unsigned k = 0; k < frame->SongList->GetCount(); ++k)
        collection.push_back(frame->SongList->GetString(k));
    std::vector<wxString> entries;
    for (size_t k = 0; k < collection.size() && entries.size() < 5000; k += 4)
        entries.push_back(entries.size() % 10 ? collection[k] : wxS("The ") + collection[k]);
    size_t found = 0;
    cases.Run("missing entries, collection made anew", static_cast<int>(entries.size()), [] {},
              [&] { found = Collection(collection).Missing(entries).size(); });
    const Collection made(collection);
    cases.Run("missing entries, collection made before", static_cast<int>(entries.size()), [] {},
              [&] { found = made.Missing(entries).size(); });
    cases.Run("duplicate songs, keys made anew", n, [] {},
              [&] { found = SongKeys(collection).Duplicates().size(); });

    // the search field: from the change of its text until the list shows
    // the result and the loop is idle
    const auto search = [&](const char* text) { frame->SongSearch->SetValue(wxString::FromUTF8(text)); };
    cases.Run("search: a further key of a selective word", n, [&] { search("song 123"); },
              [&] { search("song 1234"); });
    cases.Run("search: the first letter", n, [&] { search(""); }, [&] { search("s"); });
    cases.Run("search: clearing the field", n, [&] { search("song 1234"); }, [&] { search(""); });
    search("");
    frame->Destroy();
    Settle();

    // The menu "Prüfen" in a window of its own, whose playlist list holds
    // the 5,000 entries above (every tenth missing) against the collection
    // of all songs.
    const wxString missingFolder = wxString::FromUTF8((o.dir + "/missing-playlist").c_str());
    wxMkdir(missingFolder);
    wxArrayString lines;
    for (const wxString& entry : entries)
        lines.Add(entry);
    SavePlaylistFile(missingFolder, wxS("Fehlend"), lines);
    frame = new MyFrame(nullptr, wxS("bench"));
    frame->Show();
    frame->SongFolderText->SetValue(folder);
    frame->PlaylistFolderText->SetValue(missingFolder);
    frame->OnLoadPlaylists(event);
    cases.Run("\"Playlist laden\", 5,000 entries, no collection yet", static_cast<int>(entries.size()), [] {},
              [&] { frame->OnLoadPlaylist(event); });
    frame->OnLoadSongs(event);
    cases.Run("\"Playlist laden\", 5,000 entries, with the count", static_cast<int>(entries.size()), [] {},
              [&] { frame->OnLoadPlaylist(event); });
    const auto choose = [&](int id)
    {
        wxCommandEvent item(wxEVT_MENU, id);
        item.SetEventObject(frame);
        frame->ProcessWindowEvent(item);
    };
    cases.Run(
        "\"Fehlende Songs markieren\", 5,000 entries", static_cast<int>(entries.size()),
        [&]
        {
            event.SetId(idDeselectPlaylistSongs);
            frame->OnDeselectSongs(event);
        },
        [&] { choose(idMarkMissing); });
    const auto duplicatesShown = [&] { return frame->GetMenuBar()->IsChecked(idShowDuplicates); };
    cases.Run(
        "\"Doppelte Songs anzeigen\", on, first after a load", n,
        [&]
        {
            if (duplicatesShown())
                choose(idShowDuplicates);
            frame->OnLoadSongs(event);
        },
        [&] { choose(idShowDuplicates); });
    cases.Run(
        "\"Doppelte Songs anzeigen\", off again", n,
        [&]
        {
            if (!duplicatesShown())
                choose(idShowDuplicates);
        },
        [&] { choose(idShowDuplicates); });
    frame->Destroy();
    Settle();
}

// Lines of megabytes: each case loads its folder, chooses the long tag and
// its first value (a filtered load); the playlist with a 30 MiB line loads
// as the unreadable file it is.
void RunLongLines(const Options& o)
{
    const std::string root = o.dir + "/long-lines";
    struct stat st;
    if (stat(root.c_str(), &st) != 0)
        GenerateLongLines(root);
    MyFrame* frame = new MyFrame(nullptr, wxS("bench"));
    frame->Show();
    wxCommandEvent event;
    Cases cases(o, 1.0);
    const char* const folders[] = {"one-1m", "one-15m", "title-15m", "twenty-15m", "forty-15m"};
    for (const char* name : folders)
    {
        const std::string what = std::string("long lines, ") + name + ": ";
        frame->SongFolderText->SetValue(wxString::FromUTF8((root + "/" + name).c_str()));
        const auto noFilter = [&] {
            frame->TagChoice->SetSelection(0);
            frame->OnChangeTag(event);
        };
        const auto pickTag = [&] {
            const int at = frame->TagChoice->FindString(wxS("#BIG"), true);
            frame->TagChoice->SetSelection(at == wxNOT_FOUND ? 0 : at);
        };
        const int songs = name[0] == 't' && name[1] == 'w' ? 20 : name[0] == 'f' ? 40 : 1;
        cases.Run((what + "\"Lade Songs\"").c_str(), songs, noFilter, [&] { frame->OnLoadSongs(event); });
        noFilter();
        frame->OnLoadSongs(event);
        cases.Run((what + "choose the long tag").c_str(), songs, pickTag, [&] { frame->OnChangeTag(event); });
        cases.Run(
            (what + "choose its first value").c_str(), songs,
            [&] {
                noFilter();
                frame->OnLoadSongs(event);
                pickTag();
                frame->OnChangeTag(event);
                frame->TagValueChoice->SetSelection(frame->TagValueChoice->GetCount() > 2 ? 2 : 0);
            },
            [&] { frame->OnLoadSongs(event); });
    }
    frame->PlaylistFolderText->SetValue(wxString::FromUTF8((root + "/playlist-30m").c_str()));
    cases.Run("long lines: \"Lade Playlisten\", one 30 MiB line", 1, [] {}, [&] { frame->OnLoadPlaylists(event); });
    // unreadable, so never listed: chosen by its name
    cases.Run(
        "long lines: \"Playlist laden\", one 30 MiB line", 1,
        [&] {
            frame->PlaylistChoice->Clear();
            frame->PlaylistChoice->Append(wxS("Long"));
            frame->PlaylistChoice->Select(0);
        },
        [&] { frame->OnLoadPlaylist(event); });
    frame->Destroy();
    Settle();
}

// The peak resident memory of a process that loads the songs, with the
// search index or without: run once each way and compare.
void RunSearchMemory(const Options& o)
{
    const std::string root = o.dir + "/songs-" + std::to_string(o.songs);
    struct stat st;
    if (stat(root.c_str(), &st) != 0)
        GenerateLibrary(root, o.songs);
    SetSongSearchIndexing(o.searchMemory == "on");
    MyFrame* frame = new MyFrame(nullptr, wxS("bench"));
    frame->Show();
    frame->SongFolderText->SetValue(wxString::FromUTF8(root.c_str()));
    wxCommandEvent event;
    frame->OnLoadSongs(event);
    Settle();
    long peak = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, 6, "VmHWM:") == 0)
            peak = std::atol(line.c_str() + 6);
    std::printf("peak RSS, %u songs loaded, search index %s: %ld KiB\n", frame->SongList->GetCount(),
                o.searchMemory.c_str(), peak);
    // the heap in use once the load is done: steadier than the peak, which
    // the reader threads' passing buffers move from run to run
    const struct mallinfo2 heap = mallinfo2();
    std::printf("heap in use after the load, search index %s: %zu KiB\n", o.searchMemory.c_str(),
                heap.uordblks / 1024);
    frame->Destroy();
    Settle();
}
}

int main(int argc, char** argv)
{
    const Options options = Parse(argc, argv);
    if (!StartToolApp(argc, argv))
        return 1;
    // a blinking cursor would keep the event loop from ever being idle
    g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", FALSE, nullptr);
    // answers the summary box of ">>" and the reports
    AnswerAll hook;
    hook.Register();
    mkdir(options.dir.c_str(), 0755);
    // the settings file that every load writes stays in the scratch folder
    wxSetWorkingDirectory(wxString::FromUTF8(options.dir.c_str()));
    if (!options.searchMemory.empty())
    {
        RunSearchMemory(options);
        wxEntryCleanup();
        return 0;
    }
    std::printf("%-46s %7s %11s %8s\n", "case, until idle (median)", "n", "time", "ratio");
    Run(options);
    RunLongLines(options);
    wxEntryCleanup();
    return 0;
}
