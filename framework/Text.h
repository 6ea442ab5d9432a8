// Text helpers of the framework: the program's texts are UTF-8 std::strings.
#pragma once

#include <cstdint>
#include <string>

using String = std::string;

// The number at the start of the text (after leading blanks), or 0 when there
// is none. Reads decimal numbers with an optional sign, point and exponent,
// whatever the locale.
double Val(const String& text);

// The number of characters (Unicode code points), not bytes.
int64_t Len(const String& text);

// The code of the first character, or 0 for the empty text.
int64_t Asc(const String& text);

// The one-character text of a character code.
String Chr(int64_t code);

// Compares two texts, ignoring case: below, at or above 0 as a is less than,
// equal to or greater than b.
int TextCompare(const String& a, const String& b);
