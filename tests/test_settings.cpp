// The settings file: its exact bytes, the line ends it reads, and how the
// main window uses it.
#include <cstdlib>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#else
#include <wx/msw/wrapwin.h>
#endif

#include <wx/dir.h>
#include <wx/filename.h>

#include "main.h"
#include "playlistfile.h"
#include "settings.h"
#include "testutil.h"

TEST(SettingsFile, WritesUtf8WithOneNativeLineEndAndReadsBack)
{
    // The rows cover plain paths, blanks and a tab that must be kept, UTF-8 text, and empty
    // values.
    ScratchDir dir;
    const wxString path = dir / "KOVA_settings";
    const struct
    {
        const char* song;
        const char* playlist;
    } rows[] = {
        {"/home/u/Songs", "/home/u/Playlists"},
        {"  blanks around  ", "\ttab"},
        {"/M\xc3\xbcsik/\xc3\x84rger", "C:\\Cantavo\\Playlists"},
        {"", ""},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.song);
        ASSERT_TRUE(WriteSettingsFile(path, U8(row.song), U8(row.playlist)));
        // The expected bytes are the song folder, a line end and the playlist folder, with no line
        // end after the last line. NativeLines gives them with the platform's line end.
        EXPECT_EQ(ReadBytes(path), NativeLines(std::string(row.song) + "\n" + row.playlist));
        // Both fields start as "x", so a read that left one unchanged would show.
        wxString song = wxS("x"), playlist = wxS("x");
        ASSERT_TRUE(ReadSettingsFile(path, song, playlist));
        EXPECT_EQ(song, U8(row.song));
        EXPECT_EQ(playlist, U8(row.playlist));
    }
    // the replacement went through a temporary file that is gone again
    wxArrayString files;
    wxDir::GetAllFiles(dir.Path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    // After four writes only KOVA_settings itself is left.
    EXPECT_EQ(files.size(), 1u);
}

TEST(SettingsFile, ReadsAnyLineEndAndToleratesShortFiles)
{
    ScratchDir dir;
    const wxString path = dir / "KOVA_settings";
    const struct
    {
        std::string bytes;
        const char* song;
        const char* playlist;
    } rows[] = {
        {"a\nb", "a", "b"},         {"a\r\nb", "a", "b"},   {"a\rb", "a", "b"},
        {"a\nb\nc\n", "a", "b"},    {"a", "a", ""},         {"a\n", "a", ""},
        {"", "", ""},               {"\nb", "", "b"},       {"\xc3\xa4\r\n\xc3\xb6", "\xc3\xa4", "\xc3\xb6"},
        {"\xef\xbb\xbf/a\n/b", "/a", "/b"},
        // a hand edit in Windows-1252 spoils neither folder
        {"/home/anna/Lieder f\xfcr Oma\n/p\xc3\xa4", "/home/anna/Lieder f\xc3\xbcr Oma", "/p\xc3\xa4"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.bytes);
        WriteBytes(path, row.bytes);
        wxString song = wxS("x"), playlist = wxS("x");
        ASSERT_TRUE(ReadSettingsFile(path, song, playlist));
        EXPECT_EQ(song, U8(row.song));
        EXPECT_EQ(playlist, U8(row.playlist));
    }
    wxString song, playlist;
    // Both a missing file and a folder at the path make the read fail.
    EXPECT_FALSE(ReadSettingsFile(dir / "missing", song, playlist));
    MakeDirs(dir / "folder");
    EXPECT_FALSE(ReadSettingsFile(dir / "folder", song, playlist));
}

// Replacing a file through a private temporary file must not leave the
// result private; on Windows a hidden file stays hidden.
TEST(SettingsFile, ReplacedFileKeepsItsPermissions)
{
#ifdef _WIN32
    ScratchDir dir;
    const wxString path = dir / "f";
    ASSERT_TRUE(WriteSettingsFile(path, wxS("a"), wxS("b")));
    // A newly written file is not hidden. Once it has been set hidden, a replacement keeps it
    // hidden.
    EXPECT_EQ(GetFileAttributesW(path.wc_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    ASSERT_TRUE(SetFileAttributesW(path.wc_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(WriteSettingsFile(path, wxS("c"), wxS("d")));
    EXPECT_EQ(ReadBytes(path), NativeLines("c\nd"));
    EXPECT_NE(GetFileAttributesW(path.wc_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
#else
    ScratchDir dir;
    const wxString path = dir / "f";
    // A umask of 022 makes the expected mode of a new file 0644. The old mask is put back at the
    // end.
    const mode_t mask = umask(022);
    ASSERT_TRUE(WriteSettingsFile(path, wxS("a"), wxS("b")));
    struct stat st;
    ASSERT_EQ(stat(path.utf8_str().data(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    // The file is set to 0640 by hand, and the replacement must keep 0640.
    ASSERT_EQ(chmod(path.utf8_str().data(), 0640), 0);
    ASSERT_TRUE(WriteSettingsFile(path, wxS("c"), wxS("d")));
    ASSERT_EQ(stat(path.utf8_str().data(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    umask(mask);
#endif
}

TEST(SettingsFile, FailedWriteLeavesNothingBehind)
{
    ScratchDir dir;
    // a folder in the file's place cannot be replaced by a file
    const wxString path = dir / "KOVA_settings";
    // A folder stands at the file's path. The write fails, and no file of any kind may remain in
    // the scratch folder.
    MakeDirs(path);
    EXPECT_FALSE(WriteSettingsFile(path, wxS("a"), wxS("b")));
    wxArrayString files;
    wxDir::GetAllFiles(dir.Path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_TRUE(files.empty());
    // A path whose folders do not exist fails as well.
    EXPECT_FALSE(WriteSettingsFile(dir / "no/such/folder/KOVA_settings", wxS("a"), wxS("b")));
}

// The file named without a folder is replaced in the working directory,
// whatever the system's temporary folder is.
TEST(SettingsFile, TemporaryFileLivesBesideTheFile)
{
    ScratchDir dir;
    const wxString oldCwd = wxGetCwd();
    // where Linux and Windows look for the temporary folder
    const wxString names[] = {wxS("TMPDIR"), wxS("TMP"), wxS("TEMP")};
    wxString old[3];
    bool had[3];
    for (int i = 0; i < 3; ++i)
    {
        had[i] = wxGetEnv(names[i], &old[i]);
        wxSetEnv(names[i], dir / "no such folder");
    }
    ASSERT_TRUE(wxSetWorkingDirectory(dir.Path()));
    // The bare file name is resolved in the working directory, and the file must appear there as
    // KOVA_settings.
    const bool written = WriteSettingsFile(kSettingsFileName, wxS("a"), wxS("b"));
    for (int i = 0; i < 3; ++i)
    {
        if (had[i])
            wxSetEnv(names[i], old[i]);
        else
            wxUnsetEnv(names[i]);
    }
    // The working directory is restored before the checks, so a failed expectation cannot leave it
    // changed.
    wxSetWorkingDirectory(oldCwd);
    EXPECT_TRUE(written);
    EXPECT_EQ(ReadBytes(dir / "KOVA_settings"), NativeLines("a\nb"));
}

namespace
{
struct WhereCase
{
    const char* what;
    bool playlist;     // else the settings file
    int folderMode;
    int fileMode;      // -1: no file yet
    bool viaLink;      // the name is a link to a file in another folder
    bool written;
};

// The rows differ in the file's kind, its write permission, the folder's write permission, and
// whether the name is a link. A settings file may be written in place when its folder may not be
// written, but a playlist never is. Without a file, an unwritable folder makes the settings write
// fail.
const WhereCase kWhereCases[] = {
    {"settings file", false, 0755, 0644, false, true},
    {"read-only settings file", false, 0755, 0444, false, false},
    {"settings file in a folder the user may not write: in place", false, 0555, 0644, false, true},
    {"no settings file, folder the user may not write", false, 0555, -1, false, false},
    {"settings file through a link", false, 0755, 0644, true, true},
    {"read-only settings file through a link", false, 0755, 0444, true, false},
    {"settings file through a link to a file not yet there", false, 0755, -1, true, true},
    {"playlist", true, 0755, 0644, false, true},
    {"read-only playlist", true, 0755, 0444, false, false},
    {"playlist in a folder the user may not write: never in place", true, 0555, 0644, false, false},
    {"playlist through a link", true, 0755, 0644, true, true},
    {"playlist through a link to a file not yet there", true, 0755, -1, true, true},
};

#ifdef _WIN32
// Windows has the read-only attribute; a folder the user may not write
// needs permissions that Wine does not keep, so those rows are left out.
void GiveToNobody(const wxString&) {}

// Only the owner write bit 0200 is used: it clears the read-only attribute, as with 0644, and its
// absence sets it, as with 0444. Folders keep their attributes.
void SetMode(const wxString& path, int mode)
{
    const DWORD attributes = GetFileAttributesW(path.wc_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    const DWORD wanted = (mode & 0200) ? attributes & ~DWORD(FILE_ATTRIBUTE_READONLY)
                                       : attributes | FILE_ATTRIBUTE_READONLY;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
    {
        ASSERT_TRUE(SetFileAttributesW(path.wc_str(), wanted));
    }
}
#else
// As root, ownership of the path goes to user 65534, so the child acting as that user is given the
// owner's permissions. Otherwise the current user already owns it.
void GiveToNobody(const wxString& path)
{
    if (geteuid() == 0)
    {
        ASSERT_EQ(lchown(path.utf8_str().data(), 65534, 65534), 0);
    }
}

void SetMode(const wxString& path, int mode)
{
    ASSERT_EQ(chmod(path.utf8_str().data(), static_cast<mode_t>(mode)), 0);
}
#endif
}

// "May write" is what the system answers for the user; as root the writes
// are tried as user 65534 in a child process.
TEST(SettingsFile, WrittenWhereItIsAndOnlyWhereItMayBe)
{
    const std::string songs = "S : 1";
    for (const WhereCase& c : kWhereCases)
    {
        SCOPED_TRACE(c.what);
#ifdef _WIN32
        // On Windows only the rows with a 0755 folder are run.
        if (c.folderMode != 0755)
            continue;
#endif
        if (c.viaLink && !CanMakeLinks())
            continue;
#ifdef _WIN32
        // a link that leads nowhere: Wine shows none, Windows is not written through
        if (c.viaLink && c.fileMode < 0)
            continue;
#endif
        // Each row gets a new scratch root, so no row sees another row's files.
        ScratchDir root;
        SetMode(root.Path(), 0755);
        const wxString folder = root / "f";
        const wxString name = folder + (c.playlist ? wxS("/P.kvl") : wxS("/KOVA_settings"));
        MakeDirs(folder);
        MakeDirs(root / "t");
        // With a link, the real file lives in root/t, and the name in folder f is the relative
        // link "../t/real".
        const wxString file = c.viaLink ? root / "t/real" : name;
        if (c.fileMode >= 0)
        {
            WriteBytes(file, "old");
            GiveToNobody(file);
            SetMode(file, c.fileMode);
        }
        if (c.viaLink)
            MakeLink(wxS("../t/real"), name);
        // Ownership is given away before the folder's mode is set.
        GiveToNobody(folder);
        GiveToNobody(root / "t");
        SetMode(folder, c.folderMode);
        // The save gives 0 on success and 1 on failure, as the child's exit code. A playlist is
        // saved as "P" into folder f, and the settings file under its name.
        const auto save = [&] {
            wxArrayString list;
            list.Add(wxS("S : 1"));
            const bool ok = c.playlist ? SavePlaylistFile(folder, wxS("P"), list) == PlaylistFileStatus::Done
                                       : WriteSettingsFile(name, wxS("a"), wxS("b"));
            return ok ? 0 : 1;
        };
#ifdef _WIN32
        // no other user to act as: tried here
        const int code = save();
#else
        // Code 125 means the child could not act as user 65534, which ends the test rather than
        // counting as a failed write.
        const ChildOutcome outcome = RunInChild(save, true, 60);
        ASSERT_NE(outcome.code, 125) << "cannot act as user 65534";
        const int code = outcome.code;
#endif
        EXPECT_EQ(code, c.written ? 0 : 1);
        const std::string expected = NativeLines(c.playlist ? PlaylistHeader("P", 1) + songs + "\n" : "a\nb");
        // An unwritten file keeps "old", or reads as "<missing>" when there was none.
        EXPECT_EQ(ReadBytes(file), c.written ? expected : c.fileMode >= 0 ? "old" : "<missing>");
        if (c.viaLink)
        {
            // A write through a link must leave the link in place, not replace it with a plain
            // file.
            EXPECT_TRUE(IsLink(name));
        }
        // no temporary file stays behind
        SetMode(folder, 0755);
        EXPECT_EQ(Snapshot(root.Path()).size(), c.viaLink ? 2u : c.fileMode >= 0 ? 1u : 0u);
        if (c.fileMode >= 0)
            SetMode(file, 0644);
    }
}

namespace
{
// The window reads the file of the working directory when it is made.
class SettingsAtStart : public ::testing::Test
{
protected:
    // Deleting a null frame does nothing, so this also holds for a test that never called Start.
    void TearDown() override
    {
        delete frame;
        wxSetWorkingDirectory(oldCwd);
    }
    // Switches into the scratch folder, writes KOVA_settings there only when bytes are given, and
    // only then makes the window, which reads it.
    void Start(const std::string* bytes)
    {
        oldCwd = wxGetCwd();
        ASSERT_TRUE(wxSetWorkingDirectory(dir.Path()));
        if (bytes)
            WriteBytes(dir / "KOVA_settings", *bytes);
        frame = new MyFrame(nullptr, wxS("t"));
    }
    ScratchDir dir;
    wxString oldCwd;
    MyFrame* frame = nullptr;
};
}

// On Windows the folders are the same whatever the home folder.
TEST_F(SettingsAtStart, MissingFileKeepsTheDefaultsUnderTheHomeFolder)
{
    wxString saved;
    // HOME is saved and restored, including whether it was set at all.
    const bool had = wxGetEnv(wxS("HOME"), &saved);
    for (const char* home : {"/home/anna", "/home/anna/"})
    {
        SCOPED_TRACE(home);
        wxSetEnv(wxS("HOME"), U8(home));
        // The first pass calls Start. The second makes a new window under the changed HOME in the
        // same working directory, and must give the same folders despite the trailing slash.
        if (!frame)
            Start(nullptr);
        else
        {
            delete frame;
            frame = new MyFrame(nullptr, wxS("t"));
        }
#ifdef _WIN32
        EXPECT_EQ(frame->SongFolderText->GetValue(), wxS("C:\\Cantavo\\Songs"));
        EXPECT_EQ(frame->PlaylistFolderText->GetValue(), wxS("C:\\Cantavo\\Playlists"));
#else
        EXPECT_EQ(frame->SongFolderText->GetValue(), wxS("/home/anna/Cantavo/Songs"));
        EXPECT_EQ(frame->PlaylistFolderText->GetValue(), wxS("/home/anna/Cantavo/Playlists"));
#endif
    }
    if (had)
        wxSetEnv(wxS("HOME"), saved);
    else
        wxUnsetEnv(wxS("HOME"));
}

TEST_F(SettingsAtStart, AFolderInTheFilesPlaceKeepsTheDefaults)
{
    // A folder named KOVA_settings stands where the file would be.
    MakeDirs(dir / "KOVA_settings");
    Start(nullptr);
    const wxString songs = frame->SongFolderText->GetValue();
    const wxString playlists = frame->PlaylistFolderText->GetValue();
    // the same as without any settings file
    delete frame;
    // With the folder removed there is no settings file at all, and the new window's folders must
    // equal the ones above.
    ASSERT_TRUE(wxFileName::Rmdir(dir / "KOVA_settings"));
    frame = new MyFrame(nullptr, wxS("t"));
    EXPECT_EQ(songs, frame->SongFolderText->GetValue());
    EXPECT_EQ(playlists, frame->PlaylistFolderText->GetValue());
}

TEST_F(SettingsAtStart, OneLineEmptiesThePlaylistField)
{
    // A single line without a line end is taken whole as the song folder, with its blank and
    // umlaut, and the playlist field is left empty.
    const std::string bytes = "/songs \xc3\xa4";
    Start(&bytes);
    EXPECT_EQ(frame->SongFolderText->GetValue(), U8("/songs \xc3\xa4"));
    EXPECT_EQ(frame->PlaylistFolderText->GetValue(), wxString());
}

TEST_F(SettingsAtStart, SaveWritesBothFieldsAsTheyAre)
{
    // The "\r\n" file is read first. The save then writes both fields exactly as they are,
    // including the blanks around the song folder, with the native line end.
    const std::string bytes = "/s\r\n/p";
    Start(&bytes);
    EXPECT_EQ(frame->PlaylistFolderText->GetValue(), wxS("/p"));
    frame->SongFolderText->SetValue(U8(" /M\xc3\xbcsik "));
    frame->SaveSettings();
    EXPECT_EQ(ReadBytes(dir / "KOVA_settings"), NativeLines(" /M\xc3\xbcsik \n/p"));
}
