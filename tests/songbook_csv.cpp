// Writes the songbook's CSV table of the songs it is given, for
// songbook_csv.py to read back with a spreadsheet's reader.
//   dzz_songbook_csv INPUT OUTPUT
// INPUT, UTF-8: records ending in U+001E, fields ending in U+001F. The
// first record is the tag order; each other is a song: its label, then
// either the tag names and values in turns, or one field U+0015 for a song
// of which nothing is known.
#include <clocale>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <wx/init.h>

#include "songbook.h"

namespace
{
std::vector<std::vector<wxString>> Records(const std::string& bytes)
{
    std::vector<std::vector<wxString>> records(1);
    std::string field;
    for (const char c : bytes)
    {
        if (c == '\x1f')
        {
            records.back().push_back(wxString::FromUTF8(field));
            field.clear();
        }
        else if (c == '\x1e')
            records.emplace_back();
        else
            field += c;
    }
    records.pop_back();
    return records;
}
}

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: dzz_songbook_csv INPUT OUTPUT\n");
        return 2;
    }
    std::setlocale(LC_ALL, "");
    wxInitializer toolkit;
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::vector<wxString>> records =
        Records(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    if (records.empty())
        return 2;
    wxArrayString order;
    for (const wxString& tag : records[0])
        order.Add(tag);
    std::vector<SongbookEntry> entries;
    for (std::size_t r = 1; r < records.size(); ++r)
    {
        const std::vector<wxString>& fields = records[r];
        SongbookEntry entry;
        entry.label = fields.at(0);
        if (fields.size() != 2 || fields[1] != wxS("\x15"))
        {
            entry.tags.emplace();
            for (std::size_t i = 1; i + 1 < fields.size(); i += 2)
                entry.tags->emplace_back(fields[i], fields[i + 1]);
        }
        entries.push_back(entry);
    }
    const ExportWriteResult result = WriteExportFile(wxString::FromUTF8(argv[2]), SongbookCsv(entries, order));
    if (!result.ok)
        std::fprintf(stderr, "%s\n", result.reason.utf8_str().data());
    return result.ok ? 0 : 1;
}
