// Reading song, playlist and settings files: opened without blocking,
// regular files only, never more than a cap, split into lines as wxTextFile
// splits them (at LF, CR LF or a lone CR), a UTF-8 byte-order mark skipped.
#ifndef DUZEDAZIZODAVA_TEXTREAD_H
#define DUZEDAZIZODAVA_TEXTREAD_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "textdecode.h"

// A song file is judged on its first 16 MiB at most, as if it ended there.
constexpr std::size_t kSongFileLimit = std::size_t(16) << 20;
// A longer playlist file is unreadable: loaded short, it would be saved short.
constexpr std::size_t kPlaylistFileLimit = std::size_t(64) << 20;
// So is a playlist file holding a longer line: no song label is that long.
constexpr std::size_t kPlaylistLineLimit = std::size_t(64) << 10;
// A song header line is judged on its first 4 KiB at most: no title, artist
// or tag value is longer, and a longer one would cost time and memory in
// every list and choice it went to.
constexpr std::size_t kSongLineLimit = std::size_t(4) << 10;
// What the first read of a text file asks for: most song files whole.
constexpr std::size_t kFirstTextPiece = 16384;
// What each read within a line of megabytes asks for.
constexpr std::size_t kLongLinePiece = std::size_t(256) << 10;

// A file open for reading. Opening never blocks (a pipe named like a text
// file would), and only a regular file stays open: the decision is taken on
// the opened file, so a file swapped between a listing and the open is
// judged for what was opened.
class ReadOnlyFile
{
public:
    ReadOnlyFile() = default;
    ~ReadOnlyFile() { Close(); }
    ReadOnlyFile(ReadOnlyFile&& other) noexcept { *this = std::move(other); }
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool Open(const wxString& path);
#ifdef __UNIX__
    // name relative to an open folder
    bool OpenAt(int folder, const char* name);
#else
    // a path as SystemPath gives it
    bool OpenSystemPath(const wchar_t* path);
#endif
    bool IsOpen() const;
    void Close();
    // Asks the system to start reading the first bytes now and returns
    // without waiting; true where the system takes such a request.
    bool Prefetch(std::size_t bytes) const;
    // Appends up to most bytes; false on a read error. AtEnd() once the file
    // has nothing more.
    bool ReadMore(std::string& bytes, std::size_t most);
    bool AtEnd() const { return m_end; }
    // as the file said when opened; not positive when unknown
    long long Size() const { return m_size; }

private:
    std::size_t Piece(std::size_t left, std::size_t got) const;
    // one read: the count, 0 at the end, negative on an error
    long long ReadSome(char* into, std::size_t most);
#ifdef __UNIX__
    bool Adopt(int fd);
    int m_fd = -1;
#else
    void* m_handle = nullptr;  // a file HANDLE
#endif
    long long m_size = -1;  // as the file said when opened; unknown if not positive
    long long m_read = 0;
    bool m_end = false;
};

// Where the text begins: after a UTF-8 byte-order mark, if there is one.
std::size_t ByteOrderMarkLength(const char* data, std::size_t length);

// Splits the bytes into lines and decodes each line on its own; encodings,
// if given, gets the encoding of each line.
void SplitLines(const char* data, std::size_t length, const LineDecoder& decode, wxArrayString& lines,
                std::vector<TextEncoding>* encodings = nullptr);

// Whether no line of the bytes is longer than lineLimit bytes.
bool LinesWithin(const char* data, std::size_t length, std::size_t lineLimit);

// The whole file as lines. False when it cannot be opened or read, or is
// longer than limit bytes, or holds a line longer than lineLimit bytes.
// Probing it never shows a log dialog.
bool ReadTextLines(const wxString& path, wxArrayString& lines, std::size_t limit,
                   const LineDecoder& decode = LineDecoder::ForLocale(),
                   std::vector<TextEncoding>* encodings = nullptr, std::size_t lineLimit = std::string::npos);

// Where a line is cut to be judged on at most most bytes: after its last
// whole UTF-8 character within them (or at most, if the bytes there are not
// UTF-8), so that a cut never turns a UTF-8 line into another encoding.
std::size_t CutLine(const char* data, std::size_t length, std::size_t most);

// The lines of a song file, read from the file and decoded only as far as
// they are asked for: a song is judged by the first dozen lines of a file of
// hundreds, and a load reads tens of thousands of files. No more than limit
// bytes are ever read; a line cut there ends there. A line is given as its
// first lineLimit bytes (CutLine), and only those are kept.
class TextFileLines
{
public:
    explicit TextFileLines(std::size_t limit = kSongFileLimit, LineDecoder decode = LineDecoder::ForLocale(),
                           std::size_t lineLimit = kSongLineLimit)
        : m_limit(limit), m_lineLimit(lineLimit), m_decode(decode)
    {
    }
    bool Read(const wxString& path);
    // an open file, read from as lines are asked for
    void Read(ReadOnlyFile&& file);
    // all the bytes, known already
    void Assign(const char* data, std::size_t length);

    // Whether line i exists, reading no further than needed to know.
    bool Has(std::size_t i) const;
    std::size_t size() const;
    bool empty() const { return !Has(0); }
    wxString operator[](std::size_t i) const { return Line(i, nullptr); }
    wxString Line(std::size_t i, TextEncoding* used) const;
    // the encoding line i is decoded in, without decoding it
    TextEncoding EncodingOf(std::size_t i) const;
    // the first character of line i, or 0 for an empty line, without
    // decoding the line; any non-ASCII first character gives U+FFFD
    wxUniChar FirstChar(std::size_t i) const;

private:
    void Reset();
    bool Fill() const;

    // the bytes line i is given as
    std::size_t Length(std::size_t i) const;

    std::size_t m_limit;
    std::size_t m_lineLimit;
    LineDecoder m_decode;
    mutable ReadOnlyFile m_file;
    mutable std::string m_bytes;
    mutable std::vector<std::pair<std::size_t, std::size_t>> m_bounds;  // start, length
    mutable std::size_t m_scanned = 0;  // bytes whose line ends are known
    mutable std::size_t m_dropped = 0;  // bytes read and let go within long lines
    mutable bool m_complete = true;     // nothing more to read
    mutable bool m_begun = false;       // byte-order mark looked at
};

inline wxUniChar FirstCharOf(const TextFileLines& lines, std::size_t i)
{
    return lines.FirstChar(i);
}

inline bool HasLine(const TextFileLines& lines, std::size_t i)
{
    return lines.Has(i);
}

#endif
