// The application object and the one main window of the playlist editor.
#ifndef DUZEDAZIZODAVA_MAIN_H
#define DUZEDAZIZODAVA_MAIN_H

#include <memory>
#include <vector>

#include <wx/wx.h>
#include <wx/checklst.h>
#include <wx/srchctrl.h>

class CollectionView;
class ListEditing;
class SongSearchView;
class WindowPlaceKeeper;
class SongbookView;
struct ListChange;

class MyApp : public wxApp
{
public:
    bool OnInit() override;
#if wxUSE_EXCEPTIONS
    // A handler that ran out of memory ends there; the window and the
    // playlist list stay.
    bool OnExceptionInMainLoop() override;
#endif
};

wxDECLARE_APP(MyApp);

// Command identifiers, handed out by wxNewId() in this order before the
// event table of MyFrame is built.
extern const int idMenuQuit;
extern const int idMenuAbout;
extern const int idSongPathButton;
extern const int idPlaylistPathButton;
extern const int idAddSongsToPlaylist;
extern const int idLoadSongs;
extern const int idLoadPlaylists;
extern const int idLoadPlaylist;
extern const int idSavePlaylist;
extern const int idDeselectAllSongs;
extern const int idDeselectPlaylistSongs;
extern const int idDeleteSelected;
extern const int idNewPlaylist;
extern const int idDeletePlaylist;
extern const int idChangeEdition;
extern const int idSelectAllSongs;
extern const int idSelectPlaylistSongs;
extern const int idChangeTag;

class MyFrame : public wxFrame
{
public:
    MyFrame(wxFrame* frame, const wxString& title);
    ~MyFrame() override;

    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void SelectPath(wxCommandEvent& event);
    void OnLoadSongs(wxCommandEvent& event);
    void OnLoadPlaylists(wxCommandEvent& event);
    void OnLoadPlaylist(wxCommandEvent& event);
    void OnAddSongsToPlaylist(wxCommandEvent& event);
    void OnSavePlaylist(wxCommandEvent& event);
    void OnDeselectSongs(wxCommandEvent& event);
    void OnSelectSongs(wxCommandEvent& event);
    void OnDeleteSelected(wxCommandEvent& event);
    void OnNewPlaylist(wxCommandEvent& event);
    void OnDeletePlaylist(wxCommandEvent& event);
    void OnChangeTag(wxCommandEvent& event);

    void SaveSettings();
    void LoadSettings();

    wxTextCtrl* SongFolderText;
    wxTextCtrl* PlaylistFolderText;
    wxSearchCtrl* SongSearch;
    wxCheckListBox* SongList;
    wxCheckListBox* PlaylistSongList;
    wxChoice* PlaylistChoice;
    wxChoice* TagValueChoice;
    wxChoice* TagChoice;
    wxButton* LoadPlaylistButton;
    wxButton* SavePlaylistButton;
    wxButton* DeletePlaylistButton;
    wxStaticText* SongListHeading;
    wxStaticText* PlaylistHeading;
    std::vector<wxArrayString> TagValueLists;

    void OnClose(wxCloseEvent& event);

private:
    friend class ListEditing;

    void CreateMenuBar();
    void CreateClientArea();
    // one per framed box of the client area
    void FillPathsBox(wxSizer* box);
    void FillEditBox(wxSizer* box);
    void FillFileBox(wxSizer* box);
    // load, save and delete are always switched together
    void EnablePlaylistButtons(bool on);
    void ShowPlaylistHeading();
    // Every edit of the playlist list's entries, loading aside, ends here:
    // the entries go out and in as the change says (new ones unmarked, the
    // list sorts them into place), as one step to undo, and the heading
    // follows. An empty change does nothing.
    void ApplyPlaylistChange(const ListChange& change);
    std::vector<wxString> PlaylistEntries() const;
    // asks before unsaved changes to the playlist list are dropped
    bool MayDropPlaylistChanges();

    // the playlist the list was last loaded from or created as
    wxString m_listFrom;
    bool m_listFromKnown = false;
    std::unique_ptr<SongSearchView> m_songSearch;
    std::unique_ptr<WindowPlaceKeeper> m_place;
    std::unique_ptr<SongbookView> m_songbook;
    std::unique_ptr<CollectionView> m_collectionView;
    // undo, keys and mouse; whether the list holds edits no save or load
    // has caught up with
    std::unique_ptr<ListEditing> m_editing;

    wxDECLARE_EVENT_TABLE();
};

#endif
