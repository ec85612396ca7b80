// A song folder full of things that are not songs: the load finishes, lists
// exactly the readable valid songs, and shows nothing but the list.
// On Windows the unreadable entries are held open by another program, pipes
// cannot lie in a folder, links are made where the system lets the user
// make them, and the odd name holds what Windows names can hold.
#ifndef _WIN32
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "functions.h"
#include "main.h"
#include "songscan.h"
#include "testutil.h"

namespace
{
std::string Song(const std::string& artist, const std::string& title)
{
    return "#TITLE:" + title + "\n#ARTIST:" + artist + "\n: 0 4 60 la\nE\n";
}

struct Hostile
{
    const char* what;
    std::function<void(const ScratchDir&)> make;
    const char* label;   // the song it must give, or nullptr
    bool needsReading;   // unreadable to anyone but root
};

void Write(const ScratchDir& d, const char* rel, const std::string& bytes)
{
    const wxString path = d / rel;
    MakeDirs(path.BeforeLast('/'));
    WriteBytes(path, bytes);
}

void Link(const ScratchDir& d, const char* target, const char* rel)
{
    MakeDirs((d / rel).BeforeLast('/'));
    MakeLink(U8(target), d / rel);
}

#ifdef _WIN32
// '"' and line ends are not allowed in names there
const char kOddName[] = "semi;colon/'quo'te' & %1 [x].txt";
#else
const char kOddName[] = "new\nline/\"quo'te\"\n.txt";
#endif

const Hostile kHostile[] = {
    {"a plain song", [](const ScratchDir& d) { Write(d, "ok/good.txt", Song("Good", "Song")); }, "Good : Song", false},
    {"an unreadable folder",
     [](const ScratchDir& d) {
         Write(d, "locked/s.txt", Song("Locked", "Folder"));
         MakeUnreadable(d / "locked");
     },
     "Locked : Folder", true},
    {"an unreadable file",
     [](const ScratchDir& d) {
         Write(d, "ok/locked.txt", Song("Locked", "File"));
         MakeUnreadable(d / "ok/locked.txt");
     },
     "Locked : File", true},
    {"a zero-byte file", [](const ScratchDir& d) { Write(d, "ok/empty.txt", ""); }, nullptr, false},
    {"NUL bytes in the body",
     [](const ScratchDir& d) {
         Write(d, "ok/nulbody.txt", std::string("#TITLE:Nul\n#ARTIST:Bytes\n: 0\0\0 la\n\0E\n", 36));
     },
     "Bytes : Nul", false},
    {"nothing but NUL bytes", [](const ScratchDir& d) { Write(d, "ok/zeros.txt", std::string(4096, '\0')); }, nullptr,
     false},
    {"a 10 MB single line",
     [](const ScratchDir& d) { Write(d, "ok/huge.txt", "#TITLE:" + std::string(10 * 1024 * 1024, 'x')); }, nullptr,
     false},
    {"only CR line ends", [](const ScratchDir& d) { Write(d, "ok/cr.txt", "#TITLE:CR\r#ARTIST:Only\r: 0\rE\r"); },
     "Only : CR", false},
    {"a folder named like a song file", [](const ScratchDir& d) { Write(d, "ok/x.txt/in.txt", Song("Inner", "Song")); },
     "Inner : Song", false},
    {"a dangling link", [](const ScratchDir& d) { Link(d, "/nowhere/at/all.txt", "ok/dangling.txt"); }, nullptr, false},
    {"a link cycle", [](const ScratchDir& d) { Link(d, "..", "ok/cycle/up"); }, nullptr, false},
    {"a pipe named like a song file",
     [](const ScratchDir& d) { MakePipe(d / "ok/pipe.txt"); }, nullptr, false},
    {"very long names",
     [](const ScratchDir& d) {
         const std::string folder(250, 'f');
         const std::string file(251, 'n');
         Write(d, ("long/" + folder + "/" + file + ".txt").c_str(), Song("Long", "Name"));
     },
     "Long : Name", false},
    {"a folder 300 levels deep",
     [](const ScratchDir& d) {
         std::string path = "deep";
         for (int i = 0; i < 300; ++i)
             path += "/d";
         Write(d, (path + "/s.txt").c_str(), Song("Deep", "Down"));
     },
     "Deep : Down", false},
    {"newlines and quotes in names",
     [](const ScratchDir& d) { Write(d, kOddName, Song("Odd \"Name\"", "it's")); },
     "Odd \"Name\" : it's", false},
};

std::vector<wxString> Expected(bool readsEverything)
{
    std::vector<wxString> labels;
    for (const Hostile& h : kHostile)
        if (h.label && (readsEverything || !h.needsReading))
            labels.push_back(U8(h.label));
    std::sort(labels.begin(), labels.end());
    return labels;
}

void MakeTree(const ScratchDir& songs)
{
    for (const Hostile& h : kHostile)
    {
        SCOPED_TRACE(h.what);
        h.make(songs);
    }
}

void ExpectRows(std::vector<wxString> found, bool readsEverything)
{
    std::sort(found.begin(), found.end());
    for (const Hostile& h : kHostile)
    {
        if (!h.label)
            continue;
        const bool listed = std::count(found.begin(), found.end(), U8(h.label)) == 1;
        EXPECT_EQ(listed, readsEverything || !h.needsReading) << h.what;
    }
    EXPECT_EQ(found, Expected(readsEverything));
}

using HostileTree = FrameTest;
}

TEST_F(HostileTree, LoadFinishesAndListsTheReadableSongsOnly)
{
    ScratchDir songs;
    MakeTree(songs);
    GetAllSongs(songs.Path(), frame->SongList, frame->TagChoice, frame->TagValueChoice, frame->TagValueLists);
    wxYield();  // a log dialog would be waiting for the next idle time
    ExpectRows(Items(frame->SongList), ReadsEverything());
}

// Root reads everything, so the unreadable entries are tried as an ordinary
// user in a child process.
TEST(HostileTreeAsUser, UnreadableEntriesAreLeftOut)
{
    ScratchDir songs;
    MakeTree(songs);
    if (!ReadsEverything())
    {
        wxArrayString labels;
        ScanSongFolder(songs.Path(), SongFilter(), nullptr, labels);
        ExpectRows(Strings(labels), false);
        return;
    }
#ifndef _WIN32
    ASSERT_EQ(chmod(songs.Path().utf8_str().data(), 0755), 0);
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(pipeEnds[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        wxArrayString labels;
        ScanSongFolder(songs.Path(), SongFilter(), nullptr, labels);
        std::string out;
        for (const wxString& label : labels)
            out += std::string(label.utf8_str().data()) + '\x1f';
        const bool written = write(pipeEnds[1], out.data(), out.size()) == static_cast<ssize_t>(out.size());
        _exit(written ? 0 : 4);
    }
    close(pipeEnds[1]);
    std::string got;
    char buffer[4096];
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        got.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::vector<wxString> found;
    for (size_t start = 0, end; (end = got.find('\x1f', start)) != std::string::npos; start = end + 1)
        found.push_back(wxString::FromUTF8(got.substr(start, end - start).c_str()));
    ExpectRows(found, false);
#endif
}

namespace
{
// The labels a scan lists, sorted, each followed by a line end.
std::string ScanLabels(const wxString& folder)
{
    wxArrayString labels;
    ScanSongFolder(folder, SongFilter(), nullptr, labels);
    labels.Sort();
    std::string out;
    for (const wxString& label : labels)
        out += std::string(label.utf8_str().data()) + "\n";
    return out;
}

#ifndef _WIN32
// Lowers the open-file limit so that exactly spare handles are left free. A
// limit bounds the numbers of handles, and those in use need not be the
// lowest ones: the toolkit's event and poll handles, say, among them.
bool LeaveSpareHandles(int spare)
{
    std::vector<int> open;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return false;
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != dirfd(dir))
            open.push_back(std::atoi(entry->d_name));
    closedir(dir);
    std::sort(open.begin(), open.end());
    int limit = 0;
    size_t below = 0;
    for (;; ++limit)
    {
        while (below < open.size() && open[below] < limit)
            ++below;
        if (limit - static_cast<int>(below) == spare)
            break;
    }
    const rlimit most{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    return setrlimit(RLIMIT_NOFILE, &most) == 0;
}
#endif
}

// Folders reached along many paths are entered once: 30 levels with two
// links each to the next would otherwise be 2^30 walks. Songs deeper than
// the open-file limit allows folders open are still read. Each in a child
// process that an alarm ends.
TEST(HostileTreeBounds, LinkWebAndDeepTreesEndWithEachSongOnce)
{
    ScratchDir songs;
    std::string expected;
    for (int i = 0; i <= 30; ++i)
    {
        const std::string level = ".levels/" + std::to_string(i);
        Write(songs, (level + "/s.txt").c_str(), Song("Level", std::to_string(100 + i)));
        expected += "Level : " + std::to_string(100 + i) + "\n";
        if (i < 30)
            for (const char* link : {"/a", "/b"})
                Link(songs, ("../" + std::to_string(i + 1)).c_str(), (level + link).c_str());
    }
    Link(songs, ".levels/0", "web");
    const ChildOutcome web = RunInChild([&] { return ScanLabels(songs.Path()) == expected ? 0 : 1; }, false, 60);
    EXPECT_EQ(web.code, 0) << "142: did not end in time; 1: wrong songs";

    // 1,000 levels, with a side branch every hundred levels, so that folders
    // closed on the way down are opened again on the way back. The Windows
    // walk keeps no folder open, so there depth is only the length of the
    // paths, far beyond the old limit of 260 characters at 300 levels (and
    // Wine resolves each path name by name).
#ifdef _WIN32
    const int levels = 300;
#else
    const int levels = 1000;
#endif
    ScratchDir deep;
    std::string path = "d";
    expected.clear();
    for (int i = 1; i <= levels; ++i)
    {
        path += "/d";
        if (i % 100 == 0)
        {
            Write(deep, (path + "/side/s.txt").c_str(), Song("Side", std::to_string(1000 + i)));
            expected += "Side : " + std::to_string(1000 + i) + "\n";
        }
    }
    Write(deep, (path + "/s.txt").c_str(), Song("Bottom", std::to_string(levels)));
    expected = "Bottom : " + std::to_string(levels) + "\n" + expected;
    const ChildOutcome down = RunInChild(
        [&] {
#ifndef _WIN32
            // room for 64 folders and a few files beside what is open now
            // (the Windows walk holds no folder open while it goes deeper)
            if (!LeaveSpareHandles(64 + 16))
                return 2;
#endif
            return ScanLabels(deep.Path()) == expected ? 0 : 1;
        },
        false, 60);
    EXPECT_EQ(down.code, 0) << "142: did not end in time; 1: wrong songs";
}

#ifndef _WIN32
// Out of file handles, the walk waits for the readers to close the files
// handed to them and goes on: with only a few handles to spare, each of
// 600 songs in 200 folders is still listed, once.
TEST(HostileTreeBounds, FewFileHandlesStillListEverySong)
{
#ifdef __SANITIZE_ADDRESS__
    // the sanitizers probe memory through a pipe of their own, which cannot
    // be made while the load holds every handle left
    GTEST_SKIP() << "needs file handles the sanitizers' runtime takes too";
#endif
    ScratchDir songs;
    std::vector<std::string> labels;
    for (int folder = 0; folder < 200; ++folder)
        for (int song = 0; song < 3; ++song)
        {
            const std::string title = std::to_string(folder * 3 + song);
            Write(songs, ("a/" + std::to_string(folder) + "/" + title + ".txt").c_str(), Song("Few", title));
            labels.push_back("Few : " + title);
        }
    std::sort(labels.begin(), labels.end());
    std::string expected;
    for (const std::string& label : labels)
        expected += label + "\n";
    const ChildOutcome few = RunInChild(
        [&] {
            if (!LeaveSpareHandles(6))
                return 2;
            return ScanLabels(songs.Path()) == expected ? 0 : 1;
        },
        false, 60);
    EXPECT_EQ(few.code, 0) << "142: did not end in time; 1: wrong songs";
}
#endif

// Files too big, endless or no files at all: the load ends, lists the
// songs, and its memory stays bounded (the peak resident size of the child
// process that loads, sanitizer builds included).
TEST(HostileTreeBounds, HugeAndEndlessFilesKeepMemoryBounded)
{
    ScratchDir songs;
    Write(songs, "ok/s.txt", Song("Small", "Song"));
    const auto sparse = [&](const char* rel, long long size, const std::string& head) {
        Write(songs, rel, head);
        ExtendFile(songs / rel, size);
    };
    sparse("huge/4g.txt", 4LL << 30, "#TITLE:Huge\n#ARTIST:File\n");
    for (int i = 0; i < 20; ++i)
        sparse(("many/" + std::to_string(i) + ".txt").c_str(), 200LL << 20, "#TITLE:");
    // files of the Linux kernel: under Wine too, whose links are the host's
    Link(songs, "/proc/self/pagemap", "proc/p.txt");
    Link(songs, "/dev/zero", "proc/zero.txt");
    MakePipe(songs / "ok/fifo.txt");
    // a song whose deciding line lies beyond 16 MiB is judged as if the
    // file ended there
    sparse("late/s.txt", 17LL << 20, "#TITLE:Late\n#ARTIST:Song\n");
    {
        std::FILE* f = std::fopen((songs / "late/s.txt").utf8_str().data(), "ab");
        ASSERT_NE(f, nullptr);
        std::fputs("\n: 0 la\nE\n", f);
        std::fclose(f);
    }

    const ChildOutcome load =
        RunInChild([&] { return ScanLabels(songs.Path()) == "Small : Song\n" ? 0 : 1; }, false, 120);
    EXPECT_EQ(load.code, 0) << "142: did not end in time; 1: wrong songs; 134: out of memory";
    EXPECT_LT(load.peakKb - load.startKb, 640L * 1024)
        << "peak " << load.peakKb << " kB, " << load.startKb << " kB at start";
}
