// A plain C or POSIX locale (character set ASCII, as on a system with no
// locale set up) reads and writes files as a UTF-8 locale does. The suite
// runs these under LC_ALL=C too; here each case also sets the locale itself.
#include <clocale>
#include <string>

#include "main.h"
#include "playlistfile.h"
#include "textdecode.h"
#include "testutil.h"

namespace
{
// The character conversion of one locale while it lives.
class CharacterLocale
{
public:
    explicit CharacterLocale(const char* name) : m_old(std::setlocale(LC_CTYPE, nullptr))
    {
        m_set = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    ~CharacterLocale() { std::setlocale(LC_CTYPE, m_old.c_str()); }
    bool Set() const { return m_set; }

private:
    std::string m_old;
    bool m_set;
};

class PlainLocale : public FrameTest, public ::testing::WithParamInterface<const char*>
{
};
}

TEST_P(PlainLocale, ReadsLinesAsUtf8OrWindows1252AndWritesTypedNamesInUtf8)
{
    CharacterLocale locale(GetParam());
#ifdef _WIN32
    if (!locale.Set())
        GTEST_SKIP() << "no locale " << GetParam() << " here";
#endif
    ASSERT_TRUE(locale.Set());
#ifdef __UNIX__
    EXPECT_TRUE(LocaleIsAscii());
#endif
    const struct
    {
        const char* what;
        std::string bytes;
        const char* text;  // UTF-8
        TextEncoding encoding;
    } rows[] = {
        {"ASCII", "Mara : Glasherz", "Mara : Glasherz", TextEncoding::Utf8},
        {"UTF-8", "Kellerkinder : Z\xc3\xbcndschnur", "Kellerkinder : Z\xc3\xbcndschnur", TextEncoding::Utf8},
        {"Windows-1252", "Kellerkinder : Z\xfcndschnur \x80", "Kellerkinder : Z\xc3\xbcndschnur \xe2\x82\xac",
         TextEncoding::Fallback},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        TextEncoding used = TextEncoding::Locale;
        EXPECT_EQ(LineDecoder::ForLocale()(row.bytes.data(), row.bytes.size(), &used), U8(row.text));
        EXPECT_EQ(used, row.encoding);
    }
#ifndef __WINDOWS__
    // Windows writes typed names in its code page whatever the locale says
    EXPECT_EQ(EncodeTyped(U8("Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac")), "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac");
#endif

    // through the window: the labels as read, the typed name in UTF-8, each
    // song line in the bytes it was read from
    ScratchDir songs;
    ScratchDir lists;
    MakeDirs(songs / "a");
    WriteBytes(songs / "a/u.txt", "#TITLE:Z\xc3\xbcndschnur\n#ARTIST:Kellerkinder\n: 0 4 60 la\nE\n");
    WriteBytes(songs / "a/w.txt", "#TITLE:Gl\xe4nzend\n#ARTIST:Mara\n: 0 4 60 la\nE\n");
    frame->SongFolderText->SetValue(songs.Path());
    frame->PlaylistFolderText->SetValue(lists.Path());
    Send(idLoadSongs);
    EXPECT_EQ(Items(frame->SongList), W({"Kellerkinder : Z\xc3\xbcndschnur", "Mara : Gl\xc3\xa4nzend"}));
    wxArrayString all;
    for (const wxString& label : Items(frame->SongList))
        all.Add(label);
    ASSERT_EQ(SavePlaylistFile(lists.Path(), U8("Gr\xc3\xbc\xc3\x9f" "e"), all), PlaylistFileStatus::Done);
#ifndef __WINDOWS__
    const std::string name = "Gr\xc3\xbc\xc3\x9f" "e";
#else
    const std::string name = "Gr\xfc\xdf" "e";
#endif
    EXPECT_EQ(ReadBytes(lists.Path() + wxFILE_SEP_PATH + U8("Gr\xc3\xbc\xc3\x9f" "e.kvl")),
              NativeLines(PlaylistHeader(name, 2) + "Kellerkinder : Z\xc3\xbcndschnur\nMara : Gl\xe4nzend\n"));
}

INSTANTIATE_TEST_SUITE_P(CAndPosix, PlainLocale, ::testing::Values("C", "POSIX"));
