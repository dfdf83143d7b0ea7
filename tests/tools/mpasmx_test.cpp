// The assembler adapter: gpasm under the compiler's assembler switches, with
// the error file and listing in the forms the compiler reads back.
#include "support/run_program.h"
#include "support/test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace mpasmx_test {

namespace {

const std::string kMpasmx = std::string(KVC_BINARY_DIR) + "/mpasmx";
const char* const kHeader = " LIST\n processor PIC18F4520\n radix DEC\nWREG EQU 0xFE8\n    org 0\n";

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

ProgramOutput Assemble(const std::string& switches, const std::string& source) {
    std::vector<std::string> argv{kMpasmx};
    for (const std::string& w : Words(switches)) argv.push_back(w);
    argv.push_back(source);
    return RunProgram(argv);
}

// The lines of a file whose name is taken as it stands (the tests' own
// reader takes `\` for a separator).
std::vector<std::string> LinesOf(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool AnyLineHas(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

bool HasErrorLine(const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
        if (l.size() >= 2 && (l[0] == 'E' || l[0] == 'e') && (l[1] == 'R' || l[1] == 'r')) return true;
    return false;
}

// What every listing the compiler reads must hold to.
void ExpectReadableListing(const std::vector<std::string>& lst, const std::string& name) {
    ASSERT_FALSE(lst.empty()) << name;
    EXPECT_EQ(lst[0].rfind("\fgpasm-", 0), 0u) << name << ": first page header";
    for (const std::string& l : lst) {
        EXPECT_FALSE(l.rfind("Warning[", 0) == 0 || l.rfind("Message[", 0) == 0) << name << ": " << l;
        EXPECT_NE(l.rfind(std::string(28, ' '), 0), 0u) << name << ": a wrapped line is left: " << l;
        if (l.find("gpasm-") != std::string::npos) {
            EXPECT_EQ(l[0], '\f') << name << ": " << l;
        }
    }
}

// The count after a summary label, read as the compiler reads it (from two
// characters after the colon); -1 when there is no such line.
long ListedFigure(const std::vector<std::string>& lst, const std::string& label) {
    for (const std::string& l : lst)
        if (l.rfind(label, 0) == 0) return std::stol(l.substr(l.find(':') + 2));
    return -1;
}

long ListedBytes(const std::vector<std::string>& lst) { return ListedFigure(lst, "Program Memory Bytes Used:"); }

// The program memory of the PIC18F4520 the sources name.
const long kCodeArea = 32768;

struct AdapterCase {
    const char* name;
    std::string body;
    const char* switches;
    int exitStatus;
    bool errorLine;                     // the error file reports an error
    std::vector<std::string> errHas;    // texts the error file holds
    std::vector<std::string> lstHas;    // texts some listing line holds
    std::vector<std::string> lstLacks;  // texts no listing line holds
    long programBytes;                  // -1: not checked
};

const std::string kLongComment(600, 'x');

const AdapterCase kCases[] = {
    {"clean", "Start\n    movlw 5\n    movwf WREG,0\n    END\n", "/e+ /l+ /x- /w2 /c- /m+ /q /s", 0, false,
     {}, {"    movlw 5"}, {}, 4},
    {"warning only", "    movlw 300\n    END\n", "/e+ /w0", 0, false,
     {"Warning[202]"}, {"    movlw 300"}, {"Warning[", "Argument out of range"}, 2},
    {"warnings hidden at /w2", "    movlw 300\n    END\n", "/e+ /w2", 0, false,
     {}, {}, {}, 2},
    {"error", "    goto Nowhere\n    END\n", "/e+ /w2 /c-", 1, true,
     {"Error[113]", "Nowhere"}, {"goto Nowhere"}, {}, -1},
    {"wrapped long line", "    nop ; " + kLongComment + " end\n    END\n", "/e+ /w2", 0, false,
     {}, {"    nop ; " + kLongComment + " end"}, {}, 2},
    // Macros are expanded into the listing as the source's EXPAND and
    // NOEXPAND ask.
    {"macro", "twice macro v\n    movlw v\n    movwf WREG,0\n    endm\n    twice 7\n    END\n", "/e+ /m+ /w2", 0, false,
     {}, {"    twice 7", "movlw 7"}, {}, 4},
    {"macro not expanded", "twice macro v\n    movlw v\n    endm\n    noexpand\n    twice 7\n    END\n", "/e+ /m+ /w2", 0,
     false, {}, {"    twice 7"}, {"movlw 7"}, 2},
    // The full listing shows every line assembled, whatever the source says.
    {"full listing",
     "twice macro v\n    movlw v\n    movwf WREG,0\n    endm\n    noexpand\n    nolist\n    twice 7\n"
     "    movlw 9\n    list\n    END\n",
     "/e+ /m+ /w2 --full-listing", 0, false, {}, {"    twice 7", "movlw 7", "    movlw 9"}, {}, 6},
    {"listing as the source says", "    nolist\n    movlw 9\n    list\n    movlw 8\n    END\n", "/e+ /w2", 0, false,
     {}, {"    movlw 8"}, {"movlw 9"}, 4},
    {"mixed-case labels ignoring case", "MyLabel\n    bra mylabel\n    END\n", "/e+ /w2 /c-", 0, false,
     {}, {"MYLABEL "}, {"MyLabel "}, 2},
    {"mixed-case labels with case", "MyLabel\n    bra mylabel\n    END\n", "/e+ /w2 /c+", 1, true,
     {"mylabel"}, {"MyLabel "}, {}, -1},
    // Configuration bytes are not code; EEPROM bytes count rounded up to an
    // even number, as the compiler subtracts them.
    {"configuration and EEPROM data",
     "    nop\n CONFIG WDT = OFF\n CONFIG LVP = OFF\n    org 0xF00000\n    de 1,2,3\n    END\n", "/e+ /w2", 0, false,
     {}, {}, {}, 2 + 4},
};

class MpasmxTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string Source() const { return dir / "prog.asm"; }
    std::vector<std::string> Err() const { return ReadLines(dir / "prog.ERR"); }
    std::vector<std::string> Lst() const { return ReadLines(dir / "prog.LST"); }
};

}  // namespace

TEST_F(MpasmxTest, SourcesToErrorFileAndListing) {
    for (const AdapterCase& c : kCases) {
        WriteFile(Source(), kHeader + c.body);
        ProgramOutput out = Assemble(c.switches, Source());
        EXPECT_EQ(out.exitStatus, c.exitStatus) << c.name << "\n" << out.err;

        ASSERT_TRUE(Exists(dir / "prog.ERR")) << c.name;
        EXPECT_FALSE(Exists(dir / "prog.err")) << c.name;
        std::vector<std::string> err = Err();
        ASSERT_FALSE(err.empty()) << c.name;
        EXPECT_EQ(err[0].rfind("Message[000]", 0), 0u) << c.name << ": " << err[0];
        EXPECT_EQ(HasErrorLine(err), c.errorLine) << c.name;
        for (const std::string& text : c.errHas) EXPECT_TRUE(AnyLineHas(err, text)) << c.name << ": " << text;

        ASSERT_TRUE(Exists(dir / "prog.LST")) << c.name;
        EXPECT_FALSE(Exists(dir / "prog.lst")) << c.name;
        std::vector<std::string> lst = Lst();
        ExpectReadableListing(lst, c.name);
        for (const std::string& text : c.lstHas) EXPECT_TRUE(AnyLineHas(lst, text)) << c.name << ": " << text;
        for (const std::string& text : c.lstLacks) EXPECT_FALSE(AnyLineHas(lst, text)) << c.name << ": " << text;
        if (c.programBytes >= 0) {
            EXPECT_EQ(ListedBytes(lst), c.programBytes) << c.name;
            // Bytes free are what the part holds beyond the bytes used.
            EXPECT_EQ(ListedFigure(lst, "Program Memory Bytes Free:"), kCodeArea - c.programBytes) << c.name;
        }
        EXPECT_EQ(Exists(dir / "prog.hex"), c.exitStatus == 0) << c.name;
    }
}

// Page headers name the source without its directory, and with
// SOURCE_DATE_EPOCH they carry its date in the columns of gpasm's own, so
// that the same source gives the same listing wherever and whenever.
TEST_F(MpasmxTest, PageHeadersNameTheSourceAndTakeTheSourceDate) {
    std::string body;
    for (int i = 0; i < 150; ++i) body += "    nop\n";  // pages enough
    WriteFile(Source(), kHeader + body + "    END\n");
    std::vector<std::vector<std::string>> headers;
    for (const std::vector<std::string>& env : {std::vector<std::string>{}, {"SOURCE_DATE_EPOCH=31539661"}}) {
        ASSERT_EQ(RunProgram({kMpasmx, "/e+", "/w2", Source()}, env).exitStatus, 0);
        headers.emplace_back();
        for (const std::string& l : Lst())
            if (l.rfind("\fgpasm-", 0) == 0) headers.back().push_back(l);
    }
    ASSERT_GE(headers[0].size(), 3u);
    ASSERT_EQ(headers[1].size(), headers[0].size());
    for (size_t page = 0; page < headers[0].size(); ++page) {
        const std::string& own = headers[0][page];
        const std::string& dated = headers[1][page];
        EXPECT_NE(own.find(" prog.asm "), std::string::npos) << own;
        EXPECT_EQ(own.find(dir.path()), std::string::npos) << own;
        EXPECT_NE(dated.find(" prog.asm   1-1-1971  01:01:01"), std::string::npos) << dated;  // UTC
        EXPECT_EQ(dated.size(), own.size());
        EXPECT_EQ(dated.find("PAGE"), own.find("PAGE"));
        EXPECT_EQ(dated.substr(dated.find("PAGE")), own.substr(own.find("PAGE")));
    }
}

TEST_F(MpasmxTest, WrappedLineKeepsItsSourceColumn) {
    const std::string line = "    movlw 1 ; " + std::string(700, 'y');
    WriteFile(Source(), kHeader + line + "\n    END\n");
    ASSERT_EQ(Assemble("/e+ /w2", Source()).exitStatus, 0);
    bool found = false;
    for (const std::string& l : Lst())
        if (l.size() > 28 && l.substr(28) == line) found = l.rfind("000000 0E01", 0) == 0;
    EXPECT_TRUE(found) << "the joined line with its address and code";
}

TEST_F(MpasmxTest, OldOutputsOfAnyCaseAreRemoved) {
    for (const char* stale : {"prog.HEX", "prog.hex", "prog.Cod", "prog.lst", "prog.err", "prog.ERR"})
        WriteFile(dir / stale, "stale");
    WriteFile(Source(), std::string(kHeader) + "    goto Nowhere\n    END\n");
    EXPECT_EQ(Assemble("/e+ /w2", Source()).exitStatus, 1);
    for (const char* stale : {"prog.HEX", "prog.hex", "prog.Cod", "prog.lst", "prog.err"})
        EXPECT_FALSE(Exists(dir / stale)) << stale;
    EXPECT_NE(ReadFile(dir / "prog.ERR"), "stale");
}

// The compiler passes the source's path as one argument, a Linux path: a
// backslash or a blank in it is part of a name.
TEST_F(MpasmxTest, PathWithBackslashAndBlank) {
    const std::string sub = dir / "back\\slash dir";
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    WriteFile(sub + "/prog.asm", std::string(kHeader) + "    nop\n    END\n");
    EXPECT_EQ(Assemble("/e+ /w2", sub + "/prog.asm").exitStatus, 0);
    EXPECT_TRUE(Exists(sub + "/prog.hex"));
    EXPECT_EQ(ListedBytes(ReadLines(sub + "/prog.LST")), 2);
}

// Run in the source's directory, as a user at the shell would: no argument
// that is not a source may leave a file there (an option once became the
// source "--help" and left "--help.ERR").
TEST_F(MpasmxTest, CommandLines) {
    const struct {
        std::vector<std::string> args;
        int exitStatus;
        const char* out;  // a text on stdout, "" for none
        const char* err;  // a text on stderr, "" for none
    } cases[] = {
        {{}, 2, "", "usage"},
        {{"--help"}, 0, "usage: mpasmx", ""},
        {{"--version"}, 0, "mpasmx V", ""},
        {{"-h"}, 2, "", "-h"},
        {{"--help", "prog.asm"}, 2, "", "--help"},
        {{"/e+", "--help"}, 2, "", "--help"},
        {{"/e+", "--version"}, 2, "", "--version"},
        {{"/e+", "-x", "prog.asm"}, 2, "", "-x"},
        {{"/e+", "/z", "prog.asm"}, 2, "", "/z"},
        {{"/w7", "prog.asm"}, 2, "", "/w7"},
        {{"/e+", "\"\""}, 2, "", "no source"},
        // A source named like an output would be overwritten by it.
        {{"/e+", "prog.lst"}, 2, "", "prog.lst"},
        {{"/e+", "prog.ERR"}, 2, "", "prog.ERR"},
    };
    for (const auto& c : cases) {
        TempDir here;
        WriteFile(here / "prog.asm", std::string(kHeader) + "    nop\n    END\n");
        for (const char* name : {"prog.lst", "prog.ERR"}) WriteFile(here / name, "the user's");
        std::string command = "cd '" + here.path() + "' && exec " + kMpasmx;
        for (const std::string& a : c.args) command += " '" + a + "'";
        const ProgramOutput out = RunProgram({"sh", "-c", command});
        const std::string what = c.args.empty() ? "no arguments" : c.args.back();
        EXPECT_EQ(out.exitStatus, c.exitStatus) << what;
        EXPECT_EQ(out.out.empty(), !*c.out) << what << ": " << out.out;
        EXPECT_NE(out.out.find(c.out), std::string::npos) << what << ": " << out.out;
        EXPECT_EQ(out.err.empty(), !*c.err) << what << ": " << out.err;
        EXPECT_NE(out.err.find(c.err), std::string::npos) << what << ": " << out.err;
        const auto entries = std::distance(std::filesystem::directory_iterator(here.path()), {});
        EXPECT_EQ(entries, 3) << what << ": a file was left beside the source";
        EXPECT_EQ(ReadFile(here / "prog.lst"), "the user's") << what;
    }
}

TEST_F(MpasmxTest, MissingGpasmAndNoErrorFile) {
    WriteFile(Source(), std::string(kHeader) + "    nop\n    END\n");
    TempDir emptyPath;
    ProgramOutput out = RunProgram({kMpasmx, "/e+", Source()}, {"PATH=" + emptyPath.path()});
    EXPECT_EQ(out.exitStatus, 3);
    EXPECT_FALSE(Exists(dir / "prog.ERR"));  // the compiler then reports the failed run

    EXPECT_EQ(Assemble("/e- /w2", Source()).exitStatus, 0);
    EXPECT_FALSE(Exists(dir / "prog.ERR"));
    EXPECT_TRUE(Exists(dir / "prog.LST"));
}

// Linux names hold any character but `/`: the source path reaches gpasm as
// an argument of its own, never split or read as an option, and the
// outputs land beside the source under its own name.
TEST_F(MpasmxTest, SourceNamesWithAnyCharacters) {
    const struct {
        const char* subdirectory;
        const char* name;
    } cases[] = {
        {"with blanks", "my prog.asm"},
        {"it's \"quoted\"", "q\"d.asm"},
        {"back\\slash", "a\\b.asm"},
        {"dash", "-dash.asm"},
        {"dots", "two.dots.asm"},
    };
    for (const auto& c : cases) {
        std::filesystem::create_directories(dir / c.subdirectory);
        const std::string folder = dir / c.subdirectory;
        const std::string source = folder + "/" + c.name;
        const std::string base = source.substr(0, source.rfind('.'));
        WriteFile(source, std::string(kHeader) + "    nop\n    END\n");
        const ProgramOutput out = RunProgram({kMpasmx, "/e+", "/w2", source});
        EXPECT_EQ(out.exitStatus, 0) << source << "\n" << out.err;
        EXPECT_TRUE(Exists(base + ".hex")) << source;
        EXPECT_FALSE(HasErrorLine(LinesOf(base + ".ERR"))) << ReadFile(base + ".ERR");
        const std::vector<std::string> lst = LinesOf(base + ".LST");
        EXPECT_EQ(ListedBytes(lst), 2) << source;
        ASSERT_FALSE(lst.empty()) << source;
        EXPECT_NE(lst[0].find(std::string(" ") + c.name + " "), std::string::npos) << lst[0];
        const auto entries = std::distance(std::filesystem::directory_iterator(folder), {});
        EXPECT_EQ(entries, 5) << source << ": the source, .ERR, .LST, .hex and .cod";
    }
}

// Links planted at the outputs' names, or at the names of temporaries an
// earlier version wrote through, are removed or left alone; what they point
// to is never written.
TEST_F(MpasmxTest, PlantedLinksAreNeverFollowed) {
    const std::string victim = dir / "victim.txt";
    WriteFile(victim, "the user's");
    WriteFile(Source(), std::string(kHeader) + "    nop\n    END\n");
    const char* planted[] = {"prog.ERR", "prog.LST", "prog.err", "prog.lst", "prog.hex",
                             "prog.cod", "prog.ERR.part", "prog.LST.part"};
    for (const char* name : planted) std::filesystem::create_symlink(victim, dir / name);
    EXPECT_EQ(Assemble("/e+ /w2", Source()).exitStatus, 0);
    EXPECT_EQ(ReadFile(victim), "the user's");
    for (const char* name : {"prog.ERR", "prog.LST", "prog.hex", "prog.cod"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / name))) << name;
    }
    EXPECT_EQ(ListedBytes(Lst()), 2);
}

// A source that cannot be read is named, with the reason, on stderr and in
// the error file; gpasm would only fail without saying why.
TEST_F(MpasmxTest, SourceThatCannotBeReadIsNamed) {
    std::filesystem::create_directory(dir / "folder.asm");
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"none.asm", "No such file or directory"},
        {"folder.asm", "it is a directory"},
    };
    for (const auto& c : cases) {
        const std::string source = dir / c.name;
        const std::string base = source.substr(0, source.size() - 4);
        const ProgramOutput out = Assemble("/e+ /w2 /q", source);
        EXPECT_EQ(out.exitStatus, 1) << c.name;
        EXPECT_EQ(out.err, "mpasmx: cannot read the source " + source + ": " + c.reason + "\n");
        const std::vector<std::string> err = ReadLines(base + ".ERR");
        ASSERT_EQ(err.size(), 2u) << c.name;
        EXPECT_EQ(err[1], "Error[000] " + std::string(c.name) + " : cannot read this file: " + c.reason);
        EXPECT_FALSE(Exists(base + ".LST")) << c.name;
    }
}

// A gpasm that crashes leaves no message of its own: the error file says
// that it crashed, by which signal, and the source is not assembled.
TEST_F(MpasmxTest, CrashOfGpasmIsAnError) {
    WriteFile(Source(), std::string(kHeader) + "    nop\n    END\n");
    TempDir tools;
    WriteFile(tools / "gpasm", "#!/bin/sh\nkill -SEGV $$\n");
    ::chmod((tools / "gpasm").c_str(), 0755);
    const ProgramOutput out = RunProgram({kMpasmx, "/e+", "/q", Source()}, {"PATH=" + tools.path()});
    EXPECT_EQ(out.exitStatus, 1);
    EXPECT_EQ(out.err, "");
    const std::vector<std::string> err = Err();
    ASSERT_EQ(err.size(), 2u) << ReadFile(dir / "prog.ERR");
    EXPECT_EQ(err[1], "Error[000] prog.asm : gpasm crashed (signal 11: Segmentation fault) assembling this file");
}

}  // namespace mpasmx_test
