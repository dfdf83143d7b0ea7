/*
 * Passes lines to one output stream, whose lasting error state answers each call.
 */
#include "platform/text_file.h"

#include "platform/paths.h"

bool TextFileWriter::Create(const std::string& path) {
    out_.open(NativePath(path), std::ios::binary | std::ios::trunc);
    return out_.is_open();
}

bool TextFileWriter::WriteLine(const std::string& line) {
    out_ << line << '\n';
    return static_cast<bool>(out_);
}

bool TextFileWriter::Close() {
    if (!out_.is_open()) return false;
    out_.flush();
    // False too when an earlier WriteLine failed, as the stream keeps its error.
    bool ok = static_cast<bool>(out_);
    out_.close();
    return ok && !out_.fail();
}
