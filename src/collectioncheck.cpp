/*
 * Checks playlist entries against the labels of one song load. A Collection folds each label's
 * letter case once into a set, so Contains and Missing are set lookups on the folded entry. Keys
 * builds a SongKeys on first use, grouping the labels by their SongKey. PlanRelink combines the
 * two by looking up each missing entry's key among the labels, and RelinkChange turns the rows the
 * user keeps into one ListChange.
 */
#include "collectioncheck.h"

#include <algorithm>

#include <wx/wxcrt.h>

#include "songkey.h"

// Each character is folded on its own with wxTolower, so the result always has the text's length
// and nothing besides case is normalised.
std::wstring EntryCompareForm(const wxString& text)
{
    std::wstring folded(text.wc_str(), text.length());
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(wxTolower(c));
    return folded;
}

namespace
{
// EntryCompareForm for many texts: the first 128 characters' lower case
// looked up, asked of the locale once.
class CaseFolder
{
public:
    // The locale is asked once per ASCII code here. Folding then matches EntryCompareForm only
    // while the locale stays the same as at construction.
    CaseFolder()
    {
        for (wchar_t c = 0; c < 128; ++c)
            m_ascii[c] = static_cast<wchar_t>(wxTolower(c));
    }

    std::wstring operator()(const wxString& text) const
    {
        std::wstring folded(text.wc_str(), text.length());
        for (wchar_t& c : folded)
            c = static_cast<unsigned>(c) < 128 ? m_ascii[c] : static_cast<wchar_t>(wxTolower(c));
        return folded;
    }

private:
    wchar_t m_ascii[128];
};
}

// Group numbers are handed out in order of first appearance. Example: keys k1, k2, k1 give m_group
// {0, 1, 0} and m_groupSize {2, 1}, so labels 0 and 2 are duplicates.
SongKeys::SongKeys(const std::vector<wxString>& labels)
{
    m_keys.reserve(labels.size());
    m_group.reserve(labels.size());
    std::unordered_map<std::string, size_t> groups;
    groups.reserve(labels.size());
    for (const wxString& label : labels)
    {
        m_keys.push_back(SongKey(label));
        // emplace inserts only a new key, with the next group number; for a known key, found.first
        // points at its existing group.
        const auto found = groups.emplace(m_keys.back(), m_groupSize.size());
        if (found.second)
            m_groupSize.push_back(0);
        ++m_groupSize[found.first->second];
        m_group.push_back(found.first->second);
    }
}

std::vector<size_t> SongKeys::Duplicates() const
{
    std::vector<size_t> positions;
    // Scanning i upward is what makes the positions ascending.
    for (size_t i = 0; i < m_keys.size(); ++i)
        if (IsDuplicate(i))
            positions.push_back(i);
    return positions;
}

const std::vector<size_t>& SongKeys::WithKey(const std::string& key) const
{
    static const std::vector<size_t> kNone;
    // The map is built on the first call only; each list gets its positions in ascending order.
    // The static kNone lets a missing key return a reference that stays valid.
    if (m_byKey.empty() && !m_keys.empty())
    {
        m_byKey.reserve(m_groupSize.size());
        for (size_t i = 0; i < m_keys.size(); ++i)
            m_byKey[m_keys[i]].push_back(i);
    }
    const auto found = m_byKey.find(key);
    return found == m_byKey.end() ? kNone : found->second;
}

wxString RelinkRowText(const RelinkRow& row)
{
    return row.from + wxString(L"  \u2192  ") + row.to;
}

wxString RelinkMessage(const RelinkPlan& plan)
{
    return wxString::Format(wxString(L"%lu fehlende Songs lassen sich eindeutig ersetzen.\n%lu fehlende Songs "
                                     L"haben keinen oder mehrere passende Songs und bleiben unver\u00e4ndert."),
                            static_cast<unsigned long>(plan.rows.size()), static_cast<unsigned long>(plan.unmatched));
}

wxString NoRelinkMessage()
{
    return wxString(L"F\u00fcr keinen fehlenden Song gibt es genau einen passenden Song.");
}

wxString WithMissingCount(const wxString& heading, size_t missing)
{
    // Example: "Party (12 Songs):" with 3 missing gives "Party (12 Songs, 3 fehlen):". A heading
    // that doesn't end in "):" is returned unchanged.
    if (missing == 0 || !heading.EndsWith(wxS("):")))
        return heading;
    return heading.substr(0, heading.length() - 2) +
           wxString::Format(wxS(", %lu fehlen):"), static_cast<unsigned long>(missing));
}

Collection::Collection(std::vector<wxString> labels) : m_labels(std::move(labels))
{
    const CaseFolder fold;
    m_present.reserve(m_labels.size());
    for (const wxString& label : m_labels)
        m_present.insert(fold(label));
}

bool Collection::Contains(const wxString& entry) const
{
    return m_present.count(EntryCompareForm(entry)) != 0;
}

std::vector<size_t> Collection::Missing(const std::vector<wxString>& entries) const
{
    const CaseFolder fold;
    std::vector<size_t> missing;
    for (size_t i = 0; i < entries.size(); ++i)
        if (m_present.count(fold(entries[i])) == 0)
            missing.push_back(i);
    return missing;
}

const SongKeys& Collection::Keys() const
{
    if (!m_keys)
        m_keys = std::make_unique<SongKeys>(m_labels);
    return *m_keys;
}

RelinkPlan Collection::PlanRelink(const std::vector<wxString>& entries) const
{
    RelinkPlan plan;
    // Missing is ascending, so the plan's rows are too.
    for (size_t i : Missing(entries))
    {
        const std::vector<size_t>& songs = Keys().WithKey(SongKey(entries[i]));
        const wxString* only = nullptr;
        bool several = false;
        for (size_t song : songs)
        {
            const wxString& label = m_labels[song];
            // The loop stops at the second label that differs beyond letter case. "Abba - X" and
            // "ABBA - x" count as one, and the first is offered. With no label, only stays null
            // and the entry counts as unmatched.
            if (!only)
                only = &label;
            else if (EntryCompareForm(label) != EntryCompareForm(*only))
            {
                several = true;
                break;
            }
        }
        if (only && !several)
            plan.rows.push_back(RelinkRow{i, entries[i], *only});
        else
            ++plan.unmatched;
    }
    return plan;
}

ListChange RelinkChange(const std::vector<wxString>& entries, const std::vector<RelinkRow>& chosen)
{
    // Holds every entry folded, so a replacement already in the list is found.
    std::unordered_set<std::wstring> present;
    present.reserve(entries.size());
    for (const wxString& entry : entries)
        present.insert(EntryCompareForm(entry));

    std::vector<RelinkRow> rows = chosen;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const RelinkRow& a, const RelinkRow& b) { return a.entry < b.entry; });
    std::vector<std::pair<size_t, wxString>> replacements;
    std::vector<size_t> removals;
    for (const RelinkRow& row : rows)
    {
        // A row whose position is out of range, or whose text changed since the plan, is skipped.
        if (row.entry >= entries.size() || entries[row.entry] != row.from)
            continue;
        // When the target is already present, or was placed by an earlier row, the entry is
        // removed instead. Example: two missing entries both relinking to "S" give one replacement
        // and one removal.
        if (present.insert(EntryCompareForm(row.to)).second)
            replacements.emplace_back(row.entry, row.to);
        else
            removals.push_back(row.entry);
    }
    return ListChange::Replace(entries, std::move(replacements), std::move(removals));
}
