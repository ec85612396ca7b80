/*
 * Picks what the program does from its command line, and gives the texts printed for it. Each
 * overload skips the program name and turns argv into wxStrings, narrow ones read as UTF-8. They
 * share one chooser.
 */
#include "commandline.h"

#ifndef DZZ_VERSION
#error "DZZ_VERSION, the program's version, comes from the build"
#endif

StartAction ChooseStartAction(const std::vector<wxString>& arguments)
{
    // Arguments are looked at in order, so "--version --help" prints the version. Unknown
    // arguments are ignored.
    for (const wxString& argument : arguments)
    {
        if (argument == wxS("--help"))
            return StartAction::PrintUsage;
        if (argument == wxS("--version"))
            return StartAction::PrintVersion;
    }
    return StartAction::Run;
}

StartAction ChooseStartAction(int argc, const char* const* argv)
{
    std::vector<wxString> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(wxString::FromUTF8(argv[i]));
    return ChooseStartAction(arguments);
}

StartAction ChooseStartAction(int argc, const wchar_t* const* argv)
{
    std::vector<wxString> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(wxString(argv[i]));
    return ChooseStartAction(arguments);
}

wxString UsageText()
{
    return wxString(L"Aufruf: duzedazizodava [--help | --version]\n"
                    L"Playlist-Editor f\u00fcr die Songsammlung eines Karaoke-Spiels.\n"
                    L"Ohne Option \u00f6ffnet sich das Fenster.\n"
                    L"\n"
                    L"  --help     diese Hilfe zeigen\n"
                    L"  --version  die Version zeigen\n");
}

wxString VersionText()
{
    // DZZ_VERSION must be a string literal of ASCII text given by the build; without it, the
    // #error above stops compilation.
    return wxS("duzedazizodava ") + wxString::FromAscii(DZZ_VERSION) + wxS("\n");
}

wxString NoDisplayMessage()
{
    return wxS("duzedazizodava: Keine grafische Anzeige gefunden.");
}
