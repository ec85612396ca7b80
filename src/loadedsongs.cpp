/*
 * Keeps the songs of a load compactly: every label in UTF-8 back to back in one string with start
 * offsets, every song's tags as length-prefixed name and value pairs in another. Add runs during
 * the load, Arrange hands over the list order, and Finish completes it, so Finish must come before
 * Mark, Marked or Search. Search and ShowDuplicatesOnly filter m_order into m_shown. Marks are
 * kept by song number, independent of what is shown.
 */
#include "loadedsongs.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "collectioncheck.h"

namespace
{
// what a hostile header can make the songbook's tags of one song cost
constexpr size_t kMaxTagBytes = 16384;

// Writes the UTF-8 byte count as four bytes in host byte order, then the bytes: "Hi" adds 6 bytes.
void AppendSized(std::string& out, const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    const uint32_t length = static_cast<uint32_t>(utf8.length());
    char size[4];
    std::memcpy(size, &length, sizeof size);
    out.append(size, sizeof size);
    out.append(utf8.data(), utf8.length());
}

// Reads one value as AppendSized wrote it and moves at past its length and bytes.
wxString ReadSized(const std::string& text, size_t& at)
{
    uint32_t length;
    std::memcpy(&length, text.data() + at, sizeof length);
    at += sizeof length;
    const wxString value = wxString::FromUTF8(text.data() + at, length);
    at += length;
    return value;
}
}

void LoadedSongs::Add(const wxString& label, const std::vector<std::pair<wxString, wxString>>& tags)
{
    if (m_indexed)
        m_index.Add(label, tags);
    m_start.push_back(static_cast<uint32_t>(m_text.size()));
    const wxScopedCharBuffer utf8 = label.utf8_str();
    m_text.append(utf8.data(), utf8.length());
    // Taken before the tags, so a song whose first pair is already too long gets an empty tag
    // range.
    m_tagStart.push_back(m_tagText.size());
    const size_t begin = m_tagText.size();
    for (const auto& tag : tags)
    {
        const size_t before = m_tagText.size();
        AppendSized(m_tagText, tag.first);
        AppendSized(m_tagText, tag.second);
        // A pair that pushes this song's tags past kMaxTagBytes is cut off with all after it:
        // pairs of 10000 and 8000 bytes reach 18000, so only the first stays.
        if (m_tagText.size() - begin > kMaxTagBytes)
        {
            m_tagText.resize(before);
            break;
        }
    }
}

void LoadedSongs::Arrange(std::vector<uint32_t>&& order, std::vector<char>&& tied)
{
    m_order = std::move(order);
    m_tied = std::move(tied);
}

void LoadedSongs::Finish()
{
    // Without a matching Arrange, the order falls back to load order 0, 1, 2, … and the ties are
    // dropped, as they no longer fit it.
    if (m_order.size() != m_start.size())
    {
        m_order.resize(m_start.size());
        std::iota(m_order.begin(), m_order.end(), 0u);
        m_tied.clear();
    }
    m_text.shrink_to_fit();
    m_tagText.shrink_to_fit();
    // m_marked gets its size only here.
    m_shown = m_order;
    m_marked.assign(m_start.size(), 0);
}

wxString LoadedSongs::Label(uint32_t song) const
{
    const size_t begin = m_start[song];
    // The last label ends at the end of m_text; each other one where the next begins.
    const size_t end = song + 1 < m_start.size() ? m_start[song + 1] : m_text.size();
    return wxString::FromUTF8(m_text.data() + begin, end - begin);
}

std::vector<std::pair<wxString, wxString>> LoadedSongs::Tags(uint32_t song) const
{
    std::vector<std::pair<wxString, wxString>> tags;
    size_t at = m_tagStart[song];
    const size_t end = song + 1 < m_tagStart.size() ? m_tagStart[song + 1] : m_tagText.size();
    while (at < end)
    {
        wxString name = ReadSized(m_tagText, at);
        wxString value = ReadSized(m_tagText, at);
        tags.emplace_back(name, value);
    }
    return tags;
}

bool LoadedSongs::Search(const wxString& text)
{
    std::vector<uint32_t> shown;
    if (!IsSearchText(text))
    {
        if (!m_duplicatesOnly)
            shown = m_order;
        else
            for (uint32_t song : m_order)
                if (m_duplicate[song])
                    shown.push_back(song);
    }
    else
    {
        const std::vector<uint32_t> found = m_index.Find(text);
        // Flags the hits by song, so the walk over m_order keeps list order whatever order Find
        // returns.
        m_hit.assign(m_start.size(), 0);
        for (uint32_t song : found)
            m_hit[song] = 1;
        shown.reserve(found.size());
        for (uint32_t song : m_order)
            if (m_hit[song] && (!m_duplicatesOnly || m_duplicate[song]))
                shown.push_back(song);
    }
    // False when the same songs in the same order are shown already.
    if (shown == m_shown)
        return false;
    m_shown.swap(shown);
    return true;
}

void LoadedSongs::ShowDuplicatesOnly(bool on)
{
    // The duplicate flags are worked out on first switching on and reused after; m_shown stays as
    // it is until the next Search.
    if (on && m_duplicate.size() != m_start.size())
    {
        std::vector<wxString> labels;
        labels.reserve(m_start.size());
        for (uint32_t song = 0; song < m_start.size(); ++song)
            labels.push_back(Label(song));
        const SongKeys keys(labels);
        m_duplicate.resize(m_start.size());
        for (size_t song = 0; song < m_duplicate.size(); ++song)
            m_duplicate[song] = keys.IsDuplicate(song);
    }
    m_duplicatesOnly = on;
}

void LoadedSongs::ClearMarks()
{
    std::fill(m_marked.begin(), m_marked.end(), 0);
}

// Walks m_order, so the labels come in list order.
wxArrayString LoadedSongs::MarkedLabels() const
{
    wxArrayString labels;
    for (uint32_t song : m_order)
        if (m_marked[song])
            labels.Add(Label(song));
    return labels;
}

bool IsSearchText(const wxString& text)
{
    // Any character other than blank or tab counts; empty text does not search.
    for (wxUniChar c : text)
        if (c != wxUniChar(' ') && c != wxUniChar('\t'))
            return true;
    return false;
}

wxString SongListHeadingText(bool loaded, const wxString& loadedTag, const wxString& loadedValue, size_t shown,
                             size_t total, bool searching)
{
    // Searching with 3 of 120 shown gives "3 von 120", otherwise "3".
    const wxString count = searching ? wxString::Format(wxS("%d von %d"), static_cast<int>(shown),
                                                        static_cast<int>(total))
                                     : wxString::Format(wxS("%d"), static_cast<int>(shown));
    if (!loaded)
        return wxS("   Alle Songs (") + count + wxS(" geladen):");
    if (loadedTag.empty())
        return wxS("   Alle Songs (") + count + wxS(" Songs geladen):");
    return wxS("   Sortierung: \"") + loadedTag + wxS(": ") + loadedValue + wxS("\" (") + count +
           wxS(" Songs geladen):");
}

wxString DuplicatesHeadingText(const wxString& loadedTag, const wxString& loadedValue, size_t shown, size_t total)
{
    const wxString count =
        wxString::Format(wxS(" (%d von %d Songs geladen):"), static_cast<int>(shown), static_cast<int>(total));
    if (loadedTag.empty())
        return wxS("   Doppelte Songs") + count;
    return wxS("   Doppelte Songs in \"") + loadedTag + wxS(": ") + loadedValue + wxS("\"") + count;
}
