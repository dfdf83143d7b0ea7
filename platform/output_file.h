// Files a tool leaves beside its input. Each is written under a name made
// for it alone, created exclusively in the same directory (so that no file
// or link planted beside the input is followed or overwritten, and two runs
// never write through each other's temporaries), and renamed over its final
// name once complete (so that a reader never sees half a file).
//
// Paths here are Linux paths, taken as they stand: a `\` is a character of
// a name.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class OutputFile {
public:
    explicit OutputFile(std::string path) : path_(std::move(path)) {}
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();  // a temporary never committed is removed

    // Creates the temporary; false when it cannot be created.
    bool Open();
    // The text not yet written: append to it, and Flush between pieces.
    std::string& Text() { return text_; }
    // Writes the text once it holds enough for one write to be worth it, so
    // that a file of megabytes passes through a buffer of a few pages.
    void Flush();
    // Appends a piece after the text so far: a long one is written from
    // where it stands, not copied into the buffer.
    void Write(std::string_view piece);
    // Writes the rest and puts the file in place; false on any failure
    // since Open, with errno telling the first, and then no file is put in
    // place.
    bool Commit();

private:
    bool WriteText();
    void WriteBytes(std::string_view bytes);

    std::string path_, temp_;
    std::string text_;
    int fd_ = -1;
    int error_ = 0;
    bool failed_ = false;
};

// The whole file at `path` written as an OutputFile.
bool WriteOutputFile(const std::string& path, std::string_view text);

// Removes the file (a link itself, never what it points to); false when
// there was none or it could not be removed.
bool RemoveFile(const std::string& path);

// Removes every entry of `dir` whose name equals one of `names` ignoring
// letter case (a link is removed, never what it points to); one look
// through the directory for all of them.
void RemoveInAnyCase(const std::string& dir, const std::vector<std::string>& names);
