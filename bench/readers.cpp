/*
 * Lists a library's song files, drops their page cache, and reads them all with eight threads,
 * giving the cold-cache baseline for the song load. DropCache has to run before ReadByEight for
 * that read to be cold.
 */
#include "readers.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
// Names with a leading dot, . and .. among them, are skipped; the root's own files are not
// collected, only those in the folders below it.
void Walk(const std::string& folder, bool own, std::vector<std::string>& files)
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
            files.push_back(folder + "/" + name);
    }
    closedir(dir);
    for (const std::string& sub : subfolders)
        Walk(sub, true, files);
}
}

std::vector<std::string> SongFiles(const std::string& root)
{
    std::vector<std::string> files;
    Walk(root, false, files);
    return files;
}

void DropCache(const std::vector<std::string>& files)
{
    for (const std::string& path : files)
    {
        const int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        // Offset and length 0 cover the whole file; files that cannot be opened are skipped.
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        close(fd);
    }
}

void ReadByEight(const std::vector<std::string>& files)
{
    std::atomic<size_t> next{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 8; ++i)
        readers.emplace_back([&] {
            // The shared counter hands each index to one thread; the joins below keep files and
            // next alive while the threads use them.
            for (size_t k; (k = next++) < files.size();)
            {
                std::ifstream in(files[k], std::ios::binary);
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        });
    for (std::thread& reader : readers)
        reader.join();
}
