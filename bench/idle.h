// The "Lade Songs" wait as the user has it, until the event loop is idle,
// and the two baselines it is measured against.
#ifndef DZZ_BENCH_IDLE_H
#define DZZ_BENCH_IDLE_H

#include <string>
#include <vector>

#include <wx/checklst.h>

// Runs the event loop until nothing is pending.
void UntilIdle();

// The song files of a library: every "*.txt" below its subfolders.
std::vector<std::string> SongFiles(const std::string& root);

// Drops the file cache of those files only.
void DropCache(const std::vector<std::string>& files);

// The simplest load: the same files walked and read whole, the labels taken
// from the header, appended in one batch to a bare sorted list.
void PlainLoad(const std::string& root, wxCheckListBox* list);

// The files read whole by eight readers at once.
void ReadByEight(const std::vector<std::string>& files);

#endif
