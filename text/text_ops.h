#pragma once
// Text operations with the meaning the program relies on everywhere:
// positions count from 1, a blank is the space character only, and every
// comparison is case-sensitive and byte-exact.

#include <string>
#include <string_view>

namespace owlet {

// Position of the first occurrence of pattern in text at or after start; 0
// when there is none, when either text is empty or when start lies beyond the
// end. A start below 1 counts as 1.
int Find(std::string_view text, std::string_view pattern, int start);

// The n-th piece (from 1) of text cut at every delimiter; n of 0 or less
// counts as 1; a piece beyond the last one is empty.
std::string Field(std::string_view text, int n, char delimiter);

// Number of occurrences of c in text.
int Count(std::string_view text, char c);

// Every occurrence of a, scanning from the first character, replaced by b.
std::string Replace(std::string_view text, std::string_view a, std::string_view b);

// Every letter lower-cased by the rules of the single-byte code page.
std::string Lower(std::string_view text);

// Without leading and trailing blanks / without trailing blanks. Tabs stay.
std::string Trim(std::string_view text);
std::string RTrim(std::string_view text);

// The first n characters (all when the text is shorter, none for n <= 0).
std::string Left(std::string_view text, int n);

// The text up to and including the last backslash or slash / the text after it.
std::string FolderPart(std::string_view path);
std::string FilePart(std::string_view path);

}  // namespace owlet
