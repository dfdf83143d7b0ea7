// The Linux layer: command-line splitting, ini files, paths, processes,
// the front-end channel and MD5.
#include "platform/application.h"
#include "platform/ini_file.h"
#include "platform/md5.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/text_list.h"
#include "platform/window_messages.h"
#include "support/test_support.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace platform_test {

using Args = std::vector<std::string>;

// The strings are C++ literals, so one backslash of the command line is written as two and a quote
// as backslash-quote. The fifth case is really a, two backslashes, quote, b, blank, c, quote: the
// pair gives one backslash, and the quote then opens a group that keeps the blank inside the
// single argument.
TEST(SplitCommandLine, FollowsTheWindowsRules) {
    struct Case {
        const char* line;
        Args args;
    } cases[] = {
        {"", {}},
        {" /e+ /l+ \"C:\\dir name\\ASL.QMA\"", {"/e+", "/l+", "C:\\dir name\\ASL.QMA"}},
        {"a\tb  c", {"a", "b", "c"}},
        {"\"a\\\"b\"", {"a\"b"}},          // \" is a literal quote
        {"a\\\\\"b c\"", {"a\\b c"}},      // 2n backslashes + quote: n backslashes, grouping
        {"a\\\\\\\"b", {"a\\\"b"}},        // 2n+1: n backslashes and a literal quote
        {"a\\b\\\\c", {"a\\b\\\\c"}},      // backslashes without a quote stay
        {"\"\"", {""}},                     // an empty quoted argument
        {"\"a\"\"b\"", {"a\"b"}},           // "" inside quotes
    };
    for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

TEST(IniFile, ReadsSectionsAndKeysIgnoringCase) {
    IniFile ini;
    // The text mixes what the reader must cope with: a comment, blanks around the equals sign, an
    // indented key, a quoted value with a blank after it, and show_var twice in different case.
    ini.LoadText("; comment\n[Options]\nShow_Var = 0\nflag=5\nbad=x1\n  spaced = \"a b\" \n"
                 "show_var=9\n[MPASM]\nexe=mpasmx.exe\n");
    // The default differs from the stored value in these integer lookups, so a lookup that wrongly
    // falls back shows up. Here 0 comes from the file, 1 would be the default and 9 the later
    // duplicate.
    EXPECT_EQ(ini.ReadInteger("OPTIONS", "show_var", 1), 0);  // the first one counts
    EXPECT_EQ(ini.ReadInteger("options", "FLAG", 0), 5);
    EXPECT_EQ(ini.ReadInteger("options", "bad", 7), 7);       // not a number: default
    EXPECT_EQ(ini.ReadInteger("options", "missing", 3), 3);
    // The blanks around the value and its quotes go, while the blank between them stays.
    EXPECT_EQ(ini.ReadString("options", "spaced", ""), "a b");
    EXPECT_EQ(ini.ReadString("mpasm", "EXE", ""), "mpasmx.exe");
    EXPECT_TRUE(ini.HasSection("Mpasm"));
}

// Hexadecimal is taken as a 32-bit pattern, decimal as a signed value. So $FFFFFFFF gives -1,
// while 2147483648, one above the largest int, is refused. $100000000 needs 33 bits and fails too.
TEST(IniFile, IntegerForms) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {{"12", true, 12},   {"-3", true, -3}, {"$1F", true, 31}, {"0x10", true, 16},
                 {"", false, 0},     {"1.5", false, 0}, {"$", false, 0},  {"99999999999", false, 0},
                 {"$FFFFFFFF", true, -1}, {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN},
                 {"-$80000000", false, 0}, {"$100000000", false, 0}};
    for (const Case& c : cases) {
        int value = 0;
        EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << c.text;
        // On failure only the return value is checked; the table's 0 is a filler and says nothing
        // about what is left in the variable.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// The same rules one size up: $FFFFFFFF now fits as the positive 4294967295, and it takes sixteen
// F digits to reach -1. Blanks around the number are accepted, trailing letters are not.
TEST(IniFile, Integer64Forms) {
    struct Case {
        const char* text;
        bool ok;
        int64_t value;
    } cases[] = {{"4294967296", true, 4294967296},     {"-9223372036854775808", true, INT64_MIN},
                 {"9223372036854775808", false, 0},   {"$FFFFFFFF", true, 4294967295},
                 {"$FFFFFFFFFFFFFFFF", true, -1},     {"0x10000000000000000", false, 0},
                 {" -12 ", true, -12},                {"12a", false, 0}};
    for (const Case& c : cases) {
        int64_t value = 0;
        EXPECT_EQ(TryStrToInt64(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(TextList, SplitsAtEveryLineEndAndStopsAtNul) {
    TextList list;
    const char text[] = "a\r\nb\rc\nd\n\ne\0f";
    // The size leaves out only the literal's own terminator, so the NUL before f is part of the
    // input and has to end the split there.
    SetTextFromBuffer(list, text, sizeof text - 1);
    // CR LF counts as one line end, a lone CR or LF as one each, and the two LF after d give the
    // empty line.
    EXPECT_EQ(list, (TextList{"a", "b", "c", "d", "", "e"}));
    // The list is reused without clearing, so this also checks that old lines are replaced. A line
    // end at the very end opens no further line.
    SetTextFromBuffer(list, "x\n", 2);
    EXPECT_EQ(list, TextList{"x"});
    SetTextFromBuffer(list, "", 0);
    EXPECT_TRUE(list.empty());
}

TEST(TextList, ViewsSplitAsTheListDoes) {
    // The length 14 covers the literal's 13 characters and its terminator; the extra NUL has no
    // effect because the split ends at the earlier one. The text is a named string because views
    // own no characters and need it to stay alive.
    const std::string text("a\r\nb\rc\nd\n\ne\0f", 14);
    const std::vector<std::string_view> views = SplitLines(text);
    EXPECT_EQ(TextList(views.begin(), views.end()), (TextList{"a", "b", "c", "d", "", "e"}));
    EXPECT_TRUE(SplitLines("").empty());
    EXPECT_EQ(SplitLines("\n").size(), 1u);
}

// Every text of up to six characters from a, CR, LF and NUL, and longer
// random ones: the last lines are the tail of all lines.
TEST(TextList, LastLinesAreTheTailOfAllLines) {
    const char kChars[] = {'a', '\r', '\n', '\0'};
    std::vector<std::string> texts;
    for (size_t length = 0; length <= 6; ++length) {
        size_t combinations = 1;
        for (size_t k = 0; k < length; ++k) combinations *= 4;
        // n is read as a number in base 4 whose lowest digit picks the first character. For length
        // 2, n = 6 gives digits 2 and 1, so the text is LF CR.
        for (size_t n = 0; n < combinations; ++n) {
            std::string text;
            for (size_t k = 0, rest = n; k < length; ++k, rest /= 4) text += kChars[rest % 4];
            texts.push_back(text);
        }
    }
    // The fixed seed gives the same texts in each run, so a failure can be repeated. The
    // arithmetic is unsigned and may wrap.
    uint32_t seed = 12345;
    for (int t = 0; t < 300; ++t) {
        std::string text;
        for (int k = 0; k < 40; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Four of the six characters are CR or LF, so adjacent line ends and empty lines come
            // up often.
            text += "ab\r\n\n\r"[(seed >> 16) % 6];
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const LineViews all = SplitLines(text);
        // The count runs from no lines to one more than there are, which covers both ends of the
        // range.
        for (size_t count = 0; count <= all.size() + 1; ++count) {
            const size_t first = all.size() > count ? all.size() - count : 0;
            EXPECT_EQ(LastLines(text, count), LineViews(all.begin() + static_cast<std::ptrdiff_t>(first), all.end()))
                << "text of " << text.size() << " characters, " << count << " lines";
        }
    }
}

TEST(TextList, SavedAndReadWhole) {
    TempDir dir;
    ASSERT_TRUE(SaveTextList(dir / "x.txt", {"one", "", "three"}, "\r\n"));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(dir / "x.txt", bytes));
    // The given line end follows each line, the last and the empty one included.
    EXPECT_EQ(bytes, "one\r\n\r\nthree\r\n");
    EXPECT_FALSE(Exists(dir / "x.txt.part"));
    EXPECT_FALSE(ReadWholeFile(dir / "none.txt", bytes));
    EXPECT_FALSE(SaveTextList(dir / "no/such/dir.txt", {"x"}));
}

// Every character, alone among ASCII and among other characters of its
// own, at every place of eight-character groups and of the tail after them.
TEST(TextList, UpperCaseOfEveryCharacter) {
    // A separate, plain model of the mapping, against which UpperCase is compared. It moves the
    // accented range down by 32 except 0xF7, takes three characters down by 16 (0x9A to 0x8A), and
    // maps 0xFF to 0x9F.
    auto upper = [](unsigned char c) -> char {
        if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 32);
        if (c == 0x9A || c == 0x9C || c == 0x9E) return static_cast<char>(c - 16);
        if (c == 0xFF) return static_cast<char>(0x9F);
        return static_cast<char>(c);
    };
    for (int c = 1; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        for (size_t at = 0; at < 19; ++at) {
            // The 18 characters include the direct neighbours of the letter ranges (@ and [, ` and
            // {), where an off-by-one in a range test would show. With the inserted one there are
            // 19: two groups of eight and a tail of three, hence the 19 places.
            std::string text = "xyz@[`{AZaz 09-_~.";
            text.insert(at, 1, ch);
            std::string expected;
            // The cast matters where char is signed: 0xE9 would otherwise be negative and miss the
            // range tests.
            for (char t : text) expected += upper(static_cast<unsigned char>(t));
            EXPECT_EQ(UpperCase(text), expected) << c << " at " << at;
        }
        EXPECT_EQ(UpperCase(std::string(21, ch)), std::string(21, upper(static_cast<unsigned char>(c)))) << c;
    }
}

TEST(TextList, SameUpperCaseComparesAsUpperCaseDoes) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"loop", "LOOP", true}, {"Lo_1", "lO_1", true}, {"\xE9t\xE9", "\xC9T\xC9", true}, {"", "", true},
        {"loop", "LOOPS", false}, {"loop", "l00p", false}, {"a", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SameUpperCase(c.a, c.b), c.same) << c.a << " " << c.b;
        // This ties the comparison to UpperCase itself, so a change made to only one of the two
        // shows up here.
        EXPECT_EQ(SameUpperCase(c.a, c.b), UpperCase(c.a) == UpperCase(c.b)) << c.a << " " << c.b;
    }
}

// SOURCE_DATE_EPOCH stands for the time of the run, read as UTC; a value
// that is not a number of seconds is ignored.
TEST(Application, DateOfTheSourceWhenGiven) {
    ::setenv("SOURCE_DATE_EPOCH", "86399", 1);
    // 86399 is the last second of that day in UTC; a time zone ahead of UTC would already give the
    // next day.
    EXPECT_EQ(ShortDateText(), "1970-01-01");
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    EXPECT_EQ(ShortDateText(), "2023-11-14");
    ::setenv("SOURCE_DATE_EPOCH", "soon", 1);
    EXPECT_FALSE(SourceDate().has_value());
    ::unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_FALSE(SourceDate().has_value());
    // With the variable unset the date depends on the day of the run, so only the length of a
    // yyyy-mm-dd text can be checked.
    EXPECT_EQ(ShortDateText().size(), 10u);
}

TEST(Paths, MapWindowsNamesOntoTheDisk) {
    TempDir dir;
    WriteFile(dir / "p18f4520.inc", "x");
    WriteFile(dir / "tool", "x");
    EXPECT_EQ(NativePath(dir / "P18F4520.INC"), dir / "p18f4520.inc");  // case fallback
    EXPECT_EQ(NativePath(dir / "tool.exe"), dir / "tool");               // .exe fallback
    // Both fallbacks are needed together: the extension is dropped and the case ignored.
    EXPECT_EQ(NativePath(dir / "TOOL.EXE"), dir / "tool");
    EXPECT_TRUE(FileExists(dir.path() + "//P18F4520.INC"));  // repeated separators are harmless
    EXPECT_FALSE(FileExists(dir / "missing"));
    // Only a path of the settings is written with `\`; a Linux name keeps it.
    EXPECT_EQ(SettingsPath(dir.path() + "\\inc\\p18f4520.inc"), dir / "inc/p18f4520.inc");
    // Here the backslash joins the directory's name and the file's into one long name, which does
    // not exist.
    EXPECT_FALSE(FileExists(dir.path() + "\\p18f4520.inc"));
    WriteFile(dir / "back\\slash.imc", "x");
    EXPECT_EQ(NativePath(dir / "back\\slash.imc"), dir / "back\\slash.imc");
}

TEST(Paths, FileNameParts) {
    EXPECT_EQ(ChangeFileExt("d/x.dat", ".IMC"), "d/x.IMC");
    // The dot belongs to the directory, so the extension is appended to x.
    EXPECT_EQ(ChangeFileExt("d.dir/x", ".QRE"), "d.dir/x.QRE");
    EXPECT_EQ(ChangeFileExt("a.b.c", ".asm"), "a.b.asm");
    EXPECT_EQ(ChangeFileExt("d.x\\y", ".QRE"), "d.QRE");  // a backslash is part of the name
    EXPECT_EQ(ExtractFileDir("/a/b/c.qma"), "/a/b");
    EXPECT_EQ(ExtractFileDir("/a/b\\c.qma"), "/a");
    EXPECT_EQ(ExtractFileName("/a/b\\c.qma"), "b\\c.qma");
    EXPECT_EQ(ExtractFileDir("c.qma"), "");
}

TEST(Paths, RenameAcrossDirectoriesAndWorkDirectory) {
    std::string work = MakeWorkDirectory();
    ASSERT_FALSE(work.empty());
    TempDir dir;
    WriteFile(work + "/ASL.LST", "listing");
    // The source is asked for in lower case although the file is ASL.LST, so the rename has to
    // find the name on disk regardless of case.
    EXPECT_TRUE(RenameFile(work + "/asl.lst", dir / "x.lst"));
    EXPECT_EQ(ReadFile(dir / "x.lst"), "listing");
    RemoveWorkDirectory(work);
    EXPECT_FALSE(Exists(work));
}

TEST(Process, RunsWithoutAShellAndReportsMissingPrograms) {
    ProcessResult missing = RunProcess("/nonexistent/mpasmx.exe", {"/q", "x"});
    EXPECT_FALSE(missing.started);
    TempDir dir;
    // Each argument reaches the program as it stands: blanks and quotes too.
    ProcessResult run = RunProcess("/bin/sh", {"-c", "echo \"$0|$1\" > '" + dir.path() + "/out'; exit 3", "a b", "\"c\""});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 3);
    // After -c and the script, sh takes the next argument as $0 and the one after as $1. The blank
    // in the first and the quotes in the second would be lost if a shell split the line again.
    EXPECT_EQ(ReadFile(dir / "out"), "a b|\"c\"\n");
}

TEST(Registry, ReadsTheIniStandIn) {
    TempDir dir;
    ::mkdir((dir / "DorvantelUK").c_str(), 0700);
    WriteFile(dir / "DorvantelUK/registry.ini",
              "[Software\\DorvantelUK\\QuillmereIDE\\Compiler\\]\nPath=/opt/inc\n");
    ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    std::string value = "unchanged";
    EXPECT_TRUE(ReadRegistryString("Software\\DorvantelUK\\QuillmereIDE\\Compiler\\", "Path", value));
    EXPECT_EQ(value, "/opt/inc");
    value = "unchanged";
    EXPECT_FALSE(ReadRegistryString("Software\\Other\\", "Path", value));
    // A failed lookup leaves the caller's variable as it was, so a default can be put there
    // beforehand.
    EXPECT_EQ(value, "unchanged");
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(WindowMessages, OneLinePerMessageAndTheAnswerAsResult) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    uint32_t notify = RegisterWindowMessageA("QM_Notify_27092005");
    EXPECT_GE(notify, 0xC000u);
    // Registering the same name again must give the same number.
    EXPECT_EQ(notify, RegisterWindowMessageA("QM_Notify_27092005"));
    std::string received;
    // The front end needs a thread of its own because SendMessageA waits for the answer; on one
    // thread it would wait for a reply nobody sends.
    std::thread frontEnd([&] {
        for (const char* answer : {"42\n", "yes\n"}) {
            char c;
            while (::read(fds[1], &c, 1) == 1 && c != '\n') received += c;
            // A failed ASSERT inside the lambda returns from the lambda only, which ends the
            // thread and not the test.
            ASSERT_EQ(::write(fds[1], answer, std::strlen(answer)), static_cast<ssize_t>(std::strlen(answer)));
        }
    });
    EXPECT_EQ(SendMessageA(fds[0], notify, 128, 0), 42);
    EXPECT_EQ(SendMessageA(fds[0], notify, 129, 0), 0);  // an answer that is no number
    // The join comes before the check because the thread fills the string without a lock. Its
    // reader drops each newline, so the two messages stand directly together.
    frontEnd.join();
    EXPECT_EQ(received, "QM_Notify_27092005 128 0QM_Notify_27092005 129 0");

    ::close(fds[1]);  // a closed front end: 0 at once, no SIGPIPE
    EXPECT_EQ(SendMessageA(fds[0], notify, 130, 0), 0);
    ::close(fds[0]);
    EXPECT_EQ(SendMessageA(fds[0], notify, 130, 0), 0);  // not open
    EXPECT_EQ(SendMessageA(1, notify, 2, 0), 0);          // stdout is no window
}

TEST(Md5, DigestOfAKnownText) {
    Md5 md5;
    md5.Update("abc", 3);
    Md5Digest d = md5.Final();
    char hex[33];
    // Each call writes two digits and a NUL, which the next call overwrites. The last starts at
    // offset 30 and ends at 32, just filling the 33 characters.
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", d[i]);
    EXPECT_STREQ(hex, "900150983cd24fb0d6963f7d28e17f72");
}

}  // namespace platform_test
