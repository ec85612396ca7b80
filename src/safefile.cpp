#include "safefile.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#ifdef __UNIX__
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <wx/file.h>
#endif

#ifdef __UNIX__
namespace
{
// A link is written through: its target gets the new content, and the link
// stays a link. Empty for a link that leads nowhere.
std::string WriteTarget(const std::string& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved))
        return resolved;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
        return std::string();
    return path;
}

std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, const void* data, std::size_t length)
{
    const char* p = static_cast<const char*>(data);
    while (length > 0)
    {
        const ssize_t n = write(fd, p, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

// A new, private, hidden file in the folder, named short enough for any
// folder whatever the length of the name it stands in for. -1 when the
// folder does not let one be made.
int MakeTempFile(const std::string& folder, std::string& name)
{
    name = folder + "/.dzz-XXXXXX";
    return mkostemp(&name[0], O_CLOEXEC);
}

// The content on disk under the temporary name, with the mode given.
bool FillTempFile(int fd, mode_t mode, const void* data, std::size_t length)
{
    bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, data, length) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    return ok;
}

mode_t NewFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
}

bool ReplaceFileContents(const wxString& linkOrPath, const void* data, std::size_t length,
                         WhenNoTempFile fallback)
{
    const std::string path = WriteTarget(std::string(linkOrPath.fn_str()));
    if (path.empty())
        return false;
    struct stat st;
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || access(path.c_str(), W_OK) != 0))
        return false;
    std::string temp;
    const int fd = MakeTempFile(FolderOf(path), temp);
    if (fd < 0)
    {
        if (fallback != WhenNoTempFile::WriteInPlace || !exists)
            return false;
        const int in = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (in < 0)
            return false;
        bool ok = WriteAll(in, data, length) && fsync(in) == 0;
        ok = close(in) == 0 && ok;
        return ok;
    }
    // The temporary file is private; the result gets the old file's
    // permissions, or those of any new file.
    const bool ok = FillTempFile(fd, exists ? (st.st_mode & 07777) : NewFileMode(), data, length) &&
                    rename(temp.c_str(), path.c_str()) == 0;
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

bool CreateFileExclusively(const wxString& pathText, const void* data, std::size_t length)
{
    const std::string path(pathText.fn_str());
    if (path.empty())
        return false;
    std::string temp;
    const int fd = MakeTempFile(FolderOf(path), temp);
    if (fd < 0)
        return false;
    bool ok = FillTempFile(fd, NewFileMode(), data, length);
    if (ok)
    {
        // a rename that never replaces; where the file system cannot, a link
        // does the same
        ok = renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0;
        if (!ok && (errno == EINVAL || errno == ENOSYS))
            ok = link(temp.c_str(), path.c_str()) == 0;
    }
    unlink(temp.c_str());
    return ok;
}
#else
namespace
{
bool WriteTemp(const wxString& path, const void* data, std::size_t length, wxString& temp)
{
    wxFile file;
    temp = wxFileName::CreateTempFileName(wxFileName(path).GetPathWithSep() + wxS(".dzz"), &file);
    if (temp.empty())
        return false;
    bool ok = file.IsOpened() && (length == 0 || file.Write(data, length) == length) && file.Flush();
    ok = file.Close() && ok;
    if (!ok)
        wxRemoveFile(temp);
    return ok;
}
}

bool ReplaceFileContents(const wxString& path, const void* data, std::size_t length, WhenNoTempFile fallback)
{
    wxLogNull quiet;
    if (wxFileName::Exists(path) && !wxFileName::IsFileWritable(path))
        return false;
    wxString temp;
    if (!WriteTemp(path, data, length, temp))
    {
        if (fallback != WhenNoTempFile::WriteInPlace || !wxFileName::FileExists(path))
            return false;
        wxFile file(path, wxFile::write);
        bool ok = file.IsOpened() && (length == 0 || file.Write(data, length) == length);
        return file.Close() && ok;
    }
    const bool ok = wxRenameFile(temp, path, true);
    if (!ok)
        wxRemoveFile(temp);
    return ok;
}

bool CreateFileExclusively(const wxString& path, const void* data, std::size_t length)
{
    wxLogNull quiet;
    wxString temp;
    if (wxFileName::Exists(path) || !WriteTemp(path, data, length, temp))
        return false;
    const bool ok = wxRenameFile(temp, path, false);
    if (!ok)
        wxRemoveFile(temp);
    return ok;
}
#endif

wxString JoinPath(const wxString& folder, const wxString& name)
{
    return folder + wxFILE_SEP_PATH + name;
}

bool IsPlainFileName(const wxString& name)
{
    if (name.find_first_of(wxFileName::GetPathSeparators()) != wxString::npos)
        return false;
    for (const wxUniChar c : name)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}
