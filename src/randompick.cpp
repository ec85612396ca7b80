/*
 * Finds the shown songs missing from the playlist and draws a random pick of them spread over the
 * artists. PickSongs groups song positions by artist and then draws in rounds. In each round every
 * artist with songs left is drawn once, in random order, and each draw takes one of that artist's
 * remaining songs at random. PickSongsOf first derives each label's artist from its song key.
 */
#include "randompick.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "collectioncheck.h"
#include "songkey.h"

std::vector<size_t> PickCandidates(const std::vector<wxString>& shown, const std::vector<wxString>& playlist)
{
    // Each playlist entry is reduced to its compare form once, so each shown song costs one hash
    // lookup.
    std::unordered_set<std::wstring> present;
    present.reserve(playlist.size());
    for (const wxString& entry : playlist)
        present.insert(EntryCompareForm(entry));
    std::vector<size_t> candidates;
    for (size_t i = 0; i < shown.size(); ++i)
        if (present.count(EntryCompareForm(shown[i])) == 0)
            candidates.push_back(i);
    return candidates;
}

namespace
{
// Takes element k out in constant time; the order does not matter.
template <class T>
T TakeOut(std::vector<T>& items, size_t k)
{
    // The last element fills the gap, so k must be below items.size(). For {a,b,c} with k=0, a is
    // returned and {c,b} stays.
    T item = std::move(items[k]);
    items[k] = std::move(items.back());
    items.pop_back();
    return item;
}
}

std::vector<size_t> PickSongs(const std::vector<std::string>& artists, size_t count,
                              const std::function<size_t(size_t)>& below)
{
    // the songs of each artist, artists in the order they first occur, so
    // that a seed gives the same pick everywhere
    std::vector<std::vector<size_t>> songs;
    {
        std::unordered_map<std::string, size_t> group;
        for (size_t i = 0; i < artists.size(); ++i)
        {
            // Only a new artist is inserted, with the next group number; a repeated artist finds
            // its existing group.
            const auto found = group.emplace(artists[i], songs.size());
            if (found.second)
                songs.emplace_back();
            songs[found.first->second].push_back(i);
        }
    }

    std::vector<size_t> picked;
    // Each pass takes one song, and songs remain while picked is below this clamped count, so the
    // loop ends.
    count = std::min(count, artists.size());
    picked.reserve(count);
    std::vector<size_t> round;  // the artists with songs left not drawn in this round
    while (picked.size() < count)
    {
        // The round is refilled only once it is empty. For artists A,A,B with a count of 3, the
        // first round draws A and B, and the second holds only A.
        if (round.empty())
            for (size_t a = 0; a < songs.size(); ++a)
                if (!songs[a].empty())
                    round.push_back(a);
        const size_t artist = TakeOut(round, below(round.size()));
        picked.push_back(TakeOut(songs[artist], below(songs[artist].size())));
    }
    return picked;
}

std::vector<size_t> PickSongsOf(const std::vector<wxString>& labels, size_t count,
                                const std::function<size_t(size_t)>& below)
{
    std::vector<std::string> artists;
    artists.reserve(labels.size());
    for (const wxString& label : labels)
        artists.push_back(SongKeyArtist(SongKey(label)));
    return PickSongs(artists, count, below);
}

wxString TooFewToPickMessage(size_t found)
{
    // %lu needs the unsigned long cast.
    return wxString::Format(wxString(L"Es passen nur %lu Songs; alle wurden markiert."),
                            static_cast<unsigned long>(found));
}
