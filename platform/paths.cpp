#include "platform/paths.h"

#include "platform/text_list.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

static std::string Slashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

static bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A directory entry whose name equals `name` ignoring letter case.
static std::string CaseMatch(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return "";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return "";
    std::string wanted = LowerCase(name), found;
    while (dirent* e = ::readdir(d)) {
        if (LowerCase(e->d_name) == wanted) {
            found = (slash == std::string::npos ? "" : dir) + e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

static std::string Resolve(const std::string& path) {
    if (Exists(path)) return path;
    std::string match = CaseMatch(path);
    return match;
}

std::string NativePath(const std::string& path) {
    std::string native = Slashes(path);
    std::string found = Resolve(native);
    if (!found.empty()) return found;
    if (native.size() > 4) {
        std::string ext = LowerCase(native.substr(native.size() - 4));
        if (ext == ".exe") {
            found = Resolve(native.substr(0, native.size() - 4));
            if (!found.empty()) return found;
        }
    }
    return native;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DeleteFile(const std::string& path) {
    return ::unlink(NativePath(path).c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
    const std::string source = NativePath(from), target = NativePath(to);
    if (std::rename(source.c_str(), target.c_str()) == 0) return true;
    if (errno != EXDEV) return false;
    // The work directory may lie on another file system than the input.
    std::error_code ec;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
    ::unlink(source.c_str());
    return true;
}

void MakeWritable(const std::string& path) {
    std::string native = NativePath(path);
    struct stat st;
    if (::stat(native.c_str(), &st) == 0)
        ::chmod(native.c_str(), st.st_mode | S_IRUSR | S_IWUSR);
}

static size_t LastSeparator(const std::string& path) {
    return path.find_last_of("\\/");
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    size_t sep = LastSeparator(path);
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return path + ext;
    return path.substr(0, dot) + ext;
}

std::string ExtractFileDir(const std::string& path) {
    size_t sep = LastSeparator(path);
    return sep == std::string::npos ? "" : path.substr(0, sep);
}

std::string ExtractFileName(const std::string& path) {
    size_t sep = LastSeparator(path);
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

std::string ProgramPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

std::string MakeWorkDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kvc.XXXXXX";
    if (!::mkdtemp(pattern.data())) return "";
    return pattern;
}

void RemoveWorkDirectory(const std::string& dir) {
    if (dir.empty()) return;
    std::error_code ec;
    fs::remove_all(Slashes(dir), ec);
}
