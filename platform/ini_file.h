// A small reader of ini files: [section] lines and key=value lines; section
// and key names are compared ignoring letter case; lines starting with `;`
// are comments.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class IniFile {
public:
    // False when the file cannot be read; the reader is then empty and every
    // read gives its default.
    bool Load(const std::string& path);
    void LoadText(const std::string& text);

    bool HasSection(const std::string& section) const;
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // A value that is not an integer (decimal, or hex after `$` or 0x) gives
    // the default.
    int ReadInteger(const std::string& section, const std::string& key,
                    int defaultValue) const;

    // Every key line as written, in file order, with the section it stands
    // in ("" before the first section line).
    struct Entry {
        std::string section, key;
    };
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::map<std::string, std::map<std::string, std::string>> sections_;
    std::vector<Entry> entries_;
};

// Converts a whole text to an int; false when it is not an integer.
bool TryStrToInt(const std::string& text, int& value);
// The same for 64-bit integers.
bool TryStrToInt64(const std::string& text, int64_t& value);
