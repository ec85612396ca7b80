// The song lists keep an artist's songs together: artist first, title
// second, each by the environment's collation. Run under de_DE.UTF-8, whose
// collation passes over blanks and punctuation across a whole label.
#include <algorithm>
#include <clocale>
#include <cstring>

#include "main.h"
#include "testutil.h"

namespace
{
struct Song
{
    const char* artist;
    const char* title;  // nullptr: a playlist line without " : "
};

// in the order they must come
const Song kOrdered[] = {
    {"\xc3\x84skulap Trio", "Nacht"},
    {"Kellerkinder", "Abendrot"},
    {"Kellerkinder", "Z\xc3\xbcndschnur"},
    {"Kellerkinder & Lina Marell", "Zwei Welten"},
    {"Mara", nullptr},
    {"Mara", "Abend"},
    {"Mara", "Wolke"},
    {"Mara-Tribute", "Glasherz"},
};

wxString Label(const Song& song)
{
    return song.title ? U8(song.artist) + wxS(" : ") + U8(song.title) : U8(song.artist);
}

std::vector<wxString> Expected(bool songsOnly)
{
    std::vector<wxString> labels;
    for (const Song& song : kOrdered)
        if (song.title || !songsOnly)
            labels.push_back(Label(song));
    return labels;
}

// an order no sorting leaves
std::vector<size_t> Scrambled()
{
    return {6, 3, 0, 7, 2, 5, 1, 4};
}

class SongOrder : public FrameTest
{
protected:
    void SetUp() override
    {
#ifndef _WIN32
        const char* collate = std::setlocale(LC_COLLATE, nullptr);
        if (std::strncmp(collate, "de_", 3) != 0)
            GTEST_SKIP() << "collation " << collate << "; run under de_DE.UTF-8";
#endif
        FrameTest::SetUp();
        frame->SongFolderText->SetValue(songs.Path());
        frame->PlaylistFolderText->SetValue(lists.Path());
        for (size_t i : Scrambled())
        {
            const Song& song = kOrdered[i];
            if (!song.title)
                continue;
            const wxString folder = songs.Path() + wxString::Format(wxS("/%zu"), i);
            MakeDirs(folder);
            WriteBytes(folder + wxS("/s.txt"), std::string("#TITLE:") + song.title + "\n#ARTIST:" + song.artist +
                                                   "\n: 0 4 60 la\nE\n");
        }
    }

    ScratchDir songs;
    ScratchDir lists;
};
}

TEST_F(SongOrder, ArtistFirstWhetherLoadedWholeOrAddedOneByOne)
{
    // a whole load
    Send(idLoadSongs);
    EXPECT_EQ(Items(frame->SongList), Expected(true));

    // one by one through ">>", into an empty list and then a filled one
    for (size_t i : Scrambled())
    {
        const Song& song = kOrdered[i];
        if (!song.title)
            continue;
        for (unsigned int k = 0; k < frame->SongList->GetCount(); ++k)
            frame->SongList->Check(k, frame->SongList->GetString(k) == Label(song));
        wxTEST_DIALOG(Send(idAddSongsToPlaylist),
                      ExpectReport(U8("1 Songs wurden der Playlist hinzugef\xc3\xbcgt.\n0 Songs waren bereits "
                                      "vorhanden und wurden nicht hinzugef\xc3\xbcgt.")));
    }
    EXPECT_EQ(Items(frame->PlaylistSongList), Expected(true));

    // a playlist file, its lines in another order, one without " : "
    std::string file = "#Name: Liste\n#Songs:\n";
    for (size_t i : Scrambled())
        file += std::string(Label(kOrdered[i]).utf8_str().data()) + "\n";
    WriteBytes(lists / "Liste.kvl", file);
    Send(idLoadPlaylists);
    wxTEST_DIALOG(Send(idLoadPlaylist),
                  ExpectMessage(U8("Die Playlist wurde ge\xc3\xa4ndert und ist noch nicht gespeichert.\n\xc3\x84nderungen "
                                   "verwerfen?"),
                                U8("\xc3\x84nderungen verwerfen?"), wxYES_NO | wxICON_QUESTION | wxNO_DEFAULT, wxYES));
    EXPECT_EQ(Items(frame->PlaylistSongList), Expected(false));
}
