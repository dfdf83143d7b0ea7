// A whole file seen in place: mapped into the process rather than copied,
// for a reader that passes once over a file of megabytes (the assembler
// adapter over gpasm's listing).
#pragma once
#include <string>
#include <string_view>

class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // Maps the file at `path`, a Linux path taken as it stands. False when
    // it cannot be opened or read; an empty file maps to an empty text.
    bool Open(const std::string& path);
    std::string_view Text() const { return {data_, size_}; }

private:
    const char* data_ = nullptr;
    size_t size_ = 0;
    bool mapped_ = false;
};
