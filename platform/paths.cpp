/*
 * Turns names into files on disk and does the file work around a compile. NativePath tries a name
 * through Resolve, first exactly and then by CaseMatch's scan of the directory, and repeats this
 * without an .exe ending. The work directory functions, CreateFileBeside and DeleteFilesAsNamed
 * take their names as given instead. New files get a RandomName and are created exclusively;
 * CheckWritableFolder uses the same path as a probe.
 */
#include "platform/paths.h"

#include "platform/text_list.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

std::string SettingsPath(std::string path) {
    for (char& c : path)
        if (c == '\\') c = PathDelimiter;
    return path;
}

// stat follows links, so a link whose target is gone counts as missing here.
static bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A directory entry whose name equals `name` ignoring letter case.
static std::string CaseMatch(const std::string& path) {
    // The directory part keeps its slash and must be spelled exactly; the last component alone is
    // matched. "inc/P16.INC" splits into "inc/" and "P16.INC", and an entry p16.inc gives
    // "inc/p16.inc".
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty()) return "";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return "";
    std::string wanted = LowerCase(name), found;
    while (dirent* e = ::readdir(d)) {
        // When several entries differ just in letter case, the first in directory order is taken,
        // which is not a sorted order.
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
    std::string found = Resolve(path);
    if (!found.empty()) return found;
    // The length test keeps a bare ".exe" from being cut down to an empty name. "GPASM.EXE" is
    // tried as "GPASM", which can in turn match an entry gpasm.
    if (path.size() > 4) {
        std::string ext = LowerCase(path.substr(path.size() - 4));
        if (ext == ".exe") {
            found = Resolve(path.substr(0, path.size() - 4));
            if (!found.empty()) return found;
        }
    }
    return path;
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
    // Other errors end here with rename's errno still standing for the caller.
    if (errno != EXDEV) return false;
    // The work directory may lie on another file system than the input:
    // the file is written beside its target and renamed there.
    std::string bytes;
    // The source is removed after the copy has been saved, so a failed copy leaves it where it
    // was.
    if (!ReadWholeFile(source, bytes) || !SaveTextFile(target, bytes)) return false;
    ::unlink(source.c_str());
    return true;
}

// Adds read and write for the owner and keeps the other mode bits; a file that is not there is
// passed over.
void MakeWritable(const std::string& path) {
    std::string native = NativePath(path);
    struct stat st;
    if (::stat(native.c_str(), &st) == 0)
        ::chmod(native.c_str(), st.st_mode | S_IRUSR | S_IWUSR);
}

namespace {

// Letters and digits for the name of a new file, from the system's random
// source, else from the clock and a count: the exclusive creation keeps the
// name unique whatever it is, chance only spares retries.
std::string RandomName(size_t length) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned long count = 0;
    unsigned char bytes[16] = {};
    // GRND_NONBLOCK makes the call fail rather than wait when the random source is not ready yet;
    // the mix below then takes over, and the count makes it differ between two calls in the same
    // second.
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        const unsigned long mix = static_cast<unsigned long>(std::time(nullptr)) * 1000003ul +
                                  static_cast<unsigned long>(::getpid()) * 131ul + ++count;
        std::memcpy(bytes, &mix, sizeof mix);
    }
    std::string name;
    // The remainder picks one of the 62 characters: a byte of 65 gives index 3, `d`. A name is at
    // most 16 characters long, one for each byte.
    for (size_t i = 0; i < length && i < sizeof bytes; ++i) name += kChars[bytes[i] % (sizeof kChars - 1)];
    return name;
}

// A file name stays within the 255 bytes a directory entry holds.
const size_t kLongestTemporaryStem = 200;
const int kCreateAttempts = 100;

}  // namespace

int CreateFileBeside(const std::string& target, std::string& temporary) {
    const size_t slash = target.find_last_of(PathDelimiter);
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // For "out/prog.hex" the temporary is "out/.prog.hex." and eight random characters. The
    // longest name is 1 + 200 + 1 + 8 = 210 bytes.
    const std::string stem = "." + ExtractFileName(target).substr(0, kLongestTemporaryStem) + ".";
    for (int attempt = 0; attempt < kCreateAttempts; ++attempt) {
        temporary = dir + stem + RandomName(8);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        // A name already taken is worth another try with new characters; other errors, such as a
        // missing directory, would only repeat.
        if (errno != EEXIST) break;
    }
    temporary.clear();
    return -1;
}

static size_t LastSeparator(const std::string& path) {
    return path.find_last_of(PathDelimiter);
}

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
    size_t sep = LastSeparator(path);
    size_t dot = path.find_last_of('.');
    // A dot before the last separator belongs to a directory: "lib.d/main" with ".asm" becomes
    // "lib.d/main.asm", not "lib.asm".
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

std::string MakeWorkDirectory(std::string* problem) {
    std::vector<std::string> places;
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) places.push_back(tmp);
    places.push_back("/tmp");
    std::string why;
    for (const std::string& place : places) {
        std::string pattern = place + "/kvc.XXXXXX";
        // mkdtemp writes the name it chose over the X's in place, so `pattern` is then the
        // finished path. The directory is open to its owner alone.
        if (::mkdtemp(pattern.data())) return pattern;
        why += (why.empty() ? "" : "; ") + place + ": " + std::strerror(errno);
    }
    if (problem) *problem = "cannot make a work directory (" + why + ")";
    return "";
}

// Takes nothing from the heap: it runs after a compile ran out of memory
// too, when a directory stream's buffer can no longer be had.
static bool RemoveTree(int parent, const char* name) {
    // Removing the name as a file comes first: a link goes itself, and its target is never
    // entered. Linux answers EISDIR for a real directory, which leads on to the descent below.
    if (::unlinkat(parent, name, 0) == 0) return true;
    if (errno != EISDIR) return false;
    // Children are reached through this descriptor rather than by a joined path, which would need
    // memory. O_NOFOLLOW refuses a link that took the directory's place meanwhile.
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    alignas(8) char entries[4096];
    // The entries removed are gone from the next read: read from the start
    // again while a read removed something.
    for (bool removed = true; removed;) {
        // Each further pass needs a removal in the one before, so an entry that cannot be removed
        // does not keep the loop running.
        removed = false;
        ::lseek(fd, 0, SEEK_SET);
        ssize_t got;
        while ((got = ::getdents64(fd, entries, sizeof entries)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(entries + at);
                // Records differ in length, so the step comes from the record itself.
                at += entry->d_reclen;
                const char* child = entry->d_name;
                if (std::strcmp(child, ".") != 0 && std::strcmp(child, "..") != 0) removed |= RemoveTree(fd, child);
            }
        }
    }
    ::close(fd);
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

void RemoveWorkDirectory(const std::string& dir) {
    if (dir.empty()) return;
    RemoveTree(AT_FDCWD, dir.c_str());
}

void DeleteFilesAsNamed(const std::vector<std::string>& paths) noexcept {
    for (const std::string& path : paths) ::unlink(path.c_str());
}

std::string NonRegularKind(const std::string& path) {
    struct stat st;
    if (::stat(NativePath(path).c_str(), &st) != 0 || S_ISREG(st.st_mode)) return "";
    if (S_ISDIR(st.st_mode)) return "a directory";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISCHR(st.st_mode)) return "a character device";
    if (S_ISBLK(st.st_mode)) return "a block device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "not a regular file";
}

std::string UnreadableReason(const std::string& path) {
    // The kind is asked before the open: opening a FIFO for reading would wait for a writer, and
    // opening a directory would succeed though its bytes cannot be read.
    const std::string kind = NonRegularKind(path);
    if (!kind.empty()) return "it is " + kind;
    const int fd = ::open(NativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    ::close(fd);
    return "";
}

int CheckWritableFolder(const std::string& beside) {
    // Making a real file also shows what permission bits do not, such as a read-only file system.
    std::string probe;
    const int fd = CreateFileBeside(beside, probe);
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return 0;
}
