/*
 * Keeps a checklist of songs in step with a search field: each change of text saves the check
 * marks of the shown rows into the song model, runs the model's search, rebuilds the list only
 * when that search reports a change, and rewrites the heading. A load fills a separate model
 * handed out by Loading, which Loaded then moves into place. Until the first refill the list still
 * holds the load's own rows, so songs that tie are paired with rows by their labels. Marks live in
 * the model, so songs hidden by a search keep them.
 */
#include "songsearchview.h"

#include "quickcontrols.h"

namespace
{
// Read only by Loading, so a change takes effect at the next load, not in the model already built.
bool g_indexing = true;
}

void SetSongSearchIndexing(bool on)
{
    g_indexing = on;
}

SongSearchView::SongSearchView(wxSearchCtrl* field, wxCheckListBox* list, wxStaticText* heading)
    : m_field(field), m_list(list), m_heading(heading)
{
    m_field->Bind(wxEVT_TEXT, &SongSearchView::OnText, this);
    m_field->Bind(wxEVT_SEARCH_CANCEL, &SongSearchView::OnCancel, this);
    m_field->Bind(wxEVT_CHAR_HOOK, &SongSearchView::OnKey, this);
    // Finished at once, so the empty model is in the state Loaded leaves a loaded one in.
    m_songs.Finish();
}

SongSearchView::~SongSearchView()
{
    // The bindings point at this object, so they must go before it does while the field lives on.
    m_field->Unbind(wxEVT_TEXT, &SongSearchView::OnText, this);
    m_field->Unbind(wxEVT_SEARCH_CANCEL, &SongSearchView::OnCancel, this);
    m_field->Unbind(wxEVT_CHAR_HOOK, &SongSearchView::OnKey, this);
}

LoadedSongs* SongSearchView::Loading()
{
    // Replaces any model an unfinished load was still filling; only the newest one is taken by
    // Loaded.
    m_loading.reset(new LoadedSongs(g_indexing));
    return m_loading.get();
}

void SongSearchView::Loaded(const wxString& tag, const wxString& value)
{
    // Without a Loading before it there is no model to take, as with a second Loaded for one load.
    if (!m_loading)
        return;
    m_loading->Finish();
    m_songs = std::move(*m_loading);
    m_loading.reset();
    m_loaded = true;
    // Until the next Refill, RowSongs has to pair tied songs with rows by their labels.
    m_rowsFromLoad = true;
    m_tag = tag;
    m_value = value;
    // the load put every song into the list
    if (m_songs.Search(m_field->GetValue()))
        Refill();
    ShowHeading();
}

bool SongSearchView::Searching() const
{
    return IsSearchText(m_field->GetValue());
}

bool SongSearchView::Narrowed() const
{
    return Searching() || ShowingDuplicates();
}

std::vector<wxString> SongSearchView::LoadedLabels() const
{
    std::vector<wxString> labels;
    labels.reserve(m_songs.Count());
    for (uint32_t song = 0; song < m_songs.Count(); ++song)
        labels.push_back(m_songs.Label(song));
    return labels;
}

void SongSearchView::ShowDuplicates(bool on)
{
    if (on == ShowingDuplicates())
        return;
    // Marks are read while the rows still show the old selection; after the switch, RowSongs would
    // pair them with other songs.
    TakeMarks();
    m_songs.ShowDuplicatesOnly(on);
    if (m_songs.Search(m_field->GetValue()))
        Refill();
    ShowHeading();
}

wxArrayString SongSearchView::MarkedSongs()
{
    TakeMarks();
    return m_songs.MarkedLabels();
}

void SongSearchView::ClearMarks()
{
    m_songs.ClearMarks();
}

void SongSearchView::Update()
{
    TakeMarks();
    if (m_songs.Search(m_field->GetValue()))
        Refill();
    ShowHeading();
}

void SongSearchView::OnText(wxCommandEvent& event)
{
    // Skipped so that other handlers of the field still see the event.
    event.Skip();
    // searched at once: a search takes milliseconds, a refill of the whole
    // list a tenth of a second, so a pause would only add to the wait
    Update();
}

void SongSearchView::OnCancel(wxCommandEvent& event)
{
    event.Skip();
    // the field of some systems does not empty itself
    if (!m_field->GetValue().empty())
        m_field->Clear();
}

void SongSearchView::OnKey(wxKeyEvent& event)
{
    // Clear sends a text event, so the search is redone through OnText; not skipping keeps the key
    // from going further.
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
    {
        m_field->Clear();
        return;
    }
    event.Skip();
}

std::vector<uint32_t> SongSearchView::RowSongs() const
{
    const std::vector<uint32_t>& shown = m_songs.Shown();
    std::vector<uint32_t> rows;
    // A count that differs means the list is not showing the model's songs, so no row can be
    // paired and callers then do nothing.
    if (m_list->GetCount() != shown.size())
        return rows;
    rows = shown;
    if (!m_rowsFromLoad)
        return rows;
    // the load's rows: those with equal keys are matched by their texts
    for (size_t begin = 0; begin < shown.size();)
    {
        size_t end = begin + 1;
        // The run from begin to end is the places the model reports as tied, whose rows the list
        // may have put in its own order.
        while (end < shown.size() && m_songs.Tied(end))
            ++end;
        if (end - begin > 1)
        {
            // Example: tied songs 7 and 3 labelled "B" and "A", shown by the list as "A", "B": row
            // 0 finds shown[1], so rows[0] becomes 3. The taken flags stop two equal labels from
            // claiming the same song.
            std::vector<bool> taken(end - begin, false);
            for (size_t row = begin; row < end; ++row)
            {
                const wxString text = m_list->GetString(static_cast<unsigned int>(row));
                for (size_t k = begin; k < end; ++k)
                    if (!taken[k - begin] && m_songs.Label(shown[k]) == text)
                    {
                        taken[k - begin] = true;
                        rows[row] = shown[k];
                        break;
                    }
            }
        }
        begin = end;
    }
    return rows;
}

void SongSearchView::TakeMarks()
{
    const std::vector<uint32_t> rows = RowSongs();
    for (size_t row = 0; row < rows.size(); ++row)
        m_songs.Mark(rows[row], m_list->IsChecked(static_cast<unsigned int>(row)));
}

// The rows come in the list's order already: each takes its place as its
// key, a number in digits of base 255 that never hold a zero byte.
void SongSearchView::Refill()
{
    const std::vector<uint32_t>& shown = m_songs.Shown();
    wxArrayString labels;
    std::vector<std::string> keys;
    labels.reserve(shown.size());
    keys.reserve(shown.size());
    for (size_t place = 0; place < shown.size(); ++place)
    {
        labels.Add(m_songs.Label(shown[place]));
        std::string key(4, '\1');
        // Four digits of base 255, most significant first, each 1 to 255. Place 0 gives bytes
        // 1,1,1,1 and place 256 (1·255+1) gives 1,1,2,2, so comparing the bytes keeps place order.
        for (size_t digit = 4, rest = place; digit-- > 0; rest /= 255)
            key[digit] = static_cast<char>(1 + rest % 255);
        keys.push_back(std::move(key));
    }
    BulkListChange bulk(m_list);
    m_list->Clear();
    // From here on, rows and shown places match one to one, with no pairing by label.
    m_rowsFromLoad = false;
    if (!labels.empty())
    {
        // A list that takes keys orders the rows by them; a plain list keeps the order in which
        // they were appended.
        if (auto* quick = dynamic_cast<QuickCheckListBox*>(m_list))
            quick->AppendWithKeys(labels, keys);
        else
            m_list->Append(labels);
    }
    // Marks are put back from the model, so songs that were hidden and are shown again keep their
    // checks.
    const std::vector<uint32_t> rows = RowSongs();
    for (size_t row = 0; row < rows.size(); ++row)
        if (m_songs.Marked(rows[row]))
            m_list->Check(static_cast<unsigned int>(row));
}

void SongSearchView::ShowHeading()
{
    const size_t total = m_songs.Count();
    if (ShowingDuplicates())
    {
        m_heading->SetLabel(DuplicatesHeadingText(m_tag, m_value, m_songs.Shown().size(), total));
        return;
    }
    const bool searching = Searching();
    // without a search the heading counts the list as it always did
    const size_t shown = searching ? m_songs.Shown().size() : (m_loaded ? m_list->GetCount() : 0);
    m_heading->SetLabel(SongListHeadingText(m_loaded, m_tag, m_value, shown, total, searching));
}
