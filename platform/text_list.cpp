#include "platform/text_list.h"

#include "platform/output_file.h"
#include "platform/paths.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Calls `take` with each line of `text` in turn. Each line end is found by a
// search for LF, not by a test of every character: whole listings go
// through here. A CR is searched for once and again only after the line
// it ends, so a text without one costs one search per line.
template <typename Take>
void ForEachLine(std::string_view text, Take take) {
    const size_t end = std::min(text.find('\0'), text.size());
    const char* base = text.data();
    auto find = [&](char c, size_t from) {
        const void* at = std::memchr(base + from, c, end - from);
        return at ? static_cast<size_t>(static_cast<const char*>(at) - base) : end;
    };
    size_t start = 0;
    size_t cr = end > 0 ? find('\r', 0) : end;
    while (start < end) {
        const size_t lineEnd = find('\n', start);
        if (cr < start) cr = find('\r', start);
        if (cr < lineEnd) {
            take(text.substr(start, cr - start));
            start = cr + 1 < end && base[cr + 1] == '\n' ? cr + 2 : cr + 1;
            continue;
        }
        take(text.substr(start, lineEnd - start));
        start = lineEnd + 1;
    }
}

// Room for the lines of a text without counting them: a line of the files
// read here rarely takes fewer than 16 bytes.
size_t LikelyLineCount(size_t size) { return size / 16 + 1; }

}  // namespace

LineViews SplitLines(std::string_view text) {
    LineViews lines;
    lines.reserve(LikelyLineCount(text.size()));
    ForEachLine(text, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

// Backwards, a CR LF pair is one line end as it is forwards: an LF with a CR
// before it ends the line together with that CR.
LineViews LastLines(std::string_view text, size_t count) {
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    LineViews lines;
    if (text.empty() || count == 0) return lines;
    auto endBefore = [&](size_t at) { return at > 0 && text[at] == '\n' && text[at - 1] == '\r' ? at - 1 : at; };
    size_t end = text.size();
    if (text.back() == '\n' || text.back() == '\r') end = endBefore(end - 1);  // a last line end adds no line
    while (lines.size() < count) {
        const size_t lineEnd = end == 0 ? std::string_view::npos : text.find_last_of("\r\n", end - 1);
        if (lineEnd == std::string_view::npos) {  // the first line
            lines.push_back(text.substr(0, end));
            break;
        }
        lines.push_back(text.substr(lineEnd + 1, end - lineEnd - 1));
        end = endBefore(lineEnd);
    }
    return LineViews(lines.rbegin(), lines.rend());
}

LineViews ViewsOf(const TextList& list) { return LineViews(list.begin(), list.end()); }

// The strings are made straight from the buffer, with no list of views
// between.
void SetTextFromBuffer(TextList& list, const char* data, size_t size) {
    list.clear();
    list.reserve(LikelyLineCount(size));
    ForEachLine(std::string_view(data, size), [&](std::string_view line) { list.emplace_back(line); });
}

// The file's size as it stands is read straight into the string; a file
// that grows meanwhile is read on to its end.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    size_t room = ::fstat(fd, &st) == 0 && st.st_size > 0 ? static_cast<size_t>(st.st_size) + 1 : 65536;
    size_t done = 0;
    bool ok = true;
    while (true) {
        if (done == bytes.size()) bytes.resize(done + room);
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        done += static_cast<size_t>(n);
        room = 65536;
    }
    bytes.resize(ok ? done : 0);
    ::close(fd);
    return ok;
}

bool LoadTextList(const std::string& path, TextList& list) {
    std::string text;
    if (!ReadWholeFile(path, text)) return false;
    SetTextFromBuffer(list, text.data(), text.size());
    return true;
}

bool SaveTextFile(const std::string& path, std::string_view text) {
    return WriteOutputFile(NativePath(path), text);
}

// The file is written in one piece from a buffer: a stream's per-line
// insertions cost more than the disk.
bool SaveTextList(const std::string& path, const TextList& list, const char* eol) {
    const size_t eolSize = std::strlen(eol);
    size_t size = 0;
    for (const std::string& line : list) size += line.size() + eolSize;
    std::string text;
    text.reserve(size);
    for (const std::string& line : list) text.append(line).append(eol, eolSize);
    return SaveTextFile(path, text);
}

std::string PrintableText(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string printable;
    printable.reserve(text.size());
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u >= 32 && u != 127) || c == '\t') {
            printable += c;
            continue;
        }
        printable += "\\x";
        printable += kHex[u >> 4];
        printable += kHex[u & 15];
    }
    return printable;
}

std::string ValueOf(const TextList& list, const std::string& name) {
    for (const std::string& entry : list) {
        size_t eq = entry.find('=');
        if (eq != std::string::npos && entry.compare(0, eq, name) == 0)
            return entry.substr(eq + 1);
    }
    return "";
}

namespace {

// Letters of the Windows-1252 code page that the intermediate code is
// written in: ASCII, the Latin-1 block (0xC0-0xDE <-> 0xE0-0xFE, without the
// multiplication and division signs) and four letters of the 0x80 block.
constexpr char UpperChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
    if (u == 0x9A || u == 0x9C || u == 0x9E) return static_cast<char>(u - 16);
    if (u == 0xFF) return static_cast<char>(0x9F);
    return c;
}

constexpr char LowerChar(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 16);
    if (u == 0x9F) return static_cast<char>(0xFF);
    return c;
}

// Every character through a table: the scanners upper-case each line and
// token they read.
using CaseTable = std::array<char, 256>;

constexpr CaseTable MakeCaseTable(char (*convert)(char)) {
    CaseTable table{};
    for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = convert(static_cast<char>(i));
    return table;
}

constexpr CaseTable kUpper = MakeCaseTable(UpperChar);
constexpr CaseTable kLower = MakeCaseTable(LowerChar);

}  // namespace

// Eight characters at a time while they are ASCII: a lower-case letter is
// the byte that reaches 0x80 when 0x1F is added but not when 0x05 is, and
// loses its 0x20 bit. Other characters go through the table.
void MakeUpperCase(std::string& text) {
    const uint64_t kHigh = 0x8080808080808080u;
    const uint64_t kAll = 0x0101010101010101u;
    char* c = text.data();
    const char* const end = c + text.size();
    for (; end - c >= 8; c += 8) {
        uint64_t word;
        std::memcpy(&word, c, 8);
        if (word & kHigh) {
            for (int k = 0; k < 8; ++k) c[k] = kUpper[static_cast<unsigned char>(c[k])];
            continue;
        }
        const uint64_t lower = (word + 0x1F * kAll) & ~(word + 0x05 * kAll) & kHigh;
        word ^= lower >> 2;
        std::memcpy(c, &word, 8);
    }
    for (; c < end; ++c) *c = kUpper[static_cast<unsigned char>(*c)];
}

std::string UpperCase(std::string text) {
    MakeUpperCase(text);
    return text;
}

const std::array<char, 256> kLowerCaseTable = kLower;
const std::array<char, 256> kUpperCaseTable = kUpper;

std::string LowerCase(std::string text) {
    for (char& c : text) c = LowerCaseChar(c);
    return text;
}

static bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view TrimView(std::string_view text) {
    size_t first = 0, last = text.size();
    while (first < last && IsTrimmed(text[first])) ++first;
    while (last > first && IsTrimmed(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::string Trim(const std::string& text) { return std::string(TrimView(text)); }

std::string_view TrimRightView(std::string_view text) {
    size_t last = text.size();
    while (last > 0 && IsTrimmed(text[last - 1])) --last;
    return text.substr(0, last);
}

std::string TrimRight(std::string text) {
    text.resize(TrimRightView(text).size());
    return text;
}
