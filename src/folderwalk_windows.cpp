// The walk on Windows: folders are reached by path, so no folder stays open
// while the walk goes deeper: one folder handle and one listing at a time,
// at any depth.
#include "folderwalk.h"

#include <algorithm>
#include <cwchar>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <wx/msw/wrapwin.h>

#include "nameorder.h"
#include "paths.h"

namespace
{
// The names of one folder in the order it is read in.
void SortByName(std::vector<std::wstring>& names)
{
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareNames(a.data(), a.size(), b.data(), b.size()) < 0;
    });
}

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

class FolderWalk
{
public:
    explicit FolderWalk(SongFileSink& sink) : m_sink(sink) {}

    void Walk(const wxString& folder);

private:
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

    SongFileSink& m_sink;
    std::wstring m_path;  // of the folder being walked
    std::set<FolderId> m_entered;
};

// The folder is known by the volume and the file index of the folder itself,
// however many links and junctions lead to it.
bool FolderWalk::Enter(const std::wstring& path)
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
void FolderWalk::List(Frame& frame, bool readFiles)
{
    std::vector<std::wstring> songs;
    WIN32_FIND_DATAW entry;
    const HANDLE find = FindFirstFileExW(SystemChild(m_path, L"*").c_str(), FindExInfoBasic, &entry,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return;
    do
    {
        if (m_sink.Stopped())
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
        if (m_sink.Stopped())
            break;
        ReadOnlyFile file;
        if (file.OpenSystemPath(SystemChild(m_path, name.c_str()).c_str()))
            m_sink.Add(std::move(file));
    }
}

void FolderWalk::Walk(const wxString& folder)
{
    m_path = SystemPath(folder);
    if (m_path.empty() || !Enter(m_path))
        return;
    std::vector<Frame> frames;
    frames.push_back(Frame{m_path.size(), {}, 0});
    List(frames.back(), false);
    while (!frames.empty() && !m_sink.Stopped())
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
}

void WalkSongFolder(const wxString& folder, SongFileSink& sink)
{
    FolderWalk walk(sink);
    walk.Walk(folder);
}
