/*
 * Wires the four songbook commands to the frame. The update handler enables each command while its
 * list has rows. Export takes a list's labels, asks the save dialog for a path and a format, pairs
 * the labels with the loaded songs' tags, and writes HTML or CSV. Print builds a page from the
 * song list and hands it to a printer created on first use. The view reads the controls and
 * callbacks in its sources at every command, so they must outlive it; its destructor undoes its
 * bindings.
 */
#include "songbookview.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/html/htmprint.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/utils.h>

#include "loadedsongs.h"
#include "report.h"
#include "songbook.h"

// The update binding spans the id range from the first to the last of these, which wxNewId hands
// out one after another in this declaration order.
const int idExportSongbook = wxNewId();
const int idExportPlaylist = wxNewId();
const int idPrintSongbook = wxNewId();
const int idPreviewSongbook = wxNewId();

namespace
{
const wxString kSongbookTitle = wxS("Songbuch");
const wxString kSongbookCaption = wxS("Songbuch exportieren");

// Copies the list's row texts in display order; an empty list gives an empty vector.
std::vector<wxString> Rows(const wxCheckListBox* list)
{
    std::vector<wxString> rows;
    rows.reserve(list->GetCount());
    for (unsigned int i = 0; i < list->GetCount(); ++i)
        rows.push_back(list->GetString(i));
    return rows;
}
}

void AppendSongbookItems(wxMenu* menu)
{
    // each with a letter of its own among the menu's, for the keyboard
    menu->Append(idExportSongbook, wxS("&Songbuch exportieren \u2026"));
    menu->Append(idExportPlaylist, wxS("&Playlist exportieren \u2026"));
    menu->Append(idPrintSongbook, wxS("Songbuch &drucken \u2026"));
    menu->Append(idPreviewSongbook, wxS("Druck&vorschau \u2026"));
    menu->AppendSeparator();
    // both lists start empty; an opened menu follows them
    for (const int id : {idExportSongbook, idExportPlaylist, idPrintSongbook, idPreviewSongbook})
        menu->Enable(id, false);
}

// Binds on the frame, so menu events reaching the frame find these handlers; each pair of commands
// shares a handler that tells them apart by event id.
SongbookView::SongbookView(wxFrame* frame, const SongbookSources& sources) : m_frame(frame), m_sources(sources)
{
    m_frame->Bind(wxEVT_MENU, &SongbookView::OnExport, this, idExportSongbook);
    m_frame->Bind(wxEVT_MENU, &SongbookView::OnExport, this, idExportPlaylist);
    m_frame->Bind(wxEVT_MENU, &SongbookView::OnPrint, this, idPrintSongbook);
    m_frame->Bind(wxEVT_MENU, &SongbookView::OnPrint, this, idPreviewSongbook);
    m_frame->Bind(wxEVT_UPDATE_UI, &SongbookView::OnUpdate, this, idExportSongbook, idPreviewSongbook);
}

// Each Unbind mirrors a Bind with the same arguments; without them the frame would keep calling
// into a destroyed view.
SongbookView::~SongbookView()
{
    m_frame->Unbind(wxEVT_MENU, &SongbookView::OnExport, this, idExportSongbook);
    m_frame->Unbind(wxEVT_MENU, &SongbookView::OnExport, this, idExportPlaylist);
    m_frame->Unbind(wxEVT_MENU, &SongbookView::OnPrint, this, idPrintSongbook);
    m_frame->Unbind(wxEVT_MENU, &SongbookView::OnPrint, this, idPreviewSongbook);
    m_frame->Unbind(wxEVT_UPDATE_UI, &SongbookView::OnUpdate, this, idExportSongbook, idPreviewSongbook);
}

void SongbookView::OnUpdate(wxUpdateUIEvent& event)
{
    // Only the playlist export follows the playlist list; export, print and preview of the
    // songbook follow the song list.
    const wxCheckListBox* list = event.GetId() == idExportPlaylist ? m_sources.playlistList : m_sources.songList;
    event.Enable(list->GetCount() > 0);
}

void SongbookView::OnExport(wxCommandEvent& event)
{
    Export(event.GetId() == idExportPlaylist);
}

void SongbookView::Export(bool playlist)
{
    const std::vector<wxString> labels = Rows(playlist ? m_sources.playlistList : m_sources.songList);
    // an accelerator or a stale menu may still send the command
    if (labels.empty())
        return;
    // The song list's export is titled "Songbuch"; a playlist's export takes the playlist's name,
    // or "Playlist" when none is known.
    wxString title = kSongbookTitle;
    if (playlist)
    {
        title = m_sources.playlistName();
        if (title.empty())
            title = wxS("Playlist");
    }
    wxFileDialog dialog(m_frame, playlist ? wxS("Playlist exportieren") : kSongbookCaption, wxEmptyString,
                        ExportDefaultName(title), ExportWildcard(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // With the CSV filter, "lieder" becomes "lieder.csv", while "lieder.html" stays HTML.
    const ExportTarget target = ResolveExportTarget(dialog.GetPath(), ExportFormatOfFilter(dialog.GetFilterIndex()));
    if (target.extensionAdded)
    {
        bool exists;
        {
            wxLogNull quiet;
            exists = wxFileName::Exists(target.path);
        }
        // the dialog asked about the name without the extension
        if (exists && wxMessageBox(ExportReplaceQuestion(target.path), kSongbookCaption,
                                   wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, nullptr) != wxYES)
            return;
    }
    // The busy cursor covers building, rendering and writing, and ends before any failure is
    // reported.
    ExportWriteResult written;
    {
        wxBusyCursor busy;
        const std::vector<SongbookEntry> entries = SongbookEntriesOf(labels, m_sources.songs());
        std::string bytes;
        if (target.format == ExportFormat::Csv)
        {
            // The tag choice's entries, in their shown order, set the CSV's tag columns; the HTML
            // page needs no tag order.
            wxArrayString tagOrder;
            for (unsigned int i = 0; i < m_sources.tagChoice->GetCount(); ++i)
                tagOrder.Add(m_sources.tagChoice->GetString(i));
            bytes = SongbookCsv(entries, tagOrder);
        }
        else
            bytes = SongbookHtml(entries, title, wxDateTime::Today());
        written = WriteExportFile(target.path, bytes);
    }
    if (!written.ok)
        Report(ExportFailureMessage(playlist, written.reason));
}

std::string SongbookView::PrintPage() const
{
    const std::vector<SongbookEntry> entries = SongbookEntriesOf(Rows(m_sources.songList), m_sources.songs());
    return SongbookPrintHtml(entries, kSongbookTitle, wxDateTime::Today());
}

// Created on first use and then kept, so later prints and previews reuse the same printer object.
wxHtmlEasyPrinting& SongbookView::Printer()
{
    if (!m_printer)
    {
        m_printer.reset(new wxHtmlEasyPrinting(kSongbookTitle, m_frame));
        m_printer->SetFooter(wxS("<p align=\"right\"><font size=\"-1\">Seite @PAGENUM@ von @PAGESCNT@</font></p>"));
    }
    return *m_printer;
}

void SongbookView::OnPrint(wxCommandEvent& event)
{
    // As in Export, the command may still arrive while the song list is empty.
    if (m_sources.songList->GetCount() == 0)
        return;
    const bool preview = event.GetId() == idPreviewSongbook;
    wxString page;
    {
        wxBusyCursor busy;
        // The page is built as UTF-8 bytes and converted for the printer.
        page = wxString::FromUTF8(PrintPage());
    }
    bool ok;
    {
        // the toolkit's own reports of a failure would come as a log window
        wxLogNull quiet;
        ok = preview ? Printer().PreviewText(page) : Printer().PrintText(page);
    }
    if (ok)
        return;
    // A failed preview is always reported, but a failed print only on wxPRINTER_ERROR, so a print
    // the user cancelled passes without a message.
    if (preview)
        Report(wxS("Die Druckvorschau lie\u00df sich nicht \u00f6ffnen."));
    else if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
        Report(wxS("Das Songbuch lie\u00df sich nicht drucken."));
}
