// The cold-cache baseline of "Lade Songs": the library's files read by
// eight readers at once, after their part of the file cache was dropped.
#ifndef DZZ_BENCH_READERS_H
#define DZZ_BENCH_READERS_H

#include <string>
#include <vector>

// The song files of a library: every "*.txt" below its subfolders.
std::vector<std::string> SongFiles(const std::string& root);

// Drops the file cache of those files only, not the whole machine's.
void DropCache(const std::vector<std::string>& files);

// The files read whole by eight readers at once.
void ReadByEight(const std::vector<std::string>& files);

#endif
