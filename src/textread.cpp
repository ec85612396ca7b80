#include "textread.h"

#include <algorithm>
#include <cstring>

#include <wx/log.h>

#ifdef __UNIX__
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <wx/msw/wrapwin.h>

#include "paths.h"
#endif

// How much to ask for next: the rest of a file of known size at once, else
// pieces that grow with what came, never more than is left to want.
std::size_t ReadOnlyFile::Piece(std::size_t left, std::size_t got) const
{
    if (m_size > m_read)
        return std::min(left, static_cast<std::size_t>(m_size - m_read));
    return std::min(left, std::max<std::size_t>(65536, got));
}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept
{
    if (this != &other)
    {
        Close();
#ifdef __UNIX__
        m_fd = other.m_fd;
        other.m_fd = -1;
#else
        m_handle = other.m_handle;
        other.m_handle = nullptr;
#endif
        m_size = other.m_size;
        m_read = other.m_read;
        m_end = other.m_end;
    }
    return *this;
}

#ifdef __UNIX__
bool ReadOnlyFile::Adopt(int fd)
{
    Close();
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
    {
        close(fd);
        return false;
    }
    m_fd = fd;
    m_size = st.st_size;
    m_read = 0;
    m_end = false;
    return true;
}

bool ReadOnlyFile::Open(const wxString& path)
{
    return !path.empty() && Adopt(open(path.fn_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

bool ReadOnlyFile::OpenAt(int folder, const char* name)
{
    return Adopt(openat(folder, name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

bool ReadOnlyFile::IsOpen() const
{
    return m_fd >= 0;
}

void ReadOnlyFile::Close()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
}

bool ReadOnlyFile::Prefetch(std::size_t bytes) const
{
#ifdef POSIX_FADV_WILLNEED
    return m_fd >= 0 && posix_fadvise(m_fd, 0, static_cast<off_t>(bytes), POSIX_FADV_WILLNEED) == 0;
#else
    (void)bytes;
    return false;
#endif
}

long long ReadOnlyFile::ReadSome(char* into, std::size_t most)
{
    for (;;)
    {
        const ssize_t n = read(m_fd, into, most);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}
#else
bool ReadOnlyFile::Open(const wxString& path)
{
    return !path.empty() && OpenSystemPath(SystemPath(path).c_str());
}

// Decided on the opened handle: a file on a disk, not a folder, pipe or
// device. Others may go on writing, renaming and removing it meanwhile.
bool ReadOnlyFile::OpenSystemPath(const wchar_t* path)
{
    Close();
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    {
        CloseHandle(file);
        return false;
    }
    m_handle = file;
    m_size = static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    m_read = 0;
    m_end = false;
    return true;
}

bool ReadOnlyFile::IsOpen() const
{
    return m_handle != nullptr;
}

bool ReadOnlyFile::Prefetch(std::size_t) const
{
    return false;
}

void ReadOnlyFile::Close()
{
    if (m_handle)
        CloseHandle(static_cast<HANDLE>(m_handle));
    m_handle = nullptr;
}

long long ReadOnlyFile::ReadSome(char* into, std::size_t most)
{
    DWORD got = 0;
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(most, DWORD(1) << 30));
    if (!ReadFile(static_cast<HANDLE>(m_handle), into, piece, &got, nullptr))
        return -1;
    return got;
}
#endif

bool ReadOnlyFile::ReadMore(std::string& bytes, std::size_t most)
{
    const std::size_t start = bytes.size();
    std::size_t got = 0;
    if (!IsOpen())
        m_end = true;
    while (!m_end && got < most)
    {
        // a file of known size is at its end once that much has been read,
        // which saves the read that would return nothing
        if (m_size > 0 && m_read >= m_size)
        {
            m_end = true;
            break;
        }
        const std::size_t piece = Piece(most - got, got);
        bytes.resize(start + got + piece);
        const long long n = ReadSome(&bytes[start + got], piece);
        if (n < 0)
        {
            bytes.resize(start + got);
            m_end = true;
            return false;
        }
        if (n == 0)
            m_end = true;
        got += static_cast<std::size_t>(n);
        m_read += n;
    }
    bytes.resize(start + got);
    return true;
}


std::size_t ByteOrderMarkLength(const char* data, std::size_t length)
{
    return length >= 3 && data[0] == '\xEF' && data[1] == '\xBB' && data[2] == '\xBF' ? 3 : 0;
}

namespace
{
// The end of the line that starts at from: the position of its line end,
// or end when the bytes run out first.
// Searched with memchr in pieces that double from a few dozen bytes, so a
// line of megabytes costs a fast pass over it and a short line no search
// beyond itself (a file of CR line ends has no LF to find).
std::size_t LineEnd(const char* data, std::size_t from, std::size_t end)
{
    for (std::size_t piece = 64; from < end; piece *= 2)
    {
        const std::size_t stop = end - from > piece ? from + piece : end;
        const void* lf = std::memchr(data + from, '\n', stop - from);
        const std::size_t lfAt = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - data) : stop;
        if (const void* cr = std::memchr(data + from, '\r', lfAt - from))
            return static_cast<std::size_t>(static_cast<const char*>(cr) - data);
        if (lf)
            return lfAt;
        from = stop;
    }
    return end;
}
}

void SplitLines(const char* data, std::size_t length, const LineDecoder& decode, wxArrayString& lines,
                std::vector<TextEncoding>* encodings)
{
    std::size_t at = ByteOrderMarkLength(data, length);
    while (at < length)
    {
        const std::size_t end = LineEnd(data, at, length);
        TextEncoding used;
        lines.push_back(decode(data + at, end - at, &used));
        if (encodings)
            encodings->push_back(used);
        at = end;
        if (at < length && data[at] == '\r' && at + 1 < length && data[at + 1] == '\n')
            ++at;
        ++at;
    }
}

bool LinesWithin(const char* data, std::size_t length, std::size_t lineLimit)
{
    for (std::size_t at = 0; at < length; ++at)
    {
        const std::size_t end = LineEnd(data, at, length);
        if (end - at > lineLimit)
            return false;
        at = end;
    }
    return true;
}

std::size_t CutLine(const char* data, std::size_t length, std::size_t most)
{
    if (length <= most)
        return length;
    std::size_t cut = most;
    // back over the continuation bytes of a character the cut would split
    for (int k = 0; k < 3 && cut > 0 && (static_cast<unsigned char>(data[cut]) & 0xC0) == 0x80; ++k)
        --cut;
    return (static_cast<unsigned char>(data[cut]) & 0xC0) == 0x80 ? most : cut;
}

bool ReadTextLines(const wxString& path, wxArrayString& lines, std::size_t limit, const LineDecoder& decode,
                   std::vector<TextEncoding>* encodings, std::size_t lineLimit)
{
    wxLogNull quiet;
    ReadOnlyFile file;
    std::string bytes;
    if (!file.Open(path) || !file.ReadMore(bytes, limit + 1) || bytes.size() > limit)
        return false;
    if (lineLimit != std::string::npos && !LinesWithin(bytes.data(), bytes.size(), lineLimit))
        return false;
    SplitLines(bytes.data(), bytes.size(), decode, lines, encodings);
    return true;
}

void TextFileLines::Reset()
{
    m_file.Close();
    if (m_bytes.capacity() > (std::size_t(1) << 20))
        std::string().swap(m_bytes);  // one huge file must not keep its memory
    m_bytes.clear();
    m_bounds.clear();
    m_scanned = 0;
    m_dropped = 0;
    m_complete = true;
    m_begun = false;
}

bool TextFileLines::Read(const wxString& path)
{
    Reset();
    wxLogNull quiet;
    ReadOnlyFile file;
    if (!file.Open(path))
        return false;
    Read(std::move(file));
    return true;
}

void TextFileLines::Read(ReadOnlyFile&& file)
{
    Reset();
    m_file = std::move(file);
    m_complete = !m_file.IsOpen();
}

void TextFileLines::Assign(const char* data, std::size_t length)
{
    Reset();
    m_bytes.assign(data, std::min(length, m_limit));
}

// Reads the next piece, growing with the file: most song files are read
// whole by the first read, a long one is read no further than its lines are
// asked for.
bool TextFileLines::Fill() const
{
    if (m_complete)
        return false;
    const std::size_t have = m_bytes.size();
    const std::size_t read = have + m_dropped;
    // within a line of megabytes, pieces of a size that stays in the cache
    const std::size_t want =
        std::min(m_limit - read, std::max(kFirstTextPiece, m_dropped > 0 ? kLongLinePiece : have));
    if (m_bytes.capacity() < have + want)
        m_bytes.reserve(std::min(m_limit, std::max(have + want, 2 * m_bytes.capacity())));
    const bool ok = m_file.ReadMore(m_bytes, want);
    if (!ok || m_file.AtEnd() || m_bytes.size() + m_dropped >= m_limit)
    {
        m_complete = true;
        m_file.Close();
    }
    return m_bytes.size() > have;
}

bool TextFileLines::Has(std::size_t i) const
{
    if (!m_begun)
    {
        while (m_bytes.size() < 3 && Fill())
        {
        }
        m_scanned = ByteOrderMarkLength(m_bytes.data(), m_bytes.size());
        m_begun = true;
    }
    std::size_t searched = m_scanned;  // no line end before this
    while (m_bounds.size() <= i)
    {
        std::size_t end = LineEnd(m_bytes.data(), searched, m_bytes.size());
        // a CR at the end of what has been read may be the first half of CR LF
        const bool whole = end < m_bytes.size() && (m_bytes[end] == '\n' || end + 1 < m_bytes.size());
        if (!whole)
        {
            // of a line longer than is ever looked at, the bytes past that
            // (and past the one byte the cut looks at) are dropped as they
            // come, so that it costs the reading and no more
            if (m_lineLimit != std::string::npos && end == m_bytes.size() &&
                end - m_scanned > m_lineLimit + 1 + kFirstTextPiece)
            {
                const std::size_t keep = m_scanned + m_lineLimit + 1;
                m_dropped += m_bytes.size() - keep;
                m_bytes.resize(keep);
                end = keep;
            }
            if (Fill())
            {
                searched = end;
                continue;
            }
        }
        if (end == m_scanned && end == m_bytes.size())
            return false;
        m_bounds.emplace_back(m_scanned, end - m_scanned);
        std::size_t next = end;
        if (next < m_bytes.size() && m_bytes[next] == '\r' && next + 1 < m_bytes.size() && m_bytes[next + 1] == '\n')
            ++next;
        m_scanned = std::min(next + 1, m_bytes.size());
        searched = m_scanned;
    }
    return true;
}

std::size_t TextFileLines::size() const
{
    Has(static_cast<std::size_t>(-2));
    return m_bounds.size();
}

std::size_t TextFileLines::Length(std::size_t i) const
{
    Has(i);
    return CutLine(m_bytes.data() + m_bounds[i].first, m_bounds[i].second, m_lineLimit);
}

wxString TextFileLines::Line(std::size_t i, TextEncoding* used) const
{
    const std::size_t length = Length(i);
    return m_decode(m_bytes.data() + m_bounds[i].first, length, used);
}

TextEncoding TextFileLines::EncodingOf(std::size_t i) const
{
    const std::size_t length = Length(i);
    return m_decode.EncodingOf(m_bytes.data() + m_bounds[i].first, length);
}

wxUniChar TextFileLines::FirstChar(std::size_t i) const
{
    Has(i);
    if (m_bounds[i].second == 0)
        return wxUniChar(0);
    const unsigned char c = static_cast<unsigned char>(m_bytes[m_bounds[i].first]);
    return c < 0x80 ? wxUniChar(c) : wxUniChar(0xFFFD);
}
