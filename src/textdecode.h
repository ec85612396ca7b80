// Turning the bytes of song, playlist and settings files into text, one line
// at a time, and text back into the bytes of a playlist file.
#ifndef DUZEDAZIZODAVA_TEXTDECODE_H
#define DUZEDAZIZODAVA_TEXTDECODE_H

#include <cstddef>

#include <wx/buffer.h>
#include <wx/string.h>

// The encoding one line was read in.
enum class TextEncoding
{
    Utf8,
    Locale,    // the C library's multibyte encoding, where that is not UTF-8
    Fallback   // bytes nothing else took: DecodeFallback
};

bool IsValidUtf8(const char* data, std::size_t length);
wxString DecodeWindows1252(const char* data, std::size_t length);

// The decoder of last resort; it takes any bytes. On Windows the system's
// ANSI code page (Windows-1252 on Western systems), elsewhere Windows-1252.
wxString DecodeFallback(const char* data, std::size_t length);

#ifdef __WINDOWS__
wxString DecodeCodePage(unsigned int codePage, const char* data, std::size_t length);
#endif

// Whether the C library's conversion is UTF-8 at this moment.
bool LocaleIsUtf8();

// Decides per line: a line that is valid UTF-8 is UTF-8, any other line is
// read by DecodeFallback, so one stray byte garbles one line, not a file.
// Under a locale whose encoding is not UTF-8, song and playlist lines are
// tried in that encoding first; Windows reads as a UTF-8 locale does.
// Copies may be used on several threads.
class LineDecoder
{
public:
    // song and playlist files: after the C library's encoding of the moment
    // (on Windows UTF-8, then the code page)
    static LineDecoder ForLocale();
    // the settings file, which is UTF-8 whatever the locale says
    static LineDecoder ForUtf8();

    wxString operator()(const char* data, std::size_t length, TextEncoding* used = nullptr) const;

private:
    explicit LineDecoder(bool utf8) : m_utf8(utf8) {}
    bool m_utf8;
};

// The C library's encoding of the text; false when a character cannot be
// encoded.
bool EncodeText(const wxString& text, wxCharBuffer& bytes);

#endif
