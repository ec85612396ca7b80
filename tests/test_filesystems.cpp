// File systems without links, modes or exclusive renames (FAT and exFAT
// through the kernel or FUSE, network shares): creating, saving and the
// settings file still work there, and a failure still keeps the old file.
#ifndef _WIN32
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "playlistfile.h"
#include "safefile.h"
#include "settings.h"
#include "testutil.h"

namespace
{
enum Step
{
    kRename = 1,  // the rename that never replaces
    kLink = 2,
    kChmod = 4,
    kSyncFile = 8,
    kSyncFolder = 16
};

int g_failing = 0;
int g_error = 0;
FileSystemCalls g_real;

int Fail(int step)
{
    if (!(g_failing & step))
        return 0;
    errno = g_error;
    return -1;
}

int FakeRename(const char* from, const char* to)
{
    return Fail(kRename) ? -1 : g_real.renameNoReplace(from, to);
}

int FakeLink(const char* from, const char* to)
{
    return Fail(kLink) ? -1 : g_real.link(from, to);
}

int FakeChmod(int fd, mode_t mode)
{
    return Fail(kChmod) ? -1 : g_real.fchmod(fd, mode);
}

int FakeSync(int fd)
{
    struct stat st;
    if (fstat(fd, &st) != 0)
        return -1;
    return Fail(S_ISDIR(st.st_mode) ? kSyncFolder : kSyncFile) ? -1 : g_real.fsync(fd);
}

// every name in the folder, hidden ones included
std::vector<std::string> Names(const wxString& folder)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.utf8_str()))
    {
        while (const dirent* entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class PlayedFileSystem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_real = SafeFileCalls();
        SafeFileCalls() = FileSystemCalls{FakeRename, FakeLink, FakeChmod, FakeSync};
    }
    void TearDown() override
    {
        SafeFileCalls() = g_real;
        g_failing = 0;
    }
};

const char* ErrorName(int error)
{
    switch (error)
    {
    case EINVAL:
        return "EINVAL";
    case EPERM:
        return "EPERM";
    case ENOSYS:
        return "ENOSYS";
    default:
        return "EOPNOTSUPP";
    }
}
}

// Each step fails with each error a file system gives for what it does not
// support. Creating falls back from the exclusive rename to a link and from
// there to an exclusive create; modes and folder syncs the file system
// cannot take are passed over; every other failure keeps the old file.
TEST_F(PlayedFileSystem, EachUnsupportedStepFallsBackOrKeepsTheOldFile)
{
    struct Row
    {
        int failing;
        int error;
        bool works;  // the call reports success
    };
    std::vector<Row> rows;
    for (int error : {EINVAL, EPERM, ENOSYS, EOPNOTSUPP})
    {
        rows.push_back({kRename, error, true});
        rows.push_back({kRename | kLink, error, true});
        rows.push_back({kChmod, error, error != EINVAL});
        rows.push_back({kChmod | kRename | kLink, error, error != EINVAL});
        rows.push_back({kSyncFile, error, false});
        rows.push_back({kSyncFolder, error, error == EINVAL || error == ENOSYS});
    }
    const std::string content = "#Name: New\nA : 1\n";
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::string("steps ") + std::to_string(row.failing) + " fail with " + ErrorName(row.error));
        ScratchDir folder;
        WriteBytes(folder / "old.kvl", "old");
        g_failing = row.failing;
        g_error = row.error;

        // a new file: written whole or not there at all (a failed sync of
        // the folder comes after the file is in place)
        EXPECT_EQ(CreateFileExclusively(folder / "new.kvl", content.data(), content.size()), row.works);
        if (row.works || row.failing == kSyncFolder)
            EXPECT_EQ(ReadBytes(folder / "new.kvl"), content);
        else
            EXPECT_FALSE(Exists(folder / "new.kvl"));
        // an existing file is never touched, whatever the way of creating
        EXPECT_FALSE(CreateFileExclusively(folder / "old.kvl", content.data(), content.size()));
        EXPECT_EQ(ReadBytes(folder / "old.kvl"), "old");

        // replacing: the new content, or the old one kept
        EXPECT_EQ(ReplaceFileContents(folder / "old.kvl", content.data(), content.size()), row.works);
        EXPECT_EQ(ReadBytes(folder / "old.kvl"), row.works || row.failing == kSyncFolder ? content : "old");
        // the settings file the same way
        EXPECT_EQ(WriteSettingsFile(folder / "KOVA_settings", wxS("/songs"), wxS("/lists")), row.works);

        std::vector<std::string> expected = {"old.kvl"};
        if (row.works || row.failing == kSyncFolder)
            expected = {"KOVA_settings", "new.kvl", "old.kvl"};
        EXPECT_EQ(Names(folder.Path()), expected) << "no temporary file stays behind";
    }
}

namespace
{
bool Run(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A file system in an image file, mounted for the life of the object;
// Why() says what kept it from being mounted.
class Mounted
{
public:
    Mounted(const ScratchDir& scratch, const std::string& mkfs, const std::string& mount)
        : m_image(std::string((scratch / "image").utf8_str())), m_point(std::string((scratch / "m").utf8_str()))
    {
        MakeDirs(scratch / "m");
        if (!Run("truncate -s 64M " + m_image) || !Run(mkfs + " " + m_image))
        {
            m_why = "cannot make the file system (" + mkfs + ")";
            return;
        }
        std::string device = m_image;
        if (mount.find("exfat-fuse") != std::string::npos || mount.find("-t ") != std::string::npos)
        {
            // kernel file systems and exfat-fuse want a block device
            char line[256] = {};
            FILE* out = popen(("losetup -f --show " + m_image + " 2>/dev/null").c_str(), "r");
            if (out && fgets(line, sizeof line, out))
                m_loop = std::string(line, std::strcspn(line, "\n"));
            if (out)
                pclose(out);
            if (m_loop.empty())
            {
                m_why = "no loop device";
                return;
            }
            device = m_loop;
        }
        if (!Run(mount + " " + device + " " + m_point))
            m_why = "cannot mount it (" + mount + ")";
        else
            m_mounted = true;
    }
    ~Mounted()
    {
        if (m_mounted)
            Run("umount " + m_point);
        if (!m_loop.empty())
            Run("losetup -d " + m_loop);
    }
    const std::string& Why() const { return m_why; }
    wxString Point() const { return wxString::FromUTF8(m_point.c_str()); }

private:
    std::string m_image;
    std::string m_point;
    std::string m_loop;
    std::string m_why;
    bool m_mounted = false;
};

bool Have(const char* program)
{
    return Run(std::string("command -v ") + program);
}
}

// The real thing, as root: FAT and exFAT through the kernel and through
// FUSE, each where this machine can mount it.
TEST(RealFileSystems, PlaylistsAndSettingsWorkOnFatAndExfat)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    struct Kind
    {
        const char* what;
        const char* mkfsProgram;
        const char* mkfs;
        const char* mountProgram;
        const char* mount;
    } kinds[] = {
        {"kernel vfat", "mkfs.vfat", "mkfs.vfat", "mount", "mount -t vfat"},
        {"kernel exfat", "mkfs.exfat", "mkfs.exfat", "mount", "mount -t exfat"},
        {"FUSE fusefat", "mkfs.vfat", "mkfs.vfat", "fusefat", "fusefat -o rw+"},
        {"FUSE exfat-fuse", "mkfs.exfat", "mkfs.exfat", "mount.exfat-fuse", "mount.exfat-fuse"},
    };
    std::string skipped;
    int tried = 0;
    for (const Kind& kind : kinds)
    {
        SCOPED_TRACE(kind.what);
        if (!Have(kind.mkfsProgram) || !Have(kind.mountProgram))
        {
            skipped += std::string(kind.what) + ": no " + kind.mkfsProgram + " or " + kind.mountProgram + "; ";
            continue;
        }
        ScratchDir scratch;
        Mounted fs(scratch, kind.mkfs, kind.mount);
        if (!fs.Why().empty())
        {
            skipped += std::string(kind.what) + ": " + fs.Why() + "; ";
            continue;
        }
        ++tried;
        const wxString folder = fs.Point();
        EXPECT_EQ(CreatePlaylistFile(folder, wxS("Neu")), PlaylistFileStatus::Done);
        EXPECT_EQ(ReadBytes(folder + wxS("/Neu.kvl")), NativeLines(PlaylistHeader("Neu", 0)));
        EXPECT_EQ(CreatePlaylistFile(folder, wxS("Neu")), PlaylistFileStatus::Failed);
        wxArrayString songs;
        songs.Add(wxS("A : 1"));
        EXPECT_EQ(SavePlaylistFile(folder, wxS("Neu"), songs), PlaylistFileStatus::Done);
        EXPECT_EQ(ReadBytes(folder + wxS("/Neu.kvl")), NativeLines(PlaylistHeader("Neu", 1) + "A : 1\n"));
        EXPECT_EQ(ListPlaylistNames(folder).size(), 1u);
        EXPECT_TRUE(WriteSettingsFile(folder + wxS("/KOVA_settings"), wxS("/s"), wxS("/p")));
        EXPECT_TRUE(WriteSettingsFile(folder + wxS("/KOVA_settings"), wxS("/s2"), wxS("/p2")));
        wxString songFolder, playlistFolder;
        EXPECT_TRUE(ReadSettingsFile(folder + wxS("/KOVA_settings"), songFolder, playlistFolder));
        EXPECT_EQ(songFolder, wxS("/s2"));
        EXPECT_EQ(RemovePlaylistFile(folder, wxS("Neu")), PlaylistFileStatus::Done);
        std::vector<std::string> left = Names(folder);
        left.erase(std::remove(left.begin(), left.end(), "System Volume Information"), left.end());
        EXPECT_EQ(left, std::vector<std::string>{"KOVA_settings"});
    }
    if (tried == 0)
        GTEST_SKIP() << skipped;
    if (!skipped.empty())
        std::printf("not tried here: %s\n", skipped.c_str());
}
#endif
