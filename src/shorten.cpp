/*
 * Shortens a text to a width that the caller's function measures, cutting the middle of its quoted
 * part before cutting the end. Largest binary-searches for the most characters that still fit.
 * Middle keeps that many characters, split between the start and the end around an ellipsis.
 */
#include "shorten.h"

namespace
{
const wxUniChar kEllipsis(0x2026);

// the largest count in [0, most] for which fits holds, fits(0) assumed
template <class Fits>
size_t Largest(size_t most, Fits fits)
{
    size_t low = 0;
    size_t high = most;
    while (low < high)
    {
        // Rounding mid up makes low = mid always move forward. With most 5 and fits true up to 3:
        // mid 3 fits, mid 4 fails, so high becomes 3 and the result is 3.
        const size_t mid = low + (high - low + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

// keep characters of text, half from its start and half from its end
wxString Middle(const wxString& text, size_t keep)
{
    const size_t head = (keep + 1) / 2;
    return text.Left(head) + kEllipsis + text.Right(keep - head);
}
}

wxString ShortenQuoted(const wxString& text, int room, const std::function<int(const wxString&)>& width)
{
    if (width(text) <= room)
        return text;
    const size_t open = text.find(wxS('"'));
    const size_t close = text.rfind(wxS('"'));
    if (open != wxString::npos && close > open + 1)
    {
        const wxString before = text.Left(open + 1);
        const wxString inside = text.Mid(open + 1, close - open - 1);
        const wxString after = text.Mid(close);
        const auto shortened = [&](size_t keep) { return before + Middle(inside, keep) + after; };
        // This applies only when the quoted part cut to the ellipsis alone fits. Otherwise the end
        // cut below is used, and it gives the ellipsis alone when not one character fits.
        if (width(shortened(0)) <= room)
            return shortened(Largest(inside.length() - 1,
                                     [&](size_t keep) { return width(shortened(keep)) <= room; }));
    }
    const size_t keep = Largest(text.length() - 1,
                                [&](size_t n) { return width(text.Left(n) + kEllipsis) <= room; });
    return text.Left(keep) + kEllipsis;
}
