// Files written beside a user's files: through a new file made exclusively
// in the same directory and renamed into place, so that a link planted at
// the name is replaced rather than followed, a directory of that name is a
// clear failure, and no temporary is left behind. The private work
// directory, and the names put into generated lines.
#include "platform/paths.h"
#include "platform/text_list.h"
#include "support/test_support.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace file_safety_test {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool IsLink(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// What stands at the target's name before the file is written there.
enum class Planted { Nothing, File, LinkToVictim, DanglingLink, Directory };

}  // namespace

TEST(FileSafety, WritingBesideOtherFiles) {
    const struct {
        const char* what;
        Planted planted;
        bool written;
    } cases[] = {
        {"a new name", Planted::Nothing, true},
        {"an earlier file", Planted::File, true},
        {"a link to the user's file", Planted::LinkToVictim, true},
        {"a link to nowhere", Planted::DanglingLink, true},
        {"a directory", Planted::Directory, false},
    };
    // Saved in place, moved from a work directory, and moved from one on
    // another file system (/dev/shm), which copies the file beside its
    // target first.
    for (const auto& c : cases) {
        for (int way = 0; way < 3; ++way) {
            const std::string what = std::string(c.what) + (way == 0 ? ", saved" : way == 1 ? ", moved" : ", moved across");
            TempDir dir;
            const std::string target = dir / "prog.QRE", victim = dir / "victim.txt";
            WriteFile(victim, "the user's");
            switch (c.planted) {
            case Planted::Nothing: break;
            case Planted::File: WriteFile(target, "earlier"); break;
            case Planted::LinkToVictim: fs::create_symlink(victim, target); break;
            case Planted::DanglingLink: fs::create_symlink(dir / "nowhere", target); break;
            case Planted::Directory: fs::create_directory(target); break;
            }
            errno = 0;
            bool ok;
            if (way == 0) {
                ok = SaveTextList(target, {"new"});
            } else {
                std::string work = (way == 1 ? dir.path() : std::string("/dev/shm")) + "/work.XXXXXX";
                ASSERT_TRUE(::mkdtemp(work.data()));
                WriteFile(work + "/ASL.QRE", "new\n");
                ok = RenameFile(work + "/ASL.QRE", target);
                fs::remove_all(work);
            }
            EXPECT_EQ(ok, c.written) << what;
            EXPECT_EQ(ReadFile(victim), "the user's") << what;
            if (c.written) {
                EXPECT_FALSE(IsLink(target)) << what;
                EXPECT_EQ(ReadFile(target), "new\n") << what;
            } else {
                EXPECT_EQ(errno, EISDIR) << what;
                EXPECT_TRUE(fs::is_directory(target)) << what;
            }
            // No temporary stays beside the target, whatever happened.
            EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"prog.QRE", "victim.txt"})) << what;
        }
    }
}

// Every temporary gets a name of its own, in the target's directory, made
// exclusively: many writers of one name never meet.
TEST(FileSafety, TemporariesAreNewFilesBesideTheirTarget) {
    TempDir dir;
    std::set<std::string> names;
    std::vector<int> fds;
    for (int i = 0; i < 50; ++i) {
        std::string temporary;
        const int fd = CreateFileBeside(dir / "prog.hex", temporary);
        ASSERT_GE(fd, 0);
        fds.push_back(fd);
        EXPECT_EQ(ExtractFileDir(temporary), dir.path());
        EXPECT_NE(temporary, dir / "prog.hex");
        names.insert(temporary);
    }
    for (int fd : fds) ::close(fd);
    EXPECT_EQ(names.size(), 50u);
    std::string temporary;
    EXPECT_LT(CreateFileBeside(dir / "no/such/dir/prog.hex", temporary), 0);
    EXPECT_EQ(errno, ENOENT);
    // A name longer than a directory entry takes still gives a temporary.
    EXPECT_GE(CreateFileBeside(dir / std::string(250, 'x'), temporary), 0);
}

// The work directory is always one this process made: under $TMPDIR when
// that can take it, else under /tmp. A `\\` or a `"` in $TMPDIR is part of a
// Linux name.
TEST(FileSafety, PrivateWorkDirectory) {
    TempDir dir;
    WriteFile(dir / "a file", "");
    fs::create_directory(dir / "back\\slash \"quoted\"");
    const struct {
        std::string tmpdir;
        std::string parent;  // where the work directory is made
    } cases[] = {
        {dir.path(), dir.path()},
        {dir / "back\\slash \"quoted\"", dir / "back\\slash \"quoted\""},
        {dir / "missing", "/tmp"},
        {dir / "a file", "/tmp"},
        {"", "/tmp"},
    };
    const char* saved = std::getenv("TMPDIR");
    const std::string before = saved ? saved : "";
    for (const auto& c : cases) {
        ::setenv("TMPDIR", c.tmpdir.c_str(), 1);
        const std::string work = MakeWorkDirectory();
        ASSERT_FALSE(work.empty()) << c.tmpdir;
        EXPECT_EQ(ExtractFileDir(work), c.parent) << c.tmpdir;
        EXPECT_TRUE(fs::is_directory(work)) << c.tmpdir;
        EXPECT_EQ(fs::status(work).permissions() & fs::perms::all, fs::perms::owner_all) << c.tmpdir;
        RemoveWorkDirectory(work);
        EXPECT_FALSE(Exists(work)) << c.tmpdir;
    }
    if (saved) ::setenv("TMPDIR", before.c_str(), 1);
    else ::unsetenv("TMPDIR");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a file", "back\\slash \"quoted\""}));
}

TEST(FileSafety, ControlCharactersInGeneratedLines) {
    const struct {
        std::string text, printable;
    } cases[] = {
        {"prog.BAS", "prog.BAS"},
        {"y\n org 0x7000\n;.BAS", "y\\x0A org 0x7000\\x0A;.BAS"},
        {"a\rb\x1b[2J\x7f", "a\\x0Db\\x1B[2J\\x7F"},
        {"tab\tand \xE9", "tab\tand \xE9"},  // a TAB and Latin-1 letters stay
        {std::string("nul\0", 4), "nul\\x00"},
    };
    for (const auto& c : cases) EXPECT_EQ(PrintableText(c.text), c.printable) << c.printable;
}

}  // namespace file_safety_test
