/*
 * Keeps one map for the whole run from a text to how its parts were decoded, so that SongLineBytes
 * can encode a line back into the same bytes. Texts decoded wholly as UTF-8 are left out, since a
 * text missing from the map is encoded as UTF-8 anyway.
 */
#include "labelbytes.h"

#include <unordered_map>

namespace
{
// Only texts with a part not read as UTF-8; on the GUI thread only.
std::unordered_map<wxString, LineOrigin>& Origins()
{
    static std::unordered_map<wxString, LineOrigin> origins;
    return origins;
}

bool AllUtf8(const LineOrigin& origin)
{
    return origin.first == TextEncoding::Utf8 &&
           (origin.firstLength == wxString::npos || origin.second == TextEncoding::Utf8);
}
}

LineOrigin LabelOrigin(TextEncoding artist, std::size_t artistLength, TextEncoding title)
{
    LineOrigin origin;
    origin.first = artist;
    origin.second = title;
    origin.firstLength = artistLength;
    return origin;
}

void RememberLineOrigin(const wxString& text, const LineOrigin& origin)
{
    std::unordered_map<wxString, LineOrigin>& origins = Origins();
    if (!AllUtf8(origin))
        origins[text] = origin;
    else if (!origins.empty())
        origins.erase(text);
}

std::string SongLineBytes(const wxString& text)
{
    const std::unordered_map<wxString, LineOrigin>& origins = Origins();
    const auto known = origins.find(text);
    if (known == origins.end())
        return EncodeAs(TextEncoding::Utf8, text);
    const LineOrigin& origin = known->second;
    // A first part longer than the text, such as 10 characters of an 8-character text, is not
    // split: the whole text takes the first encoding.
    if (origin.firstLength == wxString::npos || origin.firstLength > text.length())
        return EncodeAs(origin.first, text);
    return EncodeAs(origin.first, text.substr(0, origin.firstLength)) +
           EncodeAs(origin.second, text.substr(origin.firstLength));
}
