// The tag choice's entries and each tag's list of values, as a load of the
// song library fills them: tags and values in the order they are first
// met, a tag once however its case is written, a value once as it is
// written. No display.
#ifndef DUZEDAZIZODAVA_TAGTABLE_H
#define DUZEDAZIZODAVA_TAGTABLE_H

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "songheader.h"

// Only a load without a filter gathers tags; a load of the whole library
// then starts the table afresh (TagTable::Afresh).
inline bool GathersTags(const SongFilter& filter)
{
    return filter.mode == SongFilterMode::None;
}

// Which values a list holds, found in constant time: a flat table of hashes
// and positions in the list, rebuilt whenever the list changed behind its
// back. A load of 50,000 songs meets a quarter of a million distinct values.
class ValueIndex
{
public:
    // Appends the value unless the list holds it already (case-sensitive);
    // an appended value is swapped in, leaving value empty.
    void Add(std::deque<wxString>& values, wxString& value);

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    struct Slot
    {
        size_t hash;
        uint32_t index;
    };

    void Rebuild(const std::deque<wxString>& values);
    void Grow(size_t size);
    void Place(const Slot& slot);

    std::vector<Slot> m_slots = std::vector<Slot>(16, Slot{0, kEmpty});
    size_t m_mask = 15;
    size_t m_indexed = 0;
};

// Gathers tags as the tag choice's own FindString (which ignores case) and
// a case-sensitive search of each value list would, into copies of the
// choice's entries and of the table, but remembers what it has seen, so
// that a load costs the same for every song however many values a tag has.
// Names and lists pair by position.
class TagTable
{
public:
    TagTable(const wxArrayString& names, const std::vector<wxArrayString>& lists);
    // as a load of the whole library starts: kNoTagFilter, with no values
    static TagTable Afresh();

    // swaps a new value in
    void Add(const wxString& name, wxString& value);

    // the names met that the choice did not hold yet
    wxArrayString NewNames() const;
    // the lists, handed over whole
    std::vector<wxArrayString> TakeLists();

private:
    size_t Position(const wxString& name);

    wxArrayString m_names;
    std::vector<std::deque<wxString>> m_lists;
    size_t m_known;
    std::unordered_map<std::wstring, size_t> m_positions;  // by the folded name: the first entry
    std::unordered_map<wxString, size_t> m_exact;
    std::vector<ValueIndex> m_seen;
};

#endif
