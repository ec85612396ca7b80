// Entry point; everything else lives in the core library. The command line
// is looked at before the toolkit starts, so that --help and --version open
// no window.
#include <cstdio>

#include "commandline.h"
#include "language.h"
#include "main.h"
#include "startanswer.h"

#ifdef __WINDOWS__
#include <wx/msw/wrapwin.h>
#include <shellapi.h>
#endif

wxIMPLEMENT_APP_NO_MAIN(MyApp);

#ifdef __WINDOWS__
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show)
{
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    const StartAction action = argv ? ChooseStartAction(argc, argv) : StartAction::Run;
    ::LocalFree(argv);
    if (action == StartAction::Run)
        return wxEntry(instance, previous, nullptr, show);

    // the answer comes in a report box, which needs the toolkit but no window
    AskForGermanTexts();
    if (!wxEntryStart(instance, previous, nullptr, show))
        return 1;
    UseGermanTexts();
    const int code = AnswerStartAction(action);
    wxEntryCleanup();
    return code;
}
#else
namespace
{
// Says in German when there is no display, instead of the toolkit's English
// complaint, which it logs while starting.
class ProgramApp : public MyApp
{
public:
    bool Initialize(int& argc, wxChar** argv) override
    {
        wxLogNull quiet;
        if (MyApp::Initialize(argc, argv))
            return true;
        s_noDisplay = true;
        return false;
    }
    static inline bool s_noDisplay = false;
};
}

int main(int argc, char** argv)
{
    const StartAction action = ChooseStartAction(argc, argv);
    if (action != StartAction::Run)
        return AnswerStartAction(action);

    AskForGermanTexts();
    wxApp::SetInstance(new ProgramApp);
    const int code = wxEntry(argc, argv);
    if (ProgramApp::s_noDisplay)
    {
        std::fprintf(stderr, "%s\n", NoDisplayMessage().utf8_str().data());
        return 1;
    }
    return code;
}
#endif
