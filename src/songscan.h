// Finding and reading the song files of a song folder, without a display.
#ifndef DUZEDAZIZODAVA_SONGSCAN_H
#define DUZEDAZIZODAVA_SONGSCAN_H

#include <string>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "labelbytes.h"
#include "songheader.h"

// What one song file gave: its label if the filter lets it through, and,
// without a filter (or when the receiver asks for all tags), its tags in
// the order of their lines.
struct SongResult
{
    bool listed = false;
    wxString label;
    LineOrigin origin;  // how the label's artist and title were read
    std::vector<std::pair<wxString, wxString>> tags;
    std::string listKey;  // whatever the receiver's Prepare makes of the label
};

// Receives the results of a scan on the thread that runs it.
class SongReceiver
{
public:
    virtual ~SongReceiver() = default;
    // every song file, in the order of the walk
    virtual void Take(SongResult& song) = 0;
    // every song file before Take, on one of the threads that read them
    // (all at once, in any order): work done here runs in parallel
    virtual void Prepare(SongResult& song) { (void)song; }
    // asked at least every tenth of a second; false stops the scan
    virtual bool Continue() { return true; }
    // whether a listed song's tags are wanted under a filter too
    virtual bool AllTags() const { return false; }
};

// Reads the "*.txt" files of every subfolder of the folder, at any depth,
// depth first: a folder's own files before its subfolders, a subfolder's
// whole tree before its next sibling; the folder's own files are not read.
// Each folder's files and subfolders are taken in name order (nameorder.h).
// Hidden entries are passed over, and each folder is entered at most once,
// however many links lead to it. Few folders are open at any depth, and a
// file is read no further than its header is judged. False when the
// receiver stopped it.
bool ScanSongFolder(const wxString& folder, const SongFilter& filter, SongReceiver& receiver);

// The same for one song file.
void ScanSongFile(const wxString& path, const SongFilter& filter, SongReceiver& receiver);

// The labels of the songs listed; with no filter, the tags go to the sink.
void ScanSongFolder(const wxString& folder, const SongFilter& filter, SongTagSink* tags, wxArrayString& labels);

#endif
