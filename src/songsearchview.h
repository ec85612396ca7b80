// The search field over the song list: what the field holds narrows what
// the last load put into the list, and the heading counts both.
#ifndef DUZEDAZIZODAVA_SONGSEARCHVIEW_H
#define DUZEDAZIZODAVA_SONGSEARCHVIEW_H

#include <memory>

#include <wx/checklst.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>

#include "loadedsongs.h"

class SongSearchView : public wxEvtHandler
{
public:
    SongSearchView(wxSearchCtrl* field, wxCheckListBox* list, wxStaticText* heading);
    ~SongSearchView() override;

    // The model a load fills; it takes the old one's place in Loaded, once
    // the load put its songs into the list.
    LoadedSongs* Loading();
    // tag: what the load filtered by, empty for none
    void Loaded(const wxString& tag, const wxString& value);

    // the songs of the last load, with their tags
    const LoadedSongs& Songs() const { return m_songs; }
    // the field holds a word
    bool Searching() const;
    // the list shows only some of the loaded songs: a search, or the
    // duplicates view, may hide marked songs
    bool Narrowed() const;

    // a load put songs into the list
    bool HasSongs() const { return m_loaded && m_songs.Count() > 0; }
    // the last load had a tag filter
    bool LoadFiltered() const { return !m_tag.empty(); }
    // the songs of the last load, in the order it met them
    std::vector<wxString> LoadedLabels() const;

    // Only the songs another loaded song has the song key of, narrowed
    // further by the search; a load ends it.
    void ShowDuplicates(bool on);
    bool ShowingDuplicates() const { return m_songs.DuplicatesOnly(); }
    // every marked song of the loaded list, shown or hidden, in list order
    wxArrayString MarkedSongs();
    void ClearMarks();
    // shows what the field's text finds now
    void Update();

private:
    void OnText(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnKey(wxKeyEvent& event);
    // the marks of the rows shown, into the model
    void TakeMarks();
    // for each row of the list, its song (the list orders equal keys its
    // own way); empty when the list holds other rows than the model shows
    std::vector<uint32_t> RowSongs() const;
    void Refill();
    void ShowHeading();

    wxSearchCtrl* m_field;
    wxCheckListBox* m_list;
    wxStaticText* m_heading;
    LoadedSongs m_songs;
    std::unique_ptr<LoadedSongs> m_loading;
    bool m_loaded = false;
    // the list holds the rows the load put in, not a refill's
    bool m_rowsFromLoad = false;
    wxString m_tag, m_value;
};

// Off: loads build no search index, so a search finds nothing (to measure
// what the index costs).
void SetSongSearchIndexing(bool on);

#endif
