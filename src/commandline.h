// What the program does with its command line, and what it writes then.
// Without the controls.
#ifndef DUZEDAZIZODAVA_COMMANDLINE_H
#define DUZEDAZIZODAVA_COMMANDLINE_H

#include <string>
#include <vector>

#include <wx/string.h>

enum class StartAction
{
    Run,           // open the window
    PrintUsage,    // --help
    PrintVersion,  // --version
};

// Arguments after the program's name; the first option named decides,
// anything else leaves the program to start as usual.
StartAction ChooseStartAction(const std::vector<wxString>& arguments);
StartAction ChooseStartAction(int argc, const char* const* argv);
StartAction ChooseStartAction(int argc, const wchar_t* const* argv);

// Each ends with a line break.
wxString UsageText();
wxString VersionText();

// For standard error when there is no display to open the window on.
wxString NoDisplayMessage();

#endif
