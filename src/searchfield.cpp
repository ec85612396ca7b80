#include "searchfield.h"

#ifdef __WXGTK__
#include <cstring>

#include <gtk/gtk.h>
#endif

SearchField::SearchField(wxWindow* parent, wxWindowID id) : wxSearchCtrl(parent, id)
{
#ifdef __WXGTK__
    // after the toolkit's own handler, which sends the text event
    if (GTK_IS_SEARCH_ENTRY(m_widget))
        g_signal_connect(m_widget, "changed", G_CALLBACK(Changed), this);
#endif
}

SearchField::~SearchField()
{
#ifdef __WXGTK__
    if (m_widget)
        g_signal_handlers_disconnect_by_data(m_widget, this);
#endif
}

#ifdef __WXGTK__
// The search entry handles "changed" last, as its class's handler: stopped
// here, it never runs.
void SearchField::Changed(GtkEditable* editable, SearchField* self)
{
    g_signal_stop_emission_by_name(editable, "changed");
    GtkEntry* entry = GTK_ENTRY(editable);
    const bool show = self->IsCancelButtonVisible() && gtk_entry_get_text_length(entry) > 0;
    const char* const icon = show ? "edit-clear-symbolic" : nullptr;
    const char* const now = gtk_entry_get_icon_name(entry, GTK_ENTRY_ICON_SECONDARY);
    if (show ? now && std::strcmp(now, icon) == 0 : !now)
        return;
    g_object_set(entry, "secondary-icon-name", icon, "secondary-icon-activatable", show, "secondary-icon-sensitive",
                 show, nullptr);
}
#endif
