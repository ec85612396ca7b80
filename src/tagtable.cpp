/*
 * Gathers the distinct values met for each tag name, with names told apart regardless of letter
 * case and kept in the order they were first seen. TagTable finds a name's position through a
 * cache of exact spellings and then a map of folded ones, growing the names and value lists
 * together. Each position's ValueIndex is an open-addressing set of indices into that position's
 * deque, rebuilt whenever the deque has grown without it. TakeLists hands the values out and
 * empties the deques.
 */
#include "tagtable.h"

#include "textfold.h"

void ValueIndex::Add(std::deque<wxString>& values, wxString& value)
{
    // Values that reached the deque without it, such as those passed to the constructor, are taken
    // into the set before the search.
    if (m_indexed != values.size())
        Rebuild(values);
    const size_t hash = std::hash<wxString>()(value);
    size_t slot = hash & m_mask;
    // Linear probing: a taken slot with a different value sends the search on to the next slot,
    // wrapping through the mask.
    for (; m_slots[slot].index != kEmpty; slot = (slot + 1) & m_mask)
        if (m_slots[slot].hash == hash && values[m_slots[slot].index] == value)
            return;
    values.emplace_back();
    // The value is taken by swap, so a new value leaves the caller's string empty, while a
    // duplicate leaves it as it was.
    values.back().swap(value);
    m_slots[slot] = Slot{hash, static_cast<uint32_t>(values.size() - 1)};
    m_indexed = values.size();
    // The table is kept at most half full: with 16 slots, the ninth value makes 18 > 16 and
    // doubles it to 32.
    if (2 * m_indexed > m_slots.size())
        Grow(m_slots.size() * 2);
}

void ValueIndex::Rebuild(const std::deque<wxString>& values)
{
    size_t size = 16;
    // A power of two, so the mask works; 7 values need 16 slots and 8 values need 32 (18 > 16).
    while (size < 2 * values.size() + 2)
        size *= 2;
    m_slots.assign(size, Slot{0, kEmpty});
    m_mask = size - 1;
    m_indexed = 0;
    for (const wxString& value : values)
    {
        const size_t hash = std::hash<wxString>()(value);
        Place(Slot{hash, static_cast<uint32_t>(m_indexed++)});
    }
}

void ValueIndex::Grow(size_t size)
{
    std::vector<Slot> old(size, Slot{0, kEmpty});
    old.swap(m_slots);
    m_mask = size - 1;
    for (const Slot& slot : old)
        if (slot.index != kEmpty)
            Place(slot);
}

void ValueIndex::Place(const Slot& slot)
{
    size_t at = slot.hash & m_mask;
    while (m_slots[at].index != kEmpty)
        at = (at + 1) & m_mask;
    m_slots[at] = slot;
}

TagTable::TagTable(const wxArrayString& names, const std::vector<wxArrayString>& lists) : m_names(names)
{
    for (const wxArrayString& list : lists)
        m_lists.emplace_back(list.begin(), list.end());
    // Names given here count as known, so NewNames returns only the ones added later.
    for (size_t k = 0; k < m_names.size(); ++k)
        m_positions.emplace(FoldCase(m_names[k]), k);
    m_known = m_names.size();
}

TagTable TagTable::Afresh()
{
    wxArrayString names;
    names.Add(kNoTagFilter);
    return TagTable(names, std::vector<wxArrayString>(1));
}

void TagTable::Add(const wxString& name, wxString& value)
{
    const size_t k = Position(name);
    if (k >= m_lists.size())
        m_lists.resize(k + 1);  // keep the pairing by position
    if (k >= m_seen.size())
        m_seen.resize(k + 1);
    m_seen[k].Add(m_lists[k], value);
}

wxArrayString TagTable::NewNames() const
{
    wxArrayString names;
    for (size_t k = m_known; k < m_names.size(); ++k)
        names.Add(m_names[k]);
    return names;
}

std::vector<wxArrayString> TagTable::TakeLists()
{
    std::vector<wxArrayString> lists(m_lists.size());
    for (size_t k = 0; k < m_lists.size(); ++k)
    {
        lists[k].reserve(m_lists[k].size());
        for (wxString& text : m_lists[k])
        {
            lists[k].Add(wxString());
            lists[k].Last().swap(text);
        }
        m_lists[k].clear();
    }
    return lists;
}

size_t TagTable::Position(const wxString& name)
{
    const auto known = m_exact.find(name);
    if (known != m_exact.end())
        return known->second;
    // The first spelling of a folded name keeps its position; only a new one appends the name and
    // an empty list.
    const auto found = m_positions.emplace(FoldCase(name), m_names.size());
    if (found.second)
    {
        m_names.Add(name);
        m_lists.resize(m_names.size());
    }
    // Each exact spelling is cached, so later calls with it skip the folding.
    m_exact.emplace(name, found.first->second);
    return found.first->second;
}
