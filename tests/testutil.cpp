/*
 * Provides the helpers the tests share: scratch folders that remove themselves, reading and
 * writing files as bytes, and per platform making links, unreadable files, named pipes and files
 * extended to a size. RunInChild runs a piece of work in a separate process and reports its exit
 * code and memory in kilobytes; on POSIX it forks, on Windows it starts the test binary again for
 * the current test only, and an environment variable tells that process which call to run. Under
 * Wine, links and folder removal go to the host's programs. FrameTest builds the main window in a
 * scratch working folder and sends it command and choice events.
 */
#include "testutil.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include <wx/dir.h>
#include <wx/filename.h>

#ifdef _WIN32
#include <wx/msw/wrapwin.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "main.h"
#include "windowplace.h"

// Converts UTF-8 literals to wxStrings for comparing with Items and Checked.
std::vector<wxString> W(std::initializer_list<const char*> texts)
{
    std::vector<wxString> out;
    for (const char* t : texts)
        out.push_back(U8(t));
    return out;
}

#ifndef _WIN32
// Forks; the child ends with work's return value, or 125 when it cannot drop its ids, and the
// parent gets the exit code, or 128 plus the signal number when a signal ended the child, together
// with memory figures.
ChildOutcome RunInChild(const std::function<int()>& work, bool asNobody, unsigned seconds)
{
    ChildOutcome outcome;
    {
        // what the child starts with: the parent's resident pages
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        long size = 0;
        long pages = 0;
        // The second field of statm is the count of resident pages.
        if (!statm || std::fscanf(statm, "%ld %ld", &size, &pages) != 2)
            ADD_FAILURE() << "cannot read /proc/self/statm";
        if (statm)
            std::fclose(statm);
        // Example: 5000 resident pages of 4 KB give startKb 20000.
        outcome.startKb = pages * (sysconf(_SC_PAGESIZE) / 1024);
    }
    const pid_t child = fork();
    if (child < 0)
    {
        ADD_FAILURE() << "cannot fork";
        return outcome;
    }
    if (child == 0)
    {
        // A child still running after seconds is ended by SIGALRM, reported as 128 + 14 = 142 on
        // Linux.
        alarm(seconds);
        // Only a process running as root changes to the ids 65534; otherwise the work runs with
        // the same ids as the parent.
        if (asNobody && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(125);
        // _exit ends the child without the parent's exit handlers or the rest of the test.
        _exit(work());
    }
    int status = 0;
    rusage usage{};
    // wait4 also fills usage, whose ru_maxrss is the child's peak resident size, in kilobytes on
    // Linux.
    if (wait4(child, &status, 0, &usage) != child)
    {
        ADD_FAILURE() << "lost the child process";
        return outcome;
    }
    outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.peakKb = usage.ru_maxrss;
    return outcome;
}
#else
namespace
{
// Set in the child: the test, the call of RunInChild to run, and the file
// for its memory figures.
const wchar_t kChildRole[] = L"DZZ_TEST_CHILD";

// Declared here because the child branch of RunInChild calls it and its definition stands further
// down.
void RemoveScratchDirs();

// The working set now or at its peak, in kilobytes; 0 when the figures cannot be read.
long ResidentKb(bool peak)
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    return static_cast<long>((peak ? counters.PeakWorkingSetSize : counters.WorkingSetSize) / 1024);
}
}

ChildOutcome RunInChild(const std::function<int()>& work, bool, unsigned seconds)
{
    // The calls are numbered within each test and the count restarts when the test changes, so the
    // rerun process can pick out the same call by its number.
    static std::string s_test;
    static int s_calls = 0;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string test = std::string(info->test_suite_name()) + "." + info->name();
    if (test != s_test)
    {
        s_test = test;
        s_calls = 0;
    }
    const int call = ++s_calls;
    ChildOutcome outcome;

    wchar_t role[1024];
    if (GetEnvironmentVariableW(kChildRole, role, 1024) > 0)
    {
        // the child: runs the work of its call only and ends there, with
        // the scratch folders of its run removed
        wchar_t* rest = nullptr;
        const long wanted = std::wcstol(role, &rest, 10);
        // The variable holds "<call> <result file>"; for a call with another number the child
        // returns an empty outcome and goes on to the next call.
        if (wanted != call || *rest != L' ')
            return outcome;
        const long start = ResidentKb(false);
        const int code = work();
        if (std::FILE* out = _wfopen(rest + 1, L"w"))
        {
            std::fprintf(out, "%ld %ld\n", start, ResidentKb(true));
            std::fclose(out);
        }
        std::fflush(nullptr);
        RemoveScratchDirs();
        // Ends at once with work's code, skipping the rest of the test and its destructors, hence
        // the removal of the scratch folders just before.
        TerminateProcess(GetCurrentProcess(), static_cast<UINT>(code));
    }

    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    // The result file is named after the parent's process id and the call's number, so calls and
    // parallel runs do not share one.
    const std::wstring result =
        std::wstring(folder) + L"dzz-child-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(call);
    // Set only for the child to inherit, and cleared right after CreateProcessW.
    SetEnvironmentVariableW(kChildRole, (std::to_wstring(call) + L" " + result).c_str());
    std::wstring command = L"\"" + std::wstring(exe) + L"\" --gtest_color=no --gtest_filter=" +
                           wxString::FromUTF8(test.c_str()).ToStdWstring();
    // An inheritable handle to NUL swallows the child's standard output; its input and error are
    // those of the parent.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE quiet = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                     OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = quiet;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(exe, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                        &process);
    SetEnvironmentVariableW(kChildRole, nullptr);
    CloseHandle(quiet);
    if (!started)
    {
        ADD_FAILURE() << "cannot start the child process";
        return outcome;
    }
    if (WaitForSingleObject(process.hProcess, seconds * 1000) == WAIT_TIMEOUT)
    {
        // A child still running when the time is up is ended with 128 + 14, the code the alarm
        // gives on the fork path.
        TerminateProcess(process.hProcess, 128 + 14);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    outcome.code = static_cast<int>(code);
    // Without a result file startKb and peakKb stay as ChildOutcome set them.
    if (std::FILE* in = _wfopen(result.c_str(), L"r"))
    {
        if (std::fscanf(in, "%ld %ld", &outcome.startKb, &outcome.peakKb) != 2)
            ADD_FAILURE() << "no memory figures from the child process";
        std::fclose(in);
        DeleteFileW(result.c_str());
    }
    return outcome;
}
#endif

// Example: PlaylistHeader("X", 2) contains the line #Playlist "X" with 2 Songs. and ends with
// #Name: X and #Songs:.
std::string PlaylistHeader(const std::string& name, int count)
{
    return "######################################\n#Cantavo Playlist Format v1.0\n#Playlist \"" + name +
           "\" with " + std::to_string(count) +
           " Songs.\n#Erstellt mit Cantavo DuzedaziZodava\n######################################\n#Name: " + name +
           "\n#Songs:\n";
}

// Expects the delete question for the named playlist and answers it with answer, such as wxID_YES.
ExpectMessage DeleteQuestion(const char* name, int answer)
{
    return ExpectMessage(wxS("Soll die Playlist ") + U8(name) +
                             U8(" wirklich gel\xc3\xb6scht werden? \nDie Datei wird dabei unwiederruflich von der "
                                "Festplatte entfernt!"),
                         wxS("Wirklich entfernen?"), wxYES_NO | wxICON_QUESTION | wxNO_DEFAULT, answer);
}

// Names a dialog in a failure message: a message box by its text, any other dialog by its title.
std::string DescribeDialog(wxDialog* dialog)
{
    if (auto* message = dynamic_cast<wxMessageDialog*>(dialog))
        return "message box \"" + std::string(message->GetMessage().utf8_str().data()) + "\"";
    return std::string(dialog->GetClassInfo()->GetClassName() ? "dialog " : "dialog ") +
           std::string(dialog->GetTitle().utf8_str().data());
}

#ifdef _WIN32
namespace
{
// The handles MakeUnreadable keeps, with the paths they hold.
std::vector<std::pair<wxString, HANDLE>>& Locks()
{
    // A function-local static, so the handles stay open until RemoveFolder closes them.
    static std::vector<std::pair<wxString, HANDLE>> locks;
    return locks;
}

// Wine's own functions, there only
template <class Function>
Function WineFunction(const wchar_t* module, const char* name)
{
    // GetProcAddress gives null outside Wine; the cast through void (*)() turns its result into
    // the wanted function type.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(module), name)));
}

// The host system's name of a Windows path, under Wine.
std::string UnixPath(const wxString& path)
{
    using ToUnix = char* (__cdecl*)(const wchar_t*);
    const auto toUnix = WineFunction<ToUnix>(L"kernel32.dll", "wine_get_unix_file_name");
    // The name comes back in memory of the process heap, freed with HeapFree after copying.
    char* unix = toUnix ? toUnix(path.wc_str()) : nullptr;
    if (!unix)
        return std::string();
    const std::string out = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return out;
}

// Runs a program of the host system under Wine and waits for it.
bool RunOnHost(std::vector<std::string> args)
{
    using Spawn = long(__stdcall*)(char* const*, int);
    const auto spawn = WineFunction<Spawn>(L"ntdll.dll", "__wine_unix_spawnvp");
    if (!spawn)
        return false;
    // argv points into args, which is taken by value and so outlives the call; the list ends with
    // a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    // Only a return of 0 from the spawn call counts as success.
    return spawn(argv.data(), 1) == 0;
}

bool IsAbsoluteWindowsPath(const wxString& path)
{
    // A drive path such as "C:\a" or a path starting with two backslashes counts; "sub\x" does
    // not, nor does a bare "C:".
    return (path.length() > 2 && path[1] == wxS(':')) || path.StartsWith(wxS("\\\\"));
}

// The scratch folders that exist, so that a child process that ends
// without its destructors can remove them.
std::vector<wxString>& LiveScratchDirs()
{
    static std::vector<wxString> live;
    return live;
}

// Handles from MakeUnreadable are opened with no sharing and would block the removal, so those
// inside the folder are closed first; both separators are matched.
void RemoveFolder(const wxString& path)
{
    auto& locks = Locks();
    for (auto it = locks.begin(); it != locks.end();)
    {
        if (it->first.StartsWith(path + wxS("\\")) || it->first.StartsWith(path + wxS("/")))
        {
            CloseHandle(it->second);
            it = locks.erase(it);
        }
        else
            ++it;
    }
    if (UnderWine())
    {
        // links are the host's, and the toolkit would follow them
        const std::string unix = UnixPath(path);
        if (!unix.empty() && RunOnHost({"/bin/rm", "-rf", unix}))
            return;
    }
    // Used when not under Wine, or when the host's rm cannot run.
    wxFileName::Rmdir(path, wxPATH_RMDIR_RECURSIVE);
}

void RemoveScratchDirs()
{
    for (const wxString& path : LiveScratchDirs())
        RemoveFolder(path);
    LiveScratchDirs().clear();
}
}

ScratchDir::ScratchDir()
{
    // No mkdtemp here; making a folder fails where one exists already.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt)
    {
        // Example name: dzz-test-0a1b2c3d in the temporary folder; up to 100 random names are
        // tried.
        const wxString path = wxFileName::GetTempDir() + wxString::Format(wxS("\\dzz-test-%08x"), random());
        if (wxFileName::Mkdir(path))
            m_path = path;
    }
    if (m_path.empty())
        ADD_FAILURE() << "cannot make a scratch folder";
    else
        LiveScratchDirs().push_back(m_path);
}

ScratchDir::~ScratchDir()
{
    if (m_path.empty())
        return;
    auto& live = LiveScratchDirs();
    // Unregistered before removal so no later RemoveScratchDirs tries the same path.
    live.erase(std::remove(live.begin(), live.end(), m_path), live.end());
    RemoveFolder(m_path);
}

bool CanMakeLinks()
{
    if (UnderWine())
        return true;
    // developer mode or the right to make links
    static const bool can = [] {
        const wxString link = wxFileName::GetTempDir() + wxString::Format(wxS("\\dzz-link-%lu"), GetCurrentProcessId());
        const bool made = CreateSymbolicLinkW(link.wc_str(), L"nowhere", SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
        if (made)
            DeleteFileW(link.wc_str());
        return made;
    }();
    return can;
}

void MakeLink(const wxString& target, const wxString& link)
{
    if (!CanMakeLinks())
        return;
    if (UnderWine())
    {
        // Wine makes no links of its own; the host's look like Windows links
        const std::string to = IsAbsoluteWindowsPath(target) ? UnixPath(target) : std::string(target.utf8_str().data());
        const std::string at = UnixPath(link);
        EXPECT_TRUE(!to.empty() && !at.empty() && RunOnHost({"/bin/ln", "-s", to, at})) << link.utf8_str().data();
        return;
    }
    wxString windowsTarget = target;
    windowsTarget.Replace(wxS("/"), wxS("\\"));
    // Example: link "D\l" with target "../x" becomes "D\..\x", used only to decide whether the
    // link needs the folder flag.
    const wxString resolved = IsAbsoluteWindowsPath(windowsTarget)
                                  ? windowsTarget
                                  : wxFileName(link).GetPathWithSep() + windowsTarget;
    const DWORD folder = wxDirExists(resolved) ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    EXPECT_TRUE(CreateSymbolicLinkW(link.wc_str(), windowsTarget.wc_str(),
                                    folder | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE))
        << link.utf8_str().data();
}

bool IsLink(const wxString& path)
{
    if (UnderWine())
        return RunOnHost({"/usr/bin/test", "-L", UnixPath(path)});
    const DWORD attributes = GetFileAttributesW(path.wc_str());
    // Any reparse point counts as a link here.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

void MakeUnreadable(const wxString& path)
{
    // Share mode 0 keeps others from opening the path while the handle is held; backup semantics
    // lets it open folders too.
    const HANDLE held = CreateFileW(path.wc_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE) << path.utf8_str().data();
    Locks().emplace_back(path, held);
}

void MakePipe(const wxString&) {}

void ExtendFile(const wxString& path, long long size)
{
    // The file must exist already.
    const HANDLE file = CreateFileW(path.wc_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path.utf8_str().data();
    DWORD unused = 0;
    // The sparse flag's result is not checked, so a file system without sparse files still extends
    // the file.
    DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &unused, nullptr);
    LARGE_INTEGER end;
    end.QuadPart = size;
    const bool ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    ASSERT_TRUE(ok) << path.utf8_str().data();
}

bool ReadsEverything()
{
    // On POSIX this is true for root, whom a chmod of 0 does not keep from reading; on Windows it
    // is always false.
    return false;
}

bool UnderWine()
{
    // The wine_get_version export of ntdll.dll is looked up to tell Wine apart.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}
#else
ScratchDir::ScratchDir()
{
    // mkdtemp replaces the six X with a unique suffix and makes the folder.
    wxString base = wxFileName::GetTempDir() + wxS("/dzz-test-XXXXXX");
    std::string buffer(base.utf8_str().data());
    char* made = mkdtemp(&buffer[0]);
    if (!made)
        ADD_FAILURE() << "cannot make a scratch folder";
    m_path = wxString::FromUTF8(buffer.c_str());
}

ScratchDir::~ScratchDir()
{
    if (m_path.empty())
        return;
    // Tests may leave folders without permissions behind.
    std::string command = "chmod -R u+rwx '" + std::string(m_path.utf8_str().data()) + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        ADD_FAILURE() << "chmod failed";
    wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
}

bool CanMakeLinks()
{
    return true;
}

void MakeLink(const wxString& target, const wxString& link)
{
    // The target is stored as given; a relative one is read from the link's folder.
    EXPECT_EQ(symlink(target.utf8_str().data(), link.utf8_str().data()), 0) << link.utf8_str().data();
}

bool IsLink(const wxString& path)
{
    struct stat st;
    return lstat(path.utf8_str().data(), &st) == 0 && S_ISLNK(st.st_mode);
}

void MakeUnreadable(const wxString& path)
{
    // Mode 0: no permissions for anyone, root aside.
    EXPECT_EQ(chmod(path.utf8_str().data(), 0), 0) << path.utf8_str().data();
}

void MakePipe(const wxString& path)
{
    EXPECT_EQ(mkfifo(path.utf8_str().data(), 0644), 0) << path.utf8_str().data();
}

void ExtendFile(const wxString& path, long long size)
{
    // truncate extends the file with zero bytes, or cuts it, to exactly size.
    ASSERT_EQ(truncate(path.utf8_str().data(), static_cast<off_t>(size)), 0) << path.utf8_str().data();
}

bool ReadsEverything()
{
    return geteuid() == 0;
}

bool UnderWine()
{
    return false;
}
#endif

wxString ScratchDir::operator/(const char* rel) const
{
    // Always joins with "/", also on Windows; example: dir / "a/b.txt".
    return m_path + wxS("/") + wxString::FromUTF8(rel);
}

// Example on Windows: "x=1\n" becomes "x=1\r\n"; on other systems the text is unchanged.
std::string NativeLines(const std::string& text)
{
#ifdef _WIN32
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
#else
    return text;
#endif
}

wxString DefaultFolder(const char* name)
{
#ifdef _WIN32
    return wxS("C:\\Cantavo\\") + U8(name);
#else
    return wxGetHomeDir() + wxS("/Cantavo/") + U8(name);
#endif
}

void WriteBytes(const wxString& path, const std::string& bytes)
{
    // Written in binary mode, so no line ending is translated, replacing any earlier contents.
    std::ofstream out(path.fn_str(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path.utf8_str().data();
}

std::string ReadBytes(const wxString& path)
{
    std::ifstream in(path.fn_str(), std::ios::binary);
    // A file that cannot be opened gives "<missing>", which shows plainly in a failed comparison.
    if (!in)
        return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const wxString& path)
{
    return wxFileName::Exists(path);
}

void MakeDirs(const wxString& path)
{
    ASSERT_TRUE(wxFileName::Mkdir(path, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
}

namespace
{
// Walks subfolders too; each path is taken relative to root and keeps its leading separator, and
// the sorted order keeps two snapshots comparable.
void CollectFiles(const wxString& root, const wxString& folder,
                  std::vector<std::pair<std::string, std::string>>& out)
{
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    files.Sort();
    for (const wxString& file : files)
        out.emplace_back(std::string(file.Mid(root.length()).utf8_str().data()), ReadBytes(file));
}
}

// A list of relative path and bytes for every file under folder, compared before and after an
// action to show what it changed.
std::vector<std::pair<std::string, std::string>> Snapshot(const wxString& folder)
{
    std::vector<std::pair<std::string, std::string>> out;
    CollectFiles(folder, folder, out);
    return out;
}

// The entries of a list or choice in display order.
std::vector<wxString> Items(const wxItemContainerImmutable* control)
{
    std::vector<wxString> items;
    for (unsigned i = 0; i < control->GetCount(); ++i)
        items.push_back(control->GetString(i));
    return items;
}

// Only the checked entries, in display order.
std::vector<wxString> Checked(const wxCheckListBox* list)
{
    std::vector<wxString> items;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        if (list->IsChecked(i))
            items.push_back(list->GetString(i));
    return items;
}

std::vector<wxString> Strings(const wxArrayString& array)
{
    return std::vector<wxString>(array.begin(), array.end());
}

void FrameTest::SetUp()
{
    // The working folder becomes the fixture's scratch folder, so files the window writes by
    // relative name land there; TearDown restores the old one.
    oldCwd = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(dir.Path()));
    {
        // each test's window starts where a first start puts it
        wxLogNull quiet;
        if (wxFileName::FileExists(WindowPlaceFile()))
            wxRemoveFile(WindowPlaceFile());
    }
    frame = new MyFrame(nullptr, wxS("Cantavo DuzedaziZodava v1.3"));
}

void FrameTest::TearDown()
{
    // frame is null after a test that cleared it itself, and deleting null does nothing.
    delete frame;
    frame = nullptr;
    wxSetWorkingDirectory(oldCwd);
}

// Processed at once, as a menu or button of the frame would send it.
void FrameTest::Send(int id, wxEventType type)
{
    wxCommandEvent event(type, id);
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

void FrameTest::Choose(wxChoice* choice, int n, int id)
{
    // The selection is set before the event, since handlers read the choice itself as well as the
    // event's int and string.
    choice->SetSelection(n);
    wxCommandEvent event(wxEVT_CHOICE, id);
    event.SetEventObject(choice);
    event.SetInt(n);
    event.SetString(choice->GetString(n));
    frame->GetEventHandler()->ProcessEvent(event);
}

// Checks the dialog's title, its joined static texts and an empty field, then puts m_value in the
// field and answers with m_answer.
int ExpectTextEntry::OnInvoked(wxTextEntryDialog* dialog) const
{
    EXPECT_EQ(dialog->GetTitle(), wxS("Playlistname:"));
    wxString labels;
    wxTextCtrl* field = nullptr;
    for (wxWindow* child : dialog->GetChildren())
    {
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            labels += text->GetLabel();
        if (auto* entry = dynamic_cast<wxTextCtrl*>(child))
            field = entry;
    }
    EXPECT_EQ(labels, wxS("Einen Namen fuer die neue Playlist eingeben!"));
    EXPECT_NE(field, nullptr);
    if (field)
    {
        EXPECT_EQ(field->GetValue(), wxString());
        // ChangeValue sets the text without sending a text event.
        field->ChangeValue(m_value);
    }
    // Only on OK is the field's value moved into the dialog, where the caller reads it.
    if (m_answer == wxID_OK)
        dialog->TransferDataFromWindow();
    return m_answer;
}

// Yields up to rounds times with 10 ms sleeps between, stopping as soon as done holds; returns
// done's result after a final yield.
bool Settle(const std::function<bool()>& done, int rounds)
{
    for (int i = 0; i < rounds; ++i)
    {
        wxYield();
        if (done())
            return true;
        wxMilliSleep(10);
    }
    wxYield();
    return done();
}

void ClickAt(wxUIActionSimulator& sim, const wxPoint& screen)
{
    sim.MouseMove(screen);
    // Three rounds of about 10 ms give the pointer time to arrive before the click.
    Settle([] { return false; }, 3);
    sim.MouseClick();
}
