#include "functions.h"

#include "loadedsongs.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <new>
#include <unordered_map>

#include <wx/msgdlg.h>

#include "playlistfile.h"
#include "quickcontrols.h"
#include "songheader.h"
#include "songload.h"
#include "songscan.h"

namespace
{
// Which values a list holds, found in constant time: a flat table of hashes
// and positions in the list, rebuilt whenever the list changed behind its
// back. A load of 50,000 songs meets a quarter of a million distinct values.
class ValueIndex
{
public:
    // Appends the value unless the list holds it already (case-sensitive);
    // an appended value is swapped in, leaving value empty.
    void Add(std::deque<wxString>& values, wxString& value)
    {
        if (m_indexed != values.size())
            Rebuild(values);
        const size_t hash = std::hash<wxString>()(value);
        size_t slot = hash & m_mask;
        for (; m_slots[slot].index != kEmpty; slot = (slot + 1) & m_mask)
            if (m_slots[slot].hash == hash && values[m_slots[slot].index] == value)
                return;
        values.emplace_back();
        values.back().swap(value);
        m_slots[slot] = Slot{hash, static_cast<uint32_t>(values.size() - 1)};
        m_indexed = values.size();
        if (2 * m_indexed > m_slots.size())
            Grow(m_slots.size() * 2);
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    struct Slot
    {
        size_t hash;
        uint32_t index;
    };

    void Rebuild(const std::deque<wxString>& values)
    {
        size_t size = 16;
        while (size < 2 * values.size() + 2)
            size *= 2;
        m_slots.assign(size, Slot{0, kEmpty});
        m_mask = size - 1;
        m_indexed = 0;
        for (const wxString& value : values)
        {
            const size_t hash = std::hash<wxString>()(value);
            Place(Slot{hash, static_cast<uint32_t>(m_indexed++)});
        }
    }

    void Grow(size_t size)
    {
        std::vector<Slot> old(size, Slot{0, kEmpty});
        old.swap(m_slots);
        m_mask = size - 1;
        for (const Slot& slot : old)
            if (slot.index != kEmpty)
                Place(slot);
    }

    void Place(const Slot& slot)
    {
        size_t at = slot.hash & m_mask;
        while (m_slots[at].index != kEmpty)
            at = (at + 1) & m_mask;
        m_slots[at] = slot;
    }

    std::vector<Slot> m_slots = std::vector<Slot>(16, Slot{0, kEmpty});
    size_t m_mask = 15;
    size_t m_indexed = 0;
};

// Gathers tags as the tag choice's own FindString (which ignores case) and
// a case-sensitive search of each value list would, into copies of the
// choice's entries and of the table, but remembers what it has seen, so
// that a load costs the same for every song however many values a tag has.
class TagTable
{
public:
    TagTable(const wxArrayString& names, const std::vector<wxArrayString>& lists) : m_names(names)
    {
        for (const wxArrayString& list : lists)
            m_lists.emplace_back(list.begin(), list.end());
        for (size_t k = 0; k < m_names.size(); ++k)
            m_positions.emplace(FoldCase(m_names[k]), k);
        m_known = m_names.size();
    }

    // swaps a new value in
    void Add(const wxString& name, wxString& value)
    {
        const size_t k = Position(name);
        if (k >= m_lists.size())
            m_lists.resize(k + 1);  // keep the pairing by position
        if (k >= m_seen.size())
            m_seen.resize(k + 1);
        m_seen[k].Add(m_lists[k], value);
    }

    // the names met that the choice did not hold yet
    wxArrayString NewNames() const
    {
        wxArrayString names;
        for (size_t k = m_known; k < m_names.size(); ++k)
            names.Add(m_names[k]);
        return names;
    }
    // the lists, handed over whole
    std::vector<wxArrayString> TakeLists()
    {
        std::vector<wxArrayString> lists(m_lists.size());
        for (size_t k = 0; k < m_lists.size(); ++k)
            MoveStrings(m_lists[k], lists[k]);
        return lists;
    }

private:
    size_t Position(const wxString& name)
    {
        const auto known = m_exact.find(name);
        if (known != m_exact.end())
            return known->second;
        const auto found = m_positions.emplace(FoldCase(name), m_names.size());
        if (found.second)
        {
            m_names.Add(name);
            m_lists.resize(m_names.size());
        }
        m_exact.emplace(name, found.first->second);
        return found.first->second;
    }

    wxArrayString m_names;
    std::vector<std::deque<wxString>> m_lists;
    size_t m_known;
    std::unordered_map<std::wstring, size_t> m_positions;  // by the folded name: the first entry
    std::unordered_map<wxString, size_t> m_exact;
    std::vector<ValueIndex> m_seen;
};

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
    SongLoad(const wxArrayString& tagNames, const std::vector<wxArrayString>& tagValueLists,
             wxWindow* window = nullptr)
        : m_tags(tagNames, tagValueLists), m_window(window), m_start(std::chrono::steady_clock::now())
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
    wxMessageBox(wxS("Nicht genug Arbeitsspeicher, um alle Songs zu laden."), wxASCII_STR(wxMessageBoxCaptionStr),
                 wxOK | wxCENTRE | wxICON_NONE, nullptr);
}

bool LoadAndCommit(const wxString& folder, wxCheckListBox* songList, wxChoice* tagChoice, wxChoice* tagValueChoice,
                   std::vector<wxArrayString>& tagValueLists, LoadedSongs* loaded)
{
    const SongFilter filter = FilterOf(tagChoice, tagValueChoice);
    const bool rebuild = filter.mode == SongFilterMode::None;
    wxArrayString names;
    std::vector<wxArrayString> lists;
    if (rebuild)
    {
        names.Add(kNoTagFilter);
        lists.emplace_back();
    }
    SongLoad load(names, lists, wxGetTopLevelParent(songList));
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

void GetAllSongs(const wxString& folder, wxCheckListBox* songList, wxChoice* tagChoice,
                 wxChoice* tagValueChoice, std::vector<wxArrayString>& tagValueLists)
{
    LoadAllSongs(folder, songList, tagChoice, tagValueChoice, tagValueLists);
}

void GetAllTextfiles(const wxString& folder, wxCheckListBox* songList, wxChoice* tagChoice,
                     wxChoice* tagValueChoice, std::vector<wxArrayString>& tagValueLists)
{
    try
    {
        const SongFilter filter = FilterOf(tagChoice, tagValueChoice);
        SongLoad load(EntriesOf(tagChoice), tagValueLists);
        if (ScanSongFolder(folder, filter, load))
            load.Commit(songList, tagChoice, tagValueLists, filter.mode == SongFilterMode::None);
    }
    catch (const std::bad_alloc&)
    {
        ReportOutOfMemory();
    }
}

void ReadTextfile(const wxString& path, wxCheckListBox* songList, wxChoice* tagChoice,
                  wxChoice* tagValueChoice, std::vector<wxArrayString>& tagValueLists)
{
    try
    {
        const SongFilter filter = FilterOf(tagChoice, tagValueChoice);
        SongLoad load(EntriesOf(tagChoice), tagValueLists);
        ScanSongFile(path, filter, load);
        load.Commit(songList, tagChoice, tagValueLists, filter.mode == SongFilterMode::None);
    }
    catch (const std::bad_alloc&)
    {
        ReportOutOfMemory();
    }
}
