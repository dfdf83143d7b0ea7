// Every key of the settings file by its name: a kvc.ini that gives it a
// value other than its default changes what kvc writes (the line of the
// assembly source, the file or the message it is there for), and the same
// program compiled with the defaults does not. A key misspelt in the
// compiler's table is never read, and its row fails.
//
// arrange_var and workaround_shiftleft are read and change nothing;
// use_accessbank, tidy_list and qm_asm_block have tests of their own below;
// md5_hash and use_inf are held to what they do by the command and
// toolchain tests.
#include "platform/text_list.h"
#include "support/simulator.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <gtest/gtest.h>

namespace settings_keys_run_test {

namespace {

struct KeyCase {
    const char* setting;  // lines of kvc.ini, with their section
    std::string program;
    const char* file;     // the result file read (its extension), or "stderr"
    std::string text;     // whole lines, one after another in that file (on stderr, any text)
    bool withSetting;     // true: there with the setting only; false: by default only
    bool extendedCore = false;  // on the 18F4520 declared with the extended core
    const char* companion = kDefaultCompanion;
    bool ownIncludes = false;   // an includes directory of the workspace's own
};

// A byte out of the access bank (bank 1) and one in it.
const std::string kBanked = "ADF\nB1, 256, BYTE\nEADF\nDF\nX, 0, BYTE\nEDF\n";

// Where the extended core's moves come in: an address beyond movff's
// 12 bits, and a move from an indirect register.
const std::string kMoves = "DF\nX, 0, BYTE\nEDF\nSTART:\nASM#MOVFF 4096, X\nX = INDF0\n";

// The lines of a file, each after a "\n", so that consecutive whole lines
// are found as one text; nothing for a file that does not exist.
std::string Joined(const std::string& path) {
    std::string text = "\n";
    for (const std::string& line : ReadLines(path)) text += line + "\n";
    return text;
}

// Removes the work directory that keep_lib left, named on stderr.
void RemoveKeptWorkDirectory(const std::string& stderrText) {
    const std::string mark = "kvc: work files kept in ";
    const size_t at = stderrText.find(mark);
    if (at == std::string::npos) return;
    const size_t end = stderrText.find('\n', at);
    std::error_code ec;
    std::filesystem::remove_all(stderrText.substr(at + mark.size(), end - at - mark.size()), ec);
}

// Whether the compile of the case's program in `ws` left its text.
bool Holds(KvcWorkspace& ws, const KeyCase& c, const std::string& name) {
    CompiledProgram p = CompileProgramIn(ws, name + ".imc", {c.program, c.companion});
    RemoveKeptWorkDirectory(p.run.stderrText);
    if (c.file == std::string("stderr")) return p.run.stderrText.find(c.text) != std::string::npos;
    return Joined(p.base + c.file).find("\n" + c.text + "\n") != std::string::npos;
}

// A workspace with `settings`; for a case with its own includes directory,
// that holds the 18F4520's declaration file, marked as an extended-core
// part with `extendedCore` (gputils describes none), and an include file
// extra.inc.
void Prepare(KvcWorkspace& ws, const std::string& settings, const KeyCase& c) {
    if (!c.extendedCore && !c.ownIncludes) {
        ws.WriteSettings(settings);
        return;
    }
    const std::string inc = ws / "inc";
    std::filesystem::create_directory(inc);
    std::string declaration = ReadFile(std::string(KVC_BINARY_DIR) + "/devices/18F4520.BAS");
    const size_t at = declaration.find("_xv18 = 0");
    ASSERT_NE(at, std::string::npos);
    if (c.extendedCore) declaration.replace(at, 9, "_xv18 = 1");
    WriteFile(inc + "/18F4520.BAS", declaration);
    WriteFile(inc + "/extra.inc", "; extra\n");
    ws.WriteSettings(settings + "\n[PATH]\nincludes=" + inc + "\n");
}

}  // namespace

TEST(SettingsKeysRun, EachKeyChangesWhatItIsFor) {
    const KeyCase cases[] = {
        // The program as read, saved beside the input.
        {"[OPTIONS]\nimc_gen=1", "DF\nX, 0, BYTE\nEDF\nSTART:\nX = 7\n", ".imcgen", "X = 7", true},
        // A container read as plain text is no program.
        {"[OPTIONS]\nimc_decode=0", "START:\n", ".QRE", "SUCCESS", false},
        {"[OPTIONS]\nshow_movffl=1", kMoves, ".asm", "; converting MOVFF to MOVFFL\n    movffl 4096,X", true, true},
        // Registers by address (PORTB 0xF81, TRISB 0xF93).
        {"[OPTIONS]\nshow_var=0", "START:\nTOGGLE PORTB.1\n", ".asm", "    btg 3969,1,0\n    bcf 3987,1,0", true},
        // The runtime library's registers by address.
        {"[OPTIONS]\nshow_lib_var=0", "START:\nDELAYMS 5\n", ".asm", "    clrf QM_SV1H,0", false},
        {"[OPTIONS]\nshow_dir=1", "START:\n", "stderr", "\r\nCOMPILER PASS : 4\r\n", true},
        // A typed move beyond movff's reach compiled as written, not refused
        // (the program's own ASM#MOVFF is refused under every setting).
        {"[OPTIONS]\ncheck_movff=0", "DF\nW1, 0, WORD\nEDF\nSTART:\nLOAD#ADDR W1, 4096\n", ".asm",
         "    movff 4096,W1", true},
        // The errata fix before every move of an indirect register, not only
        // where the bank may be 63.
        {"[OPTIONS]\nxv18_movff_errata=2", kMoves, ".asm", "; MOVFF errata fix\n    movlb 0\n    movff INDF0,X", true,
         true},
        {"[OPTIONS]\nkeep_lib=1", "START:\n", "stderr", "kvc: work files kept in", true},
        {"[OPTIONS]\nhex_eedata=0", "START:\nEDATA 1, 255\n", ".asm", "    db 1,255", true},
        {"[OPTIONS]\nhex_movlw=1", "START:\nASM#MOVLW 26\n", ".asm", "    movlw 0x1A", true},
        // A comment's marker line in upper case.
        {"[OPTIONS]\nlmk_case=1", "START:\nREM note\n", ".asm", "; L#MK NOTE", true},
        // Without the optimiser a call before a return stays a call.
        {"[OPTIONS]\nskip_optimize=1", "START:\nGOSUB S\nRETURN\nS:\nRETURN\n", ".asm", "    RCALL S\n    return 0",
         true},
        // A fast interrupt return restores BSR itself: the bank selection
        // before it is dropped unless the key says no.
        {"[OPTIONS]\nivt_optimize=0", "ON_INTERRUPT ISR\nSTART:\nSTOP\nISR:\nASM#MOVLB 2\nRETFIE FAST\n", ".asm",
         "    movlb 2\n    retfie 1", true},
        // Inline assembly marked as a block is left as written: its call
        // before a return stays.
        {"[OPTIONS]\nqm_asm_block=1", "START:\nASM\n call S\n return\nENDASM\nS:\nRETURN\n", ".asm",
         " call S\n return", true},
        // A bit test of a banked register through W, not through OV.
        {"[OPTIONS]\nqm_tgoto=1", kBanked + "START:\nIF B1.5 = 1 THEN START\n", ".asm", "    movff B1,WREG", true},
        // A constant stored to a banked register through movff.
        {"[OPTIONS]\nmovlw_to_movff=1", kBanked + "START:\nB1 = 9\n", ".asm", "    movff WREG,B1", true},
        // The bit-index routine reaches the byte that a bit number beyond 7
        // lies in, instead of keeping to one byte.
        {"[OPTIONS]\nworkaround_qm_indtobit=0",
         "DF\nX, 0, BYTE\nP, 1, WORD\nN, 3, BYTE\nV, 4, BYTE\nEDF\nSTART:\nSET#BIT P, N, V\n", ".asm",
         "QM_INDTOBIT\n    movwf QM_SV0\n    andlw 248", true},
        // The upper byte of a label's address on a part above 64 KB.
        {"[OPTIONS]\nworkaround_addroflabel=0", "DEVICE 18F8722\nDF\nD1, 0, DWORD\nEDF\nSTART:\nADDROF#LABEL_R32 START, D1\n",
         ".asm", "    clrf D1HH,0", true, false, "MAXRAM=3936\nMAXROM=131072\n"},
        {"[OPTIONS]\nadd_library_macros=1", "START:\n", ".asm", " #define Skpc Btfss STATUS,0,0", true},
        // A program-memory string read with the upper address byte kept.
        {"[OPTIONS]\nlarge_code_model=1", "START:\nASSIGN#CS\n", ".asm", "    RCALL QM_LOAD_MEMSTRL", true},
        {"[OPTIONS]\ninline_delayus=20", "START:\n", ".asm", " #define INLINE_DELAYUS 20", true},
        // No TMR1LH beside TMR1L (0xFCE) and TMR1H (0xFCF).
        {"[OPTIONS]\ncreate_lh=0", "START:\n", ".asm", "TMR1LH EQU 0xFCF", false},
        // The part's own include instead of the compiler's register list.
        {"[OPTIONS]\nuse_asl_inc=0", "START:\n", ".asm", "; SPECIAL FUNCTION REGISTERS", false},
        {"[OPTIONS]\nasm_include=extra.inc", "START:\n", ".asm", "; asm include: extra.inc\n; extra", true, false,
         kDefaultCompanion, true},
        // Notification boxes, on stderr without a window system.
        {"[OPTIONS]\nshow_notify=1", "START:\n", "stderr", "sending IDE notify message 128", true},
        {"[OPTIONS]\nshow_notify=2", "START:\n", "stderr", "IDE notify message 128 processed", true},
        {"[MPASM]\nerrorlevel=1", "START:\n", ".asm", " errorlevel 1", true},
        // The assembler's command line and program, in show_dir's box.
        {"[MPASM]\nshow_window=0\n[OPTIONS]\nshow_dir=1", "START:\n", "stderr",
         "\r\ncommand_line =  /e+ /l+ /x- /w2 /c- /m+ /q \"", true},
        {"[MPASM]\ncmdline=/q /x-\n[OPTIONS]\nshow_dir=1", "START:\n", "stderr", "\r\ncommand_line =  /q /x- /s \"", true},
        {"[MPASM]\nexe=/nonexistent/asm\n[OPTIONS]\nshow_dir=1", "START:\n", "stderr", "\r\nMPASM_exe = /nonexistent/asm\r\n",
         true},
    };
    KvcWorkspace defaults;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const KeyCase& c = cases[i];
        const std::string name = "k" + std::to_string(i);
        KvcWorkspace ws;
        Prepare(ws, c.setting, c);
        Prepare(defaults, "", c);
        EXPECT_EQ(Holds(ws, c, name), c.withSetting) << c.setting << ": " << c.text;
        EXPECT_EQ(Holds(defaults, c, name), !c.withSetting) << "without " << c.setting << ": " << c.text;
    }
}

// A file that asm_include names is part of the program: a relative name
// lies in the includes directory, an absolute one where it points, and one
// that cannot be read fails the compile, naming where it was looked for.
TEST(SettingsKeysRun, AsmIncludeIsReadOrFailsTheCompile) {
    KvcWorkspace ws;
    WriteFile(ws / "mine.inc", "MINE EQU 7\n");
    const std::string devices = std::string(KVC_BINARY_DIR) + "/devices/";
    const struct {
        std::string name;
        std::string failure;  // empty: compiles, with the file's line copied
    } cases[] = {
        {ws / "mine.inc", ""},
        {"does_not_exist.inc", "No such file: " + devices + "does_not_exist.inc"},
        {ws / "absent.inc", "No such file: " + (ws / "absent.inc")},
    };
    for (const auto& c : cases) {
        ws.WriteSettings("[OPTIONS]\nasm_include=" + c.name + "\n");
        const CompiledProgram p = CompileProgramIn(ws, "prog.imc", {"START:\n"});
        if (c.failure.empty()) {
            ASSERT_TRUE(p.Succeeded()) << c.name << p.run.stderrText;
            EXPECT_NE(Joined(p.base + ".asm").find("; asm include: " + c.name + "\nMINE EQU 7\n"), std::string::npos);
            continue;
        }
        const std::string text = "The asm_include file cannot be read: " + c.failure;
        EXPECT_EQ(p.run.exitStatus, 1) << c.name;
        EXPECT_EQ(p.resultList, (std::vector<std::string>{"ERROR", "Error: *** " + text + " ***"})) << c.name;
        EXPECT_NE(p.run.stderrText.find("error: " + text), std::string::npos) << p.run.stderrText;
    }
}

namespace {

// The source text of a listing line (from column 29), blanks trimmed; ""
// for a line too short to have one.
std::string ListedSource(const std::string& line) {
    if (line.size() < 29) return "";
    const size_t first = line.find_first_not_of(" \t", 28);
    const size_t last = line.find_last_not_of(" \t\r");
    return first == std::string::npos ? "" : line.substr(first, last - first + 1);
}

}  // namespace

// tidy_list rewrites the listing of the final assembly alone: each line in
// upper case, LIST and NOLIST lines left out. The assembly source, the
// image and the error file are those of the compile without it.
TEST(SettingsKeysRun, TidyListRewritesTheListingAlone) {
    ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);  // the same page headers in both listings
    const std::string program = "DF\nX, 0, BYTE\nEDF\nSTART:\nX = 3\nGOSUB S\nEND\nS:\nX = 4\nRETURN\n";
    KvcWorkspace ws;
    std::map<std::string, std::string> files[2];
    std::vector<std::string> listings[2];
    for (int tidy : {0, 1}) {
        ws.WriteSettings("[OPTIONS]\ntidy_list=" + std::to_string(tidy));
        const CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
        ASSERT_TRUE(p.Succeeded()) << p.run.stderrText;
        for (const char* ext : {".asm", ".err", ".hex", ".cod"}) files[tidy][ext] = ReadFile(p.base + ext);
        listings[tidy] = ReadLines(p.base + ".lst");
    }
    ::unsetenv("SOURCE_DATE_EPOCH");
    for (const char* ext : {".asm", ".err", ".hex", ".cod"}) EXPECT_TRUE(files[0][ext] == files[1][ext]) << ext;
    std::vector<std::string> tidied;
    for (const std::string& line : listings[0]) {
        const std::string upper = UpperCase(line);
        if (ListedSource(upper) != "LIST" && ListedSource(upper) != "NOLIST") tidied.push_back(upper);
    }
    EXPECT_NE(listings[0], tidied);  // there is something to tidy
    EXPECT_EQ(listings[1], tidied);
}

// qm_asm_block marks inline assembly so that the peephole passes leave it
// as written (a call before a return stays a call). Its marker lines stay
// in the .asm only while the listing stage is off: that stage writes the
// final source without them.
TEST(SettingsKeysRun, AsmBlockMarkersStayOnlyWithoutTheListingStage) {
    const std::string program = "START:\n@ movlw 5\n";
    const std::string marked = " LIST\n;[QM#START_OF_ASM]\n movlw 5\n;[QM#END_OF_ASM]\n LIST";
    for (int markers : {0, 1}) {
        for (int skip : {0, 1, 2, 3}) {
            const std::string what =
                "qm_asm_block=" + std::to_string(markers) + "\nskip_optimize=" + std::to_string(skip);
            KvcWorkspace ws("[OPTIONS]\n" + what);
            const CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
            ASSERT_TRUE(p.Succeeded()) << what << ": " << p.run.stderrText;
            const std::string source = Joined(p.base + ".asm");
            EXPECT_EQ(source.find("\n" + marked + "\n") != std::string::npos, markers == 1 && skip >= 2) << what;
            EXPECT_EQ(source.find("START_OF_ASM") != std::string::npos, markers == 1 && skip >= 2) << what;
            EXPECT_NE(source.find("\n movlw 5\n"), std::string::npos) << what;
        }
    }
}

// The default bank is the device file's _accessbank with use_accessbank
// on, else bank 0. Every device file the build writes gives bank 0, so the
// setting changes no code on any part; a device file of the user's that
// gives another bank is followed.
TEST(SettingsKeysRun, AccessBankSettingFollowsTheDeviceFile) {
    size_t parts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KVC_BINARY_DIR) + "/devices")) {
        if (entry.path().extension() != ".BAS") continue;
        ++parts;
        const std::vector<std::string> lines = ReadLines(entry.path().string());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "#const _accessbank = 0"), lines.end()) << entry.path();
    }
    EXPECT_GT(parts, 100u);
    const std::string program = kBanked + "ADF\nB2, 512, BYTE\nEADF\nSTART:\nB1 = 3\nGOSUB S\nB2 = 4\nX = B1\nEND\n"
                                          "S:\nB1 = 5\nRETURN\n";
    for (const bool ownBank : {false, true}) {
        std::string images[2];
        for (int setting : {0, 1}) {
            KvcWorkspace ws;
            const KeyCase c{"", program, ".hex", "", true, false, kDefaultCompanion, ownBank};
            Prepare(ws, "[OPTIONS]\nuse_accessbank=" + std::to_string(setting), c);
            if (ownBank) {
                std::string declaration = ReadFile(ws / "inc/18F4520.BAS");
                const size_t at = declaration.find("_accessbank = 0");
                ASSERT_NE(at, std::string::npos);
                WriteFile(ws / "inc/18F4520.BAS", declaration.replace(at, 15, "_accessbank = 1"));
            }
            const CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
            ASSERT_TRUE(p.Succeeded()) << p.run.stderrText;
            images[setting] = ReadFile(p.base + ".hex");
        }
        EXPECT_EQ(images[0] == images[1], !ownBank) << (ownBank ? "_accessbank = 1" : "the built device file");
    }
}

}  // namespace settings_keys_run_test
