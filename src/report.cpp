/*
 * Shows a text in an OK-only message box, with the default caption when given none.
 */
#include "report.h"

#include <wx/msgdlg.h>

void Report(const wxString& text, const wxString& caption)
{
    wxMessageBox(text, caption.empty() ? wxASCII_STR(wxMessageBoxCaptionStr) : caption,
                 wxOK | wxCENTRE | wxICON_NONE, nullptr);
}
