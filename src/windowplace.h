// Where the main window was: kept in a small settings file of its own
// between runs. Without the controls.
#ifndef DUZEDAZIZODAVA_WINDOWPLACE_H
#define DUZEDAZIZODAVA_WINDOWPLACE_H

#include <optional>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

struct WindowPlace
{
    wxRect rect;  // the size and position it has when not maximised
    bool maximized = false;
};

// duzedazizodava/fenster.ini in $XDG_CONFIG_HOME (~/.config when unset) on
// Linux, DuzedaziZodava\fenster.ini in %APPDATA% on Windows; empty when
// there is no such folder.
wxString WindowPlaceFile();

// The stored place; none when the file is missing, unreadable or incomplete.
// Says nothing either way.
std::optional<WindowPlace> ReadWindowPlace();
// Stores the place, making the folder if need be; false when that fails,
// which is said nowhere.
bool WriteWindowPlace(const WindowPlace& place);

// Whether a place can be used on these screens: not smaller than the
// minimum, and the top of the window (where it is grabbed) well on one of
// them.
bool IsUsablePlace(const WindowPlace& place, const std::vector<wxRect>& screens, const wxSize& minimum);

#endif
