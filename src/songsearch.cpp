/*
 * Keeps a compact byte record of each song's artist, title and tag values, and answers typed
 * searches by scanning those records. Add folds each value into a segment (marker byte, the tag id
 * as digit bytes, the value) and packs the record into 64 KiB chunks: searched tags first,
 * unsearched ones after with artist and title replaced by one-byte tokens. m_start and
 * m_searchedLength locate each record. Find parses the typed words into Terms and tests each song
 * with Matches. It keeps its last terms and result, so narrowing searches test only the previous
 * hits; Add and Clear drop that cache.
 */
#include "songsearch.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "textfold.h"

namespace
{
// Together these pack a song's start into 32 bits: the chunk number in the high 16 bits and the
// offset in the low 16, so offset 1200 in chunk 3 is 0x304B0.
constexpr uint32_t kChunkBytes = 1u << 16;
constexpr uint32_t kMaxChunks = 1u << 16;
// Caps that only hostile files reach: a song's texts stay well inside a chunk.
constexpr size_t kMaxValueBytes = 2048;
// Add stops taking tags once a record reaches this size; even with one more value of at most
// kMaxValueBytes, the record still fits in a chunk.
constexpr size_t kMaxSongBytes = 16384;

// A segment starts with kMarker, or with kNumberMarker when its value is a whole number; the two
// tokens stand in for the artist and title inside unsearched values, and each hex digit of a tag
// id is written as one byte from kIdDigit to kIdDigit + 15.
constexpr char kMarker = 1;
constexpr char kNumberMarker = 2;
constexpr char kArtistToken = 3;
constexpr char kTitleToken = 4;
constexpr unsigned char kIdDigit = 0x10;
constexpr uint16_t kArtist = 0;
constexpr uint16_t kTitle = 1;
// Marks a tag that has no id because its name is empty or the table is full; it also keeps every
// real id below 0xFFFF.
constexpr uint16_t kNoTag = 0xFFFF;
const wchar_t kSeparator[] = L" : ";

// Tags that hold file names or timings: found by NAME:VALUE alone.
const char* const kNotSearched[] = {"mp3", "cover", "background", "video", "videogap", "bpm", "gap", "start", "end"};

bool IsMarker(char c)
{
    return c == kMarker || c == kNumberMarker;
}

bool IsIdDigit(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= kIdDigit && u < kIdDigit + 16;
}

// Writes the id most significant digit first, without leading zeros: 42 (0x2A) becomes kIdDigit +
// 2, then kIdDigit + 10. The do-while makes 0 write a single kIdDigit.
void AppendId(std::string& out, uint16_t id)
{
    char digits[4];
    int n = 0;
    do
    {
        digits[n++] = static_cast<char>(kIdDigit + (id & 0xF));
        id = static_cast<uint16_t>(id >> 4);
    } while (id != 0);
    while (n > 0)
        out.push_back(digits[--n]);
}

struct Segment
{
    uint16_t tag = kNoTag;
    bool number = false;
    const char* begin = nullptr;
    const char* end = nullptr;
};

// Reads the segment whose marker is at p; returns where the next one begins.
const char* ReadSegment(const char* p, const char* end, Segment& segment)
{
    segment.number = *p == kNumberMarker;
    ++p;
    uint32_t id = 0;
    // Undoes AppendId by reading digit bytes up to the first byte outside the range, so kIdDigit +
    // 2, kIdDigit + 10 gives 2 * 16 + 10 = 42; the value then runs to the next marker or to end.
    while (p < end && IsIdDigit(*p))
        id = id * 16 + static_cast<uint32_t>(static_cast<unsigned char>(*p++) - kIdDigit);
    segment.tag = static_cast<uint16_t>(id);
    segment.begin = p;
    while (p < end && !IsMarker(*p))
        ++p;
    segment.end = p;
    return p;
}

bool Contains(const char* p, const char* end, const std::string& needle)
{
    const size_t n = needle.size();
    if (n == 0)
        return true;
    if (static_cast<size_t>(end - p) < n)
        return false;
    const char first = needle[0];
    // last is the final place where a whole needle still fits, so the memchr for the first byte
    // and the memcmp of the rest never read past end.
    const char* last = end - n;
    while (p <= last)
    {
        p = static_cast<const char*>(std::memchr(p, first, static_cast<size_t>(last - p) + 1));
        if (!p)
            return false;
        if (std::memcmp(p + 1, needle.data() + 1, n - 1) == 0)
            return true;
        ++p;
    }
    return false;
}

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The characters of a text, without a copy where the toolkit keeps them as
// wide characters.
class WideText
{
public:
    // With wide-character strings, begin and end point into the wxString itself, which must
    // outlive this object. Otherwise they point into m_buffer, which is declared before them and
    // so is filled first.
    explicit WideText(const wxString& text)
#if wxUSE_UNICODE_WCHAR
        : begin(text.wx_str()), end(begin + text.length())
#else
        : m_buffer(text.wc_str()), begin(m_buffer.data()), end(begin + m_buffer.length())
#endif
    {
    }

private:
#if !wxUSE_UNICODE_WCHAR
    wxWCharBuffer m_buffer;
#endif

public:
    const wchar_t* const begin;
    const wchar_t* const end;
};

// Whether the text, blanks at both ends left out, is a whole number.
bool IsWholeNumber(const wchar_t* p, const wchar_t* end)
{
    while (p < end && IsBlankChar(static_cast<uint32_t>(*p)))
        ++p;
    while (end > p && IsBlankChar(static_cast<uint32_t>(end[-1])))
        --end;
    // A text of blanks only is not a number; signs and points are not digits, so neither "-3" nor
    // "1.5" counts.
    return p < end && std::all_of(p, end, IsDigit);
}

// The digits without their leading zeros, so numbers compare by length first.
std::string Significant(const wchar_t* begin, const wchar_t* end)
{
    // "0070" gives "70", and "000" gives an empty string, which compares below every other number.
    while (begin < end && *begin == L'0')
        ++begin;
    std::string digits;
    for (; begin < end; ++begin)
        digits.push_back(static_cast<char>(*begin));
    return digits;
}

// Compares significant digits.
int CompareNumbers(const char* a, size_t aLength, const char* b, size_t bLength)
{
    // Without leading zeros, a longer number is the larger one: "100" beats "99" by length alone,
    // and equal lengths compare byte by byte.
    if (aLength != bLength)
        return aLength < bLength ? -1 : 1;
    return std::memcmp(a, b, aLength);
}

int CompareNumbers(const std::string& a, const std::string& b)
{
    return CompareNumbers(a.data(), a.size(), b.data(), b.size());
}

void ReplaceAll(std::string& text, const std::string& what, char token, std::string& scratch)
{
    size_t at = text.find(what);
    if (at == std::string::npos)
        return;
    // The result is built in scratch and swapped in, so the old buffer becomes the next scratch;
    // matches do not overlap, because the search resumes after each one.
    scratch.clear();
    size_t from = 0;
    while (at != std::string::npos)
    {
        scratch.append(text, from, at - from);
        scratch.push_back(token);
        from = at + what.size();
        at = text.find(what, from);
    }
    scratch.append(text, from, std::string::npos);
    text.swap(scratch);
}
}

SongSearchIndex::SongSearchIndex()
{
    Clear();
}

void SongSearchIndex::Clear()
{
    // Swapping with empty vectors also releases their capacity, which clear() would keep.
    std::vector<Chunk>().swap(m_chunks);
    std::vector<uint32_t>().swap(m_start);
    std::vector<uint16_t>().swap(m_searchedLength);
    m_tags.clear();
    m_tagIds.clear();
    m_recentTags.clear();
    // Artist and title are fixed as ids 0 and 1, so Add writes them without a lookup and Parse
    // finds them by these names.
    m_tags.push_back(TagInfo{"artist", true});
    m_tags.push_back(TagInfo{"title", true});
    m_tagIds.emplace("artist", kArtist);
    m_tagIds.emplace("title", kTitle);
    m_lastTerms.clear();
    std::vector<uint32_t>().swap(m_lastResult);
    m_haveLast = false;
}

void SongSearchIndex::Reserve(size_t songs)
{
    m_start.reserve(songs);
    m_searchedLength.reserve(songs);
}

uint16_t SongSearchIndex::TagId(const wxString& name, size_t position)
{
    // Songs mostly list their tags in the same order, so the raw name last seen at this position
    // is checked first, which skips the fold and the map lookup; a miss overwrites that position.
    if (position < m_recentTags.size() && m_recentTags[position].first == name)
        return m_recentTags[position].second;
    uint16_t id = kNoTag;
    const std::string folded = FoldText(name);
    const auto found = m_tagIds.find(folded);
    if (found != m_tagIds.end())
        id = found->second;
    else if (!folded.empty() && m_tags.size() < kNoTag)
    {
        // A new folded name takes the next id; names in kNotSearched become unsearched tags, which
        // Add stores after the searched part.
        id = static_cast<uint16_t>(m_tags.size());
        const bool searched = std::none_of(std::begin(kNotSearched), std::end(kNotSearched),
                                           [&folded](const char* other) { return folded == other; });
        m_tags.push_back(TagInfo{folded, searched});
        m_tagIds.emplace(folded, id);
    }
    if (position >= m_recentTags.size())
        m_recentTags.resize(position + 1);
    m_recentTags[position] = std::make_pair(name, id);
    return id;
}

void SongSearchIndex::AppendSegment(std::string& out, uint16_t tag, const wchar_t* begin, const wchar_t* end)
{
    m_value.clear();
    AppendFolded(begin, end, m_value);
    if (m_value.size() > kMaxValueBytes)
    {
        // Keeps at most kMaxValueBytes and steps back over UTF-8 continuation bytes (10xxxxxx), so
        // the cut falls before a character's first byte, not inside it.
        size_t cut = kMaxValueBytes;
        while (cut > 0 && (static_cast<unsigned char>(m_value[cut]) & 0xC0) == 0x80)
            --cut;
        m_value.resize(cut);
    }
    // Judged on the raw text with blanks at both ends allowed, so " 07 " becomes a number segment
    // that ranges can read.
    const bool number = IsWholeNumber(begin, end);
    // Only unsearched, non-number values get tokens, since Expand restores them only for those. An
    // artist or title shorter than 3 bytes is never replaced.
    if (&out == &m_others && !number)
    {
        // file names mostly repeat the artist and the title
        if (m_artist.size() >= 3)
            ReplaceAll(m_value, m_artist, kArtistToken, m_expanded);
        if (m_title.size() >= 3)
            ReplaceAll(m_value, m_title, kTitleToken, m_expanded);
    }
    out.push_back(number ? kNumberMarker : kMarker);
    AppendId(out, tag);
    out += m_value;
}

void SongSearchIndex::Add(const wxString& label, const std::vector<std::pair<wxString, wxString>>& tags)
{
    m_haveLast = false;
    m_block.clear();
    m_others.clear();

    const WideText text(label);
    // Only the first " : " splits the label; without one the title is empty. m_artist and m_title
    // keep the folded, cut values for the token replacement in later tags.
    const wchar_t* const colon = std::search(text.begin, text.end, kSeparator, kSeparator + 3);
    AppendSegment(m_block, kArtist, text.begin, colon);
    m_artist = m_value;
    AppendSegment(m_block, kTitle, colon == text.end ? text.end : colon + 3, text.end);
    m_title = m_value;
    for (size_t i = 0; i < tags.size(); ++i)
    {
        // Checked before each tag, so the last tag taken may push a record past kMaxSongBytes by
        // one value.
        if (m_block.size() + m_others.size() >= kMaxSongBytes)
            break;
        const uint16_t id = TagId(tags[i].first, i);
        // Tags named artist or title are skipped: the label already gave segments 0 and 1, and
        // Expand relies on those being the first two.
        if (id == kNoTag || id == kArtist || id == kTitle)
            continue;
        const WideText value(tags[i].second);
        AppendSegment(m_tags[id].searched ? m_block : m_others, id, value.begin, value.end);
    }

    // a chunk is never filled to its last byte, so that every start fits in
    // 16 bits
    const size_t size = m_block.size() + m_others.size();
    // Starts a chunk when the record would reach the last one's end: with used at 65000, a
    // 600-byte record goes to a new chunk.
    if ((m_chunks.empty() || m_chunks.back().used + size >= kChunkBytes) && m_chunks.size() < kMaxChunks)
    {
        m_chunks.emplace_back();
        m_chunks.back().bytes.reset(new char[kChunkBytes]);
    }
    Chunk& chunk = m_chunks.back();
    if (chunk.used + size >= kChunkBytes)
    {
        // out of chunks: the song is found by nothing
        m_block.clear();
        m_others.clear();
    }
    std::memcpy(chunk.bytes.get() + chunk.used, m_block.data(), m_block.size());
    std::memcpy(chunk.bytes.get() + chunk.used + m_block.size(), m_others.data(), m_others.size());
    // Every song gets an entry, even an empty one, so song numbers stay the order of the Add
    // calls.
    m_start.push_back(static_cast<uint32_t>((m_chunks.size() - 1) << 16 | chunk.used));
    // This length marks where the unsearched part begins; the record's end comes from the next
    // song's start.
    m_searchedLength.push_back(static_cast<uint16_t>(m_block.size()));
    chunk.used += static_cast<uint32_t>(m_block.size() + m_others.size());
}

std::vector<SongSearchIndex::Term> SongSearchIndex::Parse(const wxString& text) const
{
    std::vector<Term> terms;
    const std::wstring typed = text.ToStdWstring();
    const wchar_t* p = typed.data();
    const wchar_t* const end = p + typed.size();
    while (p < end)
    {
        while (p < end && IsBlankChar(static_cast<uint32_t>(*p)))
            ++p;
        const wchar_t* word = p;
        while (p < end && !IsBlankChar(static_cast<uint32_t>(*p)))
            ++p;
        const wchar_t* wordEnd = p;
        if (word == wordEnd)
            break;

        Term term;
        // A leading '-' makes an exclude term; a word that is only "-" folds to nothing and is
        // dropped.
        if (*word == L'-')
        {
            term.exclude = true;
            ++word;
        }
        const wchar_t* colon = std::find(word, wordEnd, L':');
        // NAME:VALUE is a tag term only when NAME folds to a known tag; otherwise, or with nothing
        // before the colon, the whole word, colon included, is a plain term.
        if (colon != wordEnd && colon != word)
        {
            std::string name;
            AppendFolded(word, colon, name);
            const auto found = m_tagIds.find(name);
            if (found != m_tagIds.end())
            {
                term.tag = found->second;
                const wchar_t* value = colon + 1;
                const wchar_t* dash = std::find(value, wordEnd, L'-');
                const auto digits = [](const wchar_t* b, const wchar_t* e) {
                    return b != e && std::all_of(b, e, IsDigit);
                };
                // Digits, a dash, digits make a range: "year:2010-1990" gives low "1990" and high
                // "2010" after the swap, while "year:1990-" is a tag term matched as text.
                if (digits(value, dash) && dash != wordEnd && digits(dash + 1, wordEnd))
                {
                    term.kind = Term::Range;
                    term.text = Significant(value, dash);
                    term.high = Significant(dash + 1, wordEnd);
                    if (CompareNumbers(term.text, term.high) > 0)
                        term.text.swap(term.high);
                }
                else
                {
                    term.kind = Term::Tag;
                    // An empty value, as in "mp3:", is kept, and Contains then accepts any song
                    // that has that tag at all.
                    AppendFolded(value, wordEnd, term.text);
                }
                terms.push_back(std::move(term));
                continue;
            }
        }
        AppendFolded(word, wordEnd, term.text);
        if (!term.text.empty())
            terms.push_back(std::move(term));
    }
    // the longest words first: they rule out most songs
    std::stable_sort(terms.begin(), terms.end(), [](const Term& a, const Term& b) {
        // Includes sort before excludes; the sort is stable, so terms of equal length keep their
        // typed order.
        if (a.exclude != b.exclude)
            return b.exclude;
        return a.text.size() > b.text.size();
    });
    return terms;
}

bool SongSearchIndex::Implies(const Term& newer, const Term& older)
{
    // True only when every song matching newer also matches older, which lets Find test only
    // older's hits.
    if (newer.exclude != older.exclude || newer.kind != older.kind || newer.tag != older.tag)
        return false;
    if (older.kind == Term::Range)
        return newer == older;
    // a longer word is found in fewer songs, and excludes fewer
    if (older.exclude)
        return older.text.find(newer.text) != std::string::npos;
    // "beatl" implies "beat"; for excludes the other way round, "-liv" implies "-live", since a
    // song without "liv" is also without "live".
    return newer.text.find(older.text) != std::string::npos;
}

bool SongSearchIndex::Matches(uint32_t song, const std::vector<Term>& terms)
{
    // A record runs from its start to the next song's start in the same chunk, or to the chunk's
    // used end for the last song in it.
    const uint32_t start = m_start[song];
    const Chunk& chunk = m_chunks[start >> 16];
    const char* const begin = chunk.bytes.get() + (start & 0xFFFF);
    const char* const searchedEnd = begin + m_searchedLength[song];
    const char* end = chunk.bytes.get() + chunk.used;
    if (song + 1 < m_start.size() && (m_start[song + 1] >> 16) == (start >> 16))
        end = chunk.bytes.get() + (m_start[song + 1] & 0xFFFF);

    for (const Term& term : terms)
    {
        bool found = false;
        if (term.kind == Term::Plain)
            found = Contains(begin, searchedEnd, term.text);
        else
        {
            const bool searched = m_tags[term.tag].searched;
            // A tag's segments lie only in the part that its searched flag chose in Add, so only
            // that part is walked.
            const char* p = searched ? begin : searchedEnd;
            const char* const partEnd = searched ? searchedEnd : end;
            Segment segment;
            while (!found && p < partEnd)
            {
                p = ReadSegment(p, partEnd, segment);
                if (segment.tag != term.tag)
                    continue;
                if (term.kind == Term::Range)
                {
                    // Ranges look only at number segments with leading zeros stripped:
                    // "year:1990-2000" accepts "01995", since "1995" has 4 digits and lies
                    // between.
                    if (!segment.number)
                        continue;
                    const char* digits = segment.begin;
                    while (digits < segment.end && *digits == '0')
                        ++digits;
                    const size_t length = static_cast<size_t>(segment.end - digits);
                    found = CompareNumbers(term.text.data(), term.text.size(), digits, length) <= 0 &&
                            CompareNumbers(digits, length, term.high.data(), term.high.size()) <= 0;
                }
                else if (searched || segment.number)
                    found = Contains(segment.begin, segment.end, term.text);
                else
                {
                    // Unsearched values may hold artist or title tokens, so they are first
                    // expanded from the record's first two segments into the m_expanded scratch.
                    Expand(segment.begin, segment.end, begin, searchedEnd);
                    found = Contains(m_expanded.data(), m_expanded.data() + m_expanded.size(), term.text);
                }
            }
        }
        // A term fails when found equals exclude, that is, when an include is not found or an
        // exclude is found.
        if (found == term.exclude)
            return false;
    }
    return true;
}

void SongSearchIndex::Expand(const char* text, const char* textEnd, const char* begin, const char* searchedEnd)
{
    Segment artist;
    Segment title;
    if (begin < searchedEnd)
    {
        const char* p = ReadSegment(begin, searchedEnd, artist);
        if (p < searchedEnd)
            ReadSegment(p, searchedEnd, title);
    }
    m_expanded.clear();
    for (const char* p = text; p < textEnd; ++p)
    {
        if (*p == kArtistToken)
            m_expanded.append(artist.begin, artist.end);
        else if (*p == kTitleToken)
            m_expanded.append(title.begin, title.end);
        else
            m_expanded.push_back(*p);
    }
}

std::vector<uint32_t> SongSearchIndex::Find(const wxString& text)
{
    std::vector<Term> terms = Parse(text);
    // The same terms as last time return the stored result without a scan.
    if (m_haveLast && terms == m_lastTerms)
        return m_lastResult;
    const uint32_t songs = static_cast<uint32_t>(m_start.size());
    std::vector<uint32_t> result;
    if (terms.empty())
    {
        // With no terms, every song is listed in index order.
        result.resize(songs);
        std::iota(result.begin(), result.end(), 0u);
    }
    else if (m_haveLast && std::all_of(m_lastTerms.begin(), m_lastTerms.end(), [&terms](const Term& older) {
                 return std::any_of(terms.begin(), terms.end(),
                                    [&older](const Term& newer) { return Implies(newer, older); });
             }))
    {
        for (uint32_t song : m_lastResult)
            if (Matches(song, terms))
                result.push_back(song);
    }
    else
    {
        for (uint32_t song = 0; song < songs; ++song)
            if (Matches(song, terms))
                result.push_back(song);
    }
    m_lastTerms = std::move(terms);
    m_lastResult = result;
    m_haveLast = true;
    return result;
}

size_t SongSearchIndex::MemoryBytes() const
{
    // An estimate: every chunk counts at its full kChunkBytes however much it uses, vectors count
    // by capacity, and each tag counts its TagInfo and name plus a fixed allowance.
    size_t bytes = m_chunks.capacity() * sizeof(Chunk) + m_chunks.size() * kChunkBytes;
    bytes += m_start.capacity() * sizeof(uint32_t) + m_searchedLength.capacity() * sizeof(uint16_t);
    bytes += m_lastResult.capacity() * sizeof(uint32_t);
    for (const TagInfo& tag : m_tags)
        bytes += sizeof(TagInfo) + tag.name.capacity() + 2 * sizeof(void*) + sizeof(std::string);
    return bytes;
}
