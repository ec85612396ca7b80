// Undo and redo for a one-line text field, without the control: the
// toolkit's field on GTK keeps no history of its own.
#ifndef DUZEDAZIZODAVA_TEXTUNDO_H
#define DUZEDAZIZODAVA_TEXTUNDO_H

#include <cstddef>
#include <deque>

#include <wx/string.h>

class TextUndo
{
public:
    // What the field shows after an undo or redo: the text, and the caret
    // where the change was.
    struct Shown
    {
        wxString value;
        long caret;
    };

    explicit TextUndo(size_t depth = 100);

    // The field holds this, with no step to take back.
    void Reset(const wxString& value);

    // The user changed the field to value. Characters typed one after the
    // other at one place are one step, up to a blank; any other change is a
    // step of its own. Whatever could be redone is gone.
    void Changed(const wxString& value);

    bool CanUndo() const { return m_position > 0; }
    bool CanRedo() const { return m_position + 1 < m_states.size(); }

    // Where the field goes; where it is when there is no step.
    Shown Undo();
    Shown Redo();

    const wxString& Value() const { return m_states[m_position].value; }

private:
    struct State
    {
        wxString value;
        size_t start;  // where the change that led here began
        size_t end;    // and ended
    };

    size_t m_depth;
    std::deque<State> m_states;
    size_t m_position = 0;
    // the current state was reached by typing, which may go on
    bool m_typing = false;
};

#endif
