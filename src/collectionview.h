// The menu "Prüfen" of the main window: the playlist list held against the
// collection (the songs of the last load without a tag filter), its missing
// entries counted in the heading, marked and relinked, and the song list
// narrowed to the songs that are there more than once.
#ifndef DUZEDAZIZODAVA_COLLECTIONVIEW_H
#define DUZEDAZIZODAVA_COLLECTIONVIEW_H

#include <functional>
#include <memory>
#include <vector>

#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>

class Collection;
class SongSearchView;
struct ListChange;

extern const int idMarkMissing;
extern const int idRelinkMissing;
extern const int idShowDuplicates;

// Appends the menu, its items off, to the menu bar.
void AppendCheckMenu(wxMenuBar* bar);

class CollectionView : public wxEvtHandler
{
public:
    // entries: the playlist list's entries in its order; apply: makes a
    // change of them as every edit is made
    CollectionView(wxFrame* frame, wxCheckListBox* playlist, wxStaticText* heading, SongSearchView* songs,
                   std::function<std::vector<wxString>()> entries, std::function<void(const ListChange&)> apply);
    ~CollectionView() override;

    // The playlist list changed; heading: its heading without the count.
    void ShowPlaylistHeading(const wxString& heading);
    // A load put its songs into the song list.
    void SongsLoaded();

private:
    void OnMark(wxCommandEvent& event);
    void OnRelink(wxCommandEvent& event);
    void OnDuplicates(wxCommandEvent& event);
    // the missing entries counted again, the heading and the menu following
    void Recount();
    void UpdateMenu();

    wxFrame* m_frame;
    wxCheckListBox* m_playlist;
    wxStaticText* m_heading;
    SongSearchView* m_songs;
    std::function<std::vector<wxString>()> m_entries;
    std::function<void(const ListChange&)> m_apply;
    std::unique_ptr<Collection> m_collection;  // none before the first load without a filter
    size_t m_missing = 0;
    wxString m_headingBase;  // empty while the heading was never set
};

#endif
