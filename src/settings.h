// The settings file: the song folder and the playlist folder, one line each.
#ifndef DUZEDAZIZODAVA_SETTINGS_H
#define DUZEDAZIZODAVA_SETTINGS_H

#include <wx/string.h>

// Relative on purpose: the file lives in the working directory of the moment.
extern const wxString kSettingsFileName;

// UTF-8, the native line end after the first line, none after the second.
wxString FormatSettings(const wxString& songFolder, const wxString& playlistFolder);

// Replaces the file, in its own folder, only once the new content is
// written whole; where no temporary file can be made there, a file the user
// may write is written in place. Quiet.
bool WriteSettingsFile(const wxString& path, const wxString& songFolder,
                       const wxString& playlistFolder);

// False when the file cannot be opened or is no regular file; a missing
// line comes back empty. A line that is no UTF-8 is read as Windows-1252.
bool ReadSettingsFile(const wxString& path, wxString& songFolder, wxString& playlistFolder);

#endif
