// Playlist files that are links: deleting removes the link, never what it
// leads to.
#include "playlists.h"
#include "testutil.h"

namespace
{
wxString DeletedText(const char* name)
{
    return wxS("Die Playlist \"") + U8(name) + U8("\" wurde erfolgreich von der Festplatte gel\xc3\xb6scht!");
}

wxString NotDeletedText(const char* name)
{
    return wxS("Die Playlist \"") + U8(name) +
           U8("\" konnte nicht gel\xc3\xb6scht werden!\nDie Datei ist nicht vorhanden oder kann nicht zugegriffen "
              "werden.");
}
}

TEST(PlaylistLinks, DeletingRemovesTheLinkAndNeverItsTarget)
{
    if (!CanMakeLinks())
        GTEST_SKIP() << "this system lets the user make no links";
    const struct
    {
        const char* what;
        const char* target;  // as the link holds it
        bool removed;
    } rows[] = {
        {"a link to a playlist elsewhere", "../t/real.kvl", true},
        {"a link that leads nowhere", "../t/none.kvl", true},
        {"a link to a folder", "../t", false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
#ifdef _WIN32
        // Wine shows no link that leads nowhere, and a link to a file as
        // that file: what removes one there removes the file
        if (UnderWine() && row.removed)
            continue;
#endif
        ScratchDir root;
        MakeDirs(root / "p");
        MakeDirs(root / "t");
        WriteBytes(root / "t/real.kvl", "#Name: Weg\nA : 1\n");
        MakeLink(U8(row.target), root / "p/Weg.kvl");
        bool removed = !row.removed;
        wxTEST_DIALOG(removed = DeletePlaylist(wxS("Weg"), root / "p"), DeleteQuestion("Weg", wxYES),
                      ExpectReport(row.removed ? DeletedText("Weg") : NotDeletedText("Weg")));
        EXPECT_EQ(removed, row.removed);
        EXPECT_EQ(IsLink(root / "p/Weg.kvl"), !row.removed);
        EXPECT_EQ(ReadBytes(root / "t/real.kvl"), "#Name: Weg\nA : 1\n");
    }
}
