// A text file written line by line, for a writer that must know at once
// whether the file could be created and that keeps on disk whatever it
// wrote before it stopped.
#pragma once
#include <fstream>
#include <string>

class TextFileWriter {
public:
    // Creates (or truncates) the file; false when it cannot be created.
    bool Create(const std::string& path);
    // Writes `line` and a line end; false once any write has failed.
    bool WriteLine(const std::string& line);
    // Flushes and closes; false when the flush or the close failed.
    bool Close();

private:
    std::ofstream out_;
};
