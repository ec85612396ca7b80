// Shortening a heading to its column, by a width of one per character.
#include "shorten.h"
#include "testutil.h"

// Each row gives a heading, the room in characters and the expected result. The measure counts
// characters, so the ellipsis counts as one.
TEST(ShortenQuoted, KeepsTheCountWholeAndShortensInsideTheQuotes)
{
    const auto chars = [](const wxString& text) { return static_cast<int>(text.length()); };
    const struct
    {
        const char* text;
        int room;
        const char* shown;
    } rows[] = {
        {"   Playlist \"Party\" (3 Songs):", 40, "   Playlist \"Party\" (3 Songs):"},
        {"   Playlist \"Party\" (3 Songs):", 30, "   Playlist \"Party\" (3 Songs):"},
        {"   Playlist \"Partyabend\" (3 Songs):", 30, "   Playlist \"Pa\xe2\x80\xa6nd\" (3 Songs):"},
        {"   Playlist \"Partyabend\" (3 Songs):", 29, "   Playlist \"Pa\xe2\x80\xa6" "d\" (3 Songs):"},
        {"   Sortierung: \"#MP3: Kellerkinder - Zwei Welten.mp3\" (1 Songs geladen):", 50,
         "   Sortierung: \"#MP3: K\xe2\x80\xa6" "en.mp3\" (1 Songs geladen):"},
        // not even the quotes with the ellipsis fit: cut at the end
        {"   Playlist \"Partyabend\" (3 Songs):", 10, "   Playli\xe2\x80\xa6"},
        {"   Alle Songs (20000 Songs geladen):", 20, "   Alle Songs (2000\xe2\x80\xa6"},
        {"\"\" (0 Songs):", 5, "\"\" (\xe2\x80\xa6"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.text);
        const wxString shown = ShortenQuoted(U8(row.text), row.room, chars);
        EXPECT_EQ(shown, U8(row.shown));
        // Whatever the case, the result never exceeds the room.
        EXPECT_LE(chars(shown), row.room);
    }
}
