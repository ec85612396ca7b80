// Playlist files, the playlist folder, and moving songs into the playlist.
#ifndef _WIN32
#include <sys/resource.h>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <wx/msw/wrapwin.h>
#endif

#include <clocale>

#include <wx/dir.h>

#include "labelbytes.h"
#include "main.h"
#include "playlistfile.h"
#include "playlists.h"
#include "testutil.h"
#include "textdecode.h"

namespace
{

// The report expected after every successful save of a song list; ExpectReport is given the whole
// text, so it must follow the program's wording.
const wxString kSaved = wxS("Playlist erfolgreich gespeichert!");
const wxString kSaveFailed = wxS("Achtung: Die Playlist konnte nicht gespeichert werden!");

// Expected after a playlist is made without songs; the name sits in straight double quotes inside
// the text.
wxString CreatedText(const char* name)
{
    return wxS("Die Playlist \"") + U8(name) +
           wxS("\" wurde erstellt, ist allerdings noch leer!\nSongs werden erst nach klick auf \"Playlist speichern\" ")
           wxS("gespeichert.");
}

// Expected for a name that is taken, for a missing folder, and for names that would reach outside
// the folder or hold control characters.
wxString NotCreatedText(const char* name)
{
    return wxS("Die Playlist \"") + U8(name) +
           wxS("\" konnte nicht erstellt werden.\nEine Andere Playlist mit diesem Namen existiert bereits oder das ")
           wxS("Verzeichnis existiert nicht!");
}

wxString DeletedText(const char* name)
{
    return wxS("Die Playlist \"") + U8(name) + U8("\" wurde erfolgreich von der Festplatte gel\xc3\xb6scht!");
}

// Expected when the user said yes but nothing was removed, as on a second delete of the same name.
wxString NotDeletedText(const char* name)
{
    return wxS("Die Playlist \"") + U8(name) +
           U8("\" konnte nicht gel\xc3\xb6scht werden!\nDie Datei ist nicht vorhanden oder kann nicht zugegriffen "
              "werden.");
}

// Each test gets a new fixture, so folder is a new empty scratch folder every time and files of
// one test never show up in another.
class Playlists : public FrameTest
{
protected:
    // Appends only: a list keeps what it held, so callers clear it first where that matters.
    void Fill(wxCheckListBox* list, std::initializer_list<const char*> texts)
    {
        for (const char* t : texts)
            list->Append(U8(t));
    }
    std::vector<wxString> Names()
    {
        // Reads the folder again on every call, so a file written just before is seen at once.
        GetPlaylists(folder.Path(), frame->PlaylistChoice);
        return Items(frame->PlaylistChoice);
    }
    ScratchDir folder;
};
}

namespace
{
#ifdef _WIN32
// Leading and trailing blanks, quotes and '#' must all reach the file name and the name line
// unchanged.
const char kQuotedName[] = " Mit 'Zitat' #1 ";  // '"' is not allowed in names there
#else
const char kQuotedName[] = " Mit \"Zitat\" #1 ";
#endif
}

TEST_F(Playlists, WriterWritesHeaderCountNameAndEverySongByteForByte)
{
    const struct
    {
        const char* name;
        std::initializer_list<const char*> songs;
        std::string songLines;  // in the list's sorted order
    } rows[] = {
        {"Leer", {}, ""},
        {"Eins", {"A : T"}, "A : T\n"},
        {kQuotedName, {"Z : #Hash", "A : \"q\"", "B : mit  Blanks "},
         "A : \"q\"\nB : mit  Blanks \nZ : #Hash\n"},
        {"Umlaute", {"J\xc3\xbcrgen : Stra\xc3\x9f" "e"}, "J\xc3\xbcrgen : Stra\xc3\x9f" "e\n"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        frame->PlaylistSongList->Clear();
        Fill(frame->PlaylistSongList, row.songs);
        // as read from UTF-8 files, whatever another test of this run read
        for (const char* song : row.songs)
            RememberLineOrigin(U8(song), LineOrigin());
        // With two or more songs one is marked, and the expected bytes still hold every song: a
        // mark does not narrow what is written.
        if (row.songs.size() > 1)
            frame->PlaylistSongList->Check(0);
        wxTEST_DIALOG(WritePlaylist(U8(row.name), folder.Path(), frame->PlaylistSongList), ExpectReport(kSaved));
        EXPECT_EQ(ReadBytes(folder.Path() + wxS("/") + U8(row.name) + wxS(".kvl")),
                  NativeLines(PlaylistHeader(row.name, static_cast<int>(row.songs.size())) + row.songLines));
    }
    // an old file is replaced whole, and no temporary file stays behind
    WriteBytes(folder / "Eins.kvl", "#Name: Eins\nother tool's line\nX : Y\n");
    frame->PlaylistSongList->Clear();
    wxTEST_DIALOG(WritePlaylist(wxS("Eins"), folder.Path(), frame->PlaylistSongList), ExpectReport(kSaved));
    EXPECT_EQ(ReadBytes(folder / "Eins.kvl"), NativeLines(PlaylistHeader("Eins", 0)));
    wxArrayString files;
    wxDir::GetAllFiles(folder.Path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    // Leer, Eins, the quoted name and Umlaute make 4 files; a fifth would be a temporary file left
    // behind.
    EXPECT_EQ(files.size(), 4u);
}

// A song line is saved in the very bytes its label was read from, part by
// part: the game finds the song by them.
TEST_F(Playlists, SongsAreSavedInTheBytesTheyWereReadFrom)
{
    const struct
    {
        const char* what;
        std::string artist;  // bytes of the header lines
        std::string title;
    } rows[] = {
        {"UTF-8", "J\xc3\xbcrgen", "Stra\xc3\x9f" "e"},
        {"Windows-1252", "Grete M\xf6hrle", "\xdc" "bermorgen"},
        {"Windows-1252 artist, UTF-8 title", "B\xe4r", "S\xc3\xbc\xc3\x9f"},
        {"UTF-8 artist, Windows-1252 title", "S\xc3\xbc\xc3\x9f", "B\xe4r"},
        {"the separator inside the artist", "Caf\xe9 : Bar", "L\xc3\xa4rm"},
    };
    ScratchDir songs;
    std::vector<std::string> lines;
    for (const auto& row : rows)
    {
        // One folder per row, named by row.what, each holding one song, so the list gets exactly
        // one label per row.
        const wxString sub = songs / row.what;
        MakeDirs(sub);
        // CR LF line ends: the bytes kept for a label must not include the CR.
        WriteBytes(sub + wxS("/s.txt"), "#TITLE:" + row.title + "\r\n#ARTIST:" + row.artist + "\r\n: 0 la\r\nE\r\n");
        // The expected line is artist, " : ", title in raw bytes, not decoded and encoded again;
        // the last row has " : " inside the artist, so splitting the label at the separator would
        // give wrong parts.
        lines.push_back(row.artist + " : " + row.title);
    }
    frame->SongFolderText->SetValue(songs.Path());
    Send(idLoadSongs);
    // 5 rows give 5 labels; fewer would mean a folder was skipped or two songs merged.
    ASSERT_EQ(frame->SongList->GetCount(), std::size(rows));
    wxArrayString labels;
    for (const wxString& label : Items(frame->SongList))
        labels.Add(label);
    ASSERT_EQ(SavePlaylistFile(folder.Path(), wxS("Mix"), labels), PlaylistFileStatus::Done);
    // (the order of the lines is the list's, which depends on the locale)
    const auto holds = [](const std::string& file, const std::string& line) {
        // Line ends on both sides, so only a whole line matches and not the tail or head of a
        // longer one.
        return file.find(NativeLines("\n" + line + "\n")) != std::string::npos;
    };
    const std::string saved = ReadBytes(folder / "Mix.kvl");
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(holds(saved, lines[i])) << rows[i].what;

    // lines loaded from a playlist file go back as they came
    WriteBytes(folder / "Alt.kvl", "#Name: Alt\nM\xf6we : Sturm\nM\xc3\xb6we : Sturm \xc3\xa4\nPlain : ASCII\n");
    GetPlaylist(folder / "Alt.kvl", frame->PlaylistSongList);
    wxTEST_DIALOG(WritePlaylist(wxS("Alt"), folder.Path(), frame->PlaylistSongList), ExpectReport(kSaved));
    const std::string again = ReadBytes(folder / "Alt.kvl");
    // The file's own name line is not kept: it starts with the header for 3 songs, not with
    // "#Name: Alt" alone.
    EXPECT_EQ(again.substr(0, NativeLines(PlaylistHeader("Alt", 3)).size()), NativeLines(PlaylistHeader("Alt", 3)));
    for (const char* line : {"M\xf6we : Sturm", "M\xc3\xb6we : Sturm \xc3\xa4", "Plain : ASCII"})
        EXPECT_TRUE(holds(again, line)) << line;
}

// The name the user typed goes into the file in the system's encoding for
// text files, or in UTF-8 where that cannot hold it: a save never fails on it.
TEST(TypedText, SystemEncodingOrElseUtf8)
{
#ifdef _WIN32
    // The expected bytes are Windows-1252, so on any other code page the rows would not hold.
    if (GetACP() != 1252)
        GTEST_SKIP() << "the rows are Windows-1252";
    EXPECT_EQ(EncodeTyped(U8("M\xc3\xb6we")), "M\xf6we");  // the code page
    // A character Windows-1252 has no byte for comes out as its UTF-8 bytes instead of failing the
    // save.
    EXPECT_EQ(EncodeTyped(U8("\xe6\x97\xa5")), "\xe6\x97\xa5");
#else
    // Only EXPECT is used up to the restore, so a failing check still lets the old locale come
    // back for later tests.
    const std::string old = std::setlocale(LC_CTYPE, nullptr);
    EXPECT_EQ(EncodeTyped(U8("M\xc3\xb6we")), "M\xc3\xb6we");
    // Under "C" plain ASCII passes unchanged and ö still comes out as UTF-8, as under a UTF-8
    // locale.
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(EncodeTyped(wxS("Rock")), "Rock");
    EXPECT_EQ(EncodeTyped(U8("M\xc3\xb6we")), "M\xc3\xb6we");
    std::setlocale(LC_CTYPE, old.c_str());
#endif
}

// One blank after "#Name:" is dropped and all other blanks and tabs are kept; a line starting with
// '#' is never a song; a file is listed only when the name line is its first line and not its only
// one.
TEST_F(Playlists, ReadersFollowTheCommentAndNameRules)
{
    const struct
    {
        const char* what;
        std::string bytes;
        std::vector<wxString> names;  // what the folder listing shows
        std::vector<wxString> songs;  // what loading gives, sorted
    } rows[] = {
        {"one blank", "#Name: Rock Mix\n#Songs:\nB : 2\nA : 1\n", W({"Rock Mix"}), W({"A : 1", "B : 2"})},
        {"no blank", "#Name:Rock\nx\n", W({"Rock"}), W({"x"})},
        {"only a blank", "#Name: \nx\n", W({""}), W({"x"})},
        {"a tab is no blank", "#Name:\tRock\nx\n", W({"\tRock"}), W({"x"})},
        {"two blanks", "#Name:  Rock \nx\n", W({" Rock "}), W({"x"})},
        {"name line alone before a song", "#Name:\nx\n", W({""}), W({"x"})},
        {"only line is a name line", "#Name: Solo\n", {}, {}},
        {"name line last", "A : 1\n#Name: Late", {}, W({"A : 1"})},
        {"two name lines", "#Name: First\n#Name: Second\nx\n", W({"First"}), W({"x"})},
        {"lower-case n or a blank first", "#name: a\n #Name: b\nx\n", {}, W({" #Name: b", "x"})},
        {"empty lines are songs", "#Name: E\n\nA : 1\n\n", W({"E"}), W({"", "", "A : 1"})},
        {"CR LF and CR", "#Name: W\r\nA : 1\rB : 2\r\n", W({"W"}), W({"A : 1", "B : 2"})},
        {"created, never saved", "", {}, {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        WriteBytes(folder / "p.kvl", row.bytes);
        EXPECT_EQ(Names(), row.names);
        GetPlaylist(folder / "p.kvl", frame->PlaylistSongList);
        EXPECT_EQ(Items(frame->PlaylistSongList), row.songs);
        // Loading never leaves a mark, even where the list held marks before.
        EXPECT_TRUE(Checked(frame->PlaylistSongList).empty());
    }
    // No wxTEST_DIALOG wraps this, so a missing file must load as an empty list with no dialog at
    // all.
    GetPlaylist(folder / "missing.kvl", frame->PlaylistSongList);
    EXPECT_EQ(frame->PlaylistSongList->GetCount(), 0u);
}

// A song line beginning with '#' would read back as a comment: it is not
// written, and the report says so.
TEST_F(Playlists, SongLineWithNumberSignIsLeftOutAndReported)
{
    // "#1 : Hit" starts with '#', so reading it back would drop it as a comment.
    Fill(frame->PlaylistSongList, {"#1 : Hit", "A : T"});
    wxTEST_DIALOG(WritePlaylist(wxS("P"), folder.Path(), frame->PlaylistSongList),
                  ExpectReport(U8("Die Playlist wurde gespeichert, aber 1 Songs konnten nicht gespeichert werden, "
                                  "weil ihr Name mit # beginnt oder Steuerzeichen enth\xc3\xa4lt:\n#1 : Hit")));
    // The window's list keeps the left-out song; only the file goes without it.
    EXPECT_EQ(Items(frame->PlaylistSongList), W({"#1 : Hit", "A : T"}));
    // The header counts 1: only written songs are counted.
    EXPECT_EQ(ReadBytes(folder / "P.kvl"), NativeLines(PlaylistHeader("P", 1) + "A : T\n"));
}

TEST_F(Playlists, FolderListingTakesPlainVisiblePlaylistFilesOnly)
{
    WriteBytes(folder / "a.kvl", "#Name: Alpha\nx\n");
    WriteBytes(folder / "b.kvl", "#Name: Alpha\nx\n");
    WriteBytes(folder / ".hidden.kvl", "#Name: Hidden\nx\n");
    WriteBytes(folder / "c.txt", "#Name: Text\nx\n");
    WriteBytes(folder / "empty.kvl", "");
    MakeDirs(folder / "dir.kvl");
    MakeDirs(folder / "sub");
    WriteBytes(folder / "sub/deep.kvl", "#Name: Deep\nx\n");
    // Two files with the same name line are both listed; hidden files, other endings, an empty
    // file, a folder ending in .kvl and files in subfolders are not.
    EXPECT_EQ(Names(), W({"Alpha", "Alpha"}));
    // "old" is added before each call and the count must be 0 after it: a missing folder and an
    // empty path both clear the choice.
    for (const wxString& missing : {folder / "missing", wxString()})
    {
        frame->PlaylistChoice->Append(wxS("old"));
        GetPlaylists(missing, frame->PlaylistChoice);
        EXPECT_EQ(frame->PlaylistChoice->GetCount(), 0u);
    }
}

// The new file is what saving the empty playlist writes, so it is listed
// and loads as an empty playlist.
// A pipe named like a playlist cannot block the listing, and a file over
// 64 MiB is unreadable, so it can never be loaded short and saved back.
TEST_F(Playlists, ListingEndsAndSkipsPipesAndHugeFiles)
{
    WriteBytes(folder / "ok.kvl", "#Name: OK\nA : 1\n");
    MakePipe(folder / "pipe.kvl");
    // 64 MiB of short lines
    std::string lines = "#Name: max.kvl\n";
    // The header takes 15 bytes; filling to one byte short and adding the final '\n' at 599 makes
    // the file exactly 64 << 20 = 67108864 bytes.
    lines += std::string((64 << 20) - lines.size() - 1, 'A');
    // A line end every 1024 bytes from index 16 keeps each line at most 1023 bytes, so only the
    // file size can make it unreadable.
    for (size_t at = 16; at < lines.size(); at += 1024)
        lines[at] = '\n';
    lines += '\n';
    WriteBytes(folder / "max.kvl", lines);
    // One byte over the limit.
    WriteBytes(folder / "over.kvl", lines + "A");
    // Run in a child process with a 60 second limit, so a listing that blocks on the pipe ends as
    // a failed code instead of hanging the whole run.
    const ChildOutcome listing = RunInChild(
        [&] {
            wxArrayString names = ListPlaylistNames(folder.Path());
            // Sorted so the comparison does not rest on the listing's order.
            names.Sort();
            wxArrayString lines;
            const bool overRead = ReadPlaylistFile(folder / "over.kvl", lines);
            return Strings(names) == W({"OK", "max.kvl"}) && !overRead ? 0 : 1;
        },
        false, 60);
    EXPECT_EQ(listing.code, 0) << "142: did not end in time; 1: wrong names";
}

TEST_F(Playlists, CreatingMakesAnEmptyPlaylistOnlyWhereNoneExists)
{
    bool created = false;
    wxTEST_DIALOG(created = WritePlaylist(wxS("Neu"), folder.Path()), ExpectReport(CreatedText("Neu")));
    EXPECT_TRUE(created);
    // The same bytes a save of the empty list writes, as at 444.
    EXPECT_EQ(ReadBytes(folder / "Neu.kvl"), NativeLines(PlaylistHeader("Neu", 0)));
    EXPECT_EQ(Names(), W({"Neu"}));
    GetPlaylist(folder / "Neu.kvl", frame->PlaylistSongList);
    EXPECT_EQ(frame->PlaylistSongList->GetCount(), 0u);

    // The file name is Alt but its name line says Anders: creating "Alt" must be refused by the
    // file name.
    WriteBytes(folder / "Alt.kvl", "#Name: Anders\nA : 1\n");
    // A link that leads nowhere counts as taken, so creating "Link" must not write through it.
    MakeLink(wxS("nowhere.kvl"), folder / "Link.kvl");
    for (const char* name : {"Neu", "Alt", "Link"})
    {
        // Wine shows no link that leads nowhere, and so cannot spare it
        if ((!CanMakeLinks() || UnderWine()) && std::string(name) == "Link")
            continue;
        const auto before = Snapshot(folder.Path());
        wxTEST_DIALOG(created = WritePlaylist(U8(name), folder.Path()), ExpectReport(NotCreatedText(name)));
        EXPECT_FALSE(created);
        // Nothing in the folder may change on a refusal, not even a file's time or size.
        EXPECT_EQ(Snapshot(folder.Path()), before);
    }
    // A missing folder gives the same refusal text as a taken name.
    wxTEST_DIALOG(created = WritePlaylist(wxS("X"), folder / "missing"), ExpectReport(NotCreatedText("X")));
    EXPECT_FALSE(created);
}

TEST_F(Playlists, DeletingAsksFirstAndReportsTheOutcome)
{
    WriteBytes(folder / "Weg.kvl", "#Name: Weg\nx\n");
    bool removed = true;
    // wxNO: no second dialog follows and the file stays.
    wxTEST_DIALOG(removed = DeletePlaylist(wxS("Weg"), folder.Path()), DeleteQuestion("Weg", wxNO));
    EXPECT_FALSE(removed);
    EXPECT_TRUE(Exists(folder / "Weg.kvl"));

    wxTEST_DIALOG(removed = DeletePlaylist(wxS("Weg"), folder.Path()), DeleteQuestion("Weg", wxYES),
                  ExpectReport(DeletedText("Weg")));
    EXPECT_TRUE(removed);
    EXPECT_FALSE(Exists(folder / "Weg.kvl"));

    // The file went in the step before, so this yes finds nothing and reports the failure.
    wxTEST_DIALOG(removed = DeletePlaylist(wxS("Weg"), folder.Path()), DeleteQuestion("Weg", wxYES),
                  ExpectReport(NotDeletedText("Weg")));
    EXPECT_FALSE(removed);
}

// A name from a file's name line or from the user must not reach outside
// the playlist folder, nor hold what no line of a file can hold.
TEST_F(Playlists, NamesWithPathSeparatorsOrControlCharactersAddressNoFile)
{
    ScratchDir root;
    const wxString inner = root / "playlists";
    MakeDirs(inner);
    // Files outside the playlist folder that "../x" or "a/b" could reach if a name were joined to
    // the path as it is.
    WriteBytes(root / "x.kvl", "#Name: x\nA : 1\n");
    MakeDirs(root / "a");
    WriteBytes(root / "a/b.kvl", "#Name: b\nA : 1\n");
    Fill(frame->PlaylistSongList, {"S : 1"});
    const auto before = Snapshot(root.Path());
    // "../playlists/ok" would land inside the folder again and is refused all the same: the name
    // is judged, not where it leads.
    for (const char* name : {"../x", "a/b", "/tmp/evil", "../playlists/ok", "Rock\nPop", "Rock\rPop", "Tab\t",
                             "\x7f", "\x01",
#ifdef _WIN32
                             // a stream of the file "a", the folder's drive, names Windows refuses
                             "a:b", "C:x", "..\\x", "Wer?", "<b>", "a|b", "\"q\"", "*"
#endif
                             })
    {
        SCOPED_TRACE(name);
        bool result = true;
        wxTEST_DIALOG(result = WritePlaylist(U8(name), inner), ExpectReport(NotCreatedText(name)));
        EXPECT_FALSE(result);
        wxTEST_DIALOG(WritePlaylist(U8(name), inner, frame->PlaylistSongList), ExpectReport(kSaveFailed));
        // The question is still asked with the raw name before the refusal is reported.
        wxTEST_DIALOG(result = DeletePlaylist(U8(name), inner), DeleteQuestion(name, wxYES),
                      ExpectReport(NotDeletedText(name)));
        EXPECT_FALSE(result);
    }
    // All three operations on all names together leave everything under root as it was.
    EXPECT_EQ(Snapshot(root.Path()), before);
    EXPECT_FALSE(Exists(wxS("/tmp/evil.kvl")));
}

// Names as long as the file system allows: what can be created can be
// saved; one byte more creates nothing.
TEST_F(Playlists, LongestNamesCanBeCreatedAndSaved)
{
    // 251 + 4 bytes of ".kvl" make 255.
    const std::string longest(251, 'n');  // with ".kvl" the longest file name
    wxArrayString songs;
    songs.Add(wxS("S : 1"));
    EXPECT_EQ(CreatePlaylistFile(folder.Path(), U8(longest.c_str())), PlaylistFileStatus::Done);
    EXPECT_EQ(SavePlaylistFile(folder.Path(), U8(longest.c_str()), songs), PlaylistFileStatus::Done);
    EXPECT_EQ(ReadBytes(folder / (longest + ".kvl").c_str()), NativeLines(PlaylistHeader(longest, 1) + "S : 1\n"));
    // 252 bytes plus ".kvl" is one byte too long; creating fails and writes nothing, so only the
    // 251-byte file is there.
    EXPECT_EQ(CreatePlaylistFile(folder.Path(), U8((longest + "n").c_str())), PlaylistFileStatus::Failed);
    EXPECT_EQ(Snapshot(folder.Path()).size(), 1u);
}

// As root no folder is read-only, so the write is cut short by a file size
// limit in a child process: the new content never fits. Windows has no such
// limit; there another program holds the file open, as the game may, and
// the new content cannot take its place.
TEST_F(Playlists, FailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const std::string old = PlaylistHeader("Big", 1) + "Old : Song\n";
    WriteBytes(folder / "Big.kvl", old);
    wxArrayString songs;
    // 200 lines of 37 bytes plus a line end each come to about 7600 bytes, far above the 1000-byte
    // limit at 726.
    for (int i = 0; i < 200; ++i)
        songs.Add(wxString::Format(wxS("Artist %03d : A rather long song title"), i));
#ifdef _WIN32
    // Shared for reading and writing but not for deleting, so while this handle is open the file
    // can neither be deleted nor renamed.
    const HANDLE held = CreateFileW((folder / "Big.kvl").wc_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SavePlaylistFile(folder.Path(), wxS("Big"), songs), PlaylistFileStatus::Failed);
    CloseHandle(held);
#else
    const ChildOutcome outcome = RunInChild(
        [&] {
            // Ignored so going over the limit makes the write fail with an error instead of ending
            // the child by the signal.
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{1000, 1000};
            setrlimit(RLIMIT_FSIZE, &limit);
            return SavePlaylistFile(folder.Path(), wxS("Big"), songs) == PlaylistFileStatus::Failed ? 0 : 1;
        },
        false, 60);
    EXPECT_EQ(outcome.code, 0) << "the save did not fail";
#endif
    EXPECT_EQ(ReadBytes(folder / "Big.kvl"), old);
    wxArrayString files;
    wxDir::GetAllFiles(folder.Path(), &files, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN);
    // Only Big.kvl: the failed save leaves no temporary file.
    EXPECT_EQ(files.size(), 1u);
}

namespace
{
wxString Summary(int added, int present)
{
    return wxString::Format(U8("%d Songs wurden der Playlist hinzugef\xc3\xbcgt.\n%d Songs waren bereits vorhanden "
                               "und wurden nicht hinzugef\xc3\xbcgt."),
                            added, present);
}
}

TEST_F(Playlists, TransferAddsMarkedSongsOnceAndReportsBothCounts)
{
    // "B : 2" twice, and "C : 3" against "c : 3" already in the playlist.
    Fill(frame->SongList, {"A : 1", "B : 2", "B : 2", "C : 3", "D : 4"});
    Fill(frame->PlaylistSongList, {"c : 3"});
    for (unsigned i : {0u, 1u, 2u, 3u})
        frame->SongList->Check(i);
    // Marks on A, B, B and C: A and the first B are added, the second B and C count as present, C
    // because it equals "c : 3" apart from case.
    wxTEST_DIALOG(Send(idAddSongsToPlaylist), ExpectReport(Summary(2, 2)));
    // The playlist is sorted and "c : 3" keeps its own case.
    EXPECT_EQ(Items(frame->PlaylistSongList), W({"A : 1", "B : 2", "c : 3"}));
    EXPECT_TRUE(Checked(frame->PlaylistSongList).empty());
    // The song list keeps its marks after the transfer.
    EXPECT_EQ(Checked(frame->SongList), W({"A : 1", "B : 2", "B : 2", "C : 3"}));
    EXPECT_EQ(frame->PlaylistHeading->GetLabel(), wxS("   Playlist \"keine Playlisten geladen\" (3 Songs):"));

    // again: everything is there already
    wxTEST_DIALOG(Send(idAddSongsToPlaylist), ExpectReport(Summary(0, 4)));
    Send(idDeselectAllSongs);
    // With no marks the report still comes, with both counts 0.
    wxTEST_DIALOG(Send(idAddSongsToPlaylist), ExpectReport(Summary(0, 0)));
    EXPECT_EQ(frame->PlaylistHeading->GetLabel(), wxS("   Playlist \"keine Playlisten geladen\" (3 Songs):"));

    frame->PlaylistChoice->Append(wxS("Mix"));
    frame->PlaylistChoice->SetSelection(1);
    frame->PlaylistSongList->Delete(0);
    frame->PlaylistSongList->Delete(0);
    frame->SongList->Check(4);
    // After two deletes only "c : 3" is left; marking D adds one song, and the heading shows the
    // selected name and 2 songs.
    wxTEST_DIALOG(Send(idAddSongsToPlaylist), ExpectReport(Summary(1, 0)));
    EXPECT_EQ(frame->PlaylistHeading->GetLabel(), wxS("   Playlist \"Mix\" (2 Songs):"));
}

TEST_F(Playlists, MarkAllNoneAndRemoveMarked)
{
    Fill(frame->SongList, {"A : 1", "B : 2"});
    Fill(frame->PlaylistSongList, {"P : 1", "P : 2", "P : 3", "P : 4"});
    // Each command touches only its own list: the marks of the other list stay as the row before
    // left them.
    const struct
    {
        int id;
        std::vector<wxString> songMarks;
        std::vector<wxString> playlistMarks;
    } rows[] = {
        {idSelectAllSongs, W({"A : 1", "B : 2"}), {}},
        {idSelectPlaylistSongs, W({"A : 1", "B : 2"}), W({"P : 1", "P : 2", "P : 3", "P : 4"})},
        {idDeselectAllSongs, {}, W({"P : 1", "P : 2", "P : 3", "P : 4"})},
        {idDeselectPlaylistSongs, {}, {}},
    };
    for (const auto& row : rows)
    {
        Send(row.id);
        EXPECT_EQ(Checked(frame->SongList), row.songMarks);
        EXPECT_EQ(Checked(frame->PlaylistSongList), row.playlistMarks);
    }
    frame->PlaylistSongList->Check(1);
    frame->PlaylistSongList->Check(2);
    // Deletes the marked P : 2 and P : 3 and updates the count in the heading.
    Send(idDeleteSelected);
    EXPECT_EQ(Items(frame->PlaylistSongList), W({"P : 1", "P : 4"}));
    EXPECT_EQ(frame->PlaylistHeading->GetLabel(), wxS("   Playlist \"keine Playlisten geladen\" (2 Songs):"));
    Send(idSelectPlaylistSongs);
    Send(idDeleteSelected);
    EXPECT_EQ(frame->PlaylistSongList->GetCount(), 0u);
    EXPECT_EQ(frame->PlaylistHeading->GetLabel(), wxS("   Playlist \"keine Playlisten geladen\" (0 Songs):"));
    // on empty lists nothing happens
    Send(idSelectPlaylistSongs);
    // No wxTEST_DIALOG: on an empty list neither command may open a dialog.
    Send(idDeleteSelected);
}

TEST(PlaylistFile, LinesAndPath)
{
    wxArrayString songs;
    songs.Add(wxS("A : 1"));
    // For one song the file has 8 lines, header lines included.
    EXPECT_EQ(Strings(PlaylistFileLines(wxS("N"), songs)).size(), 8u);
    wxString path;
    // Blanks around and inside the name are kept in the path.
    EXPECT_TRUE(PlaylistPath(wxS("/f"), wxS(" a b "), path));
    EXPECT_EQ(path, wxString(wxS("/f")) + wxFILE_SEP_PATH + wxS(" a b .kvl"));
    // A trailing separator of the folder is not trimmed and the name's dots stay, giving
    // "a...kvl".
    EXPECT_TRUE(PlaylistPath(wxS("/f/"), wxS("a.."), path));
    EXPECT_EQ(path, wxString(wxS("/f/")) + wxFILE_SEP_PATH + wxS("a...kvl"));
    // A separator in the name gives no path at all.
    EXPECT_FALSE(PlaylistPath(wxS("/f"), wxS("a/b"), path));
    // An empty name still gives a heading, with empty quotes.
    EXPECT_EQ(PlaylistHeadingText(wxString(), 1), wxS("   Playlist \"\" (1 Songs):"));
}
