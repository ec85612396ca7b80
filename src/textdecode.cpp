/*
 * Decodes lines of file bytes into wxString and encodes text back into bytes. Each line is decoded
 * as strict UTF-8, in the C library's multibyte encoding, or by a fallback that takes any bytes.
 * LineDecoder, made by ForLocale or ForUtf8, runs IsValidUtf8 before DecodeValidUtf8 and sends a
 * rejected line to DecodeFallback. DecodeFallback is Windows-1252 except on a Windows system whose
 * ANSI code page is neither UTF-8 nor 1252. The TextEncoding a line was read in is handed back, so
 * EncodeAs can write the line in the same encoding, with UTF-8 where that encoding cannot hold the
 * text.
 */
#include "textdecode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include <wx/strconv.h>

#ifdef __WINDOWS__
#include <wx/msw/wrapwin.h>
#else
#include <langinfo.h>
#include <strings.h>
#endif

namespace
{
// 0x80 to 0x9F; the five bytes Windows-1252 leaves undefined keep their own
// value, as Windows itself decodes them.
const wchar_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
}

// Maps each byte to one character, so the result has exactly length characters. Bytes 0x80 to 0x9F
// go through kWindows1252High at index byte − 0x80, and every other byte keeps its value as a code
// point, so 0xE9 becomes U+00E9.
wxString DecodeWindows1252(const char* data, std::size_t length)
{
    std::wstring text(length, L'\0');
    for (std::size_t i = 0; i < length; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        text[i] = (c >= 0x80 && c < 0xA0) ? kWindows1252High[c - 0x80] : static_cast<wchar_t>(c);
    }
    return wxString(text);
}

// The reverse of DecodeWindows1252, one byte per character. bytes is cleared first, and on false
// it holds only the characters before the first one that has no byte.
bool EncodeWindows1252(const wxString& text, std::string& bytes)
{
    bytes.clear();
    bytes.reserve(text.length());
    for (const wxUniChar c : text)
    {
        const wxUniChar::value_type code = c.GetValue();
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        {
            bytes += static_cast<char>(code);
            continue;
        }
        const wchar_t* const high = std::find(kWindows1252High, kWindows1252High + 32, static_cast<wchar_t>(code));
        if (high == kWindows1252High + 32)
            return false;
        // A character found at position k of kWindows1252High becomes byte 0x80 + k.
        bytes += static_cast<char>(0x80 + (high - kWindows1252High));
    }
    return true;
}

#ifdef __WINDOWS__
// A first MultiByteToWideChar call measures and a second converts into a buffer of exactly that
// size. A measure of zero or less sends the bytes to DecodeWindows1252 instead, so every input
// yields text.
wxString DecodeCodePage(unsigned int codePage, const char* data, std::size_t length)
{
    if (length == 0)
        return wxString();
    const int n = static_cast<int>(length);
    const int chars = MultiByteToWideChar(codePage, 0, data, n, nullptr, 0);
    if (chars <= 0)
        return DecodeWindows1252(data, length);
    std::wstring text(static_cast<std::size_t>(chars), L'\0');
    MultiByteToWideChar(codePage, 0, data, n, &text[0], chars);
    return wxString(text);
}

wxString DecodeFallback(const char* data, std::size_t length)
{
    // a system set to UTF-8 has no code page for the bytes UTF-8 refused
    static const unsigned int codePage = GetACP();
    // On a UTF-8 system only bytes that failed UTF-8 get here, so they are read as Windows-1252.
    // Code page 1252 uses the same table, so the local decoder serves without a system call.
    if (codePage == CP_UTF8 || codePage == 1252)
        return DecodeWindows1252(data, length);
    return DecodeCodePage(codePage, data, length);
}
#else
wxString DecodeFallback(const char* data, std::size_t length)
{
    return DecodeWindows1252(data, length);
}
#endif

#ifdef __WINDOWS__
// Works in two passes, as DecodeCodePage does: a measure, then the write. The lossy flag is set
// when the system had to put in its default character, and then the result is false. Empty text
// gives true and no bytes.
bool EncodeCodePage(unsigned int codePage, const wxString& text, std::string& bytes)
{
    // a character the code page lacks is no best-fit look-alike
    bytes.clear();
    if (text.empty())
        return true;
    const std::wstring wide = text.ToStdWstring();
    const int n = static_cast<int>(wide.size());
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), n, nullptr, 0, nullptr, &lossy);
    if (size <= 0 || lossy)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide.data(), n, &bytes[0], size, nullptr, &lossy);
    return !lossy;
}

// the reverse of DecodeFallback, code page for code page
bool EncodeFallback(const wxString& text, std::string& bytes)
{
    // The code page is read once per process, on the first call. UTF-8 and 1252 take
    // EncodeWindows1252, which mirrors DecodeFallback.
    static const unsigned int codePage = GetACP();
    if (codePage == CP_UTF8 || codePage == 1252)
        return EncodeWindows1252(text, bytes);
    return EncodeCodePage(codePage, text, bytes);
}
#else
bool EncodeFallback(const wxString& text, std::string& bytes)
{
    return EncodeWindows1252(text, bytes);
}
#endif

// Each lead byte fixes how many continuation bytes follow, and the assembled value must be in
// range. For C3 A4, c is 0xC3, more is 1, and code starts as 0x03 and becomes (0x03 << 6) | 0x24 =
// 0xE4. An empty range is valid.
bool IsValidUtf8(const char* data, std::size_t length)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* const end = p + length;
    while (p != end)
    {
        // plain ASCII eight bytes at a time
        while (end - p >= 8)
        {
            std::uint64_t word;
            // memcpy is used because p need not be aligned for a 64-bit read. The mask tests the
            // top bit of all eight bytes at once.
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80)
        {
            ++p;
            continue;
        }
        std::size_t more;
        unsigned long code;
        // Lead bytes 0xC0 and 0xC1, bytes from 0xF5 up and stray continuation bytes 0x80–0xBF all
        // fail here.
        if (c >= 0xC2 && c <= 0xDF)
            more = 1, code = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            more = 2, code = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            more = 3, code = c & 0x07;
        else
            return false;
        // A sequence needs more + 1 bytes, so fewer bytes left means it is cut off at the end.
        if (static_cast<std::size_t>(end - p) <= more)
            return false;
        for (std::size_t k = 1; k <= more; ++k)
        {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[k] & 0x3F);
        }
        // no overlong forms, no surrogates, nothing past U+10FFFF
        if ((more == 2 && code < 0x800) || (more == 3 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

namespace
{
// Bytes already found valid, decoded in one pass into one string: the
// toolkit's converter measures, checks and copies once more, and a load
// decodes a quarter of a million header lines.
wxString DecodeValidUtf8(const char* data, std::size_t length)
{
    // Each input byte yields at most one output unit, and a four-byte sequence at most two, so
    // length units always suffice. Lines up to 256 bytes use the stack buffer.
    wchar_t small[256];
    std::wstring large;
    wchar_t* const begin = length <= 256 ? small : (large.resize(length), &large[0]);
    wchar_t* out = begin;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* const end = p + length;
    while (p != end)
    {
        const unsigned char c = *p++;
        if (c < 0x80)
        {
            *out++ = static_cast<wchar_t>(c);
            continue;
        }
        // There are no checks here, because the caller has already run IsValidUtf8, so the lead
        // byte alone gives the sequence length.
        std::size_t more = c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // 0x3F >> more keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three and
        // 0x07 for four.
        unsigned long code = c & (0x3F >> more);
        while (more--)
            code = (code << 6) | (*p++ & 0x3F);
        // With a 16-bit wchar_t, U+1F600 becomes 0xF600 after the subtraction, which gives 0xD800
        // | 0x3D = 0xD83D and 0xDC00 | 0x200 = 0xDE00.
        if (sizeof(wchar_t) == 2 && code >= 0x10000)
        {
            // UTF-16: no more units than the four bytes were
            code -= 0x10000;
            *out++ = static_cast<wchar_t>(0xD800 | (code >> 10));
            *out++ = static_cast<wchar_t>(0xDC00 | (code & 0x3FF));
            continue;
        }
        *out++ = static_cast<wchar_t>(code);
    }
    return wxString(begin, static_cast<std::size_t>(out - begin));
}
}

// Converts the two probe bytes through the C library's current conversion and compares the result
// with U+00E4. The check is repeated on every call, so it follows locale changes.
bool LocaleIsUtf8()
{
    static const char probe[] = "\xc3\xa4";
    return wxString(probe, wxConvLibc, 2) == wxString(wxS("\u00e4"));
}

bool LocaleIsAscii()
{
#ifdef __UNIX__
    // nl_langinfo gives the current locale's codeset, and a null result counts as not ASCII. The
    // names are compared ignoring case.
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset)
        return false;
    for (const char* ascii : {"ANSI_X3.4-1968", "ASCII", "US-ASCII"})
        if (!strcasecmp(codeset, ascii))
            return true;
#endif
    return false;
}

#ifndef __WINDOWS__
namespace
{
// A plain C or POSIX locale names no encoding for text beyond ASCII: its
// files are read and written as under a UTF-8 locale.
bool TextIsUtf8()
{
    return LocaleIsUtf8() || LocaleIsAscii();
}
}
#endif

// On Windows the flag is always true, so lines are checked as UTF-8 and otherwise go to
// DecodeFallback.
LineDecoder LineDecoder::ForLocale()
{
#ifdef __WINDOWS__
    return LineDecoder(true);
#else
    return LineDecoder(TextIsUtf8());
#endif
}

LineDecoder LineDecoder::ForUtf8()
{
    return LineDecoder(true);
}

// Without the UTF-8 flag the C library's conversion is tried first. An empty result from non-empty
// bytes counts as a failure and sends the line to DecodeFallback. used, when given, receives the
// encoding chosen.
wxString LineDecoder::operator()(const char* data, std::size_t length, TextEncoding* used) const
{
    TextEncoding encoding = TextEncoding::Utf8;
    // The C library takes UTF-8 sequences beyond U+10FFFF, which no toolkit
    // control can show: checked here, strictly.
    if (length == 0 || (m_utf8 && IsValidUtf8(data, length)))
    {
        if (used)
            *used = encoding;
        return DecodeValidUtf8(data, length);
    }
    wxString text;
    if (m_utf8)
    {
        encoding = TextEncoding::Fallback;
    }
    else
    {
        text = wxString(data, wxConvLibc, length);
        encoding = text.empty() ? TextEncoding::Fallback : TextEncoding::Locale;
    }
    if (encoding == TextEncoding::Fallback)
        text = DecodeFallback(data, length);
    if (used)
        *used = encoding;
    return text;
}

// With the UTF-8 flag only the validity check runs. Under another locale the line is decoded in
// full and the text is dropped, because only the conversion shows whether it fails.
TextEncoding LineDecoder::EncodingOf(const char* data, std::size_t length) const
{
    if (length == 0)
        return TextEncoding::Utf8;
    if (m_utf8)
        return IsValidUtf8(data, length) ? TextEncoding::Utf8 : TextEncoding::Fallback;
    TextEncoding encoding;
    operator()(data, length, &encoding);
    return encoding;
}

namespace
{
std::string Utf8Of(const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// Non-empty text that converts to no bytes counts as a failed conversion, so the caller writes
// UTF-8 instead of an empty line.
bool EncodeLocale(const wxString& text, std::string& bytes)
{
    if (text.empty())
    {
        bytes.clear();
        return true;
    }
    const wxCharBuffer encoded = text.mb_str(wxConvLibc);
    if (encoded.length() == 0)
        return false;
    bytes.assign(encoded.data(), encoded.length());
    return true;
}
}

// TextEncoding::Utf8, or a failed attempt in either other encoding, ends in Utf8Of. For example, a
// Fallback line edited to hold a character the code page lacks is written as UTF-8.
std::string EncodeAs(TextEncoding encoding, const wxString& text)
{
    std::string bytes;
    switch (encoding)
    {
    case TextEncoding::Locale:
        if (EncodeLocale(text, bytes))
            return bytes;
        break;
    case TextEncoding::Fallback:
        if (EncodeFallback(text, bytes))
            return bytes;
        break;
    case TextEncoding::Utf8:
        break;
    }
    return Utf8Of(text);
}

std::string EncodeTyped(const wxString& text)
{
    std::string bytes;
#ifdef __WINDOWS__
    // the code page other programs there read text files in
    if (EncodeFallback(text, bytes))
        return bytes;
#else
    // Under a UTF-8 or ASCII-only locale the text goes straight to UTF-8. Other locales get their
    // own encoding when it can hold the text.
    if (!TextIsUtf8() && EncodeLocale(text, bytes))
        return bytes;
#endif
    return Utf8Of(text);
}
