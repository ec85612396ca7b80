// A search field that answers every change of its text at once.
#ifndef DUZEDAZIZODAVA_SEARCHFIELD_H
#define DUZEDAZIZODAVA_SEARCHFIELD_H

#include <wx/srchctrl.h>

// On GTK the field is GTK's search entry, which starts a timer of 150 ms on
// every change that does not empty it, to send a signal of its own that
// nothing here listens to; until that runs, the event loop is not idle, and
// a list searched as the text changes seems to answer late. This field
// leaves out the entry's own handling of a change, timer and all, and shows
// or hides the cancel button itself, as that handling would. Elsewhere it is
// the toolkit's search control.
class SearchField : public wxSearchCtrl
{
public:
    SearchField(wxWindow* parent, wxWindowID id);
    ~SearchField() override;

#ifdef __WXGTK__
private:
    static void Changed(struct _GtkEditable* editable, SearchField* self);
#endif
};

#endif
