// Starting wxWidgets for the programs that drive the main window without a
// user: the tests, the screenshot and the benchmark.
#ifndef DUZEDAZIZODAVA_TOOLAPP_H
#define DUZEDAZIZODAVA_TOOLAPP_H

#include <cstdio>
#include <cstdlib>

#include <wx/modalhook.h>
#include <wx/wx.h>

#include "language.h"

// Decodes files, sorts and speaks like the program does, and opens no
// window of its own.
class ToolApp : public wxApp
{
public:
    bool OnInit() override
    {
        UseEnvironmentEncoding();
        UseGermanTexts();
        return true;
    }
};

// Answers every modal dialog with OK, so that no report box waits for a user.
class AnswerAll : public wxModalDialogHook
{
protected:
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};

// False when the toolkit cannot start; then it has said which display it
// could not open, so that a lost virtual display is told from a failure.
inline bool StartToolApp(int& argc, char** argv)
{
    AskForGermanTexts();
    wxApp::SetInstance(new ToolApp);
    if (wxEntryStart(argc, argv) && wxTheApp->CallOnInit())
        return true;
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "cannot start wxWidgets: cannot open the display DISPLAY=%s\n",
                 display ? display : "(not set)");
    return false;
}

#endif
