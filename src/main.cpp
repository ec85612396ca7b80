/*
 * Builds the playlist editor's main window and routes its menu, button and choice events to the
 * song and playlist loaders and list editors. MyFrame's constructor creates the menus, lays out
 * the three framed boxes, then reads the saved folders, so the folder fields must exist before
 * LoadSettings runs. The song search, songbook, collection view and ListEditing helpers reach the
 * lists through pointers and lambdas bound to this frame. Every path that replaces the playlist
 * list (load, new, close) first asks MayDropPlaylistChanges, and edits end in ShowPlaylistHeading
 * so the heading's count follows the list.
 */
#include "main.h"

#include <algorithm>
#include <new>

#include <wx/dirdlg.h>
#include <wx/textdlg.h>

#include "collectionview.h"
#include "functions.h"
#include "heading.h"
#include "language.h"
#include "listediting.h"
#include "listmarks.h"
#include "playlistfile.h"
#include "playlisthistory.h"
#include "playlists.h"
#include "quickcontrols.h"
#include "report.h"
#include "searchfield.h"
#include "settings.h"
#include "songheader.h"
#include "songbookview.h"
#include "songload.h"
#include "songsearchview.h"
#include "windowplacekeeper.h"

// Defined in this order on purpose: the event table below copies the values.
const int idMenuQuit = wxNewId();
const int idMenuAbout = wxNewId();
const int idSongPathButton = wxNewId();
const int idPlaylistPathButton = wxNewId();
const int idAddSongsToPlaylist = wxNewId();
const int idLoadSongs = wxNewId();
const int idLoadPlaylists = wxNewId();
const int idLoadPlaylist = wxNewId();
const int idSavePlaylist = wxNewId();
const int idDeselectAllSongs = wxNewId();
const int idDeselectPlaylistSongs = wxNewId();
const int idDeleteSelected = wxNewId();
const int idNewPlaylist = wxNewId();
const int idDeletePlaylist = wxNewId();
const int idChangeEdition = wxNewId();
const int idSelectAllSongs = wxNewId();
const int idSelectPlaylistSongs = wxNewId();
const int idChangeTag = wxNewId();

// Both folder buttons share SelectPath, which tells them apart by id, and a change of the tag
// value choice (idChangeEdition) reloads the songs through the same handler as the load button.
wxBEGIN_EVENT_TABLE(MyFrame, wxFrame)
    EVT_MENU(idMenuQuit, MyFrame::OnQuit)
    EVT_MENU(idMenuAbout, MyFrame::OnAbout)
    EVT_BUTTON(idSongPathButton, MyFrame::SelectPath)
    EVT_BUTTON(idPlaylistPathButton, MyFrame::SelectPath)
    EVT_BUTTON(idLoadSongs, MyFrame::OnLoadSongs)
    EVT_BUTTON(idLoadPlaylists, MyFrame::OnLoadPlaylists)
    EVT_BUTTON(idLoadPlaylist, MyFrame::OnLoadPlaylist)
    EVT_BUTTON(idAddSongsToPlaylist, MyFrame::OnAddSongsToPlaylist)
    EVT_BUTTON(idSavePlaylist, MyFrame::OnSavePlaylist)
    EVT_BUTTON(idDeselectAllSongs, MyFrame::OnDeselectSongs)
    EVT_BUTTON(idDeselectPlaylistSongs, MyFrame::OnDeselectSongs)
    EVT_BUTTON(idSelectAllSongs, MyFrame::OnSelectSongs)
    EVT_BUTTON(idSelectPlaylistSongs, MyFrame::OnSelectSongs)
    EVT_BUTTON(idDeleteSelected, MyFrame::OnDeleteSelected)
    EVT_BUTTON(idNewPlaylist, MyFrame::OnNewPlaylist)
    EVT_BUTTON(idDeletePlaylist, MyFrame::OnDeletePlaylist)
    EVT_CHOICE(idChangeEdition, MyFrame::OnLoadSongs)
    EVT_CHOICE(idChangeTag, MyFrame::OnChangeTag)
    EVT_CLOSE(MyFrame::OnClose)
wxEND_EVENT_TABLE()

namespace
{
const wxString kTitle = wxS("Cantavo DuzedaziZodava v1.3");
// Placeholder entry of the playlist choice; OnLoadPlaylists treats a choice holding only this
// entry as holding no playlists.
const wxString kNoPlaylists = wxS("keine Playlisten geladen");
// Smallest width of both list headings, so the two columns start at equal widths.
const int kHeadingWidth = 250;

// the layout's three kinds of cell, each with a gap of 5 pixels around
wxSizerFlags Centred()
{
    return wxSizerFlags().Center().Border(wxALL, 5);
}

wxSizerFlags Filled()
{
    return wxSizerFlags().Expand().Border(wxALL, 5);
}

wxSizerFlags Bordered()
{
    return wxSizerFlags().Border(wxALL, 5);
}

// The folders a new user starts with: under the home folder on Linux.
wxString DefaultFolder(const wxString& name)
{
#ifdef __UNIX__
    // Trailing slashes are stripped so the joined path has no doubled separator; "/home/x/" gives
    // "/home/x/Cantavo/Songs".
    wxString home = wxGetHomeDir();
    while (home.EndsWith(wxS("/")))
        home.RemoveLast();
    // wxGetHomeDir says "/" when it knows no home folder
    if (!home.empty())
        return home + wxS("/Cantavo/") + name;
#endif
    // Also reached on Unix when the home folder was only "/", which the stripping above emptied.
    return wxS("C:\\Cantavo\\") + name;
}

// What a control's text needs. A button's best size is at least the
// toolkit's standard button size, which "alle" or ">>" do not need.
wxSize TextNeed(wxWindow* control)
{
    // Controls that are not buttons, and buttons already exact-fit, report their text size
    // directly.
    if (!dynamic_cast<wxButton*>(control) || control->HasFlag(wxBU_EXACTFIT))
        return control->GetBestSize();
    // The style is switched to exact-fit only for this one measurement and then restored; the
    // cached best size is dropped both times, so the control's later best size is again the
    // toolkit's normal one.
    const long style = control->GetWindowStyleFlag();
    control->SetWindowStyleFlag(style | wxBU_EXACTFIT);
    control->InvalidateBestSize();
    const wxSize need = control->GetBestSize();
    control->SetWindowStyleFlag(style);
    control->InvalidateBestSize();
    return need;
}

// The sizes the layout gives are the smallest; a control whose text needs
// more gets it, and a size of -1 is the toolkit's default as before. Both
// dimensions are fixed here, so that no later layout asks a choice to
// measure its entries again.
template <class Control>
Control* AtLeast(Control* control, const wxSize& size)
{
    // Example: the "alle" button with wxSize(80, -1) whose text needs 30 pixels gets width max(80,
    // 30) = 80, while its height stays the toolkit's best height because -1 leaves min.y
    // untouched.
    wxSize min = control->GetBestSize();
    const wxSize need = TextNeed(control);
    if (size.x != -1)
        min.x = std::max(size.x, need.x);
    if (size.y != -1)
        min.y = std::max(size.y, need.y);
    control->SetInitialSize(min);
    return control;
}
}

bool MyApp::OnInit()
{
    // Encoding and texts are set before the frame is built, so every wxGetTranslation call in the
    // constructor already uses the German texts.
    UseEnvironmentEncoding();
    UseGermanTexts();
    MyFrame* frame = new MyFrame(nullptr, wxGetTranslation(kTitle));
#ifdef __WXMSW__
    // title bar and task bar; Explorer takes the first icon of the resources
    frame->SetIcon(wxICON(KOVA48));
#endif
    frame->Show(true);
    return true;
}

#if wxUSE_EXCEPTIONS
bool MyApp::OnExceptionInMainLoop()
{
    try
    {
        // Rethrows the exception being handled so its type can be tested; only std::bad_alloc is
        // caught and answered with true, which keeps the main loop running, while any other type
        // leaves this function.
        throw;
    }
    catch (const std::bad_alloc&)
    {
        return true;
    }
}
#endif

MyFrame::MyFrame(wxFrame* frame, const wxString& title)
    : wxFrame(frame, -1, title, wxDefaultPosition, wxSize(728, 550), wxDEFAULT_FRAME_STYLE)
{
    // CreateClientArea must run before LoadSettings, which writes into the folder fields it
    // creates.
    CreateMenuBar();
    CreateClientArea();
    LoadSettings();
    // The place keeper is made last, after the layout has fitted the window.
    m_place = std::make_unique<WindowPlaceKeeper>(this);
}

MyFrame::~MyFrame() = default;

void MyFrame::CreateMenuBar()
{
    wxMenuBar* menuBar = new wxMenuBar();
    wxMenu* fileMenu = new wxMenu(wxEmptyString, 0);
    // The songbook items come first in the file menu, ahead of the quit entry.
    AppendSongbookItems(fileMenu);
    fileMenu->Append(idMenuQuit, wxGetTranslation(wxS("&Beenden\tAlt-F4")),
                     wxGetTranslation(wxS("Beenden")));
    menuBar->Append(fileMenu, wxGetTranslation(wxS("&Datei")));
    menuBar->Append(CreateEditMenu(), wxGetTranslation(wxS("&Bearbeiten")));
    AppendCheckMenu(menuBar);

    wxMenu* helpMenu = new wxMenu(wxEmptyString, 0);
    helpMenu->Append(idMenuAbout, wxGetTranslation(wxS("&Über\tF1")),
                     wxGetTranslation(wxS("Über")));
    menuBar->Append(helpMenu, wxGetTranslation(wxS("&Hilfe")));
    SetMenuBar(menuBar);
}

// The frame's children come in a fixed order (the keyboard walks them in
// it): the three boxes, then the controls of each box in turn.
void MyFrame::CreateClientArea()
{
    wxBoxSizer* topColumn = new wxBoxSizer(wxVERTICAL);
    wxStaticBox* pathsFrame = new wxStaticBox(this, -1, wxS("Pfade"));
    wxStaticBox* editFrame = new wxStaticBox(this, -1, wxS("Playlist editieren"));
    wxStaticBox* fileFrame = new wxStaticBox(this, -1, wxS("Playlist laden/ speichern / erstellen"));
    wxStaticBoxSizer* pathsBox = new wxStaticBoxSizer(pathsFrame, wxVERTICAL);
    wxStaticBoxSizer* editBox = new wxStaticBoxSizer(editFrame, wxHORIZONTAL);
    wxStaticBoxSizer* fileBox = new wxStaticBoxSizer(fileFrame, wxHORIZONTAL);
    topColumn->Add(pathsBox, Filled());
    // Only the edit box takes proportion 1, so height the window gains goes to the two lists, not
    // to the paths and file rows.
    topColumn->Add(editBox, Filled().Proportion(1));
    topColumn->Add(fileBox, Filled());

    FillPathsBox(pathsBox);
    FillEditBox(editBox);
    FillFileBox(fileBox);
    // the fitted size is also the smallest the window may take
    SetSizerAndFit(topColumn, true);

    // The song search view is created before the lambdas and the collection view that use it,
    // which is handed its raw pointer.
    m_songSearch.reset(new SongSearchView(SongSearch, SongList, SongListHeading));
    SongbookSources book;
    book.songList = SongList;
    book.playlistList = PlaylistSongList;
    book.tagChoice = TagChoice;
    // Evaluated on each call, so the songbook always sees the currently loaded songs, not a copy
    // from construction time.
    book.songs = [this]() -> const LoadedSongs& { return m_songSearch->Songs(); };
    // The playlist's name is the one last loaded or created; before any, it is the chosen entry
    // while the playlist buttons are enabled, and an empty string otherwise, so the placeholder
    // entry is never used as a name.
    book.playlistName = [this] {
        return m_listFromKnown ? m_listFrom
                               : LoadPlaylistButton->IsEnabled() ? PlaylistChoice->GetStringSelection() : wxString();
    };
    m_songbook.reset(new SongbookView(this, book));
    // The collection view reads the playlist list through PlaylistEntries and sends each change
    // back through ApplyPlaylistChange, so its edits are also recorded by ListEditing.
    m_collectionView.reset(new CollectionView(
        this, PlaylistSongList, PlaylistHeading, m_songSearch.get(), [this] { return PlaylistEntries(); },
        [this](const ListChange& change) { ApplyPlaylistChange(change); }));
    // Ctrl+F moves the focus to the search field; the table set here holds this single entry.
    const int idFindSong = wxWindow::NewControlId();
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { SongSearch->SetFocus(); }, idFindSong);
    wxAcceleratorEntry find(wxACCEL_CTRL, 'F', idFindSong);
    SetAcceleratorTable(wxAcceleratorTable(1, &find));
    m_editing.reset(new ListEditing(this));
}

void MyFrame::FillPathsBox(wxSizer* box)
{
    wxStaticText* songFolderLabel = new wxStaticText(this, -1, wxS("Songordner:"), wxDefaultPosition,
                                                     wxDefaultSize, wxALIGN_RIGHT);
    wxStaticText* playlistFolderLabel = new wxStaticText(this, -1, wxS("Playlistordner:"),
                                                         wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
    // Enter loads the folder
    SongFolderText = AtLeast(new wxTextCtrl(this, -1, DefaultFolder(wxS("Songs")), wxDefaultPosition, wxDefaultSize,
                                            wxTE_PROCESS_ENTER),
                             wxSize(230, -1));
    PlaylistFolderText = AtLeast(new wxTextCtrl(this, -1, DefaultFolder(wxS("Playlists")), wxDefaultPosition,
                                                wxDefaultSize, wxTE_PROCESS_ENTER),
                                 wxSize(230, -1));
    wxButton* songPathButton =
        AtLeast(new wxButton(this, idSongPathButton, wxS("Songordner suchen")), wxSize(110, -1));
    wxButton* loadSongsButton = AtLeast(new wxButton(this, idLoadSongs, wxS("Lade Songs")), wxSize(150, -1));
    wxButton* playlistPathButton =
        AtLeast(new wxButton(this, idPlaylistPathButton, wxS("Playlistordner suchen")), wxSize(110, -1));
    wxButton* loadPlaylistsButton =
        AtLeast(new wxButton(this, idLoadPlaylists, wxS("Lade Playlisten")), wxSize(150, -1));

    // In a grid cell wxEXPAND always won over the centring; today's sizers
    // assert on the pair, so the folder fields just fill their cells.
    wxFlexGridSizer* grid = new wxFlexGridSizer(2, 4, 0, 0);
    // Only the folder field column grows, so widening the window lengthens the paths and leaves
    // the buttons at their size.
    grid->AddGrowableCol(1, 0);
    grid->Add(songFolderLabel, Centred());
    grid->Add(SongFolderText, Filled());
    grid->Add(songPathButton, Centred());
    grid->Add(loadSongsButton, Centred());
    grid->Add(playlistFolderLabel, Centred());
    grid->Add(PlaylistFolderText, Filled());
    grid->Add(playlistPathButton, Centred());
    grid->Add(loadPlaylistsButton, Centred());
    box->Add(grid, Filled().Proportion(1));
}

// The two lists with their tools, and the button between them.
void MyFrame::FillEditBox(wxSizer* box)
{
    // the choices are measured while they hold only their fixed entries
    TagValueChoice = new QuickChoice(this, idChangeEdition, wxDefaultPosition, wxDefaultSize, 0);
    TagValueChoice->Select(0);
    AtLeast(TagValueChoice, wxSize(170, -1));
    TagChoice = new QuickChoice(this, idChangeTag, wxDefaultPosition, wxDefaultSize, 0);
    TagChoice->Append(kNoTagFilter);
    TagChoice->Select(0);
    AtLeast(TagChoice, wxSize(170, -1));
    // The heading starts with zero songs loaded; the song search view updates it later.
    SongListHeading = AtLeast(new Heading(this, wxS("   Alle Songs (0 geladen):")), wxSize(kHeadingWidth, -1));
    PlaylistHeading = AtLeast(new Heading(this, wxS("   Playlist:")), wxSize(kHeadingWidth, -1));
    SongSearch = new SearchField(this, -1);
    SongSearch->SetDescriptiveText(wxS("Suchen: K\u00fcnstler, Titel, Tags"));
    SongSearch->ShowCancelButton(true);
    wxStaticText* songMarkLabel = new wxStaticText(this, -1, wxS("Markieren:"));
    wxStaticText* playlistMarkLabel = new wxStaticText(this, -1, wxS("Markieren:"));
    // Both lists sort their entries (wxLB_SORT) and start at least 300 by 250 pixels.
    SongList = AtLeast(new QuickCheckListBox(this, -1, wxDefaultSize, wxLB_SORT | wxLB_HSCROLL), wxSize(300, 250));
    PlaylistSongList =
        AtLeast(new QuickCheckListBox(this, -1, wxDefaultSize, wxLB_SORT | wxLB_HSCROLL), wxSize(300, 250));
    wxButton* addButton = AtLeast(new wxButton(this, idAddSongsToPlaylist, wxS(">>")), wxSize(40, 35));
    wxButton* deselectSongsButton =
        AtLeast(new wxButton(this, idDeselectAllSongs, wxS("keine")), wxSize(80, -1));
    wxButton* deselectPlaylistButton =
        AtLeast(new wxButton(this, idDeselectPlaylistSongs, wxS("keine")), wxSize(80, -1));
    wxButton* deleteSelectedButton =
        AtLeast(new wxButton(this, idDeleteSelected, wxS("Markierte entfernen")), wxSize(120, -1));
    wxButton* selectSongsButton = AtLeast(new wxButton(this, idSelectAllSongs, wxS("alle")), wxSize(80, -1));
    wxButton* selectPlaylistButton =
        AtLeast(new wxButton(this, idSelectPlaylistSongs, wxS("alle")), wxSize(80, -1));

    // a heading takes its column's width and shortens a longer text
    wxBoxSizer* songColumn = new wxBoxSizer(wxVERTICAL);
    songColumn->Add(SongListHeading, wxSizerFlags().Expand());
    songColumn->Add(SongSearch, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, 5));
    songColumn->Add(SongList, Filled().Proportion(1));
    wxBoxSizer* songMarkRow = new wxBoxSizer(wxHORIZONTAL);
    songMarkRow->Add(songMarkLabel, Centred());
    songMarkRow->Add(deselectSongsButton, Centred());
    songMarkRow->Add(selectSongsButton, Centred());
    songColumn->Add(songMarkRow, wxSizerFlags().Center());
    wxBoxSizer* tagRow = new wxBoxSizer(wxHORIZONTAL);
    tagRow->Add(TagChoice, Centred());
    tagRow->Add(TagValueChoice, Centred());
    songColumn->Add(tagRow, wxSizerFlags().Center());

    wxBoxSizer* transferBox = new wxBoxSizer(wxHORIZONTAL);
    transferBox->Add(addButton, Centred());

    wxBoxSizer* playlistColumn = new wxBoxSizer(wxVERTICAL);
    playlistColumn->Add(PlaylistHeading, wxSizerFlags().Expand());
    playlistColumn->Add(PlaylistSongList, Filled().Proportion(1));
    wxBoxSizer* playlistMarkRow = new wxBoxSizer(wxHORIZONTAL);
    playlistMarkRow->Add(playlistMarkLabel, Centred());
    playlistMarkRow->Add(deselectPlaylistButton, Bordered());
    playlistMarkRow->Add(selectPlaylistButton, Bordered());
    playlistColumn->Add(playlistMarkRow, wxSizerFlags().Center());
    wxBoxSizer* removeRow = new wxBoxSizer(wxHORIZONTAL);
    removeRow->Add(deleteSelectedButton, Bordered());
    playlistColumn->Add(removeRow, wxSizerFlags().Center());

    box->Add(songColumn, Filled().Proportion(1));
    box->Add(transferBox, Filled());
    box->Add(playlistColumn, Filled().Proportion(1));
}

void MyFrame::FillFileBox(wxSizer* box)
{
    // The choice starts with the placeholder entry and the playlist buttons disabled; they are
    // enabled only once a folder with playlists is loaded or a new playlist is created.
    PlaylistChoice = new QuickChoice(this, -1, wxDefaultPosition, wxDefaultSize, 0);
    PlaylistChoice->Append(kNoPlaylists);
    PlaylistChoice->Select(0);
    AtLeast(PlaylistChoice, wxSize(200, -1));
    LoadPlaylistButton = new wxButton(this, idLoadPlaylist, wxS("Playlist laden"));
    LoadPlaylistButton->Disable();
    SavePlaylistButton = new wxButton(this, idSavePlaylist, wxS("Playlist speichern"));
    SavePlaylistButton->Disable();
    wxButton* newPlaylistButton = new wxButton(this, idNewPlaylist, wxS("Neue Playlist"));
    DeletePlaylistButton = new wxButton(this, idDeletePlaylist, wxS("Playlist l\u00f6schen"));
    DeletePlaylistButton->Disable();

    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(PlaylistChoice);
    row->AddSpacer(5);
    row->Add(LoadPlaylistButton);
    row->AddSpacer(10);
    row->Add(SavePlaylistButton);
    row->AddStretchSpacer(1);
    row->Add(DeletePlaylistButton);
    row->AddSpacer(20);
    row->Add(newPlaylistButton);
    // The row is framed with 20 pixels and centred; the stretch spacer pushes delete and new to
    // its right end.
    box->Add(row, wxSizerFlags(1).Center().Border(wxALL, 20));
}

void MyFrame::OnQuit(wxCommandEvent& WXUNUSED(event))
{
    // A close that can be vetoed, so OnClose may still ask about unsaved playlist changes.
    Close(false);
}

void MyFrame::OnAbout(wxCommandEvent& WXUNUSED(event))
{
    const wxString text = kTitle + wxS("\n\n") + wxS("Geschrieben vom DuzedaziZodava-Team") + wxS("\n\n") +
                          wxS("") + wxS("\n\n\n") + wxS("Kontakt: duzedazizodava@example.org");
    Report(text, wxS("\u00dcber dieses Programm"));
}

void MyFrame::SelectPath(wxCommandEvent& event)
{
    // The dialog opens at the folder in the field that belongs to the pressed button.
    const wxTextCtrl* field = event.GetId() == idSongPathButton ? SongFolderText : PlaylistFolderText;
    wxDirDialog dialog(this, wxS("Pfad ausw\u00e4hlen"), FolderDialogStart(field->GetValue()), wxDD_DEFAULT_STYLE);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString path = dialog.GetPath();
    if (event.GetId() == idSongPathButton)
    {
        SongFolderText->SetValue(path);
        // After a folder is chosen it is loaded at once; the button's event is passed on, which
        // the load handlers ignore.
        OnLoadSongs(event);
    }
    else
    {
        PlaylistFolderText->SetValue(path);
        OnLoadPlaylists(event);
    }
}

void MyFrame::OnLoadSongs(wxCommandEvent& WXUNUSED(event))
{
    // The folders are saved before loading, so they are kept even when the load fails and this
    // handler returns early.
    SaveSettings();
    wxBusyCursor busy;
    if (!LoadAllSongs(SongFolderText->GetValue(), SongList, TagChoice, TagValueChoice, TagValueLists,
                      m_songSearch->Loading()))
        return;
    // With the no-filter entry chosen, empty tag and value strings are passed, so the loaded songs
    // are not filtered.
    const bool filtered = TagChoice->GetStringSelection() != kNoTagFilter;
    m_songSearch->Loaded(filtered ? TagChoice->GetStringSelection() : wxString(),
                         filtered ? TagValueChoice->GetStringSelection() : wxString());
    // The collection view is told only after a successful load and after the search view has its
    // songs.
    m_collectionView->SongsLoaded();
}

void MyFrame::OnChangeTag(wxCommandEvent& WXUNUSED(event))
{
    // The value choice is rebuilt for the chosen tag: the prompt at index 0, the entry for songs
    // without the tag at 1, then the tag's values, so value i of TagValueLists[k] sits at index i
    // + 2.
    const int k = TagChoice->GetSelection();
    TagValueChoice->Clear();
    TagValueChoice->Append(wxS("Bitte ausw\u00e4hlen"));
    TagValueChoice->Append(wxS("ohne ") + TagChoice->GetStringSelection() + wxS("-Tag"));
    TagValueChoice->Select(0);
    // The index is checked against TagValueLists, so a tag without a value list, or with an empty
    // one, gives only the two fixed entries.
    if (k >= 0 && static_cast<size_t>(k) < TagValueLists.size() && !TagValueLists[k].empty())
        TagValueChoice->Append(TagValueLists[k]);
}

void MyFrame::EnablePlaylistButtons(bool on)
{
    LoadPlaylistButton->Enable(on);
    SavePlaylistButton->Enable(on);
    DeletePlaylistButton->Enable(on);
}

void MyFrame::OnLoadPlaylists(wxCommandEvent& WXUNUSED(event))
{
    SaveSettings();
    GetPlaylists(PlaylistFolderText->GetValue(), PlaylistChoice);
    const unsigned int count = PlaylistChoice->GetCount();
    // Example: a folder without playlists leaves one entry equal to kNoPlaylists, so count is 1
    // and the branch is skipped; two playlists give count 2 and the first is selected.
    if (count > 1 || (count == 1 && PlaylistChoice->GetString(0) != kNoPlaylists))
    {
        PlaylistChoice->Select(0);
        EnablePlaylistButtons(true);
        return;
    }
    // Nothing is selected now, and the buttons would act on an empty name.
    EnablePlaylistButtons(false);
    Report(wxS("In dem ausgew\u00e4hlten Verzeichnis befanden sich keine Cantavo Playlisten!"));
}

void MyFrame::OnLoadPlaylist(wxCommandEvent& WXUNUSED(event))
{
    // Declining to drop unsaved changes leaves the list and its source unchanged.
    if (!MayDropPlaylistChanges())
        return;
    const wxString name = PlaylistChoice->GetStringSelection();
    wxString path;
    // When PlaylistPath fails the list is cleared, so the list never keeps songs of the previous
    // playlist under the new name.
    if (PlaylistPath(PlaylistFolderText->GetValue(), name, path))
        GetPlaylist(path, PlaylistSongList);
    else
        PlaylistSongList->Clear();
    // Undo history and the changed state start afresh, and the loaded name becomes the list's
    // source for the songbook and the save default.
    m_editing->Restart();
    m_listFrom = name;
    m_listFromKnown = true;
    ShowPlaylistHeading();
}

void MyFrame::OnSavePlaylist(wxCommandEvent& WXUNUSED(event))
{
    const wxString name = PlaylistChoice->GetStringSelection();
    // Enter must not write a list into another playlist's file
    const long style = wxYES_NO | wxICON_QUESTION | (m_listFromKnown && name == m_listFrom ? 0 : wxNO_DEFAULT);
    const int answer = wxMessageBox(wxS("Soll die Playlist ") + name +
                                        wxS(" wirklich gespeichert werden? \nDer Inhalt wird dabei komplett ")
                                        wxS("\u00fcberschrieben!"),
                                    wxS("Wirklich speichern?"), style, nullptr);
    if (answer == wxYES)
    {
        // songs the file could not hold are still only in the list
        const SaveOutcome saved = SavePlaylist(name, PlaylistFolderText->GetValue(), PlaylistSongList);
        // On failure the changed state stays as it was; otherwise ListEditing is told whether the
        // whole list reached the file.
        if (saved != SaveOutcome::Failed)
            m_editing->Saved(saved == SaveOutcome::Saved);
    }
    else
        wxMessageBox(wxS("Das Speichern wurde abgebrochen!"), wxS("Paylist speichern"), wxOK | wxICON_INFORMATION,
                     nullptr);
}

void MyFrame::OnNewPlaylist(wxCommandEvent& WXUNUSED(event))
{
    if (!MayDropPlaylistChanges())
        return;
    wxTextEntryDialog dialog(this, wxS("Einen Namen fuer die neue Playlist eingeben!"), wxS("Playlistname:"),
                             wxEmptyString, wxOK | wxCANCEL | wxCENTRE);
    dialog.ShowModal();
    // Cancel leaves the empty start value, so the value alone decides.
    const wxString name = dialog.GetValue();
    // An empty name (also what Cancel leaves) or a failed write ends here before the list or
    // choice is touched.
    if (name.empty() || !WritePlaylist(name, PlaylistFolderText->GetValue()))
        return;
    // The new playlist starts empty and is appended as the last entry and selected, so later saves
    // go to its file.
    PlaylistSongList->Clear();
    PlaylistChoice->Append(name);
    PlaylistChoice->Select(static_cast<int>(PlaylistChoice->GetCount()) - 1);
    EnablePlaylistButtons(true);
    m_editing->Restart();
    m_listFrom = name;
    m_listFromKnown = true;
    ShowPlaylistHeading();
}

void MyFrame::OnDeletePlaylist(wxCommandEvent& WXUNUSED(event))
{
    // When DeletePlaylist fails, the choice keeps its entries.
    if (!DeletePlaylist(PlaylistChoice->GetStringSelection(), PlaylistFolderText->GetValue()))
        return;
    const int selected = PlaylistChoice->GetSelection();
    if (selected != wxNOT_FOUND)
        PlaylistChoice->Delete(static_cast<unsigned int>(selected));
    // After a deletion the first remaining playlist is selected; with none left, the buttons are
    // disabled.
    if (PlaylistChoice->GetCount() > 0)
        PlaylistChoice->Select(0);
    else
        EnablePlaylistButtons(false);
}

void MyFrame::OnAddSongsToPlaylist(wxCommandEvent& WXUNUSED(event))
{
    // Marked songs are added through ListEditing, and the heading then shows the new count.
    m_editing->AddMarkedSongs();
    ShowPlaylistHeading();
}

void MyFrame::OnSelectSongs(wxCommandEvent& event)
{
    // The id chooses the list: the song list's buttons act on SongList, the others on
    // PlaylistSongList.
    SetAllMarks(event.GetId() == idSelectAllSongs ? SongList : PlaylistSongList, true);
}

void MyFrame::OnDeselectSongs(wxCommandEvent& event)
{
    SetAllMarks(event.GetId() == idDeselectAllSongs ? SongList : PlaylistSongList, false);
    // Only unmarking the song list also clears the marks kept by the search view.
    if (event.GetId() == idDeselectAllSongs)
        m_songSearch->ClearMarks();
}

void MyFrame::OnDeleteSelected(wxCommandEvent& WXUNUSED(event))
{
    // Marked entries of the playlist list are removed through ListEditing, and the heading is
    // updated.
    m_editing->RemoveMarked(false);
    ShowPlaylistHeading();
}

void MyFrame::OnClose(wxCloseEvent& event)
{
    // A close that cannot be vetoed skips the question and goes straight on.
    if (event.CanVeto() && !MayDropPlaylistChanges())
    {
        event.Veto();
        return;
    }
    // The window placement is remembered before Skip lets the default handling close the frame.
    m_place->Remember();
    event.Skip();
}

bool MyFrame::MayDropPlaylistChanges()
{
    if (!m_editing->Changed())
        return true;
    // No is the default button, so pressing Enter keeps the unsaved changes.
    return wxMessageBox(wxS("Die Playlist wurde ge\u00e4ndert und ist noch nicht gespeichert.\n\u00c4nderungen ")
                        wxS("verwerfen?"),
                        wxS("\u00c4nderungen verwerfen?"), wxYES_NO | wxICON_QUESTION | wxNO_DEFAULT,
                        nullptr) == wxYES;
}

void MyFrame::ShowPlaylistHeading()
{
    // The heading combines the chosen playlist's name with the list's current entry count.
    m_collectionView->ShowPlaylistHeading(
        PlaylistHeadingText(PlaylistChoice->GetStringSelection(), PlaylistSongList->GetCount()));
}

void MyFrame::ApplyPlaylistChange(const ListChange& change)
{
    if (change.empty())
        return;
    // The list is changed first, then ListEditing records the same change, then the heading shows
    // the new count.
    ApplyToList(PlaylistSongList, change);
    m_editing->Applied(change);
    ShowPlaylistHeading();
}

std::vector<wxString> MyFrame::PlaylistEntries() const
{
    std::vector<wxString> entries;
    // The entries come back in the list's order, which its wxLB_SORT style keeps sorted.
    entries.reserve(PlaylistSongList->GetCount());
    for (unsigned int i = 0; i < PlaylistSongList->GetCount(); ++i)
        entries.push_back(PlaylistSongList->GetString(i));
    return entries;
}

void MyFrame::SaveSettings()
{
    WriteSettingsFile(kSettingsFileName, SongFolderText->GetValue(), PlaylistFolderText->GetValue());
}

void MyFrame::LoadSettings()
{
    wxString songFolder;
    wxString playlistFolder;
    // When the settings file cannot be read, the fields keep their DefaultFolder values.
    if (!ReadSettingsFile(kSettingsFileName, songFolder, playlistFolder))
        return;
    SongFolderText->SetValue(songFolder);
    PlaylistFolderText->SetValue(playlistFolder);
}
