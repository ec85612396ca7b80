#include "settings.h"

#include <wx/textbuf.h>

#include "safefile.h"
#include "textdecode.h"
#include "textread.h"

const wxString kSettingsFileName = wxS("KOVA_settings");

namespace
{
// Two folder paths are far shorter; lines after the second are not read.
constexpr std::size_t kSettingsReadLimit = std::size_t(1) << 20;
}

wxString FormatSettings(const wxString& songFolder, const wxString& playlistFolder)
{
    return songFolder + wxTextBuffer::GetEOL(wxTextBuffer::typeDefault) + playlistFolder;
}

bool WriteSettingsFile(const wxString& path, const wxString& songFolder,
                       const wxString& playlistFolder)
{
    const wxString text = FormatSettings(songFolder, playlistFolder);
    const wxCharBuffer bytes = text.utf8_str();
    // Losing the two lines half way harms less than not saving them at all.
    return ReplaceFileContents(path, bytes.data(), bytes.length(), WhenNoTempFile::WriteInPlace);
}

bool ReadSettingsFile(const wxString& path, wxString& songFolder, wxString& playlistFolder)
{
    TextFileLines lines(kSettingsReadLimit, LineDecoder::ForUtf8(), std::string::npos);
    if (!lines.Read(path))
        return false;
    songFolder = lines.Has(0) ? lines[0] : wxString();
    playlistFolder = lines.Has(1) ? lines[1] : wxString();
    return true;
}
