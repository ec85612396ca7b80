/*
 * Keeps two texts for a heading: the whole one and the one shown. Each resize and each SetLabel
 * fits the shown text to the client width and puts the whole text in the tooltip when it had to be
 * shortened.
 */
#include "heading.h"

#include "shorten.h"

Heading::Heading(wxWindow* parent, const wxString& label)
    : wxStaticText(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE),
      m_whole(label),
      m_shown(label)
{
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& event)
         {
             FitText();
             event.Skip();
         });
}

void Heading::SetLabel(const wxString& label)
{
    m_whole = label;
    FitText();
}

void Heading::FitText()
{
    const int room = GetClientSize().x;
    // before the first layout there is no room to go by yet
    const auto width = [this](const wxString& text) { return GetTextExtent(text).x; };
    const wxString shown = room <= 1 ? m_whole : ShortenQuoted(m_whole, room, width);
    if (shown == m_whole)
        UnsetToolTip();
    else
        SetToolTip(m_whole);
    // The toolkit label is only set again when it would change; the second test compares against
    // what the control really holds, not only against m_shown.
    if (shown == m_shown && wxStaticText::GetLabel() == shown)
        return;
    m_shown = shown;
    wxStaticText::SetLabel(shown);
}
