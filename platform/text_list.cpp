#include "platform/text_list.h"

#include "platform/paths.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

void SetTextFromBuffer(TextList& list, const char* data, size_t size) {
    list.clear();
    std::string line;
    size_t i = 0;
    bool pending = false;  // a line has started and is not yet stored
    while (i < size && data[i] != '\0') {
        char c = data[i++];
        if (c == '\r' || c == '\n') {
            list.push_back(line);
            line.clear();
            pending = false;
            if (c == '\r' && i < size && data[i] == '\n') ++i;
        } else {
            line += c;
            pending = true;
        }
    }
    if (pending) list.push_back(line);
}

bool LoadTextList(const std::string& path, TextList& list) {
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return false;
    const std::string text = buffer.str();
    SetTextFromBuffer(list, text.data(), text.size());
    return true;
}

bool SaveTextList(const std::string& path, const TextList& list, const char* eol) {
    const std::string target = NativePath(path);
    const std::string temp = target + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        for (const std::string& line : list) out << line << eol;
        out.flush();
        if (!out) {
            out.close();
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

std::string ValueOf(const TextList& list, const std::string& name) {
    for (const std::string& entry : list) {
        size_t eq = entry.find('=');
        if (eq != std::string::npos && entry.compare(0, eq, name) == 0)
            return entry.substr(eq + 1);
    }
    return "";
}

// Letters of the Windows-1252 code page that the intermediate code is
// written in: ASCII, the Latin-1 block (0xC0-0xDE <-> 0xE0-0xFE, without the
// multiplication and division signs) and four letters of the 0x80 block.
static char UpperChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
    if (u == 0x9A || u == 0x9C || u == 0x9E) return static_cast<char>(u - 16);
    if (u == 0xFF) return static_cast<char>(0x9F);
    return c;
}

static char LowerChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    if (u == 0x8A || u == 0x8C || u == 0x8E) return static_cast<char>(u + 16);
    if (u == 0x9F) return static_cast<char>(0xFF);
    return c;
}

std::string UpperCase(std::string text) {
    for (char& c : text) c = UpperChar(c);
    return text;
}

std::string LowerCase(std::string text) {
    for (char& c : text) c = LowerChar(c);
    return text;
}

static bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string Trim(const std::string& text) {
    size_t first = 0, last = text.size();
    while (first < last && IsTrimmed(text[first])) ++first;
    while (last > first && IsTrimmed(text[last - 1])) --last;
    return text.substr(first, last - first);
}

std::string TrimRight(const std::string& text) {
    size_t last = text.size();
    while (last > 0 && IsTrimmed(text[last - 1])) --last;
    return text.substr(0, last);
}
