// What the command line asks for, and the texts written then. Display-free.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "commandline.h"
#include "startanswer.h"
#include "testutil.h"

// Each row gives the arguments after the program name and the action expected. Every row is
// checked through both the narrow and the wide overload of ChooseStartAction, so the two must
// agree. Only exact, case-sensitive "--help" and "--version" count, and they count in any
// position. With "--version --help" the version wins.
TEST(CommandLine, ChoosesWhatToDo)
{
    const struct
    {
        std::vector<const char*> arguments;
        StartAction action;
    } cases[] = {
        {{}, StartAction::Run},
        {{"--help"}, StartAction::PrintUsage},
        {{"--version"}, StartAction::PrintVersion},
        {{"--version", "--help"}, StartAction::PrintVersion},
        {{"egal", "--help"}, StartAction::PrintUsage},
        {{"--helper"}, StartAction::Run},
        {{"-help"}, StartAction::Run},
        {{"--HELP"}, StartAction::Run},
        {{""}, StartAction::Run},
    };
    for (const auto& c : cases)
    {
        std::vector<const char*> argv = {"duzedazizodava"};
        // wargv is filled only after wide is complete, because push_back may reallocate wide and
        // leave earlier c_str pointers dangling.
        std::vector<std::wstring> wide = {L"duzedazizodava"};
        std::string trace;
        for (const char* argument : c.arguments)
        {
            argv.push_back(argument);
            wide.push_back(U8(argument).ToStdWstring());
            trace += std::string(argument) + " ";
        }
        // Names the failing row in the test output. The row with an empty argument shows as a
        // single space.
        SCOPED_TRACE(trace);
        std::vector<const wchar_t*> wargv;
        for (const std::wstring& w : wide)
            wargv.push_back(w.c_str());
        EXPECT_EQ(ChooseStartAction(static_cast<int>(argv.size()), argv.data()), c.action);
        EXPECT_EQ(ChooseStartAction(static_cast<int>(wargv.size()), wargv.data()), c.action);
    }
    // the program's name alone, as a start from a launcher gives it
    const char* name[] = {"--help"};
    // An argc of 1 means only element 0, the program name, is passed, so its "--help" is never
    // read as an option.
    EXPECT_EQ(ChooseStartAction(1, name), StartAction::Run);
}

TEST(CommandLine, Texts)
{
    const std::string usage = UsageText().utf8_string();
    // rfind at position 0 finds a match only if the usage text starts with that phrase.
    EXPECT_EQ(usage.rfind("Aufruf: duzedazizodava", 0), 0u) << usage;
    EXPECT_NE(usage.find("--help"), std::string::npos);
    EXPECT_NE(usage.find("--version"), std::string::npos);
    EXPECT_EQ(usage.back(), '\n');

    const std::string version = VersionText().utf8_string();
    // regex_match needs the whole text to match: the name, a dotted numeric version such as
    // "1.2.3", and exactly one final newline.
    EXPECT_TRUE(std::regex_match(version, std::regex("duzedazizodava [0-9]+(\\.[0-9]+)*\n"))) << version;

    EXPECT_EQ(NoDisplayMessage(), wxS("duzedazizodava: Keine grafische Anzeige gefunden."));
}

#ifdef __WINDOWS__
// A program with a window has no standard output there: the answers come in
// a report box. (On Linux the program itself is run: commandline_test.sh.)
TEST(CommandLine, AnswersInAReportBox)
{
    int code = -1;
    // The box shows the text without its trailing newline, hence Strip. Both answers give exit
    // code 0.
    wxTEST_DIALOG(code = AnswerStartAction(StartAction::PrintUsage),
                  ExpectReport(UsageText().Strip(wxString::trailing)));
    EXPECT_EQ(code, 0);
    wxTEST_DIALOG(code = AnswerStartAction(StartAction::PrintVersion),
                  ExpectReport(VersionText().Strip(wxString::trailing)));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(AnswerStartAction(StartAction::Run), 0);
}
#endif
