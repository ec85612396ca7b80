/*
 * Joins and checks the names of the files the program writes and, on Windows, turns a path into
 * the absolute "\\?\" form that the wide-character file functions take. SystemPath resolves only
 * the folder part through GetFullPathNameW and then adds the last name unchanged through
 * SystemChild, so the system's rules for whole paths never rewrite that name.
 */
#include "paths.h"

#include <wx/filename.h>

#ifdef __WINDOWS__
#include <wx/msw/wrapwin.h>
#endif

wxString JoinPath(const wxString& folder, const wxString& name)
{
    return folder + wxFILE_SEP_PATH + name;
}

bool IsPlainFileName(const wxString& name)
{
    // One test rules out ".", ".." and every hidden name.
    if (name.StartsWith(wxS(".")))
        return false;
    if (name.find_first_of(wxFileName::GetPathSeparators()) != wxString::npos)
        return false;
#ifdef __WINDOWS__
    if (name.find_first_of(wxS("<>:\"|?*")) != wxString::npos)
        return false;
#endif
    for (const wxUniChar c : name)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

#ifdef __WINDOWS__
std::wstring SystemChild(const std::wstring& path, const wchar_t* name)
{
    return !path.empty() && path.back() == L'\\' ? path + name : path + L'\\' + name;
}

std::wstring SystemPath(const wxString& text)
{
    if (text.empty())
        return std::wstring();
    const std::wstring given = text.ToStdWstring();
    // A path that already carries either prefix goes back unchanged.
    if (given.compare(0, 4, L"\\\\?\\") == 0 || given.compare(0, 4, L"\\\\.\\") == 0)
        return given;
    // The last name is taken as it is: the system's rules for whole paths
    // would make a device of a name such as "nul.txt".
    const std::wstring::size_type separator = given.find_last_of(L"\\/");
    std::wstring folder = separator == std::wstring::npos ? std::wstring(L".") : given.substr(0, separator + 1);
    std::wstring name = separator == std::wstring::npos ? given : given.substr(separator + 1);
    // In these cases there is no name to keep apart, and the whole path is resolved instead:
    // "C:\music\" has an empty last name, so all of it goes to GetFullPathNameW.
    if (name.empty() || name == L"." || name == L".." || name.find(L':') != std::wstring::npos || separator == 1)
    {
        folder = given;
        name.clear();
    }
    std::wstring full(MAX_PATH, L'\0');
    DWORD n = GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    // A buffer that is too small makes the call return the size it needs, terminator included, so
    // the second call gets exactly that. When the result fits, n is its length without the
    // terminator.
    if (n >= full.size())
    {
        full.assign(n, L'\0');
        n = GetFullPathNameW(folder.c_str(), n, &full[0], nullptr);
    }
    // If the system cannot resolve the path, the path goes back as given.
    if (n == 0 || n >= full.size())
        return given;
    full.resize(n);
    if (!name.empty())
        full = SystemChild(full, name.c_str());
    // A network path such as "\\server\share\a" becomes "\\?\UNC\server\share\a".
    if (full.compare(0, 2, L"\\\\") == 0)
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}
#endif
