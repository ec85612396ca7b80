// Files that break the format's limits: names that address no file, songs a
// playlist line cannot hold, lines of megabytes, and loads that run out of
// memory.
#ifndef _WIN32
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <thread>

#include <wx/uiaction.h>

#include "functions.h"
#include "main.h"
#include "playlistfile.h"
#include "playlists.h"
#include "songscan.h"
#include "testutil.h"
#include "textread.h"

namespace
{
const wxString kSaveFailed = wxS("Achtung: Die Playlist konnte nicht gespeichert werden!");

wxString DeleteFailed(const wxString& name)
{
    return wxS("Die Playlist \"") + name +
           U8("\" konnte nicht gel\xc3\xb6scht werden!\nDie Datei ist nicht vorhanden oder kann nicht zugegriffen "
              "werden.");
}

wxString CreateFailed(const wxString& name)
{
    return wxS("Die Playlist \"") + name +
           wxS("\" konnte nicht erstellt werden.\nEine Andere Playlist mit diesem Namen existiert bereits oder das ")
           wxS("Verzeichnis existiert nicht!");
}

// No is the default unless the playlist chosen is the one loaded last.
ExpectMessage SaveQuestion(const wxString& name, int answer, bool loaded = false)
{
    return ExpectMessage(wxS("Soll die Playlist ") + name +
                             U8(" wirklich gespeichert werden? \nDer Inhalt wird dabei komplett \xc3\xbc"
                                "berschrieben!"),
                         wxS("Wirklich speichern?"), wxYES_NO | wxICON_QUESTION | (loaded ? 0 : wxNO_DEFAULT),
                         answer);
}

ExpectMessage DeleteQuestionFor(const wxString& name)
{
    return ExpectMessage(wxS("Soll die Playlist ") + name +
                             U8(" wirklich gel\xc3\xb6scht werden? \nDie Datei wird dabei unwiederruflich von der "
                                "Festplatte entfernt!"),
                         wxS("Wirklich entfernen?"), wxYES_NO | wxICON_QUESTION | wxNO_DEFAULT, wxYES);
}

class Limits : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        frame->PlaylistFolderText->SetValue(folder.Path());
    }
    void SelectPlaylist(const wxString& name)
    {
        const int at = frame->PlaylistChoice->FindString(name, true);
        ASSERT_NE(at, wxNOT_FOUND) << name;
        frame->PlaylistChoice->SetSelection(at);
    }

    ScratchDir folder;
};

struct NameRow
{
    const char* what;
    std::string nameLine;  // after "#Name: "
    wxString shown;        // as the choice lists it
    bool addressesFile;
};
}

// A name holding NUL or starting with '.' addresses no file: listed as read,
// every command on it fails with its usual report, and no file of the folder
// changes. The files such names would once have reached lie ready.
TEST_F(Limits, NamesThatAddressNoFileTouchNoFile)
{
    const NameRow rows[] = {
        {"NUL inside", std::string("ab\0cd", 5), U8("ab\x1a" "cd"), false},
        {"NUL first", std::string("\0ab", 3), U8("\x1a" "ab"), false},
        {"a dot", ".", wxS("."), false},
        {"two dots", "..", wxS(".."), false},
        {"a dot first", ".x", wxS(".x"), false},
        {"a blank first, as today", " x", wxS(" x"), true},
    };
    for (const NameRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        ScratchDir lists;
        frame->PlaylistFolderText->SetValue(lists.Path());
        for (const char* bait : {"ab.kvl", "..kvl", "...kvl", ".x.kvl", ".kvl", "cd.kvl"})
            WriteBytes(lists / bait, std::string("#Name: bait\nBait : ") + bait + "\n");
        WriteBytes(lists / "Z.kvl", "#Name: " + row.nameLine + "\nA : 1\n");
        if (row.addressesFile)
            WriteBytes(lists / " x.kvl", "#Name:  x\nA : 1\n");
        Send(idLoadPlaylists);
        SelectPlaylist(row.shown);
        const auto before = Snapshot(lists.Path());

        frame->PlaylistSongList->Append(wxS("old"));
        Send(idLoadPlaylist);
        EXPECT_EQ(Items(frame->PlaylistSongList), row.addressesFile ? W({"A : 1"}) : std::vector<wxString>());
        wxTEST_DIALOG(Send(idSavePlaylist), SaveQuestion(row.shown, wxYES, true),
                      ExpectReport(row.addressesFile ? wxS("Playlist erfolgreich gespeichert!") : kSaveFailed));
        if (!row.addressesFile)
        {
            wxTEST_DIALOG(Send(idDeletePlaylist), DeleteQuestionFor(row.shown), ExpectReport(DeleteFailed(row.shown)));
            EXPECT_EQ(Snapshot(lists.Path()), before);
        }
        if (row.shown.find(wxUniChar(0x1A)) == wxString::npos)
        {
            // typed: refused the same way, and for the blank an existing file
            wxTEST_DIALOG(Send(idNewPlaylist), ExpectTextEntry(row.shown, wxID_OK),
                          ExpectReport(CreateFailed(row.shown)));
        }
        if (!row.addressesFile)
            EXPECT_EQ(Snapshot(lists.Path()), before);
        else
            EXPECT_EQ(ReadBytes(lists / " x.kvl"), NativeLines(PlaylistHeader(" x", 1) + "A : 1\n"));
    }
}

// Songs a playlist line cannot hold are left out of the file and named in
// the report; they stay in the list, which stays changed.
TEST_F(Limits, SaveNamesTheSongsItCouldNotWrite)
{
    ScratchDir songs;
    MakeDirs(songs / "a");
    WriteBytes(songs / "a/hash.txt", "#TITLE:Comment\n#ARTIST:#Hash\n: 0 1 2 la\nE\n");
    WriteBytes(songs / "a/zero.txt", std::string("#TITLE:Nul") + '\0' + "After\n#ARTIST:Zero\n: 0 1 2 la\nE\n");
    WriteBytes(songs / "a/ok.txt", "#TITLE:Fine\n#ARTIST:Ok\n: 0 1 2 la\nE\n");
    frame->SongFolderText->SetValue(songs.Path());
    Send(idLoadSongs);
    Send(idSelectAllSongs);
    wxTEST_DIALOG(Send(idAddSongsToPlaylist),
                  ExpectReport(U8("3 Songs wurden der Playlist hinzugef\xc3\xbcgt.\n0 Songs waren bereits vorhanden "
                                  "und wurden nicht hinzugef\xc3\xbcgt.")));
    frame->PlaylistSongList->Append(wxS("Line\rEnd : CR"));
    WriteBytes(folder / "P.kvl", "#Name: P\nOld : 1\n");
    Send(idLoadPlaylists);
    const std::vector<wxString> list = Items(frame->PlaylistSongList);
    wxTEST_DIALOG(Send(idSavePlaylist), SaveQuestion(wxS("P"), wxYES),
                  ExpectReport(U8("Die Playlist wurde gespeichert, aber 3 Songs konnten nicht gespeichert werden, "
                                  "weil ihr Name mit # beginnt oder Steuerzeichen enth\xc3\xa4lt:\n#Hash : Comment\n"
                                  "Line?End : CR\nZero : Nul?After")));
    EXPECT_EQ(ReadBytes(folder / "P.kvl"), NativeLines(PlaylistHeader("P", 1) + "Ok : Fine\n"));
    EXPECT_EQ(Items(frame->PlaylistSongList), list);
    // still changed: loading asks first
    wxTEST_DIALOG(Send(idLoadPlaylist),
                  ExpectMessage(U8("Die Playlist wurde ge\xc3\xa4ndert und ist noch nicht gespeichert.\n\xc3\x84"
                                   "nderungen verwerfen?"),
                                U8("\xc3\x84nderungen verwerfen?"), wxYES_NO | wxICON_QUESTION | wxNO_DEFAULT, wxNO));

    // ten named at most, then an ellipsis
    frame->PlaylistSongList->Clear();
    for (int i = 10; i < 22; ++i)
        frame->PlaylistSongList->Append(wxString::Format(wxS("#%d"), i));
    wxString text = wxS("Die Playlist wurde gespeichert, aber 12 Songs konnten nicht gespeichert werden, weil ihr ") +
                    U8("Name mit # beginnt oder Steuerzeichen enth\xc3\xa4lt:\n");
    for (int i = 10; i < 20; ++i)
        text += wxString::Format(i > 10 ? wxS("\n#%d") : wxS("#%d"), i);
    wxTEST_DIALOG(Send(idSavePlaylist), SaveQuestion(wxS("P"), wxYES), ExpectReport(text + U8("\n\xe2\x80\xa6")));
    EXPECT_EQ(ReadBytes(folder / "P.kvl"), NativeLines(PlaylistHeader("P", 0)));
}

// A header line is judged on its first 4 KiB, cut after a whole character;
// a playlist file with a line over 64 KiB is unreadable.
TEST(LongLines, HeaderLinesAreCutAndLongPlaylistLinesUnreadable)
{
    const std::string umlauts = std::string(4095, 'a') + "\xc3\xa4\xc3\xa4";  // the first cut in two at 4 KiB
    struct
    {
        std::string line;
        size_t cut;
    } cuts[] = {
        {std::string(4096, 'a'), 4096},
        {std::string(5000, 'a'), 4096},
        {umlauts, 4095},
        {std::string(4094, 'a') + "\xe2\x80\xa6" + "b", 4094},
        {std::string(5000, '\xe4'), 4096},  // Windows-1252 bytes
    };
    for (const auto& c : cuts)
        EXPECT_EQ(CutLine(c.line.data(), c.line.size(), 4096), c.cut);

    TextFileLines lines;
    const std::string file = "#TITLE:" + std::string(4089, 'a') + "\xc3\xa4" + "rest\n#ARTIST:" +
                             std::string(20000, 'b') + "\n: 0\nE\n";
    lines.Assign(file.data(), file.size());
    EXPECT_EQ(lines[0], wxS("#TITLE:") + wxString(4089, 'a'));
    EXPECT_EQ(lines[1].length(), 4096u);
    SongFilter none;
    wxString label;
    ASSERT_TRUE(ReadSongHeader(lines, none, nullptr, label));
    EXPECT_EQ(label, wxString(4088, 'b') + wxS(" : ") + wxString(4089, 'a'));

    ScratchDir folder;
    const std::string name = "#Name: P\n";
    WriteBytes(folder / "max.kvl", name + std::string(64 << 10, 'x') + "\n");
    WriteBytes(folder / "over.kvl", "#Name: Over\n" + std::string((64 << 10) + 1, 'x') + "\n");
    wxArrayString got;
    EXPECT_TRUE(ReadPlaylistSongs(folder / "max.kvl", got));
    got.clear();
    EXPECT_FALSE(ReadPlaylistSongs(folder / "over.kvl", got));
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(Strings(ListPlaylistNames(folder.Path())), W({"P"}));
}

namespace
{
void AppendBytes(const wxString& path, const std::string& bytes)
{
    std::FILE* f = std::fopen(path.utf8_str().data(), "ab");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A song whose one line is size bytes long, mostly NUL bytes of a sparse
// file: head ends where the long line begins.
void LongLineSong(const wxString& path, const std::string& head, long long size, const std::string& tail)
{
    MakeDirs(path.BeforeLast('/'));
    WriteBytes(path, head);
    ExtendFile(path, static_cast<long long>(head.size()) + size);
    AppendBytes(path, tail);
}

const std::string kNotes = "\n: 0 4 60 la\nE\n";

// Every long-line case at once: one song with a 1 MiB and one with a 15 MiB
// tag value, one with a 15 MiB title, forty with 15 MiB tag lines.
void LongLineLibrary(const ScratchDir& songs)
{
    LongLineSong(songs / "long/1m.txt", "#TITLE:One\n#ARTIST:Mebi\n#BIG:", 1 << 20, kNotes);
    LongLineSong(songs / "long/15m.txt", "#TITLE:Fifteen\n#ARTIST:Mebi\n#BIG:", 15 << 20, kNotes);
    LongLineSong(songs / "long/title.txt", "#ARTIST:Long\n#TITLE:", 15 << 20, kNotes);
    for (int i = 0; i < 40; ++i)
        LongLineSong(songs / ("many/" + std::to_string(i) + ".txt").c_str(),
                     "#TITLE:T" + std::to_string(i) + "\n#ARTIST:Many\n#TAG" + std::to_string(i) + ":",
                     15 << 20, kNotes);
}

void SmallLibrary(const ScratchDir& songs)
{
    for (int i = 0; i < 200; ++i)
    {
        const std::string n = std::to_string(i);
        MakeDirs(songs / ("s/" + n).c_str());
        WriteBytes(songs / ("s/" + n + "/song.txt").c_str(),
                   "#TITLE:Song " + n + "\n#ARTIST:Artist " + std::to_string(i % 17) + "\n#GENRE:G" +
                       std::to_string(i % 5) + "\n#YEAR:" + std::to_string(1960 + i % 40) + kNotes);
    }
}

class Tags : public SongTagSink
{
public:
    void AddTag(wxString name, wxString value) override
    {
        names.Add(name);
        values.Add(value);
    }
    wxArrayString names;
    wxArrayString values;
};

// A load without a filter, then one filtered by the longest value, then the
// playlist; 0 when each gave what it should.
int LoadEverything(const wxString& songs, const wxString& playlist, size_t wantedSongs)
{
    Tags tags;
    wxArrayString labels;
    ScanSongFolder(songs, SongFilter(), &tags, labels);
    if (labels.size() != wantedSongs)
        return 1;
    size_t longest = 0;
    for (size_t i = 0; i < tags.values.size(); ++i)
        if (tags.values[i].length() > tags.values[longest].length())
            longest = i;
    if (tags.values.empty() || tags.values[longest].length() > kSongLineLimit)
        return 2;
    SongFilter filter;
    filter.mode = SongFilterMode::Value;
    filter.tag = tags.names[longest];
    filter.value = tags.values[longest];
    wxArrayString filtered;
    ScanSongFolder(songs, filter, nullptr, filtered);
    if (filtered.empty())
        return 3;
    wxArrayString lines;
    if (!playlist.empty() && ReadPlaylistSongs(playlist, lines))
        return 4;
    return 0;
}
}

// Lines of megabytes cost no more than their first 4 KiB once read: the
// peak memory of the loads stays within 100 MB of the same loads without
// them.
TEST(LongLines, PeakMemoryStaysNearTheLoadWithoutThem)
{
    ScratchDir plain;
    SmallLibrary(plain);
    ScratchDir songs;
    SmallLibrary(songs);
    LongLineLibrary(songs);
    ScratchDir lists;
    LongLineSong(lists / "p.kvl", "#Name: P\nA : 1\n", 30 << 20, "\nB : 2\n");

    const ChildOutcome without = RunInChild([&] { return LoadEverything(plain.Path(), wxString(), 200); }, false, 60);
    const ChildOutcome with =
        RunInChild([&] { return LoadEverything(songs.Path(), lists / "p.kvl", 200 + 43); }, false, 60);
    EXPECT_EQ(without.code, 0);
    EXPECT_EQ(with.code, 0) << "142: did not end in time; 1 to 4: the step that went wrong";
    EXPECT_LT(with.peakKb - without.peakKb, 100L * 1000)
        << "peak " << with.peakKb << " kB against " << without.peakKb << " kB";
}

namespace
{
// Allocations on any thread but the test's own fail from the armed count
// on: the load's readers and walker run there. Once: only that allocation
// fails; else every later one until disarmed.
std::atomic<long> g_failIn{-1};
std::atomic<bool> g_failOnce{true};
std::thread::id g_mainThread;

bool FailHere()
{
    if (g_failIn.load(std::memory_order_relaxed) < 0 || std::this_thread::get_id() == g_mainThread)
        return false;
    const long left = g_failIn.fetch_sub(1);
    if (left == 0 && g_failOnce)
        g_failIn = -1;
    return left <= 0;
}
}

// malloc and free, in pairs, so that a sanitizer sees them match.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size)
{
    if (FailHere())
        throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return FailHere() ? nullptr : std::malloc(size ? size : 1);
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace
{
struct Disarm
{
    ~Disarm() { g_failIn = -1; }
};
}

// Out of memory, the load ends with its report and leaves the list, the tag
// lists and the heading as they were, as a cancel does.
TEST_F(Limits, LoadOutOfMemoryReportsAndKeepsTheWindow)
{
    ScratchDir songs;
    SmallLibrary(songs);
    frame->SongFolderText->SetValue(songs.Path());
    Send(idLoadSongs);
    WriteBytes(songs / "s/0/late.txt", "#TITLE:Late\n#ARTIST:Comer\n" + kNotes);
    const std::vector<wxString> list = Items(frame->SongList);
    const std::vector<wxString> tags = Items(frame->TagChoice);
    const std::vector<wxArrayString> values = frame->TagValueLists;
    const wxString heading = frame->SongListHeading->GetLabel();
    ASSERT_EQ(list.size(), 200u);

    g_mainThread = std::this_thread::get_id();
    const struct
    {
        long after;
        bool once;
    } faults[] = {{0, true}, {40, true}, {700, true}, {1500, true}, {100, false}};
    for (const auto& fault : faults)
    {
        SCOPED_TRACE(fault.after);
        {
            Disarm disarm;
            g_failOnce = fault.once;
            g_failIn = fault.after;
            wxTEST_DIALOG(Send(idLoadSongs), ExpectReport(wxS("Nicht genug Arbeitsspeicher, um alle Songs zu laden.")));
        }
        EXPECT_EQ(Items(frame->SongList), list);
        EXPECT_EQ(Items(frame->TagChoice), tags);
        EXPECT_EQ(frame->TagValueLists.size(), values.size());
        EXPECT_EQ(frame->SongListHeading->GetLabel(), heading);
    }
    // and the next load is whole again
    Send(idLoadSongs);
    EXPECT_EQ(frame->SongList->GetCount(), 201u);
}

#ifndef _WIN32
// The same in a child whose address space is capped: the scan gives up
// with std::bad_alloc instead of ending the program.
TEST(OutOfMemory, ScanUnderAnAddressSpaceCapEndsCleanly)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the cap leaves";
#endif
    ScratchDir songs;
    // 60 MB of distinct 4 KiB tag values: four times that as text
    for (int i = 0; i < 600; ++i)
    {
        std::string bytes = "#TITLE:T" + std::to_string(i) + "\n#ARTIST:A\n";
        for (int k = 0; k < 25; ++k)
            bytes += "#T" + std::to_string(k) + ":" + std::to_string(i) + std::string(4000, 'v') + "\n";
        MakeDirs(songs / ("s/" + std::to_string(i)).c_str());
        WriteBytes(songs / ("s/" + std::to_string(i) + "/x.txt").c_str(), bytes + kNotes);
    }
    const ChildOutcome capped = RunInChild(
        [&] {
            long pages = 0;
            std::FILE* statm = std::fopen("/proc/self/statm", "r");
            if (!statm || std::fscanf(statm, "%ld", &pages) != 1)
                return 2;
            std::fclose(statm);
            // what earlier tests of this process freed would serve the scan
            // without asking for address space: taken first
            const size_t spare = mallinfo2().fordblks;
            std::vector<void*> held;
            held.reserve(spare / 4096 + 1);
            for (size_t taken = 0; taken < spare; taken += 4096)
                held.push_back(std::malloc(4096));
            const rlim_t cap = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (64 << 20);
            const rlimit limit{cap, cap};
            if (setrlimit(RLIMIT_AS, &limit) != 0)
                return 2;
            try
            {
                Tags tags;
                wxArrayString labels;
                ScanSongFolder(songs.Path(), SongFilter(), &tags, labels);
            }
            catch (const std::bad_alloc&)
            {
                return 0;
            }
            return 3;
        },
        false, 60);
    if (capped.code == 3)
        GTEST_SKIP() << "the scan did not run out of memory under the cap";
    EXPECT_EQ(capped.code, 0) << "134: aborted; 2: no cap";
}
#endif

namespace
{
// Real clicks on the shown window.
class LimitsClicked : public Limits
{
protected:
    void SetUp() override
    {
        Limits::SetUp();
        frame->Move(0, 0);
        frame->Show();
        frame->Raise();
        Settle([] { return false; }, 20);
    }
    void Click(wxWindow* button, const std::function<bool()>& done)
    {
        sim.MouseMove(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
        Settle([] { return false; }, 3);
        sim.MouseClick();
        EXPECT_TRUE(Settle(done)) << "no effect of a click on " << button->GetLabel().utf8_str().data();
    }

    wxUIActionSimulator sim;
};
}

TEST_F(LimitsClicked, SaveReportAndLoadOutOfMemoryOnTheShownWindow)
{
    WriteBytes(folder / "P.kvl", "#Name: P\nOld : 1\n");
    Click(frame->FindWindow(idLoadPlaylists), [&] { return frame->SavePlaylistButton->IsEnabled(); });
    frame->PlaylistSongList->Append(wxS("#Comment : Song"));
    frame->PlaylistSongList->Append(wxS("A : 1"));
    wxTEST_DIALOG(Click(frame->SavePlaylistButton, [&] { return ReadBytes(folder / "P.kvl").size() > 20; }),
                  SaveQuestion(wxS("P"), wxYES),
                  ExpectReport(U8("Die Playlist wurde gespeichert, aber 1 Songs konnten nicht gespeichert werden, "
                                  "weil ihr Name mit # beginnt oder Steuerzeichen enth\xc3\xa4lt:\n#Comment : Song")));
    EXPECT_EQ(ReadBytes(folder / "P.kvl"), NativeLines(PlaylistHeader("P", 1) + "A : 1\n"));

    ScratchDir songs;
    SmallLibrary(songs);
    frame->SongFolderText->SetValue(songs.Path());
    g_mainThread = std::this_thread::get_id();
    {
        Disarm disarm;
        g_failOnce = true;
        g_failIn = 10;
        // the failed allocation disarms; the handler and its report are
        // done by the time the click has been handled
        wxTEST_DIALOG(Click(frame->FindWindow(idLoadSongs), [&] { return g_failIn.load() == -1; }),
                      ExpectReport(wxS("Nicht genug Arbeitsspeicher, um alle Songs zu laden.")));
    }
    EXPECT_EQ(frame->SongList->GetCount(), 0u);
    EXPECT_EQ(frame->SongListHeading->GetLabel(), wxS("   Alle Songs (0 geladen):"));
}
