/*
 * Undo history for the playlist entries. ListChange records a change only by the entries it
 * touches: Inverse swaps the removed and inserted entries, ApplyTo carries out a change in one
 * pass, and Append, Remove and Replace build a change from the list as it was before.
 * PlaylistHistory keeps a bounded deque of steps with two counts, m_position and m_saved. Record
 * drops the steps that could be redone, Undo returns the inverse of the step before m_position,
 * and Redo returns the step at m_position; the caller applies what they return.
 */
#include "playlisthistory.h"

#include <algorithm>

ListChange ListChange::Inverse() const
{
    ListChange inverse;
    inverse.removed = inserted;
    inverse.inserted = removed;
    return inverse;
}

void ListChange::ApplyTo(std::vector<wxString>& list) const
{
    // one pass, so that taking thousands of entries out stays linear
    std::vector<wxString> out;
    // std::min keeps the estimate from wrapping below zero when removed has more entries than the
    // list.
    out.reserve(list.size() - std::min(list.size(), removed.size()) + inserted.size());
    auto gone = removed.begin();
    auto in = inserted.begin();
    const auto putIn = [&] {
        // Each inserted entry goes in once out has grown to its after-position. For [A,B,C] with B
        // removed at 1 and X inserted at 1: A goes in, B is skipped, then at C, out has size 1, so
        // X goes in before C, giving A,X,C.
        while (in != inserted.end() && in->first <= out.size())
            out.push_back((in++)->second);
    };
    for (size_t i = 0; i < list.size(); ++i)
    {
        // This relies on removed being ascending, as the builders produce it.
        if (gone != removed.end() && gone->first == i)
        {
            ++gone;
            continue;
        }
        putIn();
        out.push_back(std::move(list[i]));
    }
    putIn();
    // Inserted positions past the end are appended in their order.
    for (; in != inserted.end(); ++in)
        out.push_back(in->second);
    list.swap(out);
}

ListChange ListChange::Append(const std::vector<wxString>& list, const std::vector<wxString>& texts)
{
    ListChange change;
    change.inserted.reserve(texts.size());
    for (size_t k = 0; k < texts.size(); ++k)
        change.inserted.emplace_back(list.size() + k, texts[k]);
    return change;
}

ListChange ListChange::Remove(const std::vector<wxString>& list, std::vector<size_t> positions)
{
    return Replace(list, {}, std::move(positions));
}

ListChange ListChange::Replace(const std::vector<wxString>& list,
                               std::vector<std::pair<size_t, wxString>> replacements,
                               std::vector<size_t> removals)
{
    // Once sorted, a duplicate position in removals counts once. For one position with several
    // replacements, only the first given is used: the loop moves past the others at the next
    // index.
    std::sort(removals.begin(), removals.end());
    removals.erase(std::unique(removals.begin(), removals.end()), removals.end());
    std::stable_sort(replacements.begin(), replacements.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    ListChange change;
    auto removal = removals.begin();
    auto replacement = replacements.begin();
    size_t removedBefore = 0;
    for (size_t i = 0; i < list.size(); ++i)
    {
        while (removal != removals.end() && *removal < i)
            ++removal;
        while (replacement != replacements.end() && replacement->first < i)
            ++replacement;
        // Removal wins over replacement at the same position, and positions beyond the list are
        // ignored.
        if (removal != removals.end() && *removal == i)
        {
            change.removed.emplace_back(i, list[i]);
            ++removedBefore;
        }
        else if (replacement != replacements.end() && replacement->first == i)
        {
            // A replacement by the same text records nothing, so an unchanged edit leaves an empty
            // change that Record ignores.
            if (replacement->second != list[i])
            {
                change.removed.emplace_back(i, list[i]);
                // The inserted position counts in the list after, so removals before i are
                // subtracted: removing 1 and replacing 3 by Y gives Y inserted at 2.
                change.inserted.emplace_back(i - removedBefore, replacement->second);
            }
        }
    }
    return change;
}

// A depth of zero is raised to one.
PlaylistHistory::PlaylistHistory(size_t depth) : m_depth(std::max<size_t>(depth, 1)) {}

void PlaylistHistory::Clear()
{
    m_steps.clear();
    m_position = 0;
    m_saved = 0;
}

void PlaylistHistory::Record(ListChange change)
{
    if (change.empty())
        return;
    // The steps that could be redone are dropped.
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_position), m_steps.end());
    // If the saved state lay among the dropped steps, it can no longer be reached.
    if (m_saved != kNone && m_saved > m_position)
        m_saved = kNone;
    m_steps.push_back(std::move(change));
    ++m_position;
    if (m_steps.size() > m_depth)
    {
        m_steps.pop_front();
        --m_position;
        // Dropping the oldest step shifts every count down by one. A saved state at 0 was the
        // state before that step, and it is now out of reach.
        m_saved = m_saved == 0 || m_saved == kNone ? kNone : m_saved - 1;
    }
}

ListChange PlaylistHistory::Undo()
{
    if (!CanUndo())
        return {};
    // m_position is lowered first, so the step undone is the last one done.
    return m_steps[--m_position].Inverse();
}

ListChange PlaylistHistory::Redo()
{
    if (!CanRedo())
        return {};
    return m_steps[m_position++];
}

void PlaylistHistory::MarkSaved()
{
    m_saved = m_position;
}

void PlaylistHistory::ForgetSaved()
{
    m_saved = kNone;
}
