// Undo and redo for the entries of the playlist list, without the controls.
#ifndef DUZEDAZIZODAVA_PLAYLISTHISTORY_H
#define DUZEDAZIZODAVA_PLAYLISTHISTORY_H

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

#include <wx/string.h>

// One change of the list, holding only the entries it touches: the entries
// taken out, by their positions in the list before, and the entries put in,
// by their positions in the list after; both ascending. A replaced entry is
// one taken out and one put in.
struct ListChange
{
    std::vector<std::pair<size_t, wxString>> removed;
    std::vector<std::pair<size_t, wxString>> inserted;

    bool empty() const
    {
        return removed.empty() && inserted.empty();
    }

    // The change that takes this one back.
    ListChange Inverse() const;

    // Takes out the removed entries, then puts in the inserted ones.
    void ApplyTo(std::vector<wxString>& list) const;

    // The texts appended at the end of the list.
    static ListChange Append(const std::vector<wxString>& list, const std::vector<wxString>& texts);
    // The entries at these positions (any order, repeats ignored) taken out.
    static ListChange Remove(const std::vector<wxString>& list, std::vector<size_t> positions);
    // Entries replaced in place by other texts, and others taken out.
    static ListChange Replace(const std::vector<wxString>& list,
                              std::vector<std::pair<size_t, wxString>> replacements,
                              std::vector<size_t> removals);
};

// The steps of one playlist since it was loaded or made. Marks are no part
// of it. The list itself is the caller's: Record takes a change already
// made, Undo and Redo return the change the caller then makes.
class PlaylistHistory
{
public:
    explicit PlaylistHistory(size_t depth = 500);

    // A list just loaded or made: no steps, and the list as it is counts as
    // saved.
    void Clear();

    // One step; an empty change is none. Whatever could be redone is gone.
    void Record(ListChange change);

    bool CanUndo() const
    {
        return m_position > 0;
    }
    bool CanRedo() const
    {
        return m_position < m_steps.size();
    }

    // The change that undoes the last step, or redoes the last step undone;
    // empty when there is none.
    ListChange Undo();
    ListChange Redo();

    // The list as it is now is in its file.
    void MarkSaved();
    // The file holds none of the states the history can reach (a save that
    // left entries out).
    void ForgetSaved();

    // Whether the list differs from the state in its file.
    bool IsChanged() const
    {
        return m_saved != m_position;
    }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    size_t m_depth;
    std::deque<ListChange> m_steps;
    size_t m_position = 0;  // steps done; the ones after it can be redone
    size_t m_saved = 0;     // the step count of the saved state, or kNone
};

#endif
