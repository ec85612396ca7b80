// A synthetic song library for timing: N songs in nested folders, headers
// with a few shared values (language, genre, edition, year) and values that
// are unique per song (audio, cover, video, BPM, GAP), and a body of notes.
#ifndef DZZ_BENCH_LIBRARY_H
#define DZZ_BENCH_LIBRARY_H

#include <string>

void GenerateLibrary(const std::string& root, int songs);

// A playlist folder with the given number of small playlist files.
void GeneratePlaylists(const std::string& folder, int playlists);

// Song folders and a playlist folder whose files hold lines of megabytes,
// each case in a folder of its own below root: one-1m, one-15m, title-15m
// (one song each), twenty-15m and forty-15m (that many songs, each with a
// 15 MiB tag line whose value begins with its number, the rest of the line
// a run of NUL bytes not stored on disk), and playlist-30m (one playlist
// with a 30 MiB line).
void GenerateLongLines(const std::string& root);

#endif
