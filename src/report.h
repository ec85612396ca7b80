// The message boxes that tell the user how something went: one OK button,
// no icon, centred.
#ifndef DUZEDAZIZODAVA_REPORT_H
#define DUZEDAZIZODAVA_REPORT_H

#include <wx/string.h>

// With the toolkit's default caption unless one is given.
void Report(const wxString& text, const wxString& caption = wxString());

#endif
