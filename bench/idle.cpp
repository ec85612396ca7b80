/*
 * Helpers for timing the song load: a wait for the wx event loop to empty, a list of a library's
 * song files, a per-file page-cache drop, and two baselines. SongFiles and PlainLoad go through
 * the same Walk, so they see the same files, and calling DropCache before ReadByEight makes that
 * read a cold one.
 */
#include "idle.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <wx/app.h>

// Yields at least once, then again for as long as the application still reports pending events.
void UntilIdle()
{
    do
        wxYield();
    while (wxTheApp->Pending());
}

namespace
{
// Skips every name with a leading dot, which covers . and ..; with own false the folder's own
// files are passed over, so only files below its subfolders count. Subfolders are walked after
// closedir, so one handle is open at a time.
template <class Visit>
void Walk(const std::string& folder, bool own, Visit visit)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> subfolders;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name[0] == '.')
            continue;
        if (entry->d_type == DT_DIR)
            subfolders.push_back(folder + "/" + name);
        else if (own && name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0)
            visit(folder + "/" + name);
    }
    closedir(dir);
    for (const std::string& sub : subfolders)
        Walk(sub, true, visit);
}

std::string Whole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}

std::vector<std::string> SongFiles(const std::string& root)
{
    std::vector<std::string> files;
    Walk(root, false, [&](const std::string& path) { files.push_back(path); });
    return files;
}

void DropCache(const std::vector<std::string>& files)
{
    for (const std::string& path : files)
    {
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

void PlainLoad(const std::string& root, wxCheckListBox* list)
{
    wxArrayString labels;
    Walk(root, false, [&](const std::string& path) {
        const std::string text = Whole(path);
        std::string title, artist;
        // Scanning stops at the first line starting with ':', the notes; a last line without a
        // newline ends at the text's end, and at = size + 1 ends the loop.
        for (size_t at = 0; at < text.size();)
        {
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(at, end - at);
            if (line.compare(0, 7, "#TITLE:") == 0)
                title = line.substr(7);
            else if (line.compare(0, 8, "#ARTIST:") == 0)
                artist = line.substr(8);
            else if (line[0] == ':')
                break;
            at = end + 1;
        }
        if (!title.empty() && !artist.empty())
            labels.Add(wxString::FromUTF8(artist + " : " + title));
    });
    list->Clear();
    list->Append(labels);
}

void ReadByEight(const std::vector<std::string>& files)
{
    std::atomic<size_t> next{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 8; ++i)
        readers.emplace_back([&] {
            for (size_t k; (k = next++) < files.size();)
                Whole(files[k]);
        });
    for (std::thread& reader : readers)
        reader.join();
}
