// The songbook's commands in the "Datei" menu: the songs the song list shows
// or the playlist list's entries exported as an HTML songbook or a CSV
// table, and the songs the song list shows printed or previewed.
#ifndef DUZEDAZIZODAVA_SONGBOOKVIEW_H
#define DUZEDAZIZODAVA_SONGBOOKVIEW_H

#include <functional>
#include <memory>
#include <vector>

#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>

class LoadedSongs;
class wxHtmlEasyPrinting;

extern const int idExportSongbook;
extern const int idExportPlaylist;
extern const int idPrintSongbook;
extern const int idPreviewSongbook;

// The four commands, then a separator, each off until its list holds a row.
void AppendSongbookItems(wxMenu* menu);

// Where the commands take their songs from.
struct SongbookSources
{
    wxCheckListBox* songList = nullptr;
    wxCheckListBox* playlistList = nullptr;
    // its entries give the order of the table's tag columns
    wxChoice* tagChoice = nullptr;
    // the songs of the last load, with their tags
    std::function<const LoadedSongs&()> songs;
    // the playlist the list was loaded or created as, else the one
    // selected; empty when there is none
    std::function<wxString()> playlistName;
};

class SongbookView : public wxEvtHandler
{
public:
    SongbookView(wxFrame* frame, const SongbookSources& sources);
    ~SongbookView() override;

private:
    void OnExport(wxCommandEvent& event);
    void OnPrint(wxCommandEvent& event);
    void OnUpdate(wxUpdateUIEvent& event);
    void Export(bool playlist);
    std::string PrintPage() const;
    wxHtmlEasyPrinting& Printer();

    wxFrame* m_frame;
    SongbookSources m_sources;
    std::unique_ptr<wxHtmlEasyPrinting> m_printer;
};

#endif
