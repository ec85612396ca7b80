// For the Windows smoke test: lists the controls of the top-level window with
// the given title, one per line, as
//   class TAB text TAB left top right bottom (screen) TAB list entries or -1
// and exits with 1 while there is no such window.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

namespace
{
std::string Utf8(const wchar_t* text)
{
    std::string out(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(out.size() - 1);
    for (char& c : out)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return out;
}

BOOL CALLBACK PrintControl(HWND control, LPARAM)
{
    wchar_t kind[256] = L"";
    wchar_t text[1024] = L"";
    GetClassNameW(control, kind, 256);
    // not GetWindowText, which gives no edit field's text across processes
    DWORD_PTR got = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, &got);
    RECT r;
    GetWindowRect(control, &r);
    LRESULT entries = -1;
    if (lstrcmpiW(kind, L"ListBox") == 0)
        entries = SendMessageW(control, LB_GETCOUNT, 0, 0);
    std::printf("%s\t%s\t%ld %ld %ld %ld\t%ld\n", Utf8(kind).c_str(), Utf8(text).c_str(), r.left, r.top, r.right,
                r.bottom, static_cast<long>(entries));
    return TRUE;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: winprobe TITLE\n");
        return 2;
    }
    _setmode(_fileno(stdout), _O_BINARY);
    HWND window = FindWindowA(nullptr, argv[1]);
    if (!window)
        return 1;
    EnumChildWindows(window, PrintControl, 0);
    return 0;
}
