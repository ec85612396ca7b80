// Turning the bytes of song, playlist and settings files into text, one line
// at a time, and text back into the bytes of a playlist file.
#ifndef DUZEDAZIZODAVA_TEXTDECODE_H
#define DUZEDAZIZODAVA_TEXTDECODE_H

#include <cstddef>
#include <string>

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
bool EncodeCodePage(unsigned int codePage, const wxString& text, std::string& bytes);
#endif

// Whether the C library's conversion is UTF-8 at this moment.
bool LocaleIsUtf8();
// Whether the C library's character set is ASCII alone (C, POSIX).
bool LocaleIsAscii();

// Decides per line: a line that is valid UTF-8 is UTF-8, any other line is
// read by DecodeFallback, so one stray byte garbles one line, not a file.
// Under a locale whose encoding is neither UTF-8 nor plain ASCII, song and
// playlist lines are tried in that encoding first; Windows, and the C and
// POSIX locales, read as a UTF-8 locale does.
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
    // the encoding operator() would decode the bytes in, without decoding
    TextEncoding EncodingOf(const char* data, std::size_t length) const;

private:
    explicit LineDecoder(bool utf8) : m_utf8(utf8) {}
    bool m_utf8;
};

// The reverse of DecodeWindows1252 and DecodeFallback; false when a
// character has no byte there.
bool EncodeWindows1252(const wxString& text, std::string& bytes);
bool EncodeFallback(const wxString& text, std::string& bytes);

// Text back into the bytes it was read from: in the encoding it was read in.
// Where that cannot hold it (never for text that was read so), in UTF-8.
std::string EncodeAs(TextEncoding encoding, const wxString& text);

// Text the user typed: in the system's encoding for text files (the C
// library's, or UTF-8 where that is UTF-8 or plain ASCII), or in UTF-8
// where that cannot hold it.
std::string EncodeTyped(const wxString& text);

#endif
