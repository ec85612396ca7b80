#include "listorder.h"

#include <cstring>

#ifdef __WINDOWS__
#include <wx/msw/wrapwin.h>
#else
#include <glib.h>
#endif

namespace
{
// Keys made of any bytes but zero and one, in the same order: a byte up to
// two becomes two, the first of them two. One then parts artist from title
// and comes before any byte of a longer artist's key.
void AppendEscaped(std::string& to, const char* key, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i)
    {
        const char c = key[i];
        const unsigned char b = static_cast<unsigned char>(c);
        if (b <= 2)
        {
            to += '\x02';
            to += static_cast<char>(b + 2);
        }
        else
            to += c;
    }
}

#ifdef __WINDOWS__
void AppendEscaped(std::string& to, const std::string& key)
{
    AppendEscaped(to, key.data(), key.size());
}
#else
void AppendEscaped(std::string& to, const char* key)
{
    AppendEscaped(to, key, std::strlen(key));
}
#endif
}

std::string CollationKey(const wxString& text)
{
#ifdef __WINDOWS__
    const std::wstring wide = text.ToStdWstring();
    const DWORD flags = LCMAP_SORTKEY | NORM_IGNORECASE;
    const int n = static_cast<int>(wide.size());
    const int size = LCMapStringW(LOCALE_USER_DEFAULT, flags, wide.c_str(), n, nullptr, 0);
    if (size <= 0)
        return std::string(text.utf8_str().data());
    std::string key(static_cast<std::size_t>(size), '\0');
    LCMapStringW(LOCALE_USER_DEFAULT, flags, wide.c_str(), n, reinterpret_cast<LPWSTR>(&key[0]), size);
    while (!key.empty() && key.back() == '\0')
        key.pop_back();
    return key;
#else
    // as GTK's sorted lists key their rows
    gchar* folded = g_utf8_casefold(text.utf8_str(), -1);
    gchar* key = g_utf8_collate_key(folded, -1);
    std::string result(key);
    g_free(key);
    g_free(folded);
    return result;
#endif
}

std::string ListSortKey(const wxString& label)
{
    std::string key;
#ifdef __WINDOWS__
    static const wxString separator = wxS(" : ");
    const size_t at = label.find(separator);
    if (at == wxString::npos)
    {
        AppendEscaped(key, CollationKey(label));
        return key;
    }
    AppendEscaped(key, CollationKey(label.substr(0, at)));
    key += '\x01';
    AppendEscaped(key, CollationKey(label.substr(at + separator.length())));
#else
    // folded once; folding leaves " : " as it is
    gchar* folded = g_utf8_casefold(label.utf8_str(), -1);
    const char* const separator = std::strstr(folded, " : ");
    const gssize artistLength = separator ? separator - folded : -1;
    gchar* artist = g_utf8_collate_key(folded, artistLength);
    key.reserve(2 * std::strlen(artist) + 2);
    AppendEscaped(key, artist);
    g_free(artist);
    if (separator)
    {
        gchar* title = g_utf8_collate_key(separator + 3, -1);
        key += '\x01';
        AppendEscaped(key, title);
        g_free(title);
    }
    g_free(folded);
#endif
    return key;
}
