/*
 * Restores a stored window place at construction and tracks the window's normal rectangle through
 * its size, move and maximise events, so Remember can store a non-maximised rectangle even while
 * the window is maximised. m_normal and m_before hold the last two normal rectangles; OnMaximize
 * falls back to m_before when the maximised size was already recorded as normal. On GTK the
 * restore is repeated once, at the first map event.
 */
#include "windowplacekeeper.h"

#include <optional>
#include <vector>

#include <wx/display.h>
#include <wx/log.h>
#include <wx/toplevel.h>

#include "windowplace.h"

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace
{
std::vector<wxRect> Screens()
{
    std::vector<wxRect> screens;
    for (unsigned int i = 0; i < wxDisplay::GetCount(); ++i)
        screens.push_back(wxDisplay(i).GetGeometry());
    return screens;
}

#ifdef __WXGTK__
// Some window managers pass over the place and the maximised state a window
// asks for before it is on the screen: asked again once it is there.
gboolean PutBackOnceMapped(GtkWidget* widget, GdkEvent*, gpointer keeper)
{
    // Disconnected first, so the restore happens on the first map only and later maps leave the
    // user's changes alone.
    g_signal_handlers_disconnect_by_func(widget, reinterpret_cast<gpointer>(PutBackOnceMapped), keeper);
    static_cast<WindowPlaceKeeper*>(keeper)->PutBack();
    return FALSE;
}
#endif

bool IsNormal(const wxTopLevelWindow* window)
{
    return !window->IsMaximized() && !window->IsIconized() && !window->IsFullScreen();
}
}

WindowPlaceKeeper::WindowPlaceKeeper(wxTopLevelWindow* window) : m_window(window)
{
    // Without a usable stored place, the window's own rectangle is the normal one.
    m_normal = window->GetRect();
    const std::optional<WindowPlace> place = ReadWindowPlace();
    if (place && IsUsablePlace(*place, Screens(), window->GetMinSize()))
    {
        m_restored = *place;
        m_normal = place->rect;
        PutBack();
#ifdef __WXGTK__
        g_signal_connect(window->m_widget, "map-event", G_CALLBACK(PutBackOnceMapped), this);
#endif
    }
    m_before = m_normal;
    window->Bind(wxEVT_SIZE, &WindowPlaceKeeper::Follow, this);
    window->Bind(wxEVT_MOVE, &WindowPlaceKeeper::Follow, this);
    window->Bind(wxEVT_MAXIMIZE, &WindowPlaceKeeper::OnMaximize, this);
}

WindowPlaceKeeper::~WindowPlaceKeeper()
{
#ifdef __WXGTK__
    // Disconnected here too for a window never mapped, so a later map does not call PutBack on
    // this keeper once it is gone.
    g_signal_handlers_disconnect_by_func(m_window->m_widget, reinterpret_cast<gpointer>(PutBackOnceMapped), this);
#endif
    m_window->Unbind(wxEVT_SIZE, &WindowPlaceKeeper::Follow, this);
    m_window->Unbind(wxEVT_MOVE, &WindowPlaceKeeper::Follow, this);
    m_window->Unbind(wxEVT_MAXIMIZE, &WindowPlaceKeeper::OnMaximize, this);
}

void WindowPlaceKeeper::PutBack()
{
    if (!m_restored)
        return;
    m_window->SetSize(m_restored->rect);
    if (m_restored->maximized)
        m_window->Maximize();
}

void WindowPlaceKeeper::Follow(wxEvent& event)
{
    event.Skip();
    // Rectangles of a hidden, maximised, iconised or full-screen window are not normal ones and
    // are ignored.
    if (!m_window->IsShown() || !IsNormal(m_window))
        return;
    const wxRect now = m_window->GetRect();
    if (now == m_normal)
        return;
    m_before = m_normal;
    m_normal = now;
}

void WindowPlaceKeeper::OnMaximize(wxEvent& event)
{
    event.Skip();
    // the maximised size was taken for a normal one
    if (m_window->GetRect() == m_normal)
        m_normal = m_before;
}

void WindowPlaceKeeper::Remember() const
{
    if (!m_window->IsShown())
        return;
    wxLogNull quiet;
    // While the window is maximised or iconised, the last normal rectangle is stored, so a later
    // restore that leaves the maximised state gets the right size.
    WriteWindowPlace({IsNormal(m_window) ? m_window->GetRect() : m_normal, m_window->IsMaximized()});
}
