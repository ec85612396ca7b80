// The songs the last load put into the song list, what a search shows of
// them, and which of them are marked, without a display.
#ifndef DUZEDAZIZODAVA_LOADEDSONGS_H
#define DUZEDAZIZODAVA_LOADEDSONGS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "songsearch.h"

// Songs are numbered in the order a load met them. Marks belong to the
// songs, so a song hidden by a search keeps its mark.
class LoadedSongs
{
public:
    // Unindexed, a search finds nothing (to measure what the index costs).
    explicit LoadedSongs(bool indexed = true) : m_indexed(indexed) {}

    // While a load runs: each song listed, with its header tags.
    void Add(const wxString& label, const std::vector<std::pair<wxString, wxString>>& tags);
    // The songs in the list's order, and whether each has the same sort
    // key as the one before it (the list orders those its own way).
    void Arrange(std::vector<uint32_t>&& order, std::vector<char>&& tied);
    // The load is complete: everything is shown, nothing marked.
    void Finish();

    size_t Count() const { return m_start.size(); }
    wxString Label(uint32_t song) const;
    // The song's header tags as Add was given them (name with its '#',
    // value), as far as 16 KiB of them reach: for the songbook.
    std::vector<std::pair<wxString, wxString>> Tags(uint32_t song) const;
    // whether the song at that place in the list's order has the same
    // sort key as the one before it
    bool Tied(size_t place) const { return place < m_tied.size() && m_tied[place]; }

    // The songs the text shows, in list order, of those the duplicates view
    // leaves. False when they are the ones shown already.
    bool Search(const wxString& text);
    // On: only the songs whose song key (songkey.h) another loaded song has
    // too; Search then shows what it leaves.
    void ShowDuplicatesOnly(bool on);
    bool DuplicatesOnly() const { return m_duplicatesOnly; }
    const std::vector<uint32_t>& Shown() const { return m_shown; }

    bool Marked(uint32_t song) const { return m_marked[song] != 0; }
    void Mark(uint32_t song, bool on) { m_marked[song] = on; }
    void ClearMarks();
    // the labels of every marked song, shown or hidden, in list order
    wxArrayString MarkedLabels() const;

private:
    std::string m_text;              // the labels in UTF-8, one after the other
    std::vector<uint32_t> m_start;   // of each label in m_text
    // each song's tags in UTF-8, every name and value after its length
    // in four bytes; m_tagStart holds where a song's begin
    std::string m_tagText;
    std::vector<size_t> m_tagStart;
    std::vector<uint32_t> m_order;   // every song, in list order
    std::vector<char> m_tied;
    std::vector<uint32_t> m_shown;
    std::vector<char> m_marked;
    std::vector<char> m_hit;  // scratch of Search, by song
    bool m_duplicatesOnly = false;
    std::vector<char> m_duplicate;  // by song, made on first use
    bool m_indexed;
    SongSearchIndex m_index;
};

// Whether the text searches at all: it holds a word.
bool IsSearchText(const wxString& text);

// The song list's heading. loadedTag: the tag the last load filtered by
// (empty: none), loadedValue its value; before the first load, loaded is
// false. While searching, the count is "SHOWN von TOTAL".
wxString SongListHeadingText(bool loaded, const wxString& loadedTag, const wxString& loadedValue, size_t shown,
                             size_t total, bool searching);
// The heading while the duplicates view is on: shown of total.
wxString DuplicatesHeadingText(const wxString& loadedTag, const wxString& loadedValue, size_t shown, size_t total);

#endif
