// Writing files so that nothing is lost or clobbered.
#ifndef DUZEDAZIZODAVA_SAFEFILE_H
#define DUZEDAZIZODAVA_SAFEFILE_H

#include <cstddef>

#include <wx/string.h>

// What to do when no temporary file can be made beside the file.
enum class WhenNoTempFile
{
    Fail,
    WriteInPlace  // only where losing the old content half way does no harm
};

// Writes the bytes into a temporary file in the file's own folder and
// renames it over the file once everything is on disk: one rename on one
// file system. A symbolic link is written through to its target; a file the
// user may not write (access W_OK) is left alone. On failure the file is
// as it was and no temporary file stays behind. Quiet.
bool ReplaceFileContents(const wxString& path, const void* data, std::size_t length,
                         WhenNoTempFile fallback = WhenNoTempFile::Fail);

// Makes a new file holding the bytes, written whole before it appears under
// its name; an existing file (or link) of that name is never touched, and
// then the result is false. Quiet.
bool CreateFileExclusively(const wxString& path, const void* data, std::size_t length);

// Removes a file, or a link that leads to a file or nowhere: the link
// itself, never what it leads to. Quiet.
bool RemoveFileOrLink(const wxString& path);

#ifdef __UNIX__
#include <sys/types.h>

// The calls a save makes that some file systems (FAT and exFAT through FUSE
// or the kernel, network shares) do not support; tests replace them to play
// such a file system.
struct FileSystemCalls
{
    int (*renameNoReplace)(const char* from, const char* to);
    int (*link)(const char* from, const char* to);
    int (*fchmod)(int fd, mode_t mode);
    int (*fsync)(int fd);  // of files and of folders
};
FileSystemCalls& SafeFileCalls();
#endif

#endif
