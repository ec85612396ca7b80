// The walk on Linux: folders are opened relative to the folder above and
// listed straight from the kernel.
#include "folderwalk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "nameorder.h"

namespace
{
// The names of one folder in the order it is read in.
void SortByName(std::vector<std::string>& names)
{
    if (names.size() < 2)
        return;
    std::vector<std::pair<std::u16string, std::string>> keyed;
    keyed.reserve(names.size());
    for (std::string& name : names)
    {
        keyed.emplace_back(NameUnits(name.data(), name.size()), std::string());
        keyed.back().second.swap(name);
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const int order = CompareNames(a.first, b.first);
        return order != 0 ? order < 0 : a.second < b.second;  // two byte names read alike
    });
    for (size_t i = 0; i < names.size(); ++i)
        names[i].swap(keyed[i].second);
}

using FolderEntry = dirent64;

// The entries of an open folder, read straight from the kernel into a
// buffer the walk keeps: opening a folder stream costs two more system
// calls per folder, and a load visits one folder per song.
class FolderEntries
{
public:
    static constexpr size_t kBufferSize = 16384;
    using Buffer = std::unique_ptr<char[]>;

    FolderEntries(int fd, Buffer& buffer) : m_fd(fd), m_buffer(buffer)
    {
        if (!m_buffer)
            m_buffer.reset(new char[kBufferSize]);
    }
    FolderEntries(const FolderEntries&) = delete;
    FolderEntries& operator=(const FolderEntries&) = delete;

    const FolderEntry* Next()
    {
        if (m_next >= m_filled)
        {
            const ssize_t got = getdents64(m_fd, m_buffer.get(), kBufferSize);
            if (got <= 0)
                return nullptr;
            m_filled = static_cast<size_t>(got);
            m_next = 0;
        }
        const FolderEntry* entry = reinterpret_cast<const FolderEntry*>(m_buffer.get() + m_next);
        m_next += entry->d_reclen;
        return entry;
    }

private:
    int m_fd;
    Buffer& m_buffer;
    size_t m_filled = 0;
    size_t m_next = 0;
};

bool IsSongFileName(const char* name)
{
    const size_t length = std::strlen(name);
    return length >= 4 && std::strcmp(name + length - 4, ".txt") == 0;
}

enum class Kind { Other, Folder, File };

// A link is followed to what it leads to.
Kind KindOf(int folder, const FolderEntry* entry)
{
    switch (entry->d_type)
    {
    case DT_DIR:
        return Kind::Folder;
    case DT_REG:
        return Kind::File;
    case DT_LNK:
    case DT_UNKNOWN:
    {
        struct stat st;
        if (fstatat(folder, entry->d_name, &st, 0) != 0)
            return Kind::Other;
        return S_ISDIR(st.st_mode) ? Kind::Folder : S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
    }
    default:
        return Kind::Other;
    }
}

int OpenFolderAt(int folder, const char* name)
{
    return openat(folder, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
}

class FolderWalk
{
public:
    explicit FolderWalk(SongFileSink& sink) : m_sink(sink) {}
    ~FolderWalk() { CloseFolders(); }
    FolderWalk(const FolderWalk&) = delete;
    FolderWalk& operator=(const FolderWalk&) = delete;

    void Walk(const wxString& folder);

private:
    struct FolderId
    {
        dev_t device;
        ino_t inode;
        bool operator<(const FolderId& other) const
        {
            return device != other.device ? device < other.device : inode < other.inode;
        }
    };
    struct Frame
    {
        FolderId id;
        std::string name;  // within the folder above
        int fd;            // -1 while closed to keep few open
        std::vector<std::string> subfolders;
        size_t next = 0;
    };
    static constexpr size_t kMostOpenFolders = 64;

    void List(Frame& frame, bool readFiles);
    bool Enter(int above, const std::string& name);
    int OpenFolder(int folder, const char* name);
    int FolderFd(size_t level);
    bool HandlesFreed();
    void CloseFolder(Frame& frame);
    void CloseFolders();
    void KeepFewFoldersOpen();

    SongFileSink& m_sink;
    std::vector<Frame> m_frames;  // the way down from the song folder
    std::unique_ptr<char[]> m_entryBuffer;
    std::set<FolderId> m_entered;
    size_t m_openFolders = 0;
};

// Right after an open failed: if for want of file handles, waits until the
// readers have closed every file handed to them. True when the open is
// worth trying again.
bool FolderWalk::HandlesFreed()
{
    if (errno != EMFILE && errno != ENFILE)
        return false;
    return m_sink.FreeHandles();
}

// Lists a folder once: opens its song files when readFiles is set, and
// notes its subfolders for the walk to enter later.
void FolderWalk::List(Frame& frame, bool readFiles)
{
    std::vector<std::string> songs;
    FolderEntries entries(frame.fd, m_entryBuffer);
    while (const FolderEntry* entry = entries.Next())
    {
        if (m_sink.Stopped())
            return;
        if (entry->d_name[0] == '.')
            continue;
        const bool songName = readFiles && IsSongFileName(entry->d_name);
        if (entry->d_type == DT_REG && !songName)
            continue;
        const Kind kind = KindOf(frame.fd, entry);
        if (kind == Kind::Folder)
            frame.subfolders.emplace_back(entry->d_name);
        else if (kind == Kind::File && songName)
            songs.emplace_back(entry->d_name);
    }
    SortByName(songs);
    SortByName(frame.subfolders);
    for (const std::string& name : songs)
    {
        ReadOnlyFile file;
        if (file.OpenAt(frame.fd, name.c_str()) || (HandlesFreed() && file.OpenAt(frame.fd, name.c_str())))
            m_sink.Add(std::move(file));
    }
}

int FolderWalk::OpenFolder(int folder, const char* name)
{
    const int fd = OpenFolderAt(folder, name);
    if (fd < 0 && HandlesFreed())
        return OpenFolderAt(folder, name);
    return fd;
}

void FolderWalk::CloseFolder(Frame& frame)
{
    if (frame.fd < 0)
        return;
    close(frame.fd);
    frame.fd = -1;
    --m_openFolders;
}

void FolderWalk::CloseFolders()
{
    for (Frame& frame : m_frames)
        CloseFolder(frame);
    m_frames.clear();
}

// Deep trees keep only the folders nearest the bottom open; the song folder
// itself stays open, and any other is opened again when it is needed.
void FolderWalk::KeepFewFoldersOpen()
{
    for (size_t level = 1; m_openFolders > kMostOpenFolders && level + 1 < m_frames.size(); ++level)
        CloseFolder(m_frames[level]);
}

// The open folder of a level of the way down; a closed one is opened again
// from the nearest open folder above, by name, and must be the same folder.
int FolderWalk::FolderFd(size_t level)
{
    if (m_frames[level].fd >= 0)
        return m_frames[level].fd;
    size_t open = level;
    while (m_frames[open].fd < 0)
        --open;
    int fd = m_frames[open].fd;
    for (size_t k = open + 1; k <= level && fd >= 0; ++k)
    {
        const int down = OpenFolder(fd, m_frames[k].name.c_str());
        if (fd != m_frames[open].fd)
            close(fd);
        fd = down;
        struct stat st;
        if (fd >= 0 && (fstat(fd, &st) != 0 || st.st_dev != m_frames[k].id.device || st.st_ino != m_frames[k].id.inode))
        {
            close(fd);
            fd = -1;
        }
    }
    if (fd < 0)
        return -1;
    m_frames[level].fd = fd;
    ++m_openFolders;
    KeepFewFoldersOpen();
    return fd;
}

// Opens a subfolder of the folder above and goes down into it, unless it
// was entered before. A folder is known by the device and inode of the
// folder itself: below a mount point, the entry in the folder above tells
// another device's.
bool FolderWalk::Enter(int above, const std::string& name)
{
    const int sub = OpenFolder(above, name.c_str());
    if (sub < 0)
        return false;
    struct stat st;
    if (fstat(sub, &st) != 0 || !m_entered.insert(FolderId{st.st_dev, st.st_ino}).second)
    {
        close(sub);
        return false;
    }
    m_frames.push_back(Frame{FolderId{st.st_dev, st.st_ino}, name, sub, {}, 0});
    ++m_openFolders;
    return true;
}

void FolderWalk::Walk(const wxString& folder)
{
    if (folder.empty())
        return;
    const int fd = open(folder.fn_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return;
    struct stat st;
    if (fstat(fd, &st) != 0)
    {
        close(fd);
        return;
    }
    m_frames.push_back(Frame{FolderId{st.st_dev, st.st_ino}, std::string(), fd, {}, 0});
    m_openFolders = 1;
    m_entered.insert(m_frames.back().id);
    List(m_frames.back(), false);
    while (!m_frames.empty() && !m_sink.Stopped())
    {
        Frame& top = m_frames.back();
        if (top.next == top.subfolders.size())
        {
            CloseFolder(top);
            m_frames.pop_back();
            continue;
        }
        const std::string name = std::move(top.subfolders[top.next++]);
        const int above = FolderFd(m_frames.size() - 1);
        if (above < 0 || !Enter(above, name))
            continue;
        KeepFewFoldersOpen();
        List(m_frames.back(), true);
    }
}
}

void WalkSongFolder(const wxString& folder, SongFileSink& sink)
{
    FolderWalk walk(sink);
    walk.Walk(folder);
}
