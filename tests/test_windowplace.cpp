// The window's size and place between runs: its file, and which stored
// places can be used. Display-free.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <wx/filename.h>
#include <wx/utils.h>

#include "testutil.h"
#include "windowplace.h"

namespace
{
// Points the settings folders of both systems at a scratch folder.
class WindowPlaceFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (Saved& s : saved)
            s.had = wxGetEnv(s.name, &s.value);
        wxSetEnv(wxS("XDG_CONFIG_HOME"), dir.Path());
        wxSetEnv(wxS("APPDATA"), dir.Path());
    }
    void TearDown() override
    {
        for (const Saved& s : saved)
            if (s.had)
                wxSetEnv(s.name, s.value);
            else
                wxUnsetEnv(s.name);
    }

    wxString Expected() const
    {
#ifdef __WINDOWS__
        return wxFileName(dir / "DuzedaziZodava/fenster.ini").GetFullPath();
#else
        return dir / "duzedazizodava/fenster.ini";
#endif
    }

    struct Saved
    {
        wxString name;
        wxString value;
        bool had;
    };
    Saved saved[3] = {{wxS("XDG_CONFIG_HOME"), {}, false}, {wxS("APPDATA"), {}, false}, {wxS("HOME"), {}, false}};
    ScratchDir dir;
};
}

TEST_F(WindowPlaceFileTest, WrittenAndReadBack)
{
    EXPECT_EQ(WindowPlaceFile(), Expected());
    EXPECT_FALSE(ReadWindowPlace());

    const WindowPlace places[] = {
        {wxRect(100, 50, 900, 700), false},
        {wxRect(-1800, -20, 1024, 768), true},  // a screen left of the main one
    };
    for (const WindowPlace& place : places)
    {
        ASSERT_TRUE(WriteWindowPlace(place));
        const std::optional<WindowPlace> read = ReadWindowPlace();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->rect, place.rect);
        EXPECT_EQ(read->maximized, place.maximized);
    }
    EXPECT_EQ(ReadBytes(Expected()),
              NativeLines("x=-1800\ny=-20\nbreite=1024\nhoehe=768\nmaximiert=1\n"));
}

TEST_F(WindowPlaceFileTest, BadFilesAreIgnoredWithoutAWord)
{
    MakeDirs(wxFileName(Expected()).GetPath());
    const char* contents[] = {
        "", "x=1\ny=2\nbreite=800\n", "x=eins\ny=2\nbreite=800\nhoehe=600\n",
        "x=99999999999\ny=2\nbreite=800\nhoehe=600\n", "\xff\xfe\x00\x01 garbage [[[",
    };
    for (const char* content : contents)
    {
        SCOPED_TRACE(content);
        WriteBytes(Expected(), content);
        EXPECT_FALSE(ReadWindowPlace());
    }
    // written afresh over whatever was there
    ASSERT_TRUE(WriteWindowPlace({wxRect(1, 2, 800, 600), false}));
    EXPECT_EQ(ReadBytes(Expected()), NativeLines("x=1\ny=2\nbreite=800\nhoehe=600\nmaximiert=0\n"));

    // a folder where the file belongs: neither read nor written
    wxRemoveFile(Expected());
    MakeDirs(Expected());
    EXPECT_FALSE(ReadWindowPlace());
    EXPECT_FALSE(WriteWindowPlace({wxRect(0, 0, 800, 600), false}));

    // a file where the folder belongs
    wxSetEnv(wxS("XDG_CONFIG_HOME"), dir / "file");
    wxSetEnv(wxS("APPDATA"), dir / "file");
    WriteBytes(dir / "file", "x");
    EXPECT_FALSE(WriteWindowPlace({wxRect(0, 0, 800, 600), false}));
    EXPECT_FALSE(ReadWindowPlace());
}

#ifndef __WINDOWS__
TEST_F(WindowPlaceFileTest, HomeConfigWhenTheFolderIsUnsetOrRelative)
{
    wxSetEnv(wxS("HOME"), dir.Path());
    const wxString expected = dir / ".config/duzedazizodava/fenster.ini";
    wxUnsetEnv(wxS("XDG_CONFIG_HOME"));
    EXPECT_EQ(WindowPlaceFile(), expected);
    wxSetEnv(wxS("XDG_CONFIG_HOME"), wxS("relative/config"));
    EXPECT_EQ(WindowPlaceFile(), expected);
    ASSERT_TRUE(WriteWindowPlace({wxRect(10, 20, 800, 600), false}));
    EXPECT_TRUE(Exists(expected));
}
#endif

TEST(WindowPlace, UsableOnlyOnAScreenAndNotTooSmall)
{
    const std::vector<wxRect> screens = {wxRect(0, 0, 1280, 1024), wxRect(1280, 0, 1920, 1080)};
    const wxSize minimum(600, 400);
    const struct
    {
        wxRect rect;
        bool usable;
    } cases[] = {
        {wxRect(100, 100, 800, 600), true},
        {wxRect(1500, 50, 800, 600), true},       // on the second screen
        {wxRect(900, 0, 1200, 800), true},        // across both
        {wxRect(-700, 100, 800, 600), true},      // partly off, its top still to be grabbed
        {wxRect(-790, 100, 800, 600), false},     // only a sliver left
        {wxRect(3300, 100, 800, 600), false},     // right of every screen
        {wxRect(100, 1030, 800, 600), false},     // below
        {wxRect(100, -300, 800, 600), false},     // its top above the screen
        {wxRect(1400, 1070, 800, 600), false},    // only the last rows of the second screen
        {wxRect(1400, 1050, 800, 600), true},     // lower than the first screen, still on the second
        {wxRect(100, 100, 599, 600), false},      // too narrow
        {wxRect(100, 100, 800, 399), false},      // too low
        {wxRect(100, 100, 600, 400), true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x"
                                          << c.rect.height);
        EXPECT_EQ(IsUsablePlace({c.rect, false}, screens, minimum), c.usable);
        EXPECT_EQ(IsUsablePlace({c.rect, true}, screens, minimum), c.usable);
    }
    EXPECT_FALSE(IsUsablePlace({wxRect(100, 100, 800, 600), false}, {}, minimum));
}
