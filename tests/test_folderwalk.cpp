// The walk through the song folder: which folders and files it reaches,
// on every system.
#ifdef _WIN32
#include <wx/msw/wrapwin.h>
#else
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>

#include "functions.h"
#include "safefile.h"
#include "songlibrary.h"
#include "songscan.h"
#include "testutil.h"

TEST_F(SongLibrary, ReadsSubfoldersAtAnyDepthButNotTheTopFolderOrHiddenEntries)
{
    Song("top.txt", "Top", "Level");
    Song("a/one.txt", "One", "Down");
    Song("a/b/c/d/four.txt", "Four", "Down");
    Song("a/other.TXT", "Upper", "Case");
    Song("a/notes.md", "Not", "Text");
    Song(".hidden/h.txt", "Hidden", "Folder");
    Song("a/.h.txt", "Hidden", "File");
#ifdef _WIN32
    // hidden is an attribute there (Wine gives it to names with a dot
    // first); the toolkit's listing leaves system entries out too
    Song("attr/h.txt", "Hidden", "Attribute");
    Song("a/attr.txt", "Hidden", "File attribute");
    Song("sys/s.txt", "System", "Folder");
    for (const char* rel : {".hidden", "a/.h.txt", "attr", "a/attr.txt"})
        ASSERT_TRUE(SetFileAttributesW((songs / rel).wc_str(), GetFileAttributesW((songs / rel).wc_str()) |
                                                                 FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesW((songs / "sys").wc_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM));
#endif
    Load();
#ifdef _WIN32
    // names are case-blind there: other.TXT is a .txt file
    EXPECT_EQ(Songs(), W({"Four : Down", "One : Down", "Upper : Case"}));
#else
    EXPECT_EQ(Songs(), W({"Four : Down", "One : Down"}));
#endif
}

#ifdef _WIN32
// Names that Windows' rules for whole paths take for devices are files in a
// folder, read by the walk and by path alike.
TEST_F(SongLibrary, SongFilesNamedLikeDevicesAreRead)
{
    MakeDirs(songs / "a");
    for (const char* name : {"nul", "con", "aux", "com1"})
    {
        const std::string text = SongText(name, "Device");
        ASSERT_TRUE(CreateFileExclusively(songs / (std::string("a/") + name + ".txt").c_str(), text.data(),
                                          text.size()))
            << name;
    }
    Load();
    EXPECT_EQ(Songs(), W({"aux : Device", "com1 : Device", "con : Device", "nul : Device"}));
    frame->SongList->Clear();
    ReadTextfile(songs / "a/con.txt", frame->SongList, frame->TagChoice, frame->TagValueChoice,
                 frame->TagValueLists);
    EXPECT_EQ(Songs(), W({"con : Device"}));
}
#endif

TEST_F(SongLibrary, LinksBackIntoTheTreeAreNotFollowedButOthersAre)
{
    Song("a/one.txt", "One", "Song");
    Song("a/b/two.txt", "Two", "Song");
    if (!CanMakeLinks())
        GTEST_SKIP() << "making links needs developer mode or administrator rights here";
    ScratchDir outside;
    WriteBytes(outside / "far.txt", SongText("Far", "Away"));
    MakeLink(songs.Path(), songs / "a/b/top");
    MakeLink(wxS(".."), songs / "a/b/up");
    MakeLink(wxS("."), songs / "a/self");
    MakeLink(outside.Path(), songs / "a/outside");
    MakeLink(songs / "nowhere", songs / "a/dangling.txt");
    ASSERT_FALSE(HasFailure());
    Load();
    EXPECT_EQ(Songs(), W({"Far : Away", "One : Song", "Two : Song"}));
}

// A file system mounted inside the song folder numbers its folders anew,
// so a folder below the mount point may carry the inode number of one
// above it: each folder is known by its own device and inode.
TEST(SongFolderMount, SongsBelowAMountPointAreAllRead)
{
#ifdef _WIN32
    GTEST_SKIP() << "mounts a Linux tmpfs; Windows tells volumes apart by their serial number";
#else
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    ScratchDir top;
    const wxString outer = top / "songs";
    const wxString inner = outer + wxS("/1/m");
    MakeDirs(outer);
    if (mount("none", outer.utf8_str().data(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // the same shape on both file systems, so the inode numbers meet
    const auto fill = [](const wxString& root, const char* artist) {
        MakeDirs(root + wxS("/1/2/3"));
        WriteBytes(root + wxS("/1/s.txt"), SongText(artist, "1"));
        WriteBytes(root + wxS("/1/2/s.txt"), SongText(artist, "2"));
        WriteBytes(root + wxS("/1/2/3/s.txt"), SongText(artist, "3"));
    };
    fill(outer, "Outer");
    MakeDirs(inner);
    const bool mounted = mount("none", inner.utf8_str().data(), "tmpfs", 0, "size=1m") == 0;
    if (mounted)
        fill(inner, "Inner");
    wxArrayString labels;
    ScanSongFolder(outer, SongFilter(), nullptr, labels);
    if (mounted)
        umount2(inner.utf8_str().data(), MNT_DETACH);
    umount2(outer.utf8_str().data(), MNT_DETACH);
    ASSERT_TRUE(mounted) << std::strerror(errno);
    labels.Sort();
    EXPECT_EQ(Strings(labels), W({"Inner : 1", "Inner : 2", "Inner : 3", "Outer : 1", "Outer : 2", "Outer : 3"}));
#endif
}
