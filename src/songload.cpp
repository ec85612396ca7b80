#include "songload.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

#include "loadedsongs.h"
#include "playlistfile.h"
#include "quickcontrols.h"
#include "report.h"
#include "songheader.h"
#include "songscan.h"
#include "tagtable.h"

namespace
{
wxArrayString EntriesOf(const wxChoice* choice)
{
    wxArrayString entries;
    entries.reserve(choice->GetCount());
    for (unsigned int i = 0; i < choice->GetCount(); ++i)
        entries.Add(choice->GetString(i));
    return entries;
}

int g_slowLoadDelay = 1000;
std::function<void(wxGenericProgressDialog&)> g_progressHook;

// Takes what a scan finds into copies: the song list and the tag lists
// change only once the scan is done. Given a window, a scan that runs
// longer than the delay shows its progress in a dialog that can cancel it.
class SongLoad : public SongReceiver
{
public:
    SongLoad(TagTable&& tags, wxWindow* window = nullptr)
        : m_tags(std::move(tags)), m_window(window), m_start(std::chrono::steady_clock::now())
    {
    }

    bool Continue() override
    {
        if (!m_window)
            return true;
        if (!m_progress)
        {
            if (std::chrono::steady_clock::now() - m_start < std::chrono::milliseconds(g_slowLoadDelay))
                return true;
            // the toolkit's time labels would be English: none; the generic
            // dialog everywhere, since the native one of Windows labels its
            // button in the system's language
            m_progress.reset(new wxGenericProgressDialog(wxS("Lade Songs"), Found(), 100, m_window,
                                                         wxPD_APP_MODAL | wxPD_AUTO_HIDE | wxPD_CAN_ABORT));
            if (wxWindow* cancel = m_progress->FindWindow(wxID_CANCEL))
                cancel->SetLabel(wxS("Abbrechen"));
            m_progress->Layout();
        }
        bool going = m_progress->Pulse(Found());
        if (g_progressHook)
            g_progressHook(*m_progress);
        going = going && !m_progress->WasCancelled();
        return going;
    }

    void CloseProgress() { m_progress.reset(); }

    // the songs listed, with all their tags, also go there; under a filter
    // their tags are for the search alone
    void AlsoInto(LoadedSongs* loaded, bool filtered)
    {
        m_loaded = loaded;
        m_filtered = filtered;
    }
    bool AllTags() const override { return m_loaded != nullptr; }

    // on a reader's thread
    void Prepare(SongResult& song) override
    {
        if (song.listed)
        {
            song.label = ControlText(song.label);
            song.listKey = ListSortKey(song.label);
        }
    }

    void Take(SongResult& song) override
    {
        if (m_loaded && song.listed)
            m_loaded->Add(song.label, song.tags);
        if (!m_filtered)
            for (auto& tag : song.tags)
                m_tags.Add(tag.first, tag.second);
        if (song.listed)
        {
            RememberLineOrigin(song.label, song.origin);
            m_labels.Add(song.label, std::move(song.listKey));
        }
    }

    // Appends the songs found (in place of the old ones when replace is
    // set), and the tags met without a filter.
    // What may run out of memory is made before any control changes.
    // With rebuild, the tag choice is emptied first (to its first entry).
    void Commit(wxCheckListBox* songList, wxChoice* tagChoice, std::vector<wxArrayString>& tagValueLists,
                bool withTags, bool replace = false, bool rebuild = false)
    {
        wxArrayString names;
        std::vector<wxArrayString> lists;
        if (withTags)
        {
            names = m_tags.NewNames();
            lists = m_tags.TakeLists();
        }
        if (replace)
        {
            BulkListChange bulk(songList);
            songList->Clear();
            if (m_loaded)
            {
                std::vector<uint32_t> order;
                std::vector<char> tied;
                m_labels.AppendTo(songList, &order, &tied);
                m_loaded->Arrange(std::move(order), std::move(tied));
            }
            else
                m_labels.AppendTo(songList);
        }
        else
            m_labels.AppendTo(songList);
        if (!withTags)
            return;
        if (rebuild)
        {
            tagChoice->Clear();
            tagChoice->Append(kNoTagFilter);
            tagChoice->Select(0);
        }
        if (!names.empty())
            tagChoice->Append(names);
        tagValueLists.swap(lists);
    }

private:
    wxString Found() const
    {
        return wxString::Format(wxS("%d Songs gefunden"), static_cast<int>(m_labels.size()));
    }

    TagTable m_tags;
    SortedEntries m_labels;
    wxWindow* m_window;
    std::chrono::steady_clock::time_point m_start;
    std::unique_ptr<wxGenericProgressDialog> m_progress;
    LoadedSongs* m_loaded = nullptr;
    bool m_filtered = false;
};

SongFilter FilterOf(wxChoice* tagChoice, wxChoice* tagValueChoice)
{
    return MakeSongFilter(tagChoice->GetStringSelection(), tagValueChoice->GetSelection(),
                          tagValueChoice->GetStringSelection());
}
}

void SetSlowLoadDelay(int milliseconds)
{
    g_slowLoadDelay = milliseconds;
}

void SetLoadProgressHook(std::function<void(wxGenericProgressDialog&)> hook)
{
    g_progressHook = std::move(hook);
}

namespace
{
void ReportOutOfMemory()
{
    Report(wxS("Nicht genug Arbeitsspeicher, um alle Songs zu laden."));
}

bool LoadAndCommit(const wxString& folder, wxCheckListBox* songList, wxChoice* tagChoice, wxChoice* tagValueChoice,
                   std::vector<wxArrayString>& tagValueLists, LoadedSongs* loaded)
{
    const SongFilter filter = FilterOf(tagChoice, tagValueChoice);
    const bool rebuild = GathersTags(filter);
    SongLoad load(rebuild ? TagTable::Afresh() : TagTable(wxArrayString(), {}), wxGetTopLevelParent(songList));
    load.AlsoInto(loaded, !rebuild);
    const bool complete = ScanSongFolder(folder, filter, load);
    load.CloseProgress();
    if (!complete)
        return false;
    load.Commit(songList, tagChoice, tagValueLists, rebuild, true, rebuild);
    return true;
}
}

bool LoadAllSongs(const wxString& folder, wxCheckListBox* songList, wxChoice* tagChoice, wxChoice* tagValueChoice,
                  std::vector<wxArrayString>& tagValueLists, LoadedSongs* loaded)
{
    try
    {
        return LoadAndCommit(folder, songList, tagChoice, tagValueChoice, tagValueLists, loaded);
    }
    catch (const std::bad_alloc&)
    {
        // what the load had gathered is gone by now, and the window is as
        // it was, as after a cancel
        ReportOutOfMemory();
        return false;
    }
}


void AppendSongs(const wxString& path, bool oneFile, wxCheckListBox* songList, wxChoice* tagChoice,
                 wxChoice* tagValueChoice, std::vector<wxArrayString>& tagValueLists)
{
    try
    {
        const SongFilter filter = FilterOf(tagChoice, tagValueChoice);
        SongLoad load(TagTable(EntriesOf(tagChoice), tagValueLists));
        if (oneFile)
            ScanSongFile(path, filter, load);
        else if (!ScanSongFolder(path, filter, load))
            return;
        load.Commit(songList, tagChoice, tagValueLists, GathersTags(filter));
    }
    catch (const std::bad_alloc&)
    {
        ReportOutOfMemory();
    }
}
