#include "language.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

#ifdef __WXMSW__
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace
{
// Windows labels the buttons of a message box in the system's language; the
// toolkit's own labels come from its German catalogue.
class GermanMessageButtons : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog))
        {
            const long style = message->GetMessageDialogStyle();
            if ((style & wxYES_NO) && (style & wxCANCEL))
                message->SetYesNoCancelLabels(wxID_YES, wxID_NO, wxID_CANCEL);
            else if (style & wxYES_NO)
                message->SetYesNoLabels(wxID_YES, wxID_NO);
            else if (style & wxCANCEL)
                message->SetOKCancelLabels(wxID_OK, wxID_CANCEL);
            else
                message->SetOKLabel(wxID_OK);
        }
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};
}
#endif

void UseEnvironmentEncoding()
{
    std::setlocale(LC_CTYPE, "");
}

void AskForGermanTexts()
{
#ifdef __UNIX__
    setenv("LANGUAGE", "de", 1);
#endif
}

void UseGermanTexts()
{
    std::setlocale(LC_COLLATE, "");
#ifdef __UNIX__
    // gettext ignores LANGUAGE while messages are in the C locale; C.UTF-8
    // lets it look German texts up and changes nothing else
    const char* messages = std::setlocale(LC_MESSAGES, "");
    if (!messages || !std::strcmp(messages, "C") || !std::strcmp(messages, "POSIX"))
        std::setlocale(LC_MESSAGES, "C.UTF-8");
#endif
    // a missing catalogue leaves the toolkit's English texts, without a word
    wxLogNull quiet;
    wxTranslations* translations = new wxTranslations;
#ifdef __WINDOWS__
    // the catalogue is one of the program's resources there
    translations->SetLoader(new wxResourceTranslationsLoader);
#endif
    translations->SetLanguage(wxLANGUAGE_GERMAN);
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
#ifdef __WXMSW__
    static GermanMessageButtons buttons;
    static bool registered = false;
    if (!registered)
        buttons.Register();
    registered = true;
#endif
}
