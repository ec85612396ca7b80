// Shortening a text to a width, display-free: the width of a text is asked
// of the caller.
#ifndef DUZEDAZIZODAVA_SHORTEN_H
#define DUZEDAZIZODAVA_SHORTEN_H

#include <functional>

#include <wx/string.h>

// The text as it fits into room: whole if it fits; otherwise the part
// between its first and last double quote is shortened in its middle with
// "…", as little as needed, so that everything outside the quotes stays
// whole. A text without such a part, or one that does not fit even with
// the quoted part down to "…", is shortened at its end.
wxString ShortenQuoted(const wxString& text, int room, const std::function<int(const wxString&)>& width);

#endif
