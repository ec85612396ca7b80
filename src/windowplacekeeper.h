// The main window comes back where the user left it: the stored place is
// put on the window when it is made, and the place it has at a close that
// goes ahead is stored.
#ifndef DUZEDAZIZODAVA_WINDOWPLACEKEEPER_H
#define DUZEDAZIZODAVA_WINDOWPLACEKEEPER_H

#include <optional>

#include <wx/gdicmn.h>

#include "windowplace.h"

class wxTopLevelWindow;
class wxEvent;

class WindowPlaceKeeper
{
public:
    // Made once the window has its minimum size and before it is shown; a
    // stored place that is off every screen or below the minimum leaves the
    // window as it was made.
    explicit WindowPlaceKeeper(wxTopLevelWindow* window);
    ~WindowPlaceKeeper();
    WindowPlaceKeeper(const WindowPlaceKeeper&) = delete;
    WindowPlaceKeeper& operator=(const WindowPlaceKeeper&) = delete;

    // Stores the place now; a window that was never shown stores nothing,
    // and a file that cannot be written is passed over in silence.
    void Remember() const;

    // Puts the stored place on the window again, if one was used.
    void PutBack();

private:
    void Follow(wxEvent& event);
    void OnMaximize(wxEvent& event);

    wxTopLevelWindow* m_window;
    std::optional<WindowPlace> m_restored;
    // the size and place it had when last neither maximised nor iconised,
    // and the one before, for a toolkit that tells of the maximising only
    // after the new size
    wxRect m_normal;
    wxRect m_before;
};

#endif
