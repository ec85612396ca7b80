/*
 * Writes synthetic inputs for the benchmark with plain mkdir and fopen: a song library, a folder
 * of small playlists, and folders whose song and playlist files hold lines of megabytes. Each song
 * file is a header of tags followed by note lines and an E line. Failures are not reported: a file
 * that cannot be opened is simply not written. The many-song long-line cases use sparse files, so
 * their 15 MiB lines take little disk space.
 */
#include "library.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* const kGenres[] = {"Pop", "Rock", "Schlager", "Ballade", "Latin", "Metal", "Jazz"};
const char* const kLanguages[] = {"Deutsch", "English", "Spanish", "French"};
const char* const kEditions[] = {"Party", "Classics", "Sommer", "Winter", "Duett", "Kids"};
}

void GenerateLibrary(const std::string& root, int songs)
{
    mkdir(root.c_str(), 0755);
    std::string body;
    // One shared body of 300 note lines, for n = 7 ": 28 3 57 la", then the end line E, appended
    // to every song.
    for (int n = 0; n < 300; ++n)
        body += ": " + std::to_string(n * 4) + " 3 " + std::to_string(50 + n % 20) + " la\n";
    body += "E\n";
    for (int i = 0; i < songs; ++i)
    {
        // Ten songs per artist and a thousand per group folder; song 12345 lands in root/12/Artist
        // 1234/Song 12345/Artist 1234 - Song 12345.txt.
        const std::string artist = "Artist " + std::to_string(i / 10);
        const std::string title = "Song " + std::to_string(i);
        const std::string group = root + "/" + std::to_string(i / 1000);
        const std::string artistDir = group + "/" + artist;
        const std::string songDir = artistDir + "/" + title;
        // Group and artist folders are made by the first song that needs them, which holds because
        // i counts up from zero in steps of one.
        if (i % 1000 == 0)
            mkdir(group.c_str(), 0755);
        if (i % 10 == 0)
            mkdir(artistDir.c_str(), 0755);
        mkdir(songDir.c_str(), 0755);
        std::string text = "#TITLE:" + title + "\n#ARTIST:" + artist + "\n";
        text += "#MP3:" + artist + " - " + title + ".mp3\n";
        text += "#COVER:" + artist + " - " + title + " [CO].jpg\n";
        text += "#VIDEO:" + artist + " - " + title + ".avi\n";
        // BPM, GAP, audio, cover and video are unique per song, while language, genre, edition and
        // year cycle with periods 4, 7, 6 and 60; song 10 gets Spanish, Ballade, Duett and 1970.
        text += "#BPM:" + std::to_string(100000 + i) + "\n";
        text += "#GAP:" + std::to_string(200000 + i) + "\n";
        text += std::string("#LANGUAGE:") + kLanguages[i % 4] + "\n";
        text += std::string("#GENRE:") + kGenres[i % 7] + "\n";
        text += std::string("#EDITION:") + kEditions[i % 6] + "\n";
        text += "#YEAR:" + std::to_string(1960 + i % 60) + "\n";
        text += body;
        const std::string path = songDir + "/" + artist + " - " + title + ".txt";
        if (FILE* f = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
}

void GeneratePlaylists(const std::string& folder, int playlists)
{
    mkdir(folder.c_str(), 0755);
    for (int i = 0; i < playlists; ++i)
    {
        const std::string name = "Playlist " + std::to_string(i);
        // Every playlist lists the same two entries, so the files differ only in their name.
        const std::string text = "######################################\n#Cantavo Playlist Format v1.0\n"
                                 "#Playlist \"" + name + "\" with 2 Songs.\n#Erstellt mit Cantavo DuzedaziZodava\n"
                                 "######################################\n#Name: " + name +
                                 "\n#Songs:\nArtist 1 : Song 1\nArtist 2 : Song 2\n";
        const std::string path = folder + "/" + name + ".kvl";
        if (FILE* f = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
}

namespace
{
void WriteFile(const std::string& path, const std::string& text)
{
    if (FILE* f = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

// head, then a hole of size bytes (read as NUL bytes), then tail
void WriteSparse(const std::string& path, const std::string& head, long long size, const std::string& tail)
{
    WriteFile(path, head);
    // Growing the file past the head with truncate leaves a hole that reads back as NUL bytes; if
    // that fails, the tail is not appended.
    if (truncate(path.c_str(), static_cast<off_t>(head.size() + size)) != 0)
        return;
    if (FILE* f = std::fopen(path.c_str(), "ab"))
    {
        std::fwrite(tail.data(), 1, tail.size(), f);
        std::fclose(f);
    }
}

void OneSong(const std::string& folder, const std::string& text)
{
    mkdir(folder.c_str(), 0755);
    mkdir((folder + "/a").c_str(), 0755);
    WriteFile(folder + "/a/song.txt", text);
}
}

void GenerateLongLines(const std::string& root)
{
    mkdir(root.c_str(), 0755);
    const std::string notes = "\n: 0 4 60 la\nE\n";
    // 1 << 20 is 1 MiB and 15 << 20 is 15 MiB of one repeated letter, written out in full, unlike
    // the sparse songs below.
    OneSong(root + "/one-1m", "#TITLE:One\n#ARTIST:Mebi\n#BIG:" + std::string(1 << 20, 'v') + notes);
    OneSong(root + "/one-15m", "#TITLE:Fifteen\n#ARTIST:Mebi\n#BIG:" + std::string(15 << 20, 'v') + notes);
    OneSong(root + "/title-15m", "#ARTIST:Long\n#TITLE:" + std::string(15 << 20, 't') + notes);
    for (int count : {20, 40})
    {
        const std::string folder = root + "/" + (count == 20 ? "twenty-15m" : "forty-15m");
        mkdir(folder.c_str(), 0755);
        for (int i = 0; i < count; ++i)
        {
            const std::string song = folder + "/" + std::to_string(i);
            mkdir(song.c_str(), 0755);
            // The tag value is the song's number plus "v", then 15,728,640 NUL bytes from the
            // hole, then the notes.
            WriteSparse(song + "/song.txt",
                        "#TITLE:T" + std::to_string(i) + "\n#ARTIST:Many\n#BIG:" + std::to_string(i) + "v",
                        15 << 20, notes);
        }
    }
    const std::string lists = root + "/playlist-30m";
    mkdir(lists.c_str(), 0755);
    // The 30 MiB line sits between two ordinary playlist entries.
    WriteFile(lists + "/Long.kvl", "#Name: Long\n#Songs:\nA : 1\n" + std::string(30 << 20, 's') + "\nB : 2\n");
}
