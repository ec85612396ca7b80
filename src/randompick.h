// A random pick of songs that spreads over the artists. Without the controls.
#ifndef DUZEDAZIZODAVA_RANDOMPICK_H
#define DUZEDAZIZODAVA_RANDOMPICK_H

#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <wx/string.h>

// The positions of the shown songs that are not in the playlist (compared as
// ">>" compares), ascending.
std::vector<size_t> PickCandidates(const std::vector<wxString>& shown, const std::vector<wxString>& playlist);

// Picks count of the songs whose artists (by their song keys' singers) are
// given, at most all of them: an artist not drawn yet, each alike likely,
// then one of its songs left, each alike likely; once every artist was
// drawn, again among the artists with songs left. below(n) draws uniformly
// from 0 to n-1. Positions in drawing order.
std::vector<size_t> PickSongs(const std::vector<std::string>& artists, size_t count,
                              const std::function<size_t(size_t)>& below);

// The same for labels, drawn with a generator such as std::mt19937.
std::vector<size_t> PickSongsOf(const std::vector<wxString>& labels, size_t count,
                                const std::function<size_t(size_t)>& below);

template <class Generator>
std::function<size_t(size_t)> UniformBelow(Generator& generator)
{
    return [&generator](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(generator); };
}

// The report when fewer songs fit than were asked for.
wxString TooFewToPickMessage(size_t found);

#endif
