// Text lists: every line-oriented file the compiler reads or writes is held
// as a list of lines.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using TextList = std::vector<std::string>;
using LineViews = std::vector<std::string_view>;  // lines seen in a buffer or a list

// Splits a buffer into lines at CR, LF or CR LF, stopping at the first NUL.
// A line end at the very end of the text adds no empty line.
void SetTextFromBuffer(TextList& list, const char* data, size_t size);
// The same lines as views into `text`, for a reader that keeps few of them.
LineViews SplitLines(std::string_view text);
// The last `count` of the lines that SplitLines gives, found from the end
// of the text; fewer when the text has fewer.
LineViews LastLines(std::string_view text, size_t count);
// The lines of a list, seen in place.
LineViews ViewsOf(const TextList& list);

// The whole content of a file. False when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);

// Loads a text file (LF or CR LF). False when it cannot be read.
bool LoadTextList(const std::string& path, TextList& list);

// Writes every line followed by `eol`. The file is written beside its final
// name (CreateFileBeside) and renamed over it once whole, so a reader never
// sees half a file, and a link or a directory of that name is never written
// through. False with errno set when it fails.
bool SaveTextList(const std::string& path, const TextList& list,
                  const char* eol = "\n");
// The same for a text already joined, line ends included.
bool SaveTextFile(const std::string& path, std::string_view text);

// The text with each control character but TAB written as \xNN (a line
// feed as \x0A): a name put into a line of generated text or of the result
// list cannot end that line and start one of its own.
std::string PrintableText(const std::string& text);

// The value of the first NAME=VALUE entry whose name is `name`, else "".
std::string ValueOf(const TextList& list, const std::string& name);

// Upper-cases ASCII letters and the letters of the Latin-1 code page.
std::string UpperCase(std::string text);
void MakeUpperCase(std::string& text);  // the same, in place
std::string LowerCase(std::string text);
// One character as LowerCase and UpperCase make it: inline, as the symbol
// lookups and the scanners convert every character they compare.
extern const std::array<char, 256> kLowerCaseTable;
extern const std::array<char, 256> kUpperCaseTable;
inline char LowerCaseChar(char c) { return kLowerCaseTable[static_cast<unsigned char>(c)]; }
inline char UpperCaseChar(char c) { return kUpperCaseTable[static_cast<unsigned char>(c)]; }
// The value of a character as a hexadecimal digit of either case, or -1:
// a table, as every listing line's address and every image record is read
// through it.
inline constexpr std::array<int8_t, 256> kHexDigitValues = [] {
    std::array<int8_t, 256> values{};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<int8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) values[c] = values[c - 'A' + 'a'] = static_cast<int8_t>(c - 'A' + 10);
    return values;
}();
inline int HexDigitValue(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }
// The two texts are the same once upper-cased, compared without copies.
inline bool SameUpperCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpperCaseChar(a[i]) != UpperCaseChar(b[i])) return false;
    return true;
}

// Removes characters of code 0-32 at both ends, or at the right only.
std::string Trim(const std::string& text);
std::string_view TrimView(std::string_view text);
std::string TrimRight(std::string text);
std::string_view TrimRightView(std::string_view text);
