/*
 * Reads whole files as bytes and splits them into lines, and writes new contents back through a
 * temporary file. DecodeText picks one encoding for a whole buffer from the current locale.
 * TextFileLines keeps a file's bytes. Under a UTF-8 locale, Parse picks one encoding for the whole
 * file and Has finds line bounds only as far as an index asks. size, operator[] and FirstChar call
 * Has before they read. Under other locales Parse decodes and splits the whole file at once.
 */
#include "textlines.h"

#include <cstdint>
#include <cstring>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>

#ifdef __UNIX__
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#endif
#include <wx/filefn.h>

namespace
{
// 0x80 to 0x9F; the five bytes Windows-1252 leaves undefined keep their own
// value, as Windows itself decodes them.
const wchar_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool LocaleIsUtf8()
{
    // The probe yields U+00E4 only through a UTF-8 conversion. It is checked on every call, so it
    // follows locale changes.
    static const char probe[] = "\xc3\xa4";
    return wxString(probe, wxConvLibc, 2) == wxString(wxS("\u00e4"));
}

}

// One character per byte, so the length is kept. Bytes 0x80 to 0x9F go through the table at index
// byte − 0x80, and all others stay as the code point of the same value.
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

// The lead byte fixes the count of continuation bytes, so C3 A4 gives (0x03 << 6) | 0x24 = 0xE4.
// Lead bytes 0xC0, 0xC1 and 0xF5 and above are rejected outright.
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
        if (c >= 0xC2 && c <= 0xDF)
            more = 1, code = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            more = 2, code = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            more = 3, code = c & 0x07;
        else
            return false;
        // Fewer than more + 1 bytes are left, so the sequence is cut off at the end.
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

// The encoding is chosen once for the whole buffer, so one invalid byte puts every line into
// Windows-1252. Under another locale, an empty conversion result from non-empty bytes counts as a
// failure.
wxString DecodeText(const char* data, std::size_t length)
{
    if (length == 0)
        return wxString();
    // The C library takes UTF-8 sequences beyond U+10FFFF, which no toolkit
    // control can show; such bytes are no UTF-8, and read as Windows-1252.
    if (LocaleIsUtf8())
        return IsValidUtf8(data, length) ? wxString::FromUTF8(data, length) : DecodeWindows1252(data, length);
    wxString text(data, wxConvLibc, length);
    if (text.empty())
        text = DecodeWindows1252(data, length);
    return text;
}

// Each of \n, \r and \r\n ends a line. Text after the last line end is one more line, and a final
// line end adds no empty line. "a\r\nb\n" gives "a" and "b", and "a\n\nb" gives "a", "" and "b".
// Lines are appended to lines, which is not cleared.
void SplitLines(const wxString& text, wxArrayString& lines)
{
    wxString::const_iterator lineStart = text.begin();
    const wxString::const_iterator end = text.end();
    for (wxString::const_iterator p = text.begin(); p != end; ++p)
    {
        const wxUniChar ch = *p;
        if (ch != wxS('\n') && ch != wxS('\r'))
            continue;
        lines.push_back(wxString(lineStart, p));
        if (ch == wxS('\r'))
        {
            wxString::const_iterator next = p + 1;
            if (next != end && *next == wxS('\n'))
                p = next;
        }
        lineStart = p + 1;
    }
    if (lineStart != end)
        lines.push_back(wxString(lineStart, end));
}

namespace
{
// Only regular files are opened: a pipe named like a song would block.
bool IsRegularFile(const wxString& path)
{
#ifdef __WINDOWS__
    return wxFileName::FileExists(path);
#else
    wxStructStat st;
    return wxStat(path, &st) == 0 && S_ISREG(st.st_mode);
#endif
}
}

bool ReadFileBytes(const wxString& path, std::string& bytes)
{
    // wxLogNull keeps the toolkit from reporting a missing or unreadable file during this call, so
    // a failure shows only in the result.
    wxLogNull quiet;
    bytes.clear();
    wxFile file;
    if (!IsRegularFile(path) || !file.Open(path, wxFile::read))
        return false;
    char buffer[65536];
    for (;;)
    {
        // Reads in 64 KiB chunks until a read returns 0. After a failed read, the bytes read so
        // far stay in bytes.
        const ssize_t got = file.Read(buffer, sizeof buffer);
        if (got < 0 || got == wxInvalidOffset)
            return false;
        if (got == 0)
            return true;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

bool ReadTextLines(const wxString& path, wxArrayString& lines)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    SplitLines(DecodeText(bytes.data(), bytes.size()), lines);
    return true;
}

// Parse runs even when reading fails, so the lines come from whatever ReadFileBytes left, which is
// nothing when the file could not be opened.
bool TextFileLines::Read(const wxString& path)
{
    const bool ok = ReadFileBytes(path, m_bytes);
    Parse();
    return ok;
}

void TextFileLines::Parse()
{
    m_bounds.clear();
    m_lines.clear();
    // The locale is checked at each parse, and a non-UTF-8 locale decodes and splits the whole
    // buffer here.
    m_whole = !LocaleIsUtf8();
    if (m_whole)
    {
        SplitLines(DecodeText(m_bytes.data(), m_bytes.size()), m_lines);
        return;
    }
    // Line ends are the same bytes in UTF-8 and in Windows-1252.
    m_mode = IsValidUtf8(m_bytes.data(), m_bytes.size()) ? Mode::Utf8 : Mode::Windows1252;
    m_scanned = 0;
}

// Finds line ends only as far as lines are asked for: most files are
// judged by their first dozen lines.
bool TextFileLines::Has(std::size_t i) const
{
    if (m_whole)
        return i < m_lines.size();
    // Each round records one line as (offset, length) without its line end, and moves m_scanned
    // past \r\n as one end. For "a\r\nb" this gives (0, 1) with m_scanned at 3, then (3, 1) with
    // m_scanned at 4. A final line end adds no empty line, as in SplitLines.
    while (m_bounds.size() <= i && m_scanned < m_bytes.size())
    {
        const char* const begin = m_bytes.data();
        const char* const end = begin + m_bytes.size();
        const char* const lineStart = begin + m_scanned;
        const char* p = lineStart;
        while (p != end && *p != '\n' && *p != '\r')
            ++p;
        m_bounds.emplace_back(lineStart - begin, p - lineStart);
        if (p != end && *p == '\r' && p + 1 != end && p[1] == '\n')
            ++p;
        m_scanned = p == end ? m_bytes.size() : static_cast<std::size_t>(p + 1 - begin);
    }
    return i < m_bounds.size();
}

std::size_t TextFileLines::size() const
{
    // The index is one no file reaches, so the scan runs to the end of the bytes.
    Has(static_cast<std::size_t>(-2));
    return m_whole ? m_lines.size() : m_bounds.size();
}

// i must be below size(), and this is not checked. Each call decodes the line again in the mode
// Parse chose.
wxString TextFileLines::operator[](std::size_t i) const
{
    if (m_whole)
        return m_lines[i];
    Has(i);
    const char* start = m_bytes.data() + m_bounds[i].first;
    const std::size_t length = m_bounds[i].second;
    return m_mode == Mode::Utf8 ? wxString::FromUTF8(start, length) : DecodeWindows1252(start, length);
}

// Non-empty text that yields no bytes through the C library's conversion counts as a failed
// conversion and gives false.
bool EncodeText(const wxString& text, wxCharBuffer& bytes)
{
    if (text.empty())
    {
        bytes = wxCharBuffer(static_cast<size_t>(0));
        return true;
    }
    bytes = text.mb_str(wxConvLibc);
    return bytes.length() > 0;
}

namespace
{
// A link is written through: its target gets the new content, and the link
// stays a link.
wxString WriteTarget(const wxString& path)
{
#ifdef __UNIX__
    // realpath resolves links and relative parts. When it fails, for example for a file that does
    // not exist yet, the path is used as given.
    char resolved[PATH_MAX];
    if (realpath(path.fn_str(), resolved))
        return wxString(resolved, *wxConvFileName);
#endif
    return path;
}
}

bool ReplaceFileContents(const wxString& linkOrPath, const void* data, std::size_t length)
{
    wxLogNull quiet;
    const wxString path = WriteTarget(linkOrPath);
    wxFile file;
    // The temporary file is named from the target's path and opened into file. An empty name means
    // it could not be made.
    const wxString temp = wxFileName::CreateTempFileName(path, &file);
    if (temp.empty())
        return false;
    bool ok = file.IsOpened();
#ifdef __UNIX__
    // The temporary file is private; the result gets the old file's
    // permissions, or those of any new file.
    struct stat st;
    mode_t mode;
    if (stat(path.fn_str(), &st) == 0)
    {
        mode = st.st_mode & 07777;
    }
    else
    {
        // umask can only be read by setting it, so it is set to 0 and restored at once. A new file
        // then gets 0666 without the mask bits: 0644 under a mask of 022.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    ok = ok && fchmod(file.fd(), mode) == 0;
#endif
    if (ok && length > 0)
        ok = file.Write(data, length) == length;
    ok = ok && file.Flush();
    // Close runs even after an earlier failure, so the file is closed before the rename or the
    // removal.
    ok = file.Close() && ok;
    // The rename replaces the target only after every byte is written and flushed. On any failure
    // the temporary file is removed.
    ok = ok && wxRenameFile(temp, path, true);
    if (!ok)
        wxRemoveFile(temp);
    return ok;
}

// Joins with the platform's separator and does not check what folder already ends with.
wxString JoinPath(const wxString& folder, const wxString& name)
{
    return folder + wxFILE_SEP_PATH + name;
}

// True only when name holds none of the platform's path separators.
bool IsPlainFileName(const wxString& name)
{
    return name.find_first_of(wxFileName::GetPathSeparators()) == wxString::npos;
}

// In line-by-line mode this answers without decoding: 0 for an empty line, the byte itself for
// ASCII, and U+FFFD for any other first byte. In whole mode it gives the line's real first
// character.
wxUniChar TextFileLines::FirstChar(std::size_t i) const
{
    if (m_whole)
        return m_lines[i].empty() ? wxUniChar(0) : m_lines[i][0];
    Has(i);
    if (m_bounds[i].second == 0)
        return wxUniChar(0);
    const unsigned char c = static_cast<unsigned char>(m_bytes[m_bounds[i].first]);
    return c < 0x80 ? wxUniChar(c) : wxUniChar(0xFFFD);
}
