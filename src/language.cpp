#include "language.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <wx/intl.h>
#include <wx/log.h>
#include <wx/translation.h>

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
    translations->SetLanguage(wxLANGUAGE_GERMAN);
    translations->AddStdCatalog();
    wxTranslations::Set(translations);
}
