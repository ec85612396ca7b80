// The random pick of songs spread over the artists. Display-free.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "randompick.h"
#include "songkey.h"
#include "testutil.h"

namespace
{
std::string ArtistOf(const wxString& label)
{
    return SongKeyArtist(SongKey(label));
}

// artist k has sizes[k] songs
std::vector<wxString> Library(const std::vector<int>& sizes)
{
    std::vector<wxString> labels;
    for (size_t a = 0; a < sizes.size(); ++a)
        for (int s = 0; s < sizes[a]; ++s)
            labels.push_back(wxString::Format(wxS("Artist %c : Song %d"), static_cast<int>('A' + a), s));
    return labels;
}
}

TEST(RandomPick, ArtistOfTheSongKey)
{
    // Each row shows one rule of the artist key. The order of the singers does not count, "und"
    // counts like "&", and a "feat." guest is dropped. A leading "The" and a trailing ", The" are
    // dropped, and the umlaut is folded. An empty artist stays empty, and a label without " : "
    // counts whole as the artist.
    const struct
    {
        const char* label;
        const char* artist;
    } cases[] = {
        {"Mara & Jo : Duett", "jo & mara"},
        {"Jo und Mara feat. Kai : Anders", "jo & mara"},
        {"The Loose Ends : Hangin' On", "loose ends"},
        {u8"\u00c4rzte, The : X", "arzte"},
        {" : Nur Titel", ""},
        {"Ohne Titel", "ohne titel"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ArtistOf(U8(c.label)), c.artist);
    }
}

TEST(RandomPick, CandidatesAreTheShownSongsNotInThePlaylist)
{
    // Returns the indices of the shown labels whose song is not in the playlist, ignoring case, so
    // "b : 2" removes index 1. "X : 9" is in no shown row and changes nothing. An empty playlist
    // leaves every index.
    EXPECT_EQ(PickCandidates(W({"A : 1", "B : 2", "C : 3", "D : 4"}), W({"b : 2", "D : 4", "X : 9"})),
              (std::vector<size_t>{0, 2}));
    EXPECT_EQ(PickCandidates(W({"A : 1"}), {}), (std::vector<size_t>{0}));
}

TEST(RandomPick, CountsAndDistinctArtists)
{
    // This makes 15 songs by five artists. Asking for 500 can therefore yield only 15, and asking
    // for 0 yields none.
    const std::vector<wxString> labels = Library({4, 1, 3, 2, 5});
    const struct
    {
        size_t asked;
        size_t picked;
    } cases[] = {{0, 0}, {1, 1}, {3, 3}, {5, 5}, {8, 8}, {15, 15}, {500, 15}};
    for (unsigned seed = 1; seed <= 20; ++seed)
        for (const auto& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << ", asked " << c.asked);
            // Each run gets a fresh generator from its seed, so every seed and count pair gives
            // the same result each time the test runs.
            std::mt19937 random(seed);
            const std::vector<size_t> picked = PickSongsOf(labels, c.asked, UniformBelow(random));
            ASSERT_EQ(picked.size(), c.picked);
            // No index may be picked twice.
            EXPECT_EQ(std::set<size_t>(picked.begin(), picked.end()).size(), picked.size());
            // the first five are by five artists, the next by artists with songs left
            std::set<std::string> artists;
            for (size_t k = 0; k < std::min<size_t>(picked.size(), 5); ++k)
                artists.insert(ArtistOf(labels[picked[k]]));
            EXPECT_EQ(artists.size(), std::min<size_t>(picked.size(), 5));
            // After five picks each artist has given one song, and artist B, with only one song,
            // has none left. Picks six to nine must then be by A, C, D and E, one each.
            if (picked.size() >= 9)
            {
                // by then the artist with one song is out, the other four were each drawn again
                std::set<std::string> second;
                for (size_t k = 5; k < 9; ++k)
                    second.insert(ArtistOf(labels[picked[k]]));
                EXPECT_EQ(second.size(), 4u);
            }
        }
}

TEST(RandomPick, SameSingersInAnyOrderAreOneArtist)
{
    // The first three labels give the same artist key. Two picks must therefore be one of them and
    // "Kai : D".
    const std::vector<wxString> labels = W({"Mara & Jo : A", "Jo & Mara : B", "The Mara & Jo : C", "Kai : D"});
    for (unsigned seed = 1; seed <= 30; ++seed)
    {
        std::mt19937 random(seed);
        const std::vector<size_t> picked = PickSongsOf(labels, 2, UniformBelow(random));
        ASSERT_EQ(picked.size(), 2u);
        EXPECT_NE(ArtistOf(labels[picked[0]]), ArtistOf(labels[picked[1]])) << "seed " << seed;
    }
}

TEST(RandomPick, NoSongOfThePlaylist)
{
    const std::vector<wxString> shown = Library({6, 6, 6});
    // The playlist holds songs 0 and 1 of A, song 1 of B and song 0 of C. C's song is given in
    // upper case, which only a case-blind match removes. 18 − 4 = 14 candidates are left, so
    // asking for 100 gives 14.
    const std::vector<wxString> playlist = {shown[0], shown[1], shown[7], shown[12].Upper()};
    const std::vector<size_t> candidates = PickCandidates(shown, playlist);
    std::vector<wxString> labels;
    for (size_t i : candidates)
        labels.push_back(shown[i]);
    std::mt19937 random(7);
    const std::vector<size_t> picked = PickSongsOf(labels, 100, UniformBelow(random));
    EXPECT_EQ(picked.size(), 14u);
    for (size_t k : picked)
        for (const wxString& entry : playlist)
            EXPECT_NE(labels[k].Lower(), entry.Lower());
}

TEST(RandomPick, EachArtistAlikeLikelyWhateverItsSongCount)
{
    // If every song were drawn alike, artist A would win about 50 of 54 draws. The bounds 150 to
    // 250 of 1000 draws expect about 200 for each of the five artists instead.
    const std::vector<wxString> labels = Library({50, 1, 1, 1, 1});
    std::mt19937 random(2026);
    std::map<std::string, int> drawn;
    for (int k = 0; k < 1000; ++k)
    {
        const std::vector<size_t> picked = PickSongsOf(labels, 1, UniformBelow(random));
        ASSERT_EQ(picked.size(), 1u);
        ++drawn[ArtistOf(labels[picked[0]])];
    }
    ASSERT_EQ(drawn.size(), 5u);
    for (const auto& artist : drawn)
    {
        EXPECT_GE(artist.second, 150) << artist.first;
        EXPECT_LE(artist.second, 250) << artist.first;
    }
}

TEST(RandomPick, TooFewMessage)
{
    // The count is put into the message as a number.
    EXPECT_EQ(TooFewToPickMessage(7), U8("Es passen nur 7 Songs; alle wurden markiert."));
}
