// The songbook export: its pages read back by an HTML parser (libxml2 on
// Linux, a strict reader of the elements under Windows), the bytes of its
// CSV table, the file name rule of the save dialog and the write failures.
#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filename.h>

#include "loadedsongs.h"
#include "songbook.h"
#include "testutil.h"
#include "textdecode.h"

#ifdef _WIN32
#include <wx/msw/wrapwin.h>
#else
#include <cerrno>
#include <libxml/HTMLparser.h>
#include <libxml/xmlerror.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace
{
// An element of a parsed page: its attributes, its child elements, its own
// pieces of text (between the children) and all the text inside it.
struct Element
{
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<Element> children;
    std::vector<std::string> texts;
    std::string text;

    std::string Attribute(const char* key) const
    {
        const auto it = attributes.find(key);
        return it == attributes.end() ? std::string() : it->second;
    }
};

void Collect(const Element& element, const std::function<bool(const Element&)>& wanted,
             std::vector<const Element*>& found)
{
    if (wanted(element))
        found.push_back(&element);
    for (const Element& child : element.children)
        Collect(child, wanted, found);
}

std::vector<const Element*> All(const Element& root, const char* name, const char* className = nullptr)
{
    std::vector<const Element*> found;
    Collect(
        root,
        [&](const Element& e) { return e.name == name && (!className || e.Attribute("class") == className); },
        found);
    return found;
}

const Element* First(const Element& root, const char* name, const char* className = nullptr)
{
    const auto found = All(root, name, className);
    return found.empty() ? nullptr : found.front();
}

// Whitespace between elements is no text of the page.
bool IsBlank(const std::string& text)
{
    return text.find_first_not_of(" \n") == std::string::npos;
}

// Reads the pages this program writes, and nothing looser: every element
// closed in order (but the void ones), attribute values in double quotes,
// text without raw markup characters, only the references the program
// writes. Fails the running test at the first fault.
class StrictReader
{
public:
    // The reader keeps a reference to the page, so the string passed in must outlive the reader
    // and every Read call.
    explicit StrictReader(const std::string& page) : m_page(page) {}

    // Reads the whole page as the children of an unnamed root element; a failed test still gets
    // the tree read up to the first fault.
    Element Read()
    {
        Element document;
        // The doctype is optional but must match these 16 bytes exactly, newline included; any
        // other spelling is then read as a tag and fails because '!' starts no element name.
        if (m_page.compare(0, 16, "<!DOCTYPE html>\n") == 0)
            m_at = 16;
        ReadContent(document, std::string());
        // Fail moves m_at to the end, so the unnamed document can stop short only at an end tag
        // with an empty name; whatever follows it is reported here.
        if (m_at != m_page.size())
            ADD_FAILURE() << "text after the last element at " << m_at;
        return document;
    }

private:
    // Only these three tags are read without content or end tag; any other element is expected to
    // be closed.
    static bool IsVoid(const std::string& name) { return name == "meta" || name == "br" || name == "hr"; }

    // Moving m_at to the end stops every loop of the reader; each named element still open above
    // then adds its own "not closed" failure.
    void Fail(const std::string& what)
    {
        ADD_FAILURE() << what << " at byte " << m_at << ": " << m_page.substr(m_at, 40);
        m_at = m_page.size();
    }

    // Decodes text or an attribute value. Raw markup characters, the quotes included, fail, and
    // each '&' must start one of the five references below. Example: "It&#39;s &lt;fine&gt;"
    // becomes "It's <fine>".
    std::string Decode(const std::string& raw)
    {
        std::string out;
        for (std::size_t i = 0; i < raw.size(); ++i)
        {
            const char c = raw[i];
            if (c == '<' || c == '>' || c == '"' || c == '\'')
            {
                Fail(std::string("raw ") + c + " in text");
                return out;
            }
            if (c != '&')
            {
                out += c;
                continue;
            }
            // Only these five references are accepted; any other named or numeric reference fails
            // as unknown.
            static const std::pair<const char*, char> references[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
            bool known = false;
            for (const auto& reference : references)
                if (raw.compare(i, std::strlen(reference.first), reference.first) == 0)
                {
                    out += reference.second;
                    // One less than the reference's length, because the loop's own increment steps
                    // past its last character.
                    i += std::strlen(reference.first) - 1;
                    known = true;
                    break;
                }
            if (!known)
            {
                Fail("unknown reference");
                return out;
            }
        }
        return out;
    }

    void AddText(Element& element, const std::string& raw)
    {
        // Style content is kept undecoded, so CSS may hold characters that Decode would reject.
        const std::string text = element.name == "style" ? raw : Decode(raw);
        // Spaces and newlines between tags are dropped, so indentation adds nothing to texts or to
        // text.
        if (IsBlank(text))
            return;
        element.texts.push_back(text);
        element.text += text;
    }

    // up to the end tag of the element (none for the document)
    void ReadContent(Element& element, const std::string& name)
    {
        while (m_at < m_page.size())
        {
            const std::size_t open = m_page.find('<', m_at);
            // Inside style only the literal "</style>" ends the content; a '<' in the CSS starts
            // no tag.
            if (element.name == "style")
            {
                const std::size_t end = m_page.find("</style>", m_at);
                if (end == std::string::npos)
                    return Fail("style not closed");
                AddText(element, m_page.substr(m_at, end - m_at));
                m_at = end;
            }
            else
            {
                // The text runs up to the next '<', or to the end of the page when there is none.
                AddText(element, m_page.substr(m_at, (open == std::string::npos ? m_page.size() : open) - m_at));
                m_at = open == std::string::npos ? m_page.size() : open;
            }
            // The page ended inside text; the check after the loop then fails for any named
            // element still open.
            if (m_at >= m_page.size())
                break;
            // An end tag must name exactly the innermost open element, with no spaces; "</p>"
            // while a "b" is open fails.
            if (m_page.compare(m_at, 2, "</") == 0)
            {
                const std::size_t close = m_page.find('>', m_at);
                const std::string closing = m_page.substr(m_at + 2, close - m_at - 2);
                if (close == std::string::npos || closing != name)
                    return Fail("end tag of " + closing + " where " + name + " is open");
                m_at = close + 1;
                return;
            }
            // Any other '<' starts a tag; ReadTag leaves m_at just past its '>', or at the end of
            // the page after a fault.
            Element child = ReadTag();
            if (m_at >= m_page.size())
                return;
            // Void elements get no content, so an end tag written for one is read as a wrong end
            // tag of the parent.
            if (!IsVoid(child.name))
                ReadContent(child, child.name);
            // Adding the child's whole text keeps each ancestor's text equal to everything inside
            // it, in page order.
            element.text += child.text;
            element.children.push_back(std::move(child));
        }
        if (!name.empty())
            Fail(name + " not closed");
    }

    // Reads a start tag at m_at: an alphanumeric name, then attributes each after exactly one
    // space, with keys of letters, digits and hyphens and values in double quotes. Example: <meta
    // charset="utf-8"> gives name meta and charset utf-8. A self-closing "/>" or a single-quoted
    // value fails.
    Element ReadTag()
    {
        Element element;
        std::size_t i = m_at + 1;
        while (i < m_page.size() && std::isalnum(static_cast<unsigned char>(m_page[i])))
            element.name += m_page[i++];
        if (element.name.empty())
        {
            Fail("no element name");
            return element;
        }
        for (;;)
        {
            if (i < m_page.size() && m_page[i] == '>')
                break;
            if (i >= m_page.size() || m_page[i] != ' ')
            {
                m_at = i;
                Fail("bad tag");
                return element;
            }
            ++i;
            std::string key;
            while (i < m_page.size() && (std::isalnum(static_cast<unsigned char>(m_page[i])) || m_page[i] == '-'))
                key += m_page[i++];
            // The value ends at the next double quote, so a quote inside a value can only be
            // written as &quot;; the value is then decoded like text.
            const std::size_t end = m_page.compare(i, 2, "=\"") == 0 ? m_page.find('"', i + 2) : std::string::npos;
            // An empty key, an unquoted value or a repeated attribute fails alike.
            if (key.empty() || end == std::string::npos || element.attributes.count(key))
            {
                m_at = i;
                Fail("bad attribute");
                return element;
            }
            element.attributes[key] = Decode(m_page.substr(i + 2, end - i - 2));
            i = end + 1;
        }
        m_at = i + 1;
        return element;
    }

    const std::string& m_page;
    std::size_t m_at = 0;
};

#ifndef _WIN32
// libxml2's structured error handler: every message, warning or error, is appended to the string
// given as user data; a message without text adds "?" so it still counts.
void NoteError(void* errors, xmlErrorPtr error)
{
    static_cast<std::string*>(errors)->append(error->message ? error->message : "?");
}

// Builds the same Element shape as the strict reader: attribute values joined from their child
// nodes with entities substituted, text and CDATA taken as decoded by libxml2, blank pieces
// skipped, comments and other nodes ignored.
Element FromLibxml(xmlNodePtr node)
{
    Element element;
    element.name = reinterpret_cast<const char*>(node->name);
    for (xmlAttrPtr attribute = node->properties; attribute; attribute = attribute->next)
    {
        xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
        element.attributes[reinterpret_cast<const char*>(attribute->name)] =
            value ? reinterpret_cast<const char*>(value) : "";
        // The buffer from xmlNodeListGetString is owned by the caller and freed once its text is
        // copied.
        xmlFree(value);
    }
    for (xmlNodePtr child = node->children; child; child = child->next)
    {
        if (child->type == XML_ELEMENT_NODE)
        {
            element.children.push_back(FromLibxml(child));
            element.text += element.children.back().text;
        }
        else if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content &&
                 !IsBlank(reinterpret_cast<const char*>(child->content)))
        {
            const std::string text = reinterpret_cast<const char*>(child->content);
            element.texts.push_back(text);
            element.text += text;
        }
    }
    return element;
}

// libxml2's HTML parser, which must find no fault; the encoding is the one
// the page declares.
Element ParseWithLibxml(const std::string& page)
{
    std::string errors;
    // The handler points at a local string, so it is reset right after parsing, before the string
    // goes out of scope.
    xmlSetStructuredErrorFunc(&errors, NoteError);
    // No URL and no encoding, so libxml2 takes the encoding from the page itself; HTML_PARSE_NONET
    // forbids network access while parsing.
    htmlDocPtr doc = htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, nullptr,
                                    HTML_PARSE_NONET);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    // Any message at all, not only a fatal error, fails the test.
    EXPECT_EQ(errors, "");
    Element document;
    if (!doc)
    {
        ADD_FAILURE() << "libxml2 read no document";
        return document;
    }
    // Only top-level elements are kept, skipping the doctype node, so the root has the same shape
    // as the strict reader's.
    for (xmlNodePtr node = doc->children; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE)
            document.children.push_back(FromLibxml(node));
    xmlFreeDoc(doc);
    return document;
}
#endif

// The page as an element tree: read by libxml2 on Linux, where the strict
// reader must agree with it, and by the strict reader alone under Windows.
Element Parse(const std::string& page)
{
    // The strict read runs on every platform, so its faults are reported even where libxml2
    // supplies the tree.
    Element strict = StrictReader(page).Read();
#ifdef _WIN32
    return strict;
#else
    Element parsed = ParseWithLibxml(page);
    // Both readers must find exactly one top-level element, html.
    EXPECT_TRUE(parsed.children.size() == 1 && parsed.children[0].name == "html");
    EXPECT_TRUE(strict.children.size() == 1 && strict.children[0].name == "html");
    if (!parsed.children.empty() && !strict.children.empty())
    {
        // the two must agree on every element and attribute
        const std::function<void(const Element&, const Element&)> same = [&](const Element& a, const Element& b) {
            EXPECT_EQ(a.name, b.name);
            EXPECT_EQ(a.attributes, b.attributes) << a.name;
            EXPECT_EQ(a.children.size(), b.children.size()) << a.name;
            if (a.name != "style")
            {
                EXPECT_EQ(a.text, b.text) << a.name;
            }
            // Only the children both trees have are compared, since a differing count has already
            // been reported above.
            for (std::size_t i = 0; i < a.children.size() && i < b.children.size(); ++i)
                same(a.children[i], b.children[i]);
        };
        same(parsed.children[0], strict.children[0]);
    }
    // On Linux the tests go on with what a real HTML parser saw.
    return parsed;
#endif
}

// Strips spaces and newlines at both ends; an all-blank text becomes empty. Example: "  Junge\n"
// gives "Junge".
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(" \n");
    const std::size_t last = text.find_last_not_of(" \n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The element's own pieces of text, trimmed, with empty ones dropped; in a print table cell these
// are the titles, while the artist's name sits in a child element.
std::vector<std::string> TextPieces(const Element& element)
{
    std::vector<std::string> pieces;
    for (const std::string& text : element.texts)
        if (!Trimmed(text).empty())
            pieces.push_back(Trimmed(text));
    return pieces;
}

// Only the label is set; the tags keep their default value, which SongbookCsv gets as an entry
// with no tags.
SongbookEntry Entry(const wxString& label)
{
    SongbookEntry entry;
    entry.label = label;
    return entry;
}

SongbookEntry Entry(const char* utf8Label)
{
    return Entry(U8(utf8Label));
}

// The expected form of one artist on a page: the name, then its titles in page order.
struct ArtistBlock
{
    std::string artist;
    std::vector<std::string> titles;
    bool operator==(const ArtistBlock& o) const { return artist == o.artist && titles == o.titles; }
};

struct Section
{
    std::string letter;
    std::vector<ArtistBlock> artists;
    bool operator==(const Section& o) const { return letter == o.letter && artists == o.artists; }
};

// Lets googletest show a Section in failure messages, as "A: [ABBA: Dancing Queen Waterloo] ...".
void PrintTo(const Section& section, std::ostream* os)
{
    *os << section.letter << ":";
    for (const ArtistBlock& block : section.artists)
    {
        *os << " [" << block.artist << ":";
        for (const std::string& title : block.titles)
            *os << " " << title;
        *os << "]";
    }
}

// A fixed date, so the count line reads "Stand 05.03.2026"; the constructor takes day, month,
// year.
const wxDateTime kDate(5, wxDateTime::Mar, 2026);

// A small table of songs: umlauts and accents under their base letter,
// signs and digits under "#", markup characters, a duet, a label read from
// Windows-1252, a playlist line without an artist.
std::vector<SongbookEntry> SmallTable()
{
    // Raw Windows-1252 bytes; sizeof minus one leaves out the terminating zero before decoding.
    const char cp1252[] = "Beyonc\xe9 : Caf\xe9 \x80 \x84Zitat\x93";
    // Eleven entries in no particular order, which the count line "11 Songs" checks; the export
    // itself must sort them.
    return {Entry("Queen & David Bowie : Under Pressure"),
            Entry("ABBA : Waterloo"),
            Entry("\xc3\x84rzte : Junge"),
            Entry("3 <b>Bold</b> \"Crew\" : It's <fine> & \"ok\""),
            Entry("Oasis : Wonderwall"),
            Entry(DecodeWindows1252(cp1252, sizeof cp1252 - 1)),
            Entry("Zeile ohne Trenner"),
            Entry("\xc3\x96mer : Lied"),
            Entry("2Pac : Changes"),
            Entry("\xc3\xa9lan vital : Tanz"),
            Entry("ABBA : Dancing Queen")};
}

// The expected book for SmallTable: letters in alphabetical order with "#" last, artists and each
// artist's titles sorted, markup characters kept as plain text, and the label without " : " given
// a placeholder artist under "#".
const std::vector<Section> kSmallBook = {
    {"A", {{"ABBA", {"Dancing Queen", "Waterloo"}}, {"\xc3\x84rzte", {"Junge"}}}},
    {"B", {{"Beyonc\xc3\xa9", {"Caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9eZitat\xe2\x80\x9c"}}}},
    {"E", {{"\xc3\xa9lan vital", {"Tanz"}}}},
    {"O", {{"Oasis", {"Wonderwall"}}, {"\xc3\x96mer", {"Lied"}}}},
    {"Q", {{"Queen & David Bowie", {"Under Pressure"}}}},
    {"#",
     {{"2Pac", {"Changes"}},
      {"3 <b>Bold</b> \"Crew\"", {"It's <fine> & \"ok\""}},
      {"(ohne K\xc3\xbcnstler)", {"Zeile ohne Trenner"}}}},
};

// The sections of the browser page, with the id each carries.
std::vector<Section> Sections(const Element& page, std::map<std::string, std::string>* ids = nullptr)
{
    std::vector<Section> sections;
    for (const Element* letter : All(page, "div", "letter"))
    {
        Section section;
        const Element* heading = First(*letter, "h2");
        section.letter = heading ? heading->text : "?";
        // When asked, records the id of each letter's div, keyed by its letter, for the index
        // links.
        if (ids)
            (*ids)[section.letter] = letter->Attribute("id");
        for (const Element* artist : All(*letter, "div", "artist"))
        {
            ArtistBlock block;
            const Element* name = First(*artist, "h3");
            block.artist = name ? name->text : "?";
            for (const Element* item : All(*artist, "li"))
                block.titles.push_back(item->text);
            section.artists.push_back(block);
        }
        sections.push_back(section);
    }
    return sections;
}

// The page's top element, or a shared empty element when nothing was read, so later First calls
// return null instead of indexing past the end.
const Element& Html(const Element& document)
{
    static const Element none;
    return document.children.empty() ? none : document.children[0];
}
}

TEST(SongbookHtml, GroupsByLetterAndArtistInOrder)
{
    // A title holding &, " and < > checks escaping in both title and h1.
    const std::string page = SongbookHtml(SmallTable(), U8("Party & \"Pop\" <2026>"), kDate);
    const Element document = Parse(page);
    const Element& html = Html(document);
    EXPECT_EQ(html.Attribute("lang"), "de");
    const Element* meta = First(html, "meta");
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->Attribute("charset"), "utf-8");
    const Element* title = First(html, "title");
    const Element* h1 = First(html, "h1");
    ASSERT_TRUE(title && h1);
    EXPECT_EQ(title->text, "Party & \"Pop\" <2026>");
    EXPECT_EQ(h1->text, "Party & \"Pop\" <2026>");
    const Element* count = First(html, "p", "count");
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text, "11 Songs, Stand 05.03.2026");

    std::map<std::string, std::string> ids;
    const std::vector<Section> sections = Sections(html, &ids);
    EXPECT_EQ(sections, kSmallBook);

    // every letter in the index, those with songs linked to their section
    const Element* index = First(html, "div", "index");
    ASSERT_TRUE(index);
    std::string letters;
    // The index lists A to Z and then "#", once each, in that order; a letter with a section is an
    // "a" linking to "#" plus that section's id, and any other is a plain "span".
    for (const Element& item : index->children)
    {
        letters += item.text;
        const bool hasSection = ids.count(item.text) > 0;
        EXPECT_EQ(item.name, hasSection ? "a" : "span") << item.text;
        if (hasSection)
        {
            EXPECT_EQ(item.Attribute("href"), "#" + ids[item.text]);
        }
    }
    EXPECT_EQ(letters, "ABCDEFGHIJKLMNOPQRSTUVWXYZ#");

    // the quotes are escaped too, not only what the parser needs
    EXPECT_EQ(page.find("It's"), std::string::npos);
    EXPECT_NE(page.find("It&#39;s &lt;fine&gt; &amp; &quot;ok&quot;"), std::string::npos);
}

TEST(SongbookHtml, StandsAloneAndPrintsInTwoColumns)
{
    const Element document = Parse(SongbookHtml(SmallTable(), wxS("Songbuch"), kDate));
    // The page must load nothing from elsewhere: none of these elements may occur anywhere.
    for (const char* name : {"script", "link", "img", "iframe", "object", "embed"})
        EXPECT_TRUE(All(document, name).empty()) << name;
    std::vector<const Element*> outward;
    // Nor any attribute that loads or runs something: a src, an on... handler, or an href that is
    // not a link within the page.
    Collect(
        document,
        [](const Element& e) {
            for (const auto& attribute : e.attributes)
                if (attribute.first == "src" || attribute.first.compare(0, 2, "on") == 0 ||
                    (attribute.first == "href" && attribute.second.compare(0, 1, "#") != 0))
                    return true;
            return false;
        },
        outward);
    EXPECT_TRUE(outward.empty());

    const Element* style = First(document, "style");
    ASSERT_TRUE(style);
    // The print rules are found as exact substrings after "@media print", so their spacing in the
    // style text matters.
    const std::size_t print = style->text.find("@media print");
    ASSERT_NE(print, std::string::npos);
    const std::string rules = style->text.substr(print);
    EXPECT_NE(rules.find(".index { display: none; }"), std::string::npos);
    EXPECT_NE(rules.find(".book { columns: 2;"), std::string::npos);
    EXPECT_NE(rules.find(".artist { break-inside: avoid;"), std::string::npos);
}

// Texts the songs may bring but a page cannot hold.
TEST(SongbookHtml, ControlCharactersAndLoneSurrogatesBecomeReplacementCharacters)
{
    // A control character and a lone high surrogate in the artist "A?B?C", with "x" as title after
    // the " : " separator.
    const wchar_t artist[] = {L'A', 0x01, L'B', 0xD800, L'C', L' ', L':', L' ', L'x', 0};
    const Element document = Parse(SongbookHtml({Entry(wxString(artist))}, wxS("t"), kDate));
    // The literal is split so that B and C are not read as further hex digits of the escape before
    // them.
    const std::vector<Section> expected = {{"A", {{"A\xef\xbf\xbd" "B\xef\xbf\xbd" "C", {"x"}}}}};
    EXPECT_EQ(Sections(Html(document)), expected);
}

// The key given decides the order, of the artists and of each one's titles;
// a sign or a digit puts an artist under "#".
TEST(SongbookHtml, OrdersArtistsThenTitlesByTheKeyGiven)
{
    // Sorting key: the label's UTF-8 bytes reversed, so names compare from their last character.
    // Artists "Acx" and "Aby" give "xcA" and "ybA", so Acx comes first; Aby's titles give "b1",
    // "a2", "c3", so the order is 2a, 1b, 3c.
    const auto reversed = [](const wxString& text) {
        std::string key(text.utf8_str());
        return std::string(key.rbegin(), key.rend());
    };
    const std::vector<SongbookEntry> entries = {Entry("Aby : 1b"), Entry("!Sign : x"), Entry("Acx : 2"),
                                                Entry("Aby : 2a"), Entry("2Pac : y"), Entry("Aby : 3c")};
    // The letter still comes from the name itself, not from the key: "!Sign" and "2Pac" both land
    // under "#", where "caP2" sorts before "ngiS!".
    const std::vector<Section> expected = {{"A", {{"Acx", {"2"}}, {"Aby", {"2a", "1b", "3c"}}}},
                                           {"#", {{"2Pac", {"y"}}, {"!Sign", {"x"}}}}};
    EXPECT_EQ(Sections(Html(Parse(SongbookHtml(entries, wxS("t"), kDate, reversed)))), expected);
}

// Run under a German or English locale (see tests/CMakeLists.txt).
TEST(SongbookCollation, UmlautsSortAmongTheirLettersAndCaseDoesNotSplit)
{
#ifndef _WIN32
    // Passing null only queries the collation locale; other locales skip the test, since the
    // expected order needs one of these two.
    const char* collate = std::setlocale(LC_COLLATE, nullptr);
    if (std::strncmp(collate, "de_", 3) != 0 && std::strncmp(collate, "en_", 3) != 0)
        GTEST_SKIP() << "collation " << collate << "; run under de_DE.UTF-8 or en_US.UTF-8";
#endif
    const std::vector<SongbookEntry> entries = {Entry("Oskar : b"), Entry("\xc3\x96mer : \xc3\xa4" "b"),
                                                Entry("olaf : x"), Entry("\xc3\x96mer : Ab"),
                                                Entry("\xc3\x96mer : ac"), Entry("Oasis : y")};
    // Case does not split: "olaf" sits between Oasis and the umlaut artist, which sorts as an O
    // between olaf and Oskar; the umlaut title falls between "Ab" and "ac".
    const std::vector<Section> expected = {
        {"O",
         {{"Oasis", {"y"}},
          {"olaf", {"x"}},
          {"\xc3\x96mer", {"Ab", "\xc3\xa4" "b", "ac"}},
          {"Oskar", {"b"}}}}};
    EXPECT_EQ(Sections(Html(Parse(SongbookHtml(entries, wxS("t"), kDate)))), expected);
}

// The toolkit's printer knows no style sheet: a table of two columns, each
// letter in a row of its own, then its artists two to a row.
TEST(SongbookPrintHtml, TwoArtistsToARowUnderEachLetter)
{
    const Element document = Parse(SongbookPrintHtml(SmallTable(), U8("Party & Pop"), kDate));
    // The print page has no links and no style element.
    EXPECT_TRUE(All(document, "a").empty());
    EXPECT_TRUE(All(document, "style").empty());
    const Element* heading = First(document, "h2");
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text, "Party & Pop");
    const auto paragraphs = All(document, "p");
    ASSERT_FALSE(paragraphs.empty());
    EXPECT_EQ(paragraphs[0]->text, "11 Songs, Stand 05.03.2026");

    const auto tables = All(document, "table");
    ASSERT_EQ(tables.size(), 1u);
    std::vector<Section> sections;
    // Each row is a direct child of the table: a one-cell row spanning both columns starts a new
    // letter, a two-cell row holds up to two artists, each cell's bold text being the artist and
    // its own text pieces the titles.
    for (const Element& row : tables[0]->children)
    {
        ASSERT_EQ(row.name, "tr");
        if (row.children.size() == 1)
        {
            EXPECT_EQ(row.children[0].Attribute("colspan"), "2");
            sections.push_back({Trimmed(row.children[0].text), {}});
            continue;
        }
        ASSERT_EQ(row.children.size(), 2u);
        // A row of artists before any letter row fails here.
        ASSERT_FALSE(sections.empty());
        for (const Element& cell : row.children)
        {
            EXPECT_EQ(cell.Attribute("width"), "50%");
            const Element* name = First(cell, "b");
            if (!name)
            {
                // only a row's second cell stays empty, where its letter ends
                EXPECT_EQ(&cell, &row.children[1]);
                EXPECT_EQ(Trimmed(cell.text), "");
                continue;
            }
            sections.back().artists.push_back({name->text, TextPieces(cell)});
        }
    }
    // The same expected book as the browser page, so both outputs group and order alike.
    EXPECT_EQ(sections, kSmallBook);
}

TEST(SongbookCsv, QuotesEveryFieldAndEndsLinesWithCrLf)
{
    // Fields holding the separator, a double quote and line breaks test the quoting.
    std::vector<SongbookEntry> entries = {Entry("Sem;i : Ti\"tle"), Entry("Zed : Multi"), Entry("ohne Trenner"),
                                          Entry("Unbekannt : Song")};
    // A tag given twice keeps only its first value; the row expects 1999.
    entries[0].tags = SongTags{{wxS("#LANGUAGE"), wxS("De;utsch")},
                               {wxS("#YEAR"), wxS("1999")},
                               {wxS("#YEAR"), wxS("2000")}};
    // Line breaks stay raw inside the quoted field and each double quote is doubled.
    entries[1].tags = SongTags{{wxS("#GENRE"), wxS("Pop\r\nRock\n\"x\"")}, {wxS("#VIDEO"), wxS("v.avi")}};
    // An empty tag list, unlike entries[3], which keeps the default tags.
    entries[2].tags = SongTags{};
    // entries[3]: a playlist entry missing from the collection
    wxArrayString order;
    // Tag columns follow this order for tags some entry has, named without '#'; EDITION appears in
    // no entry and gets no column, VIDEO is not listed and comes after them. Rows are sorted by
    // artist, the line without artist last.
    for (const wchar_t* tag : {L"#YEAR", L"#GENRE", L"#EDITION", L"#LANGUAGE"})
        order.Add(tag);
    // Starts with the UTF-8 byte order mark; fields are separated by ';' and each line ends with
    // CR LF.
    const std::string expected =
        "\xef\xbb\xbf"
        "\"K\xc3\xbcnstler\";\"Titel\";\"YEAR\";\"GENRE\";\"LANGUAGE\";\"VIDEO\"\r\n"
        "\"Sem;i\";\"Ti\"\"tle\";\"1999\";\"\";\"De;utsch\";\"\"\r\n"
        "\"Unbekannt\";\"Song\";\"\";\"\";\"\";\"\"\r\n"
        "\"Zed\";\"Multi\";\"\";\"Pop\r\nRock\n\"\"x\"\"\";\"\";\"v.avi\"\r\n"
        "\"\";\"ohne Trenner\";\"\";\"\";\"\";\"\"\r\n";
    EXPECT_EQ(SongbookCsv(entries, order), expected);
}

TEST(SongbookCsv, WithoutTagsOnlyArtistAndTitle)
{
    // Without an order and without tags only the two columns remain.
    EXPECT_EQ(SongbookCsv({Entry("\xc3\x84rzte : M\xc3\xa4" "dchen")}, wxArrayString()),
              "\xef\xbb\xbf\"K\xc3\xbcnstler\";\"Titel\"\r\n\"\xc3\x84rzte\";\"M\xc3\xa4" "dchen\"\r\n");
}

TEST(ExportTarget, KeepsAnHtmlOrCsvNameElseAddsTheFiltersExtension)
{
    // A chosen name keeps its extension only if that is html or csv in any letter case, and the
    // extension then picks the format over the filter; otherwise the filter's extension is
    // appended, even after .htm or .txt. Only the last path part counts, so a folder named b.csv
    // changes nothing.
    const struct
    {
        const char* chosen;
        ExportFormat filter;
        const char* path;
        ExportFormat format;
        bool added;
    } cases[] = {
        {"/x/Songbuch", ExportFormat::Html, "/x/Songbuch.html", ExportFormat::Html, true},
        {"/x/Songbuch", ExportFormat::Csv, "/x/Songbuch.csv", ExportFormat::Csv, true},
        {"/x/Liste.CSV", ExportFormat::Html, "/x/Liste.CSV", ExportFormat::Csv, false},
        {"/x/Liste.Html", ExportFormat::Csv, "/x/Liste.Html", ExportFormat::Html, false},
        {"/x/Liste.htm", ExportFormat::Html, "/x/Liste.htm.html", ExportFormat::Html, true},
        {"/x/a.csv.txt", ExportFormat::Csv, "/x/a.csv.txt.csv", ExportFormat::Csv, true},
        {"/x/b.csv/Liste", ExportFormat::Html, "/x/b.csv/Liste.html", ExportFormat::Html, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.chosen);
        const ExportTarget target = ResolveExportTarget(U8(c.chosen), c.filter);
        EXPECT_EQ(target.path, U8(c.path));
        EXPECT_TRUE(target.format == c.format);
        EXPECT_EQ(target.extensionAdded, c.added);
    }
    // Filter index 0 is HTML, index 1 is CSV.
    EXPECT_TRUE(ExportFormatOfFilter(0) == ExportFormat::Html);
    EXPECT_TRUE(ExportFormatOfFilter(1) == ExportFormat::Csv);
    // The question names the file alone, not its folder.
    EXPECT_EQ(ExportReplaceQuestion(wxFileName(wxS("x"), wxS("Rock.html")).GetFullPath()),
              wxS("Die Datei Rock.html gibt es schon. Ersetzen?"));
}

namespace
{
wxString NoFolderReason()
{
    return wxS("Den Ordner gibt es nicht.");
}

wxString NoPermissionReason()
{
    return wxS("Keine Berechtigung, dort zu schreiben.");
}

// The write fails for the reason given, and the file is as it was (or
// still missing).
void ExpectFailure(const wxString& path, const wxString& reason)
{
    // A folder at the path counts as no file, so afterwards it is only checked that no file
    // appeared.
    const bool existed = Exists(path) && !wxDirExists(path);
    const std::string before = existed ? ReadBytes(path) : std::string();
    // 100000 bytes, more than the 32k tmpfs below holds, so there the write runs out of space; the
    // same content serves every other case.
    const ExportWriteResult result = WriteExportFile(path, std::string(100000, 'n'));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, reason);
    // A failed write must leave the old file byte for byte, or create none at all.
    if (existed)
    {
        EXPECT_EQ(ReadBytes(path), before);
    }
    else
    {
        EXPECT_FALSE(Exists(path));
    }
}
}

TEST(ExportWrite, ReplacesTheFileWhole)
{
    ScratchDir dir;
    const wxString path = dir / "Songbuch.html";
    // 5000 bytes replaced by three: the old file must be cut to the new length, not overwritten in
    // part.
    WriteBytes(path, std::string(5000, 'o'));
    const ExportWriteResult result = WriteExportFile(path, "neu");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.reason, wxString());
    EXPECT_EQ(ReadBytes(path), "neu");
    // The first argument chooses between the songbook and the playlist sentence; the reason
    // follows after the colon.
    EXPECT_EQ(ExportFailureMessage(false, NoFolderReason()),
              wxS("Das Songbuch konnte nicht gespeichert werden: Den Ordner gibt es nicht."));
    EXPECT_EQ(ExportFailureMessage(true, NoFolderReason()),
              wxS("Die Playlist konnte nicht exportiert werden: Den Ordner gibt es nicht."));
}

TEST(ExportWrite, MissingFolder)
{
    ScratchDir dir;
    ExpectFailure(dir / "fehlt/Songbuch.html", NoFolderReason());
}

TEST(ExportWrite, FolderOrFileTheUserMayNotWrite)
{
    ScratchDir dir;
    // The files are written first, while the folder and file may still be written.
    MakeDirs(dir / "nur-lesen");
    const wxString inFolder = dir / "nur-lesen/Songbuch.html";
    const wxString file = dir / "Songbuch.csv";
    WriteBytes(inFolder, "alt");
    WriteBytes(file, "alt");
#ifdef _WIN32
    // the read-only attribute; Wine keeps no folder permissions
    ASSERT_TRUE(SetFileAttributesW(file.wc_str(), FILE_ATTRIBUTE_READONLY));
    ExpectFailure(file, NoPermissionReason());
    // The normal attribute is restored after the check.
    SetFileAttributesW(file.wc_str(), FILE_ATTRIBUTE_NORMAL);
#else
    // Root is not held back by permission bits, so the failures expected here could not happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write anywhere";
    chmod(file.fn_str(), 0444);
    // Without write permission on the folder, neither a replaced nor a new file can be written
    // inside it.
    chmod((dir / "nur-lesen").fn_str(), 0555);
    ExpectFailure(inFolder, NoPermissionReason());
    ExpectFailure(file, NoPermissionReason());
    // The folder is made writable again after the checks.
    chmod((dir / "nur-lesen").fn_str(), 0755);
#endif
}

// Any other failure in the system's words.
TEST(ExportWrite, AFolderInTheWayIsReportedInTheSystemsWords)
{
    ScratchDir dir;
    MakeDirs(dir / "Songbuch.html");
    const ExportWriteResult result = WriteExportFile(dir / "Songbuch.html", "x");
    EXPECT_FALSE(result.ok);
#ifndef _WIN32
    // When no reason of its own fits, the system's message for the error is passed on.
    EXPECT_EQ(result.reason, wxSysErrorMsgStr(EISDIR));
#else
    EXPECT_FALSE(result.reason.empty());
#endif
    // The folder in the way is left where it was.
    EXPECT_TRUE(wxDirExists(dir / "Songbuch.html"));
}

TEST(ExportWrite, FullOrReadOnlyFileSystem)
{
#ifdef _WIN32
    GTEST_SKIP() << "mounts a Linux tmpfs";
#else
    if (geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    ScratchDir dir;
    MakeDirs(dir / "voll");
    const std::string full((dir / "voll").fn_str());
    // A 32k tmpfs mounted on the folder; the test is skipped where mounting is refused.
    if (mount("none", full.c_str(), "tmpfs", 0, "size=32k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    // Three bytes fit, so an old file exists before the full write is tried.
    WriteBytes(dir / "voll/Songbuch.html", "alt");
    ExpectFailure(dir / "voll/Songbuch.html", wxString::FromUTF8("Auf dem Datentr\xc3\xa4ger ist nicht genug Platz."));
    ExpectFailure(dir / "voll/Neu.html", wxString::FromUTF8("Auf dem Datentr\xc3\xa4ger ist nicht genug Platz."));
    // Remounting read-only keeps the old file, so both replacing it and creating a new one must
    // fail with the read-only reason.
    ASSERT_EQ(mount("none", full.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=32k"), 0) << std::strerror(errno);
    ExpectFailure(dir / "voll/Songbuch.html", wxString::FromUTF8("Das Dateisystem ist schreibgesch\xc3\xbctzt."));
    ExpectFailure(dir / "voll/Neu.html", wxString::FromUTF8("Das Dateisystem ist schreibgesch\xc3\xbctzt."));
    // MNT_DETACH unmounts even while the mount is still in use.
    umount2(full.c_str(), MNT_DETACH);
#endif
}

// An entry takes the tags of the first loaded song its label names, letter
// case aside; a label no song has gets none. The tags kept per song stop
// before 16 KiB, at a whole tag.
TEST(SongbookEntries, TagsOfTheFirstSongTheLabelNames)
{
    LoadedSongs songs;
    songs.Add(wxS("Anna : Eins"), {{wxS("#GENRE"), wxS("Pop")}, {wxS("#YEAR"), wxS("1999")}});
    // Differs from the first label only in letter case, so its tags must lose to the first song's.
    songs.Add(wxS("ANNA : eins"), {{wxS("#GENRE"), wxS("Rock")}});
    songs.Add(wxS("Bert : Zwei"), {});
    SongTags many;
    // 100 tags of 300 bytes each, far over 16 KiB, so only a leading part of them can be kept.
    for (int i = 0; i < 100; ++i)
        many.emplace_back(wxString::Format(wxS("#T%d"), i), wxString(wxS('x'), 300));
    songs.Add(wxS("Viel : Tags"), many);
    // Finish is called after the last Add and before any lookup.
    songs.Finish();

    const std::vector<SongbookEntry> entries = SongbookEntriesOf(
        {wxS("anna : EINS"), wxS("Bert : Zwei"), wxS("Fehlt : Nirgends"), wxS("Viel : Tags")}, songs);
    ASSERT_EQ(entries.size(), 4u);
    // The entry keeps the playlist's spelling of the label, not the song's.
    EXPECT_EQ(entries[0].label, wxS("anna : EINS"));
    ASSERT_TRUE(entries[0].tags);
    EXPECT_EQ(*entries[0].tags, (SongTags{{wxS("#GENRE"), wxS("Pop")}, {wxS("#YEAR"), wxS("1999")}}));
    ASSERT_TRUE(entries[1].tags);
    // A known song without tags gives present but empty tags, while an unknown label gives none.
    EXPECT_TRUE(entries[1].tags->empty());
    EXPECT_FALSE(entries[2].tags);
    ASSERT_TRUE(entries[3].tags);
    const SongTags& kept = *entries[3].tags;
    ASSERT_LT(kept.size(), many.size());
    EXPECT_GT(kept.size(), 40u);
    // The kept tags are the first ones of the list, unchanged and in order.
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), many.begin()));
}

TEST(ExportDefaultName, SignsNoFileNameHoldsBecomeUnderscores)
{
    const struct
    {
        const char* title;
        const char* name;
    } cases[] = {
        {"Party", "Party.html"},
        {"Gr\xc3\xbc\xc3\x9f" "e & Co", "Gr\xc3\xbc\xc3\x9f" "e & Co.html"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.html"},
        {"Tab\tNeu\nZeile", "Tab_Neu_Zeile.html"},
        {".versteckt", "_.versteckt.html"},
        {"..", "_...html"},
        {"", "_.html"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ExportDefaultName(U8(c.title)), U8(c.name));
    }
}
