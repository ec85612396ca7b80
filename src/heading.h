// The headings above the two lists.
#ifndef DUZEDAZIZODAVA_HEADING_H
#define DUZEDAZIZODAVA_HEADING_H

#include <wx/stattext.h>

// A heading takes the width of its column and never asks for more: a text
// longer than that is shown shortened inside its quoted name or value (see
// ShortenQuoted), whole in its tooltip. GetLabel() gives the whole text.
class Heading : public wxStaticText
{
public:
    Heading(wxWindow* parent, const wxString& label);

    void SetLabel(const wxString& label) override;
    wxString GetLabel() const override { return m_whole; }
    // the text as shown
    wxString Shown() const { return m_shown; }

private:
    void FitText();

    wxString m_whole;
    wxString m_shown;
};

#endif
