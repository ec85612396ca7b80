#include "safefile.h"

#include "paths.h"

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
#include <algorithm>
#include <atomic>
#include <cwchar>

#include <wx/msw/wrapwin.h>
#endif

#ifdef __UNIX__
namespace
{
int RenameNoReplace(const char* from, const char* to)
{
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
}

FileSystemCalls& SafeFileCalls()
{
    static FileSystemCalls calls{RenameNoReplace, link, fchmod, fsync};
    return calls;
}

namespace
{
// What a file system says of a call it does not support.
bool Unsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == EPERM || error == EOPNOTSUPP;
}

std::string FolderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A link is written through: its target gets the new content, and the link
// stays a link. A link to a file not yet there leads to where the file is
// made. Empty for a loop of links.
std::string WriteTarget(const std::string& path)
{
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved))
        return resolved;
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat st;
        if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return at;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = readlink(at.c_str(), &target[0], target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return std::string();
        target.resize(static_cast<std::size_t>(n));
        at = target[0] == '/' ? target : FolderOf(at) + "/" + target;
    }
    return std::string();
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

// The content on disk under the temporary name, with the mode given where
// the file system keeps modes (FAT has none to set).
bool FillTempFile(int fd, mode_t mode, const void* data, std::size_t length)
{
    const bool moded = SafeFileCalls().fchmod(fd, mode) == 0 ||
                       errno == ENOSYS || errno == EPERM || errno == EOPNOTSUPP;
    bool ok = moded && WriteAll(fd, data, length) && SafeFileCalls().fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    return ok;
}

// The folder's entries on disk after a rename or a link. A folder that
// cannot be opened for it, or a file system that cannot sync folders, is
// left to itself.
bool SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool ok = SafeFileCalls().fsync(fd) == 0 || errno == EINVAL || errno == ENOSYS;
    close(fd);
    return ok;
}

// The new file made and written under its own name, where the file system
// has neither exclusive renames nor links. Removed again if it could not
// be written whole.
bool CreateAndWrite(const std::string& path, const void* data, std::size_t length)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, data, length) && SafeFileCalls().fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok)
        unlink(path.c_str());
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
    return ok && SyncFolder(FolderOf(path));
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
    bool unsupported = false;
    if (ok)
    {
        // a rename that never replaces; where the file system cannot, a link
        // does the same, and where it has no links either, an exclusive create
        ok = SafeFileCalls().renameNoReplace(temp.c_str(), path.c_str()) == 0;
        if (!ok && Unsupported(errno))
        {
            ok = SafeFileCalls().link(temp.c_str(), path.c_str()) == 0;
            unsupported = !ok && Unsupported(errno);
        }
    }
    unlink(temp.c_str());
    if (unsupported)
        ok = CreateAndWrite(path, data, length);
    return ok && SyncFolder(FolderOf(path));
}
#else
namespace
{
const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class Handle
{
public:
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool Ok() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    bool Close()
    {
        const bool ok = !Ok() || CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE m_handle;
};

// Whether the folder holds an entry of that name, a link that leads nowhere
// included.
bool EntryExists(const std::wstring& path)
{
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileExW(path.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    FindClose(find);
    return true;
}

// A link is written through: its target gets the new content, and the link
// stays a link. Empty for a link that leads nowhere.
std::wstring WriteTarget(const std::wstring& path)
{
    Handle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Ok())
        return EntryExists(path) ? std::wstring() : path;
    std::wstring target(MAX_PATH, L'\0');
    for (int tries = 0; tries < 2; ++tries)
    {
        const DWORD n = GetFinalPathNameByHandleW(file.Get(), &target[0], static_cast<DWORD>(target.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0)
            break;
        if (n < target.size())
        {
            target.resize(n);
            return target;
        }
        target.assign(n, L'\0');
    }
    return path;
}

std::wstring FolderOf(const std::wstring& path)
{
    const std::wstring::size_type slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
}

bool WriteAll(HANDLE file, const void* data, std::size_t length)
{
    const char* p = static_cast<const char*>(data);
    while (length > 0)
    {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(length, DWORD(1) << 30));
        DWORD written = 0;
        if (!WriteFile(file, p, piece, &written, nullptr) || written == 0)
            return false;
        p += written;
        length -= written;
    }
    return true;
}

// A new file in the folder, named short enough for any folder whatever the
// length of the name it stands in for.
HANDLE MakeTempFile(const std::wstring& folder, std::wstring& name)
{
    static std::atomic<unsigned> counter{0};
    for (int tries = 0; tries < 100; ++tries)
    {
        wchar_t tail[32];
        swprintf(tail, 32, L".dzz-%06x", (GetCurrentProcessId() * 7919u + GetTickCount() + counter++) & 0xFFFFFF);
        name = SystemChild(folder, tail);
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// The content on disk under the temporary name.
bool FillTempFile(HANDLE file, const void* data, std::size_t length)
{
    bool ok = WriteAll(file, data, length) && FlushFileBuffers(file);
    ok = CloseHandle(file) && ok;
    return ok;
}
}

// Replaced through MoveFileEx, which renames within the folder and never
// deletes the old file before the new one stands in its place.
bool ReplaceFileContents(const wxString& linkOrPath, const void* data, std::size_t length,
                         WhenNoTempFile fallback)
{
    const std::wstring path = WriteTarget(SystemPath(linkOrPath));
    if (path.empty())
        return false;
    WIN32_FILE_ATTRIBUTE_DATA old;
    const bool exists = GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &old) != 0;
    if (exists)
    {
        // a read-only file, and one the user may not write, are left alone
        if (old.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
            return false;
        Handle probe(CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!probe.Ok())
            return false;
    }
    std::wstring temp;
    const HANDLE file = MakeTempFile(FolderOf(path), temp);
    if (file == INVALID_HANDLE_VALUE)
    {
        if (fallback != WhenNoTempFile::WriteInPlace || !exists)
            return false;
        Handle in(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, TRUNCATE_EXISTING, 0, nullptr));
        bool ok = in.Ok() && WriteAll(in.Get(), data, length) && FlushFileBuffers(in.Get());
        ok = in.Close() && ok;
        return ok;
    }
    // the new file keeps what the old one showed of itself
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    bool ok = FillTempFile(file, data, length);
    if (ok && exists && (old.dwFileAttributes & kept))
        ok = SetFileAttributesW(temp.c_str(), old.dwFileAttributes & kept);
    ok = ok && MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileW(temp.c_str());
    return ok;
}

bool CreateFileExclusively(const wxString& pathText, const void* data, std::size_t length)
{
    const std::wstring path = SystemPath(pathText);
    if (path.empty() || EntryExists(path))
        return false;
    std::wstring temp;
    const HANDLE file = MakeTempFile(FolderOf(path), temp);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // without MOVEFILE_REPLACE_EXISTING the move never replaces
    const bool ok = FillTempFile(file, data, length) && MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!ok)
        DeleteFileW(temp.c_str());
    return ok;
}
#endif

bool RemoveFileOrLink(const wxString& path)
{
    wxLogNull quiet;
#ifdef __UNIX__
    const std::string name(path.fn_str());
    struct stat link;
    struct stat target;
    if (name.empty() || lstat(name.c_str(), &link) != 0)
        return false;
    // a link to a folder or a device is no playlist file
    const bool file = S_ISLNK(link.st_mode) ? stat(name.c_str(), &target) != 0 || S_ISREG(target.st_mode)
                                            : S_ISREG(link.st_mode);
    return file && unlink(name.c_str()) == 0;
#else
    const std::wstring name = SystemPath(path);
    const DWORD attributes = name.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return !(attributes & FILE_ATTRIBUTE_DIRECTORY) && DeleteFileW(name.c_str());
    // the link itself, opened as such and gone when closed; a link to a
    // folder is no playlist file
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return false;
    Handle link(CreateFileW(name.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!link.Ok())
        return false;
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = TRUE;
    return SetFileInformationByHandle(link.Get(), FileDispositionInfo, &dispose, sizeof(dispose)) && link.Close();
#endif
}
