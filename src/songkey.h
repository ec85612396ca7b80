// Which labels name the same song, whatever their spelling.
#ifndef DUZEDAZIZODAVA_SONGKEY_H
#define DUZEDAZIZODAVA_SONGKEY_H

#include <string>

#include <wx/string.h>

// Two labels ("ARTIST : TITLE") name the same song when their keys are
// equal. Of the artist, a leading "the " and a trailing ", the" and a part
// from "feat.", "ft." or "featuring" on are left out, and the singers (split
// at " & ", " und ", " and ", " x ", " vs. " and ",") count in any order; of
// the title, a part from "feat.", "ft." or "featuring" on and trailing parts
// in round or square brackets are left out; letter case, accents and
// punctuation do not count. The key is UTF-8, to be compared, not shown.
std::string SongKey(const wxString& label);

// The singers' part of a song key: equal for every song by the same singers.
std::string SongKeyArtist(const std::string& key);

#endif
