// Texts folded for matching, so that letter case, accents and punctuation
// do not count. The same in every locale and on every system.
#ifndef DUZEDAZIZODAVA_TEXTFOLD_H
#define DUZEDAZIZODAVA_TEXTFOLD_H

#include <cstdint>
#include <string>

#include <wx/string.h>

// Appends the folded form of the text to out, in UTF-8: letters in lower case
// and without their accents (ä, á, à, â → a; ß → ss; æ → ae), apostrophes
// (' ’ ` ´ and the like) removed, every other character that is neither a
// letter nor a digit (of any script) a blank, runs of blanks one blank and
// none at either end of what is appended. Never appends a control character
// (below 0x20). On Windows the text is UTF-16.
void AppendFolded(const wchar_t* begin, const wchar_t* end, std::string& out);
void AppendFolded(const wxString& text, std::string& out);

std::string FoldText(const wxString& text);

// The text as the controls' FindString compares it: whole, ignoring case,
// letter by letter, by the toolkit's case rules (unlike the folding above);
// equal keys, equal texts to FindString.
std::wstring FoldCase(const wxString& text);

// White space, where typed text is split into words.
inline bool IsBlankChar(uint32_t c)
{
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    return c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
           c == 0x202F || c == 0x205F || c == 0x3000;
}

#endif
