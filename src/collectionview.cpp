/*
 * Runs the "Prüfen" menu for the main window. The constructor binds the three items' handlers to
 * the frame and the destructor unbinds them. A Collection is rebuilt only after a load without a
 * filter. Recount counts the missing entries into the heading, and UpdateMenu sets the items from
 * that count and from the song view. The handlers read the playlist through m_entries each time
 * and hand their edits to m_apply.
 */
#include "collectionview.h"

#include <wx/choicdlg.h>

#include "collectioncheck.h"
#include "playlisthistory.h"
#include "quickcontrols.h"
#include "report.h"
#include "songsearchview.h"

// Ids shared by the menu items and the frame bindings below.
const int idMarkMissing = wxNewId();
const int idRelinkMissing = wxNewId();
const int idShowDuplicates = wxNewId();

void AppendCheckMenu(wxMenuBar* bar)
{
    wxMenu* menu = new wxMenu(wxEmptyString, 0);
    menu->Append(idMarkMissing, wxS("Fehlende Songs markieren"));
    menu->Append(idRelinkMissing, wxS("Fehlende Songs ersetzen \u2026"));
    menu->AppendCheckItem(idShowDuplicates, wxS("Doppelte Songs anzeigen"));
    // The items start off; UpdateMenu turns them on once there is something to act on.
    for (int id : {idMarkMissing, idRelinkMissing, idShowDuplicates})
        menu->Enable(id, false);
    bar->Append(menu, wxS("&Pr\u00fcfen"));
}

CollectionView::CollectionView(wxFrame* frame, wxCheckListBox* playlist, wxStaticText* heading,
                               SongSearchView* songs, std::function<std::vector<wxString>()> entries,
                               std::function<void(const ListChange&)> apply)
    : m_frame(frame),
      m_playlist(playlist),
      m_heading(heading),
      m_songs(songs),
      m_entries(std::move(entries)),
      m_apply(std::move(apply))
{
    m_frame->Bind(wxEVT_MENU, &CollectionView::OnMark, this, idMarkMissing);
    m_frame->Bind(wxEVT_MENU, &CollectionView::OnRelink, this, idRelinkMissing);
    m_frame->Bind(wxEVT_MENU, &CollectionView::OnDuplicates, this, idShowDuplicates);
    UpdateMenu();
}

// Unbinding keeps the frame from calling handlers on a destroyed view.
CollectionView::~CollectionView()
{
    m_frame->Unbind(wxEVT_MENU, &CollectionView::OnMark, this, idMarkMissing);
    m_frame->Unbind(wxEVT_MENU, &CollectionView::OnRelink, this, idRelinkMissing);
    m_frame->Unbind(wxEVT_MENU, &CollectionView::OnDuplicates, this, idShowDuplicates);
}

void CollectionView::ShowPlaylistHeading(const wxString& heading)
{
    m_headingBase = heading;
    Recount();
}

void CollectionView::SongsLoaded()
{
    // A filtered load holds only part of the songs, so the previous Collection and count stay. The
    // menu is updated anyway, since the song list changed.
    if (!m_songs->LoadFiltered())
    {
        m_collection.reset(new Collection(m_songs->LoadedLabels()));
        Recount();
    }
    UpdateMenu();
}

void CollectionView::Recount()
{
    // Without a collection the count is zero, which keeps marking and relinking off.
    m_missing = m_collection ? m_collection->Missing(m_entries()).size() : 0;
    if (!m_headingBase.empty())
        m_heading->SetLabel(WithMissingCount(m_headingBase, m_missing));
    UpdateMenu();
}

void CollectionView::UpdateMenu()
{
    wxMenuBar* bar = m_frame->GetMenuBar();
    // Lets this run before the menu bar or this menu exists, as from the constructor.
    if (!bar || !bar->FindItem(idMarkMissing))
        return;
    bar->Enable(idMarkMissing, m_missing > 0);
    bar->Enable(idRelinkMissing, m_missing > 0);
    bar->Enable(idShowDuplicates, m_songs->HasSongs() || m_songs->ShowingDuplicates());
    bar->Check(idShowDuplicates, m_songs->ShowingDuplicates());
}

void CollectionView::OnMark(wxCommandEvent& WXUNUSED(event))
{
    if (!m_collection)
        return;
    const std::vector<size_t> missing = m_collection->Missing(m_entries());
    BulkListChange bulk(m_playlist);
    size_t next = 0;
    for (unsigned int row = 0; row < m_playlist->GetCount(); ++row)
    {
        // Steps through the ascending missing positions alongside the rows. Example: missing {1,
        // 3} in five rows checks rows 1 and 3 and unchecks the others, touching only rows whose
        // state differs.
        const bool isMissing = next < missing.size() && missing[next] == row;
        if (isMissing)
            ++next;
        if (m_playlist->IsChecked(row) != isMissing)
            m_playlist->Check(row, isMissing);
    }
}

void CollectionView::OnRelink(wxCommandEvent& WXUNUSED(event))
{
    if (!m_collection)
        return;
    // One snapshot serves both the plan and the change. RelinkChange still skips rows whose entry
    // no longer matches.
    const std::vector<wxString> entries = m_entries();
    const RelinkPlan plan = m_collection->PlanRelink(entries);
    if (plan.rows.empty())
    {
        Report(NoRelinkMessage());
        return;
    }
    wxArrayString rows;
    wxArrayInt all;
    for (size_t i = 0; i < plan.rows.size(); ++i)
    {
        rows.Add(RelinkRowText(plan.rows[i]));
        all.Add(static_cast<int>(i));
    }
    wxMultiChoiceDialog dialog(m_frame, RelinkMessage(plan), wxS("Fehlende Songs ersetzen"), rows);
    // Every row starts chosen.
    dialog.SetSelections(all);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // the dialog reads its rows' marks only when its own button closes it
    dialog.TransferDataFromWindow();
    std::vector<RelinkRow> chosen;
    for (int i : dialog.GetSelections())
        if (i >= 0 && static_cast<size_t>(i) < plan.rows.size())
            chosen.push_back(plan.rows[static_cast<size_t>(i)]);
    m_apply(RelinkChange(entries, chosen));
}

void CollectionView::OnDuplicates(wxCommandEvent& WXUNUSED(event))
{
    // Showing duplicates can always be switched off, but switched on only while songs are loaded.
    // The check mark then follows the real state.
    if (m_songs->HasSongs() || m_songs->ShowingDuplicates())
        m_songs->ShowDuplicates(!m_songs->ShowingDuplicates());
    UpdateMenu();
}
