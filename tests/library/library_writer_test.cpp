// The library file: every section's exact lines for the settings and device
// facts that shape it, and the writer's failures.
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/program_facts.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "library/library_writer.h"
#include "library/routine_lines.h"
#include "platform/paths.h"
#include "support/library_fixture.h"
#include "support/routine_program.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <stdexcept>
#include <sys/stat.h>

namespace library_writer_test {

namespace {

// A fresh compiler state whose work and includes directory is `dir`, with
// a two-line register include.
void WorkIn(const TempDir& dir, const std::string& device) {
    // The reset must come first, since every line after it fills the same globals. It also clears
    // the error count and error list, so a test that sets up again inside a loop can expect
    // exactly one error per failing case.
    ResetCompilerState();
    Device.DeviceName = device;
    // The directory keeps its trailing slash because file names are appended to it directly, as
    // the next statement does.
    Files.INCLUDES_DIRECTORY = dir.path() + "/";
    Files.DEVICE_FILENAME = Files.INCLUDES_DIRECTORY + device + ".BAS";
    Files.LIBRARY_FILENAME = dir / "ASL_LIB.QML";
    Files.REGISTER_FILENAME = dir / "ASL_REG.INC";
    // These lines are expected back as plain text. The extended-core test declares WREG at 0x4E8
    // and still expects "WREG EQU 0xFE8" here, so the copy owes nothing to the symbol table.
    WriteFile(Files.REGISTER_FILENAME, "WREG EQU 0xFE8\nSTATUS EQU 0xFD8\n");
    // Both bits share one value, so tests that rely on this default see 7 whichever constant is
    // written. A test that must tell them apart sets its own numbers.
    Device.EepgdBit = Device.NvmenBit = 7;
}

// 18F4520 as the device reader leaves it.
void DefaultDevice(const TempDir& dir) {
    WorkIn(dir, "18F4520");
    // The size must not be zero, or the EEPGD constant that the default file expects would not be
    // written.
    Device.EepromSize = 256;
    Device.EepromStart = 0xF00000;
    AddRegisters(kClassicRegisters);
    // Starting at 0 puts QM_SV7, the 25th byte, at address 24. Tests that switch names off look
    // for that number.
    DeclareSystemVariablesFrom(0);
}

// One equate per byte, at consecutive addresses in the order of the list. QM_SV7 therefore lies 24
// above the first: 24 when starting from 0, and 0x500 + 24 = 1304 when starting from 0x500.
TextList SystemVariableEquates(uint32_t first) {
    TextList lines;
    for (const char* name : {"QM_SV0",   "QM_SV0H",   "QM_SV0HH",  "QM_SV0HHH", "QM_SV1",    "QM_SV1H",   "QM_SV2",
                             "QM_SV2H",  "QM_SV2HH",  "QM_SV2HHH", "QM_SV3",    "QM_SV3H",   "QM_SV3HH",  "QM_SV3HHH",
                             "QM_SV4",   "QM_SV4H",   "QM_SV5",    "QM_SV5H",   "QM_SV5HH",  "QM_SV5HHH", "QM_SV6",
                             "QM_SV6H",  "QM_SV6HH",  "QM_SV6HHH", "QM_SV7"})
        lines.push_back(std::string(name) + " equ " + std::to_string(first++));
    return lines;
}

// Joins literal lists with computed ones, so that an expected file can be written down in one
// expression and compared as a whole.
TextList Cat(std::initializer_list<TextList> parts) {
    TextList all;
    for (const TextList& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Reads back from disk through the configured path, so it shows the file of the latest
// WriteLibraryFile call and follows any reset of the path.
TextList Written() { return ReadLines(Files.LIBRARY_FILENAME); }

// The lines from the first one equal to `from` up to, not including, the
// first one equal to `to` after it.
TextList Between(const TextList& lines, const std::string& from, const std::string& to) {
    // Lines are compared whole, so a search for "QMCDSTD" stops at the label and not at "    goto
    // QMCDSTD". If `from` is absent the result is empty; if `to` is absent it runs to the end of
    // the file.
    auto begin = std::find(lines.begin(), lines.end(), from);
    return TextList(begin, std::find(begin, lines.end(), to));
}

// Fake routine bodies for the routine section.
void BodyNamingMissingRegister(TextList& out) {
    // The label goes out first, so that the tests have a line to search for. The braces mark a
    // register name to be looked up. As NOSUCH does not exist, the operand is written as 0 and an
    // error is recorded.
    out.push_back("QM_FAKE");
    out.push_back(RoutineLine("    movwf {NOSUCH},0"));
}
// Hands over one line before it throws, which lets a test check that output produced before the
// failure still reaches the file.
void BodyThatThrows(TextList& out) {
    out.push_back("QM_FAKE");
    throw std::runtime_error("broken body");
}
// The routine asked for is ignored: whichever one a test marks as needed gets the same body. The
// signature is the lookup that WriteLibraryFile accepts in place of its own.
RoutineBody MissingRegisterBody(Routine) { return BodyNamingMissingRegister; }
RoutineBody ThrowingBody(Routine) { return BodyThatThrows; }

}  // namespace

// Compares the complete file, so any added, lost or reordered line fails here. No routine is
// marked as needed, which is why the start label follows the vectors directly.
TEST(LibraryWriter, DefaultDeviceFile) {
    TempDir dir;
    DefaultDevice(dir);
    // The return value is 1 when the file was written to its end and 0 when creating or writing it
    // failed.
    EXPECT_EQ(WriteLibraryFile(), 1);
    EXPECT_EQ(Written(), Cat({{
                                  " processor PIC18F4520",
                                  " radix DEC",
                                  " errorlevel 2",
                                  " expand",
                                  " LIST  f = INHX32, x = on, mm = ON, n = 0, c = 255",
                                  "; device file: " + dir.path() + "/18F4520.BAS",
                                  "; SPECIAL FUNCTION REGISTERS",
                                  "WREG EQU 0xFE8",
                                  "STATUS EQU 0xFD8",
                                  " #define _CLOCK 4000000",
                                  " #define CODE_MODEL SMALL",
                                  " #define INLINE_DELAYUS 255",
                                  " constant ACCESSBANK = 0",
                                  " constant EEPGD = 7",
                                  " #define W 0",
                                  " #define F 1",
                                  " #define A 0",
                              },
                              SystemVariableEquates(0),
                              {
                                  "    org 0x00",
                                  "    goto QMCDSTD",
                                  "    org 0x08",
                                  "QMCDSTD",
                                  "    clrf QM_SV7,0",
                                  "    bsf QM_SV7,6,0",
                                  " LIST",
                              }}));
    EXPECT_EQ(Driver.ErrorCount, 0u);
}

// An extended-core part with NVMCON0-kind memory control, access RAM from
// $500, its handlers' vectors as sized requests and addresses for names.
TEST(LibraryWriter, ExtendedCoreDeviceFile) {
    TempDir dir;
    WorkIn(dir, "18F27Q43");
    // Both registers sit at other addresses than in the register include, which keeps the copied
    // text and the symbol addresses distinguishable.
    AddRegisters({{"WREG", 0x4E8}, {"STATUS", 0x4D8}});
    DeclareSystemVariablesFrom(0x500);
    Device.Is18XvCore = 1;
    // Kind 2 selects the NVMEN constant where kind 0 would give EEPGD. The nonzero EEPROM size
    // below is needed as well for it to appear.
    Device.NvmKind = 2;
    Device.EepromSize = 1024;
    Device.EepromStart = 0x380000;
    Device.AccessBankValue = 5;
    Device.ClockHz = 64000000;
    // With names off, the start code addresses QM_SV7 by number: 0x500 is 1280, plus 24 gives the
    // 1304 expected below. The equates are still written.
    Config.ShowLibVar = 0;
    Config.LargeCodeModel = 1;
    Config.InlineDelayUs = 20;
    // The setting is text that goes unchanged behind "errorlevel", so a minus sign in front of a
    // message number survives.
    Config.AsmErrorLevel = "-302";
    // Without the bootloader the reset vector becomes a request line instead of a plain goto. The
    // "org 0x08" then appears only because a high handler is in use.
    Program.BootloaderOn = 0;
    Program.HighIntHandlerUsed = Program.LowIntHandlerUsed = 1;
    Program.HighIntHandlerName = "ISR_HIGH";
    Program.LowIntHandlerName = "ISR_LOW";
    EXPECT_EQ(WriteLibraryFile(), 1);
    EXPECT_EQ(Written(), Cat({{
                                  " processor PIC18F27Q43",
                                  " radix DEC",
                                  " errorlevel -302",
                                  " expand",
                                  " LIST  f = INHX32, x = on, mm = ON, n = 0, c = 255",
                                  "; device file: " + dir.path() + "/18F27Q43.BAS",
                                  "; SPECIAL FUNCTION REGISTERS",
                                  "WREG EQU 0xFE8",
                                  "STATUS EQU 0xFD8",
                                  " #define _CLOCK 64000000",
                                  " #define CODE_MODEL LARGE",
                                  " #define INLINE_DELAYUS 20",
                                  " constant ACCESSBANK = 5",
                                  " constant NVMEN = 7",
                                  " #define W 0",
                                  " #define F 1",
                                  " #define A 0",
                              },
                              SystemVariableEquates(0x500),
                              {
                                  "    org 0x00",
                                  "    NOP;#REQ#_GOTO QMCDSTD",
                                  "    org 0x08",
                                  "    NOP;#REQ#_GOTO ISR_HIGH",
                                  "    org 0x18",
                                  "    NOP;#REQ#_GOTO ISR_LOW",
                                  "QMCDSTD",
                                  "    clrf 1304,0",
                                  "    bsf 1304,6,0",
                                  " LIST",
                              }}));
    EXPECT_EQ(Driver.ErrorCount, 0u);
}

// RAM holds anything at power-on and keeps it over a reset: the start code
// clears the math status byte before it switches rounding on. The caller
// keeps QM_SV7 as each start finds it, and a mark of an earlier start; the
// first start fills QM_SV7 with ones and starts again at the reset vector.
TEST(LibraryWriter, StartCodeClearsTheMathStatus) {
    Caller caller;
    caller.Line("KVC_STARTED equ 0x5FF");
    // The order of the Keep calls is the order in which the results are read back: first QM_SV7,
    // then the mark.
    caller.Keep("QM_SV7");
    caller.Keep("KVC_STARTED");
    // On the first pass the mark differs from 165, so the xor leaves a nonzero result, bz falls
    // through, the mark is stored and QM_SV7 becomes 0xFF. On the second pass the xor gives 0 and
    // bz leaves before QM_SV7 is touched again.
    for (const char* line : {"    movff KVC_STARTED,WREG", "    xorlw 165", "    bz KVC_DONE", "    movlw 165",
                             "    movff WREG,KVC_STARTED", "    setf QM_SV7,0", "    goto 0"})
        caller.Line(line);
    Results results = RoutineProgram({}, caller).Run();
    // 0x40 is bit 6 alone. Had the start code only set that bit, the 0xFF left by the first pass
    // would still be here.
    EXPECT_EQ(results.Byte(), 0x40);
    EXPECT_EQ(results.Byte(), 165) << "the program did not start a second time";
}

TEST(LibraryWriter, WatchdogDefineComesFirst) {
    TempDir dir;
    DefaultDevice(dir);
    Program.WatchdogOn = 1;
    WriteLibraryFile();
    TextList lines = Written();
    // Stops the test before the two index accesses if the file came out too short.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], " #define QM_WDT_FUSE_REQ 1");
    EXPECT_EQ(lines[1], " processor PIC18F4520");
}

// The memory-control constants come only with the register include, only
// for a device with EEPROM, and each only for its kind of control.
TEST(LibraryWriter, MemoryControlConstants) {
    // Each row pairs one combination of settings with the lines expected between the ACCESSBANK
    // constant and the W define. Kinds 1 and 3 expect none, even with EEPROM present.
    struct Case {
        int useAslInc;
        uint32_t eeprom;
        uint32_t nvmKind;
        TextList lines;
    } cases[] = {
        {1, 256, 0, {" constant EEPGD = 6"}},
        {1, 256, 2, {" constant NVMEN = 5"}},
        {1, 256, 1, {}},
        {1, 256, 3, {}},
        {1, 0, 0, {}},
        {1, 0, 2, {}},
        {0, 256, 0, {}},
        {0, 256, 2, {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        DefaultDevice(dir);
        Config.UseAslInc = c.useAslInc;
        Device.EepromSize = c.eeprom;
        Device.NvmKind = c.nvmKind;
        // The two bit numbers differ, so a constant written with the other kind's bit would show
        // up in the comparison.
        Device.EepgdBit = 6;
        Device.NvmenBit = 5;
        WriteLibraryFile();
        TextList between = Between(Written(), " constant ACCESSBANK = 0", " #define W 0");
        // Between includes its first line, which is skipped below with begin() + 1. That step is
        // only valid on a list that is not empty, hence the assertion.
        ASSERT_FALSE(between.empty());
        EXPECT_EQ(TextList(between.begin() + 1, between.end()), c.lines)
            << c.useAslInc << " " << c.eeprom << " " << c.nvmKind;
    }
}

// With use_asl_inc off the device include comes from the includes
// directory, found whatever the letter case of its name on disk.
TEST(LibraryWriter, DeviceIncludeInsteadOfRegisterInclude) {
    TempDir dir;
    DefaultDevice(dir);
    Config.UseAslInc = 0;
    const std::string heading = "; device include: " + dir.path() + "/P18F4520.INC";
    // The first run has no include on disk. The heading must stand alone, and the error count
    // checked at the end shows that this is not treated as a failure.
    WriteLibraryFile();
    EXPECT_EQ(Between(Written(), heading, " #define _CLOCK 4000000"), TextList{heading});

    // The name on disk is in lower case while the heading keeps its upper-case form. The lines end
    // in CR LF, and the copy is expected without the CR.
    WriteFile(dir / "p18f4520.inc", "; from the include\r\nEEPGD EQU 7\r\n");
    WriteLibraryFile();
    // Starting from the LIST line also shows that the register include and its heading are gone:
    // the device heading follows at once.
    EXPECT_EQ(Between(Written(), " LIST  f = INHX32, x = on, mm = ON, n = 0, c = 255", " #define _CLOCK 4000000"),
              (TextList{" LIST  f = INHX32, x = on, mm = ON, n = 0, c = 255", heading, "; from the include",
                        "EEPGD EQU 7"}));
    EXPECT_EQ(Driver.ErrorCount, 0u);
}

// Include files are copied line by line as they stand: a last line without
// a line end, empty lines inside, and lines longer than 255 characters,
// which are kept whole rather than cut.
TEST(LibraryWriter, IncludeFilesAreCopiedWhole) {
    // 13 characters plus 300 make 313, well past 255.
    const std::string longLine = "LONG EQU 1 ; " + std::string(300, 'x');
    struct Case {
        const char* name;
        std::string content;
        TextList copied;
    } cases[] = {
        {"no last line end", "A EQU 1\nB EQU 2", {"A EQU 1", "B EQU 2"}},
        {"empty line inside", "A EQU 1\n\nB EQU 2\n", {"A EQU 1", "", "B EQU 2"}},
        {"empty file", "", {}},
        {"long line", longLine + "\nB EQU 2\n", {longLine, "B EQU 2"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        DefaultDevice(dir);
        // The same content serves as register include and as asm include, so each row tests both
        // copies. The two comparisons below also fix their order: registers, then asm include,
        // then the clock define.
        WriteFile(Files.REGISTER_FILENAME, c.content);
        Config.AsmIncludeName = "macros.inc";
        WriteFile(dir / "macros.inc", c.content);
        WriteLibraryFile();
        TextList lines = Written();
        EXPECT_EQ(Between(lines, "; SPECIAL FUNCTION REGISTERS", "; asm include: macros.inc"),
                  Cat({{"; SPECIAL FUNCTION REGISTERS"}, c.copied}))
            << c.name;
        EXPECT_EQ(Between(lines, "; asm include: macros.inc", " #define _CLOCK 4000000"),
                  Cat({{"; asm include: macros.inc"}, c.copied}))
            << c.name;
    }
}

TEST(LibraryWriter, MissingRegisterIncludeLeavesItsHeading) {
    TempDir dir;
    DefaultDevice(dir);
    // Removes the file that the setup has just written. Unlike a missing asm include, this leaves
    // the error count at 0.
    DeleteFile(Files.REGISTER_FILENAME);
    EXPECT_EQ(WriteLibraryFile(), 1);
    EXPECT_EQ(Between(Written(), "; SPECIAL FUNCTION REGISTERS", " #define _CLOCK 4000000"),
              (TextList{"; SPECIAL FUNCTION REGISTERS"}));
    EXPECT_EQ(Driver.ErrorCount, 0u);
}

// The asm include is asked for by name: one that cannot be read fails the
// compile, naming the path it was looked for at. A relative name lies in
// the includes directory, an absolute one where it points.
TEST(LibraryWriter, AsmIncludeIsReadOrFailsTheCompile) {
    // The second directory is not the includes directory, so a file in it is found only if an
    // absolute name is used as it stands.
    TempDir dir, elsewhere;
    WriteFile(elsewhere / "extra.inc", "EXTRA EQU 1\n");
    const struct {
        std::string name;
        std::string error;  // empty: copied
    } cases[] = {
        {"absent.inc", "No such file: " + (dir / "absent.inc")},
        {elsewhere / "extra.inc", ""},
        {elsewhere / "absent.inc", "No such file: " + (elsewhere / "absent.inc")},
        {elsewhere.path(), "Cannot read " + elsewhere.path() + ": it is a directory"},
    };
    for (const auto& c : cases) {
        // Setting up again in each round resets the errors. Without it the counts of the failing
        // rows would add up and the expected 1 would hold only for the first.
        DefaultDevice(dir);
        Config.AsmIncludeName = c.name;
        WriteLibraryFile();
        const TextList lines = Written();
        if (c.error.empty()) {
            EXPECT_EQ(Driver.ErrorCount, 0u) << c.name;
            // The heading repeats the name as it was configured, here with its full path.
            EXPECT_EQ(Between(lines, "; asm include: " + c.name, " #define _CLOCK 4000000"),
                      (TextList{"; asm include: " + c.name, "EXTRA EQU 1"}));
            continue;
        }
        EXPECT_EQ(Driver.ErrorCount, 1u) << c.name;
        EXPECT_EQ(Driver.ErrorList, (TextList{"Error: *** The asm_include file cannot be read: " + c.error + " ***"}))
            << c.name;
    }
}

TEST(LibraryWriter, PseudoInstructionDefines) {
    for (int showLibVar : {1, 0}) {
        TempDir dir;
        DefaultDevice(dir);
        Config.AddLibraryMacros = 1;
        Config.ShowLibVar = showLibVar;
        WriteLibraryFile();
        // With names off, the defines carry decimal addresses: 0xFE8 is 4072 and 0xFD8 is 4056.
        const std::string w = showLibVar ? "WREG" : "4072", s = showLibVar ? "STATUS" : "4056";
        // The block ends directly at the first equate in both modes. In STATUS, bit 0 is carry and
        // bit 2 is zero, so Skpc is a Btfss on bit 0: it skips the next instruction when carry is
        // set.
        EXPECT_EQ(Between(Written(), " #define clrw Clrf " + w + ",0", "QM_SV0 equ 0"),
                  (TextList{
                      " #define clrw Clrf " + w + ",0",
                      " #define negw Negf " + w + ",0",
                      " #define Skpc Btfss " + s + ",0,0",
                      " #define Skpnc Btfsc " + s + ",0,0",
                      " #define Clrc Bcf " + s + ",0,0",
                      " #define Setc Bsf " + s + ",0,0",
                      " #define Skpz Btfss " + s + ",2,0",
                      " #define Skpnz Btfsc " + s + ",2,0",
                      " #define Clrz Bcf " + s + ",2,0",
                      " #define Setz Bsf " + s + ",2,0",
                  }));
    }
}

// Equates for system work variables and DF/ADF variables only, in symbol
// order, one per byte part.
TEST(LibraryWriter, EquatesOfPlacedVariables) {
    TempDir dir;
    // Uses the bare setup, without registers or system variables, so that the entries below are
    // the only symbols that could yield an equate.
    WorkIn(dir, "18F4520");
    struct Entry {
        const char* name;
        uint32_t address;
        uint8_t kind;
    } entries[] = {
        {"PORTB", 0xF81, KindRegister}, {"COUNT", 0x80, KindVariable},   {"BUF", 0x200, KindAdfVariable},
        {"BUFH", 0x201, KindAdfVariable}, {"EELBL", 3, KindEeLabel},     {"DFV", 0x90, KindDfVariable},
        {"QM_SV7", 0x60, KindSystemVariable},
    };
    for (const Entry& e : entries) {
        // A symbol gets its address from this counter at the moment it is added, so the counter is
        // set before each one. BUF at 0x200 comes out as 512.
        Symbols.NextRamAddress = e.address;
        AddRegisterSymbol(e.name, e.kind);
    }
    WriteLibraryFile();
    // The result follows the order of adding, not the addresses: 512, 513, 144, 96. The register,
    // the plain variable and the EEPROM label yield nothing.
    EXPECT_EQ(Between(Written(), " #define A 0", "    org 0x00"),
              (TextList{" #define A 0", "BUF equ 512", "BUFH equ 513", "DFV equ 144", "QM_SV7 equ 96"}));
}

TEST(LibraryWriter, EepromDataLines) {
    // Hex output puts 8 bytes on a line and decimal output 10, so 9 bytes split into 8 and 1 in
    // hex, and 11 into 10 and 1 in decimal. The address has at least four hex digits: 0x2A becomes
    // 0x002A.
    struct Case {
        int hex;
        uint32_t start;
        std::vector<uint8_t> bytes;
        TextList lines;
    } cases[] = {
        {1, 0xF00000, {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {"", "    org 0xF00000", "    db  0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08", "    db  0x09", ""}},
        {0, 0xF00000, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {"", "    org 0xF00000", "    db 1,2,3,4,5,6,7,8,9", ""}},
        {0, 0x310000, {1, 2, 255, 4, 5, 6, 7, 8, 9, 10, 11},
         {"", "    org 0x310000", "    db 1,2,255,4,5,6,7,8,9,10", "    db 11", ""}},
        {1, 0, {0xAB}, {"", "    org 0x0000", "    db  0xAB", ""}},
        {1, 0x2A, {}, {"", "    org 0x002A", ""}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        DefaultDevice(dir);
        Config.HexEeData = c.hex;
        Device.EepromStart = c.start;
        // The flag alone brings the section. In the row without bytes the org line is still
        // expected, with no db line after it.
        Program.EeDataUsed = 1;
        Program.EeDataCount = static_cast<uint32_t>(c.bytes.size());
        std::copy(c.bytes.begin(), c.bytes.end(), Program.EeData);
        WriteLibraryFile();
        TextList lines = Written();
        auto org = std::find(lines.begin(), lines.end(), c.lines[1]);
        // The iterator is stepped back by one below, so it must point at a real line first.
        ASSERT_NE(org, lines.end()) << c.lines[1];
        // One step back takes in the blank line before the org. The end marker "    org 0x00"
        // cannot be confused with the row that starts at 0, because that one is written "    org
        // 0x0000".
        EXPECT_EQ(TextList(org - 1, std::find(org, lines.end(), "    org 0x00")), c.lines) << c.lines[1];
    }
}

TEST(LibraryWriter, Vectors) {
    // With the bootloader on, "org 0x08" is written even when no high handler is used; with it
    // off, only for a high handler. A low handler adds 0x18 in either case.
    struct Case {
        uint8_t bootloader, high, low;
        TextList lines;
    } cases[] = {
        {1, 0, 0, {"    org 0x00", "    goto QMCDSTD", "    org 0x08"}},
        {0, 0, 0, {"    org 0x00", "    NOP;#REQ#_GOTO QMCDSTD"}},
        {0, 0, 1, {"    org 0x00", "    NOP;#REQ#_GOTO QMCDSTD", "    org 0x18", "    NOP;#REQ#_GOTO LOWISR"}},
        {1, 1, 0, {"    org 0x00", "    goto QMCDSTD", "    org 0x08", "    NOP;#REQ#_GOTO HIGHISR"}},
        {0, 1, 0, {"    org 0x00", "    NOP;#REQ#_GOTO QMCDSTD", "    org 0x08", "    NOP;#REQ#_GOTO HIGHISR"}},
        {1, 1, 1,
         {"    org 0x00", "    goto QMCDSTD", "    org 0x08", "    NOP;#REQ#_GOTO HIGHISR", "    org 0x18",
          "    NOP;#REQ#_GOTO LOWISR"}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        DefaultDevice(dir);
        Program.BootloaderOn = c.bootloader;
        Program.HighIntHandlerUsed = c.high;
        Program.LowIntHandlerUsed = c.low;
        // Both names are set in every row, so only the two flags decide whether a vector is
        // written.
        Program.HighIntHandlerName = "HIGHISR";
        Program.LowIntHandlerName = "LOWISR";
        WriteLibraryFile();
        EXPECT_EQ(Between(Written(), "    org 0x00", "QMCDSTD"), c.lines)
            << int(c.bootloader) << int(c.high) << int(c.low);
    }
}

// String and constant tables follow the routines, unless a routine line
// named a register the device lacks: then they are left out, the file still
// ends with the start label, and the compile fails.
TEST(LibraryWriter, DataTablesOnlyWithoutErrors) {
    for (bool missingRegister : {false, true}) {
        TempDir dir;
        DefaultDevice(dir);
        Config.ShowLibVar = 0;
        Program.HasStringTable = Driver.HasConstData = 1;
        Driver.StringTableLines = {"QM_STR#LBL1", "    DB 65,0"};
        Driver.ConstList = {"TABLE", "    db 1,2"};
        // One needed routine is enough to have the supplied body called. Which one it is does not
        // matter, as both lookups ignore their argument.
        LibraryNeeded[QM_CTOIND] = 1;
        // The call returns 1 in both rounds, even with the bad register name. That failure shows
        // only in the error count, so the return value alone does not tell whether the compile may
        // go on.
        EXPECT_EQ(WriteLibraryFile(missingRegister ? MissingRegisterBody : [](Routine) -> RoutineBody {
            return [](TextList& out) { out.push_back("QM_FAKE"); };
        }),
                  1);
        TextList tail = Between(Written(), "QM_FAKE", "");
        if (missingRegister) {
            // The unknown register has become address 0 in the written line, and neither table
            // follows it.
            EXPECT_EQ(tail, (TextList{"QM_FAKE", "    movwf 0,0", "QMCDSTD", "    clrf 24,0", "    bsf 24,6,0",
                                      " LIST"}));
            EXPECT_EQ(Driver.ErrorCount, 1u);
            EXPECT_EQ(Driver.ErrorList,
                      TextList{"Error at Line [1]\t*** Invalid register/symbol name: NOSUCH! ***"});
        } else {
            EXPECT_EQ(tail, (TextList{"QM_FAKE", "QM_STR#LBL1", "    DB 65,0", "TABLE", "    db 1,2", "QMCDSTD",
                                      "    clrf 24,0", "    bsf 24,6,0", " LIST"}));
            EXPECT_EQ(Driver.ErrorCount, 0u);
        }
    }
}

// The routines follow the vectors directly.
TEST(LibraryWriter, RoutinesComeAfterTheVectors) {
    TempDir dir;
    DefaultDevice(dir);
    LibraryNeeded[QM_CTOIND] = 1;
    WriteLibraryFile([](Routine) -> RoutineBody { return [](TextList& out) { out.push_back("QM_FAKE"); }; });
    // With the default bootloader setting and no handlers, the routine begins right behind "org
    // 0x08", so library code starts at that address.
    EXPECT_EQ(Between(Written(), "    org 0x00", "QMCDSTD"),
              (TextList{"    org 0x00", "    goto QMCDSTD", "    org 0x08", "QM_FAKE"}));
}

// The millisecond delay calls the microsecond one: both are written, the
// millisecond one first. (A routine without a body failing the compile is
// tested on the catalogue.)
TEST(LibraryWriter, MillisecondDelayBringsTheMicrosecondOne) {
    TempDir dir;
    DefaultDevice(dir);
    // Only the millisecond routine is requested; the microsecond one must be brought in by the
    // writer itself.
    LibraryNeeded[QMDLYMS] = 1;
    EXPECT_EQ(WriteLibraryFile(), 1);
    EXPECT_EQ(Driver.ErrorCount, 0u);
    const TextList lines = Written();
    // Gives the line index of a label, or the number of lines if it is absent. A missing QMDLYUS
    // would thus fail the second comparison. A call that merely mentions the label does not match,
    // as whole lines are compared.
    const auto at = [&](const char* label) { return std::find(lines.begin(), lines.end(), label) - lines.begin(); };
    EXPECT_LT(at("QMDLYMS"), at("QMDLYUS"));
    EXPECT_LT(at("QMDLYUS"), at("QMCDSTD"));
    EXPECT_EQ(lines.back(), " LIST");
}

TEST(LibraryWriter, OldReadOnlyFileIsReplaced) {
    TempDir dir;
    DefaultDevice(dir);
    // The old content differs from any header line, so the check of the first line shows that it
    // was replaced and not kept in front.
    WriteFile(Files.LIBRARY_FILENAME, "stale\n");
    ::chmod(Files.LIBRARY_FILENAME.c_str(), 0444);
    EXPECT_EQ(WriteLibraryFile(), 1);
    EXPECT_EQ(Written().front(), " processor PIC18F4520");
    EXPECT_EQ(Driver.ErrorCount, 0u);
}

TEST(LibraryWriter, FileThatCannotBeCreated) {
    TempDir dir;
    DefaultDevice(dir);
    // The parent directories do not exist, so creating the file has to fail whatever the user's
    // rights are.
    Files.LIBRARY_FILENAME = dir / "no/such/dir/ASL_LIB.QML";
    // The message box goes to stderr. Capturing it keeps it out of the test output and lets its
    // text be checked apart from the error list, which words the failure differently.
    testing::internal::CaptureStderr();
    EXPECT_EQ(WriteLibraryFile(), 0);
    std::string box = testing::internal::GetCapturedStderr();
    EXPECT_NE(box.find("Cannot create " + Files.LIBRARY_FILENAME), std::string::npos) << box;
    EXPECT_EQ(Driver.ErrorList, TextList{"Cannot create file " + Files.LIBRARY_FILENAME});
    EXPECT_EQ(Driver.ErrorCount, 1u);
}

// A failure half-way keeps what was made so far and fails the compile.
TEST(LibraryWriter, FailureWhileWriting) {
    TempDir dir;
    DefaultDevice(dir);
    // Without a needed routine the throwing body would never be called and the write would
    // succeed.
    LibraryNeeded[QM_CTOIND] = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(WriteLibraryFile(ThrowingBody), 0);
    std::string box = testing::internal::GetCapturedStderr();
    EXPECT_NE(box.find("Exception creating " + Files.LIBRARY_FILENAME), std::string::npos) << box;
    // The list is compared exactly, with two spaces before the path, whereas the box text above
    // has one.
    EXPECT_EQ(Driver.ErrorList, TextList{"Exception creating  " + Files.LIBRARY_FILENAME});
    EXPECT_EQ(Driver.ErrorCount, 1u);
    TextList lines = Written();
    EXPECT_EQ(lines.front(), " processor PIC18F4520");
    // The file stops at the line handed over before the throw: neither the start label nor the
    // closing LIST follows.
    EXPECT_EQ(lines.back(), "QM_FAKE");
}

}  // namespace library_writer_test
