#pragma once
// Windows-1252, the code page of every file and of the wire, and case folding over its letters.

#include <string>
#include <string_view>
#include <vector>

namespace rt {

// UTF-8 to Windows-1252; a character the code page lacks (or a malformed byte) becomes "?".
std::string toCp1252(std::string_view utf8);
// The characters (each in UTF-8) of a UTF-8 text that Windows-1252 lacks, each once, in the order they first appear;
// a malformed byte stands as U+FFFD. Empty when toCp1252 keeps the whole text.
std::vector<std::string> missingFromCp1252(std::string_view utf8);
// Windows-1252 to UTF-8; the five unassigned bytes map to the C1 controls of the same number.
std::string fromCp1252(std::string_view bytes);
void appendFromCp1252(std::string& out, std::string_view bytes);
// Code of a Windows-1252 byte; the unassigned ones give their own number.
char32_t cp1252ToUnicode(unsigned char byte);

// Lower case of the code page's letters (A-Z, À-Þ without ×, Š, Œ, Ž, Ÿ); every other character unchanged.
std::string foldCase(std::string_view utf8);
unsigned char foldCp1252(unsigned char byte);
// Comparison without regard to case, on UTF-8 texts.
bool equalsNoCase(std::string_view a, std::string_view b);
// Upper case of the code page's letters, on UTF-8 texts.
std::string upperCase(std::string_view utf8);

}  // namespace rt
