/*
 * Folds text for matching. Each character is looked up in generated tables, and the table value
 * says whether the character is dropped, becomes a blank, expands to a short string or stays as a
 * code point. Folder writes the result as UTF-8 and merges blanks. AppendFolded pairs UTF-16
 * surrogates and takes code points below 0x600 from kFold0000, sending the rest to
 * FoldBeyondLatin. FoldCase lowercases with the toolkit instead.
 */
#include "textfold.h"

#include <algorithm>
#include <cwchar>

#include <wx/wxcrt.h>

namespace
{
// A run of code points from first to last. In FoldBeyondLatin a character inside a run becomes a
// blank when blank is set, and is dropped otherwise.
struct FoldRange
{
    uint32_t first;
    uint32_t last;
    uint8_t blank;
};

// The toolkit's and the C library's character classes depend on the locale
// (under "C" no accented letter is a letter), so the folding has tables of
// its own.
#include "textfold_table.inc"

constexpr uint32_t kRemove = 0;
constexpr uint32_t kBlank = 0x20;
constexpr uint32_t kFirstExpansion = 0xE000;
constexpr uint32_t kExpansionEnd = 0xE000 + sizeof(kFoldExpansions) / sizeof(kFoldExpansions[0]);

class Folder
{
public:
    // m_base marks where this fold's output begins, so no blank is written before this fold's
    // first byte, even when out already holds text.
    explicit Folder(std::string& out) : m_out(out), m_base(out.size()) {}

    void Blank()
    {
        m_blank = true;
    }

    // A pending blank is written only when a byte follows it, which merges runs of blanks and
    // drops blanks at the end.
    void Byte(char c)
    {
        if (m_blank)
        {
            if (m_out.size() > m_base)
                m_out.push_back(' ');
            m_blank = false;
        }
        m_out.push_back(c);
    }

    void CodePoint(uint32_t c)
    {
        if (c < 0x80)
        {
            Byte(static_cast<char>(c));
            return;
        }
        char buf[4];
        size_t n;
        if (c < 0x800)
        {
            buf[0] = static_cast<char>(0xC0 | (c >> 6));
            buf[1] = static_cast<char>(0x80 | (c & 0x3F));
            n = 2;
        }
        else if (c < 0x10000)
        {
            buf[0] = static_cast<char>(0xE0 | (c >> 12));
            buf[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            buf[2] = static_cast<char>(0x80 | (c & 0x3F));
            n = 3;
        }
        else
        {
            buf[0] = static_cast<char>(0xF0 | (c >> 18));
            buf[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            buf[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            buf[3] = static_cast<char>(0x80 | (c & 0x3F));
            n = 4;
        }
        // The first byte goes through Byte so that a pending blank comes before it. U+00E4 yields
        // C3 A4.
        Byte(buf[0]);
        m_out.append(buf + 1, n - 1);
    }

    // a value of the tables
    void Folded(uint32_t v)
    {
        if (v == kRemove)
            return;
        if (v == kBlank)
        {
            Blank();
            return;
        }
        // Values from 0xE000 index kFoldExpansions, so a table value in that range is an expansion
        // and never a code point.
        if (v >= kFirstExpansion && v < kExpansionEnd)
        {
            for (const char* p = kFoldExpansions[v - kFirstExpansion]; *p; ++p)
            {
                if (*p == ' ')
                    Blank();
                else
                    Byte(*p);
            }
            return;
        }
        CodePoint(v);
    }

private:
    std::string& m_out;
    size_t m_base;
    bool m_blank = false;
};

void FoldBeyondLatin(uint32_t c, Folder& folder)
{
    // The subtraction is unsigned, so a c below 0x1E00 wraps to a large value and each test takes
    // one comparison.
    if (c - 0x1E00 < 0x200)
        folder.Folded(kFold1E00[c - 0x1E00]);
    else if (c - 0xFB00 < 0x7)
        folder.Folded(kFoldFB00[c - 0xFB00]);
    else if (c - 0xFF00 < 0x60)
        folder.Folded(kFoldFF00[c - 0xFF00]);
    else if (c > 0x10FFFF)
        folder.Blank();
    else
    {
        const FoldRange* end = kFoldRanges + sizeof(kFoldRanges) / sizeof(kFoldRanges[0]);
        // upper_bound finds the first run that starts after c, so only the run before it can
        // contain c. A character that is in no run is kept unchanged.
        const FoldRange* r =
            std::upper_bound(kFoldRanges, end, c, [](uint32_t x, const FoldRange& range) { return x < range.first; });
        if (r != kFoldRanges && c <= (r - 1)->last)
        {
            if ((r - 1)->blank)
                folder.Blank();
        }
        else
            folder.CodePoint(c);
    }
}
}

void AppendFolded(const wchar_t* p, const wchar_t* end, std::string& out)
{
    Folder folder(out);
    while (p < end)
    {
        uint32_t c = static_cast<uint32_t>(*p++);
        if (c < 0x80)
        {
            const uint32_t v = kFold0000[c];
            // In the ASCII part of the table, values above 0x20 are single bytes, 0x20 is a blank,
            // and anything lower is dropped.
            if (v > kBlank)
                folder.Byte(static_cast<char>(v));
            else if (v == kBlank)
                folder.Blank();
            continue;
        }
#if WCHAR_MAX <= 0xFFFF
        // A high surrogate followed by a low one is combined into one code point, and a lone
        // surrogate goes on unchanged.
        if (c >= 0xD800 && c < 0xDC00 && p < end && *p >= 0xDC00 && *p < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(*p++) - 0xDC00);
#endif
        if (c < 0x600)
            folder.Folded(kFold0000[c]);
        else
            FoldBeyondLatin(c, folder);
    }
}

void AppendFolded(const wxString& text, std::string& out)
{
#if wxUSE_UNICODE_WCHAR
    const wchar_t* p = text.wx_str();
    AppendFolded(p, p + text.length(), out);
#else
    const wxWCharBuffer buffer = text.wc_str();
    AppendFolded(buffer.data(), buffer.data() + buffer.length(), out);
#endif
}

std::string FoldText(const wxString& text)
{
    std::string out;
    AppendFolded(text, out);
    return out;
}

// Each unit is lowered on its own through wxTolower, so no letter expands the way ß does in
// FoldText.
std::wstring FoldCase(const wxString& text)
{
    std::wstring folded(text.wc_str(), text.length());
    for (wchar_t& c : folded)
        c = static_cast<wchar_t>(wxTolower(c));
    return folded;
}
