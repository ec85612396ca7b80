#include "songscan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <cwchar>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <system_error>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <wx/log.h>

#include "nameorder.h"
#include "safefile.h"
#include "textread.h"

#ifdef __UNIX__
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <wx/msw/wrapwin.h>
#endif

namespace
{
// The names of one folder in the order it is read in.
#ifdef __UNIX__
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
#else
void SortByName(std::vector<std::wstring>& names)
{
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareNames(a.data(), a.size(), b.data(), b.size()) < 0;
    });
}
#endif

// Song files opened by the walk, in its order, for one reader to judge.
struct Job
{
    size_t first = 0;  // the walk's number of the first file
    std::vector<ReadOnlyFile> files;
};

struct Results
{
    std::vector<SongResult> songs;
    size_t bytes = 0;
};

size_t BytesOf(const SongResult& song)
{
    size_t chars = song.label.length();
    for (const auto& tag : song.tags)
        chars += tag.first.length() + tag.second.length() + 8;
    return chars * sizeof(wchar_t) + song.listKey.size() + sizeof(SongResult);
}

class TagList : public SongTagSink
{
public:
    explicit TagList(std::vector<std::pair<wxString, wxString>>& tags) : m_tags(tags) {}
    void AddTag(wxString name, wxString value) override
    {
        m_tags.emplace_back();
        m_tags.back().first.swap(name);
        m_tags.back().second.swap(value);
    }

private:
    std::vector<std::pair<wxString, wxString>>& m_tags;
};

void Judge(const TextFileLines& lines, const SongFilter& filter, SongResult& song, bool allTags = false)
{
    if (filter.mode == SongFilterMode::None)
        song.tags.reserve(16);  // a dozen tags is usual; growing copies every one
    TagList tags(song.tags);
    LabelLines from;
    song.listed =
        ReadSongHeader(lines, filter, filter.mode == SongFilterMode::None ? &tags : nullptr, song.label, &from);
    if (song.listed)
        song.origin = LabelOrigin(lines.EncodingOf(from.artist), from.artistLength, lines.EncodingOf(from.title));
    if (song.listed && allTags && filter.mode != SongFilterMode::None)
    {
        wxString label;
        ReadSongHeader(lines, SongFilter(), &tags, label);
    }
}

// The walk runs on one thread and opens the song files in its order; a few
// readers read and judge them, each a job at a time; the thread that runs
// the scan takes their results back in the walk's order, so tags are met
// in the same order as by one reader alone. Everything that waits on the
// way is bounded: open files by the number of jobs, results by bytes.
class SongScan
{
public:
    SongScan(const SongFilter& filter, SongReceiver& receiver) : m_filter(filter), m_receiver(receiver) {}

    bool Run(const wxString& folder);

private:
    // A cold disk, or a host's cache behind a virtual one, answers many
    // reads at once sooner than a few; the files are small. Where a reader
    // can ask for all files of its job before it reads the first, a few
    // readers keep many reads in flight, and switch far less between
    // threads than one reader per read in flight would; on Windows the
    // readers make no such request.
#ifdef __UNIX__
    static constexpr size_t kJobFiles = 32;
    static constexpr size_t kReaders = 4;
    static constexpr size_t kJobsWaiting = 4;
#else
    static constexpr size_t kJobFiles = 8;
    static constexpr size_t kReaders = 32;
    static constexpr size_t kJobsWaiting = 8;
#endif
    static constexpr size_t kResultBytes = size_t(32) << 20;
    static constexpr size_t kResultBatches = 1024;

    // the walk's side
    void Walk(const wxString& folder);
    void AddFile(ReadOnlyFile&& file);
    void Hand();
#ifdef __UNIX__
    bool HandlesFreed();
#endif
    // the readers' side
    void Read();
    void ReadJobs();
    bool Stopped() const { return m_stop.load(std::memory_order_relaxed); }
    // with the mutex held
    bool RoomForResults() const { return m_done.size() < kResultBatches && m_doneBytes < kResultBytes; }
    void Stop();
    // any thread: memory ran out, so the scan stops and Run throws
    void OutOfMemory();
    void Take();

#ifdef __UNIX__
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
    int OpenFolder(int folder, const char* name);
    int FolderFd(size_t level);
    void CloseFolder(Frame& frame);
    void CloseFolders();
    void KeepFewFoldersOpen();

    std::vector<Frame> m_frames;  // the way down from the song folder
#ifdef __linux__
    std::unique_ptr<char[]> m_entryBuffer;
#else
    int m_entryBuffer = 0;
#endif
    std::set<FolderId> m_entered;
    size_t m_openFolders = 0;
#else
    struct FolderId
    {
        unsigned long volume;
        unsigned long long index;
        bool operator<(const FolderId& other) const
        {
            return volume != other.volume ? volume < other.volume : index < other.index;
        }
    };
    struct Frame
    {
        size_t pathLength;  // of m_path while this folder is listed
        std::vector<std::wstring> subfolders;
        size_t next = 0;
    };
    bool Enter(const std::wstring& path);
    void List(Frame& frame, bool readFiles);

    std::wstring m_path;  // of the folder being walked
    std::set<FolderId> m_entered;
#endif

    const SongFilter& m_filter;
    SongReceiver& m_receiver;
    Job m_job;
    size_t m_found = 0;

    // Each side waits on its own condition and is woken only when what it
    // waits for may have come: waking every thread at every change cost
    // more than the handing over itself.
    std::mutex m_mutex;
    std::condition_variable m_walkerWakes;  // room for a job
    std::condition_variable m_readerWakes;  // a job, the end of the walk, room for results
    std::condition_variable m_takerWakes;   // the next results, or the last reader gone
    std::deque<Job> m_jobs;
    bool m_walked = false;
    size_t m_readersLeft = kReaders;
    size_t m_busyReaders = 0;  // with a job taken
    std::map<size_t, Results> m_done;  // by the number of their first file
    size_t m_doneBytes = 0;
    size_t m_next = 0;  // the number of the first file whose results are to be taken next
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_outOfMemory{false};
};

void SongScan::OutOfMemory()
{
    m_outOfMemory = true;
    Stop();
}

void SongScan::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    m_walkerWakes.notify_all();
    m_readerWakes.notify_all();
    m_takerWakes.notify_all();
}

void SongScan::AddFile(ReadOnlyFile&& file)
{
    if (m_job.files.empty())
        m_job.first = m_found;
    m_job.files.push_back(std::move(file));
    ++m_found;
    if (m_job.files.size() >= kJobFiles)
        Hand();
}

void SongScan::Hand()
{
    if (m_job.files.empty())
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_walkerWakes.wait(lock, [this] { return m_jobs.size() < kJobsWaiting || Stopped(); });
    if (!Stopped())
        m_jobs.push_back(std::move(m_job));
    m_job = Job();
    m_readerWakes.notify_one();
}

#ifdef __UNIX__
// Right after an open failed: if for want of file handles, hands the job
// over and waits until the readers have closed every file handed to them.
// True when the open is worth trying again. (Windows has handles to spare
// by the million.)
bool SongScan::HandlesFreed()
{
    if (errno != EMFILE && errno != ENFILE)
        return false;
    Hand();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_walkerWakes.wait(lock, [this] { return (m_jobs.empty() && m_busyReaders == 0) || Stopped(); });
    return !Stopped();
}
#endif

void SongScan::Read()
{
    try
    {
        ReadJobs();
    }
    catch (const std::bad_alloc&)
    {
        OutOfMemory();
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_readersLeft == 0)
        m_takerWakes.notify_one();
}

void SongScan::ReadJobs()
{
    TextFileLines lines;
    for (;;)
    {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // results waiting for an earlier job hold the reader back; the
            // earliest one is always taken already, so they can be
            m_readerWakes.wait(lock,
                               [this] { return Stopped() || ((!m_jobs.empty() || m_walked) && RoomForResults()); });
            if (Stopped() || m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            ++m_busyReaders;
            m_walkerWakes.notify_one();
        }
        for (const ReadOnlyFile& file : job.files)
            file.Prefetch(kFirstTextPiece);
        Results results;
        results.songs.resize(job.files.size());
        for (size_t i = 0; i < job.files.size() && !Stopped(); ++i)
        {
            lines.Read(std::move(job.files[i]));
            Judge(lines, m_filter, results.songs[i], m_receiver.AllTags());
            m_receiver.Prepare(results.songs[i]);
            results.bytes += BytesOf(results.songs[i]);
        }
        lines.Read(ReadOnlyFile());
        std::lock_guard<std::mutex> lock(m_mutex);
        m_doneBytes += results.bytes;
        m_done.emplace(job.first, std::move(results));
        if (job.first == m_next)
            m_takerWakes.notify_one();
        if (--m_busyReaders == 0 && m_jobs.empty())
            m_walkerWakes.notify_one();  // every file handed over is closed
    }
}

bool SongScan::Run(const wxString& folder)
{
    std::vector<std::thread> threads;
    try
    {
        threads.reserve(kReaders + 1);
        threads.emplace_back([this, folder] {
            try
            {
                Walk(folder);
                Hand();
            }
            catch (const std::bad_alloc&)
            {
#ifdef __UNIX__
                CloseFolders();
#endif
                OutOfMemory();
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_walked = true;
            m_readerWakes.notify_all();
        });
        for (size_t i = 0; i < kReaders; ++i)
            threads.emplace_back([this] { Read(); });
    }
    catch (const std::exception&)
    {
        // no memory or no threads left to start one: the threads started
        // so far are stopped; any reader not started counts as gone
        OutOfMemory();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_readersLeft -= threads.empty() ? kReaders : kReaders + 1 - threads.size();
    }
    bool going = !m_outOfMemory;
    if (going)
    {
        try
        {
            Take();
        }
        catch (const std::bad_alloc&)
        {
            OutOfMemory();
        }
        going = !Stopped();
    }
    for (std::thread& thread : threads)
        thread.join();
    if (m_outOfMemory)
        throw std::bad_alloc();
    return going;
}

// Takes the results in the walk's order until the readers are done or the
// receiver stops the scan.
void SongScan::Take()
{
    bool going = m_receiver.Continue();
    auto lastAsked = std::chrono::steady_clock::now();
    while (going)
    {
        Results results;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            const bool ready = m_takerWakes.wait_for(lock, std::chrono::milliseconds(100), [&] {
                return (!m_done.empty() && m_done.begin()->first == m_next) || m_readersLeft == 0;
            });
            if (ready && !m_done.empty() && m_done.begin()->first == m_next)
            {
                const bool full = !RoomForResults();
                results = std::move(m_done.begin()->second);
                m_done.erase(m_done.begin());
                m_doneBytes -= results.bytes;
                m_next += results.songs.size();
                if (full)
                    m_readerWakes.notify_all();
            }
            else if (ready)
            {
                return;  // every reader is done and nothing is left
            }
        }
        for (SongResult& song : results.songs)
            m_receiver.Take(song);
        const auto now = std::chrono::steady_clock::now();
        if (results.songs.empty() || now - lastAsked >= std::chrono::milliseconds(50))
        {
            lastAsked = now;
            going = m_receiver.Continue();
        }
    }
    Stop();
}

#ifdef __UNIX__
#ifdef __linux__
using FolderEntry = dirent64;
#else
using FolderEntry = dirent;
#endif

// The entries of an open folder. On Linux the entries are read straight
// from the kernel, into a buffer the walk keeps: opening a folder stream
// costs two more system calls per folder, and a load visits one folder per
// song.
class FolderEntries
{
public:
#ifdef __linux__
    static constexpr size_t kBufferSize = 16384;
    using Buffer = std::unique_ptr<char[]>;
#else
    using Buffer = int;
#endif

    FolderEntries(int fd, Buffer& buffer)
#ifdef __linux__
        : m_fd(fd), m_buffer(buffer)
#endif
    {
#ifdef __linux__
        if (!m_buffer)
            m_buffer.reset(new char[kBufferSize]);
#else
        (void)buffer;
#endif
#ifndef __linux__
        const int own = dup(fd);
        m_dir = own >= 0 ? fdopendir(own) : nullptr;
        if (!m_dir && own >= 0)
            close(own);
#endif
    }
    ~FolderEntries()
    {
#ifndef __linux__
        if (m_dir)
            closedir(m_dir);
#endif
    }
    FolderEntries(const FolderEntries&) = delete;
    FolderEntries& operator=(const FolderEntries&) = delete;

    const FolderEntry* Next()
    {
#ifdef __linux__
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
#else
        return m_dir ? readdir(m_dir) : nullptr;
#endif
    }

private:
#ifdef __linux__
    int m_fd;
    Buffer& m_buffer;
    size_t m_filled = 0;
    size_t m_next = 0;
#else
    DIR* m_dir = nullptr;
#endif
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
#endif
}

#ifdef __UNIX__
// Lists a folder once: opens its song files when readFiles is set, and
// notes its subfolders for the walk to enter later.
void SongScan::List(Frame& frame, bool readFiles)
{
    std::vector<std::string> songs;
    FolderEntries entries(frame.fd, m_entryBuffer);
    while (const FolderEntry* entry = entries.Next())
    {
        if (Stopped())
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
            AddFile(std::move(file));
    }
}

int SongScan::OpenFolder(int folder, const char* name)
{
    const int fd = OpenFolderAt(folder, name);
    if (fd < 0 && HandlesFreed())
        return OpenFolderAt(folder, name);
    return fd;
}

void SongScan::CloseFolder(Frame& frame)
{
    if (frame.fd < 0)
        return;
    close(frame.fd);
    frame.fd = -1;
    --m_openFolders;
}

// Deep trees keep only the folders nearest the bottom open; the song folder
// itself stays open, and any other is opened again when it is needed.
void SongScan::KeepFewFoldersOpen()
{
    for (size_t level = 1; m_openFolders > kMostOpenFolders && level + 1 < m_frames.size(); ++level)
        CloseFolder(m_frames[level]);
}

// The open folder of a level of the way down; a closed one is opened again
// from the nearest open folder above, by name, and must be the same folder.
int SongScan::FolderFd(size_t level)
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

void SongScan::Walk(const wxString& folder)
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
    // A folder is known by the device and inode of the folder itself: below
    // a mount point, the entry in the folder above tells another device's.
    m_frames.push_back(Frame{FolderId{st.st_dev, st.st_ino}, std::string(), fd, {}, 0});
    m_openFolders = 1;
    m_entered.insert(m_frames.back().id);
    List(m_frames.back(), false);
    while (!m_frames.empty() && !Stopped())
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
        if (above < 0)
            continue;
        const int sub = OpenFolder(above, name.c_str());
        if (sub < 0)
            continue;
        if (fstat(sub, &st) != 0 || !m_entered.insert(FolderId{st.st_dev, st.st_ino}).second)
        {
            close(sub);
            continue;
        }
        m_frames.push_back(Frame{FolderId{st.st_dev, st.st_ino}, name, sub, {}, 0});
        ++m_openFolders;
        KeepFewFoldersOpen();
        List(m_frames.back(), true);
    }
    CloseFolders();
}

void SongScan::CloseFolders()
{
    for (Frame& frame : m_frames)
        CloseFolder(frame);
    m_frames.clear();
}
#else
namespace
{
bool IsSongFileName(const wchar_t* name)
{
    const size_t length = std::wcslen(name);
    if (length < 4)
        return false;
    const wchar_t* end = name + length - 4;
    return end[0] == L'.' && (end[1] | 0x20) == L't' && (end[2] | 0x20) == L'x' && (end[3] | 0x20) == L't';
}

bool IsDotOrDotDot(const wchar_t* name)
{
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}
}

// The folder is known by the volume and the file index of the folder itself,
// however many links and junctions lead to it.
bool SongScan::Enter(const std::wstring& path)
{
    const HANDLE folder = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(folder, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    CloseHandle(folder);
    if (!ok)
        return false;
    const unsigned long long index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return m_entered.insert(FolderId{info.dwVolumeSerialNumber, index}).second;
}

// Lists a folder once, as the Linux walk does: opens its song files when
// readFiles is set, and notes its subfolders for the walk to enter later.
// Hidden and system entries are passed over, as the toolkit's listing does.
void SongScan::List(Frame& frame, bool readFiles)
{
    std::vector<std::wstring> songs;
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileExW(SystemChild(m_path, L"*").c_str(), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do
    {
        if (Stopped())
            break;
        const DWORD attributes = entry.dwFileAttributes;
        if (IsDotOrDotDot(entry.cFileName) || (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
            continue;
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            frame.subfolders.emplace_back(entry.cFileName);
        else if (readFiles && IsSongFileName(entry.cFileName))
            songs.emplace_back(entry.cFileName);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    // Wine lists in the order of the host's file system
    SortByName(songs);
    SortByName(frame.subfolders);
    for (const std::wstring& name : songs)
    {
        if (Stopped())
            break;
        ReadOnlyFile file;
        if (file.OpenSystemPath(SystemChild(m_path, name.c_str()).c_str()))
            AddFile(std::move(file));
    }
}

// Folders are reached by path, so no folder stays open while the walk goes
// deeper: one folder handle and one listing at a time, at any depth.
void SongScan::Walk(const wxString& folder)
{
    m_path = SystemPath(folder);
    if (m_path.empty() || !Enter(m_path))
        return;
    std::vector<Frame> frames;
    frames.push_back(Frame{m_path.size(), {}, 0});
    List(frames.back(), false);
    while (!frames.empty() && !Stopped())
    {
        Frame& top = frames.back();
        m_path.resize(top.pathLength);
        if (top.next == top.subfolders.size())
        {
            frames.pop_back();
            continue;
        }
        m_path = SystemChild(m_path, top.subfolders[top.next++].c_str());
        if (!Enter(m_path))
            continue;
        frames.push_back(Frame{m_path.size(), {}, 0});
        List(frames.back(), true);
    }
}
#endif

bool ScanSongFolder(const wxString& folder, const SongFilter& filter, SongReceiver& receiver)
{
    wxLogNull quiet;  // folders that cannot be opened simply yield nothing
    SongScan scan(filter, receiver);
    return scan.Run(folder);
}

void ScanSongFile(const wxString& path, const SongFilter& filter, SongReceiver& receiver)
{
    TextFileLines lines;
    lines.Read(path);
    SongResult song;
    Judge(lines, filter, song, receiver.AllTags());
    receiver.Prepare(song);
    receiver.Take(song);
}

namespace
{
class LabelCollector : public SongReceiver
{
public:
    LabelCollector(SongTagSink* tags, wxArrayString& labels) : m_tags(tags), m_labels(labels) {}
    void Take(SongResult& song) override
    {
        if (m_tags)
            for (const auto& tag : song.tags)
                m_tags->AddTag(tag.first, tag.second);
        if (song.listed)
            m_labels.Add(song.label);
    }

private:
    SongTagSink* m_tags;
    wxArrayString& m_labels;
};
}

void ScanSongFolder(const wxString& folder, const SongFilter& filter, SongTagSink* tags, wxArrayString& labels)
{
    LabelCollector collector(tags, labels);
    ScanSongFolder(folder, filter, collector);
}
