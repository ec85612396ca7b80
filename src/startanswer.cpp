/*
 * Turns a start action into text and delivers it: usage or version text goes to standard output,
 * or on Windows into a report box. Run has no text and yields 0 at once.
 */
#include "startanswer.h"

#ifdef __WINDOWS__
#include "report.h"
#else
#include <cstdio>
#endif

namespace
{
wxString Answer(StartAction action)
{
    switch (action)
    {
    case StartAction::PrintUsage:
        return UsageText();
    case StartAction::PrintVersion:
        return VersionText();
    case StartAction::Run:
        break;
    }
    return wxString();
}
}

int AnswerStartAction(StartAction action)
{
    const wxString answer = Answer(action);
    if (answer.empty())
        return 0;
#ifdef __WINDOWS__
    Report(answer.Strip(wxString::trailing));
    return 0;
#else
    // The result is 0 only when both the write and the flush succeed; a failed write gives 1.
    const bool written = std::fputs(answer.utf8_str().data(), stdout) >= 0;
    return std::fflush(stdout) == 0 && written ? 0 : 1;
#endif
}
