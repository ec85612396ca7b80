// Playlist entries checked against the song collection: which are missing,
// which can be pointed at the song they became, which songs are there twice.
// Without the controls.
#ifndef DUZEDAZIZODAVA_COLLECTIONCHECK_H
#define DUZEDAZIZODAVA_COLLECTIONCHECK_H

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <wx/string.h>

#include "playlisthistory.h"

// An entry's text as ">>" compares it: letter case ignored character by
// character, nothing else.
std::wstring EntryCompareForm(const wxString& text);

// The song keys of one loaded list of labels, made once per load.
class SongKeys
{
public:
    SongKeys() = default;
    explicit SongKeys(const std::vector<wxString>& labels);

    size_t size() const
    {
        return m_keys.size();
    }
    const std::string& Key(size_t i) const
    {
        return m_keys[i];
    }

    // Whether another label of the list has the key of label i.
    bool IsDuplicate(size_t i) const
    {
        return m_groupSize[m_group[i]] > 1;
    }
    // The positions of the labels whose key occurs more than once, ascending.
    std::vector<size_t> Duplicates() const;

    // The positions of the labels with this key, ascending; none when no
    // label has it.
    const std::vector<size_t>& WithKey(const std::string& key) const;

private:
    std::vector<std::string> m_keys;
    std::vector<size_t> m_group;  // per label
    std::vector<size_t> m_groupSize;
    mutable std::unordered_map<std::string, std::vector<size_t>> m_byKey;  // made on first use
};

// A missing entry that one song of the collection can replace.
struct RelinkRow
{
    size_t entry;  // position in the playlist
    wxString from;
    wxString to;
};

struct RelinkPlan
{
    std::vector<RelinkRow> rows;  // ascending by entry
    size_t unmatched = 0;         // missing entries with no or several songs of their key
};

// "ALT  →  NEU", one row of the choice.
wxString RelinkRowText(const RelinkRow& row);
// The choice's message; the report when no row can be offered.
wxString RelinkMessage(const RelinkPlan& plan);
wxString NoRelinkMessage();

// The playlist heading "... (12 Songs):" with ", N fehlen" before its
// closing parenthesis when N is not zero.
wxString WithMissingCount(const wxString& heading, size_t missing);

// The labels of the last full load of songs.
class Collection
{
public:
    Collection() = default;
    explicit Collection(std::vector<wxString> labels);

    const std::vector<wxString>& Labels() const
    {
        return m_labels;
    }

    bool Contains(const wxString& entry) const;
    // Positions of the entries that equal no label, ascending.
    std::vector<size_t> Missing(const std::vector<wxString>& entries) const;

    // For each missing entry, the distinct labels with its key (labels that
    // differ only in letter case are one); only entries with exactly one
    // become a row.
    RelinkPlan PlanRelink(const std::vector<wxString>& entries) const;

    // The keys of the labels, made on first use.
    const SongKeys& Keys() const;

private:
    std::vector<wxString> m_labels;
    std::unordered_set<std::wstring> m_present;
    mutable std::unique_ptr<SongKeys> m_keys;
};

// The change that replaces each chosen row's entry by its song, or only
// takes the entry out where that song is in the list already (also by an
// earlier row).
ListChange RelinkChange(const std::vector<wxString>& entries, const std::vector<RelinkRow>& chosen);

#endif
