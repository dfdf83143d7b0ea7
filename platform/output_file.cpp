/*
 * Gathers text in memory, writes it in large pieces to a temporary beside the target, and renames
 * that over the target in Commit. Open comes first, then Text, Flush and Write in any mix, then
 * Commit. The first failed write sets failed_ and leaves its errno in error_; later writes then do
 * nothing, and Commit reports the failure.
 */
#include "platform/output_file.h"

#include "platform/paths.h"
#include "platform/text_list.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const size_t kWriteSize = 64 * 1024;
// A piece this long is written from where it stands rather than copied
// into the buffer first.
const size_t kDirectWriteSize = 4 * 1024;

}  // namespace

OutputFile::~OutputFile() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(temp_.c_str());
}

bool OutputFile::Open() {
    fd_ = CreateFileBeside(path_, temp_);
    if (fd_ < 0) return false;
    text_.reserve(2 * kWriteSize);
    return true;
}

void OutputFile::WriteBytes(std::string_view bytes) {
    size_t done = 0;
    // A write may take fewer bytes than asked, so each round goes on from `done`; a return of 0
    // sets no errno and is kept as EIO.
    while (!failed_ && done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_ = n == 0 ? EIO : errno;
            failed_ = true;
        } else {
            done += static_cast<size_t>(n);
        }
    }
}

bool OutputFile::WriteText() {
    WriteBytes(text_);
    text_.clear();
    return !failed_;
}

void OutputFile::Flush() {
    if (text_.size() >= kWriteSize) WriteText();
}

void OutputFile::Write(std::string_view piece) {
    if (piece.size() < kDirectWriteSize) {
        text_.append(piece);
        Flush();
        return;
    }
    // The buffered text goes out first, or this piece would land ahead of it.
    WriteText();
    WriteBytes(piece);
}

bool OutputFile::Commit() {
    if (fd_ < 0) return false;
    WriteText();
    if (::close(fd_) != 0 && !failed_) {
        error_ = errno;
        failed_ = true;
    }
    // From here the destructor has nothing to close or remove.
    fd_ = -1;
    if (!failed_ && std::rename(temp_.c_str(), path_.c_str()) == 0) return true;
    if (!failed_) error_ = errno;
    ::unlink(temp_.c_str());
    // The unlink may have changed errno, so the first failure is put back.
    errno = error_;
    return false;
}

bool WriteOutputFile(const std::string& path, std::string_view text) {
    OutputFile file(path);
    if (!file.Open()) return false;
    file.Write(text);
    return file.Commit();
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

void RemoveInAnyCase(const std::string& dir, const std::vector<std::string>& names) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> wanted;
    for (const std::string& name : names) wanted.push_back(LowerCase(name));
    // Matches are gathered first and removed after closedir, so the directory does not change
    // while it is read.
    std::vector<std::string> found;
    while (const dirent* e = ::readdir(d)) {
        const std::string name = LowerCase(e->d_name);
        for (const std::string& w : wanted)
            if (name == w) found.push_back(dir + "/" + e->d_name);
    }
    ::closedir(d);
    for (const std::string& path : found) ::unlink(path.c_str());
}
