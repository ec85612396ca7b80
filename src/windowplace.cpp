/*
 * Finds the settings file for the window place, reads and writes its four numbers and its
 * maximised flag through wxFileConfig, and checks a stored rectangle against the current screens.
 * Reading rejects a file that lacks any of the four numbers or has one beyond a million either
 * way. Writing builds the file from an empty config and replaces the old one through a temporary
 * file.
 */
#include "windowplace.h"

#include <algorithm>

#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/wfstream.h>
#include <wx/utils.h>

namespace
{
// The keys in the file; renaming one makes places already stored unreadable, since all four
// numbers are required.
const wxString kX = wxS("x");
const wxString kY = wxS("y");
const wxString kWidth = wxS("breite");
const wxString kHeight = wxS("hoehe");
const wxString kMaximized = wxS("maximiert");

// How much of the window's top must lie on a screen to be reached.
constexpr int kGrabWidth = 64;
constexpr int kGrabHeight = 24;
// Bound on each stored number, which also keeps the casts to int in ReadWindowPlace within range.
constexpr long kFarthest = 1000000;

}

wxString WindowPlaceFile()
{
    wxString folder;
#ifdef __WINDOWS__
    // An unset or empty APPDATA gives no file, so nothing is read or written.
    if (!wxGetEnv(wxS("APPDATA"), &folder) || folder.empty())
        return wxString();
    folder = wxFileName(folder, wxS("DuzedaziZodava")).GetFullPath();
#else
    // a relative folder there is to be ignored, as if unset
    if (!wxGetEnv(wxS("XDG_CONFIG_HOME"), &folder) || !wxFileName(folder).IsAbsolute())
    {
        const wxString home = wxGetHomeDir();
        if (home.empty())
            return wxString();
        folder = wxFileName(home, wxS(".config")).GetFullPath();
    }
    folder = wxFileName(folder, wxS("duzedazizodava")).GetFullPath();
#endif
    return wxFileName(folder, wxS("fenster.ini")).GetFullPath();
}

std::optional<WindowPlace> ReadWindowPlace()
{
    const wxString path = WindowPlaceFile();
    wxLogNull quiet;
    if (path.empty() || !wxFileName::FileExists(path))
        return std::nullopt;
    const wxFileConfig config(wxEmptyString, wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    long x, y, width, height;
    bool maximized = false;
    if (!config.Read(kX, &x) || !config.Read(kY, &y) || !config.Read(kWidth, &width) ||
        !config.Read(kHeight, &height))
        return std::nullopt;
    // no screen is that large, and the numbers must fit
    for (long value : {x, y, width, height})
        if (value < -kFarthest || value > kFarthest)
            return std::nullopt;
    // The flag is optional: when it is missing, the window comes back not maximised.
    config.Read(kMaximized, &maximized);
    WindowPlace place;
    place.rect = wxRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
    place.maximized = maximized;
    return place;
}

bool WriteWindowPlace(const WindowPlace& place)
{
    const wxString path = WindowPlaceFile();
    if (path.empty())
        return false;
    wxLogNull quiet;
    const wxFileName file(path);
    if (!wxFileName::DirExists(file.GetPath()) &&
        !wxFileName::Mkdir(file.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return false;
    // a fresh file, whatever the old one held, and in place only once complete
    wxStringInputStream nothing(wxString{});
    // Starts with no entries at all, so keys from an older file never carry over.
    wxFileConfig config(nothing);
    if (!config.Write(kX, static_cast<long>(place.rect.x)) || !config.Write(kY, static_cast<long>(place.rect.y)) ||
        !config.Write(kWidth, static_cast<long>(place.rect.width)) ||
        !config.Write(kHeight, static_cast<long>(place.rect.height)) || !config.Write(kMaximized, place.maximized))
        return false;
    // The temporary file replaces the old one only on Commit; if Save fails, the old file stays as
    // it was.
    wxTempFileOutputStream out(path);
    return out.IsOk() && config.Save(out) && out.Commit();
}

bool IsUsablePlace(const WindowPlace& place, const std::vector<wxRect>& screens, const wxSize& minimum)
{
    const wxRect& rect = place.rect;
    if (rect.width < minimum.x || rect.height < minimum.y)
        return false;
    // Only the top strip, at most kGrabHeight tall, is tested. A window 800 wide at x -700 shows
    // 100 pixels on a screen starting at 0, which is enough against kGrabWidth 64.
    const wxRect top(rect.x, rect.y, rect.width, std::min(rect.height, kGrabHeight));
    for (const wxRect& screen : screens)
    {
        const wxRect seen = top.Intersect(screen);
        // A window narrower than kGrabWidth needs its whole width shown, and the strip must lie on
        // one screen, not split across two.
        if (!seen.IsEmpty() && seen.width >= std::min(kGrabWidth, rect.width) && seen.height >= top.height)
            return true;
    }
    return false;
}
