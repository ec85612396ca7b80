// The rules for the names and paths of the files the program writes.
#ifndef DUZEDAZIZODAVA_PATHS_H
#define DUZEDAZIZODAVA_PATHS_H

#include <wx/string.h>

// folder, the platform's path separator, name: joined as plain text.
wxString JoinPath(const wxString& folder, const wxString& name);

// A name that can stand for one file in a folder: no path separator (it
// would address a file elsewhere), no control character (U+0000 to U+001F,
// U+007F), which no line of a text file can hold, and no "." at its start
// (".", ".." and hidden files are never listed). On Windows also none of
// the characters its file names cannot hold; a colon would address a
// hidden stream of another file.
bool IsPlainFileName(const wxString& name);

#ifdef __WINDOWS__
#include <string>

// The path as the wide-character file functions take it: absolute, with the
// "\\?\" prefix, so that no length limit applies and a name such as
// "CON.txt" is a file, not a device. Empty for an empty path.
std::wstring SystemPath(const wxString& path);

// path, a backslash unless it ends in one, name
std::wstring SystemChild(const std::wstring& path, const wchar_t* name);
#endif

#endif
