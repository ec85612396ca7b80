/*
 * Keeps a deque of field texts with a current position. Changed appends a state, or rewrites the
 * current one while typing goes on. Undo and Redo move the position and give back the text with
 * the caret at the start or end of the change stepped over. Each state records the span its change
 * covered, found by trimming what the old and new text share at both ends.
 */
#include "textundo.h"

#include <algorithm>

#include <wx/crt.h>

TextUndo::TextUndo(size_t depth) : m_depth(std::max<size_t>(depth, 1))
{
    Reset(wxString());
}

void TextUndo::Reset(const wxString& value)
{
    m_states.clear();
    m_states.push_back(State{value, value.length(), value.length()});
    m_position = 0;
    m_typing = false;
}

void TextUndo::Changed(const wxString& value)
{
    const wxString& before = Value();
    if (value == before)
        return;
    // the part that changed: what both share at the front and at the back
    // is left out
    size_t start = 0;
    while (start < before.length() && start < value.length() && before[start] == value[start])
        ++start;
    size_t back = 0;
    // Bounded by what is left after the shared front, so the two trimmed ends never overlap: "aa"
    // to "aaa" gives start 2, back 0, end 3, which counts as one character typed.
    while (back < before.length() - start && back < value.length() - start &&
           before[before.length() - 1 - back] == value[value.length() - 1 - back])
        ++back;
    const size_t end = value.length() - back;
    const bool oneTyped = value.length() == before.length() + 1 && end == start + 1;
    const bool word = oneTyped && !wxIsspace(value[start]);
    if (word && m_typing && start == m_states[m_position].end)
    {
        m_states[m_position].value = value;
        m_states[m_position].end = end;
        return;
    }
    m_states.erase(m_states.begin() + static_cast<std::ptrdiff_t>(m_position) + 1, m_states.end());
    m_states.push_back(State{value, start, end});
    ++m_position;
    // depth + 1 states hold depth steps to undo; the oldest goes and the position follows it.
    if (m_states.size() > m_depth + 1)
    {
        m_states.pop_front();
        --m_position;
    }
    m_typing = word;
}

TextUndo::Shown TextUndo::Undo()
{
    m_typing = false;
    size_t caret = Value().length();
    if (CanUndo())
    {
        caret = m_states[m_position].start;
        --m_position;
    }
    return Shown{Value(), static_cast<long>(std::min(caret, Value().length()))};
}

TextUndo::Shown TextUndo::Redo()
{
    m_typing = false;
    if (CanRedo())
        ++m_position;
    return Shown{Value(), static_cast<long>(m_states[m_position].end)};
}
