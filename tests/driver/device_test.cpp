// The device reader: the DEVICE statement, the declaration file's header
// constants and registers, the register include file, the device database.
#include "driver/compile_driver.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "platform/paths.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace device_test {

namespace {

// Runs the device reader against small declaration files written into a temporary folder and
// checks the global state it leaves behind. WriteDevice puts a file in place, then Load enters the
// program lines and calls ReadDeviceFile, whose results land in the shared Device, Files, Config,
// Line and Driver globals. Since these globals outlast a load, a test that loads twice calls SetUp
// again first. That resets the state but leaves the folder's files, so settings such as
// Config.UseInf have to be assigned after SetUp and before Load.
class DeviceReaderTest : public ::testing::Test {
protected:
    // Also called by hand within tests, between loads. The includes directory, the register file
    // and the assembler path all point into the one folder, so whatever a test writes there is
    // what the reader finds.
    void SetUp() override {
        ResetCompilerState();
        Files.INCLUDES_DIRECTORY = dir.path() + "/";
        Files.REGISTER_FILENAME = dir.path() + "/ASL_REG.INC";
        Files.MPASM_exe = dir.path() + "/mpasmx.exe";
    }
    // The compiler state is global to the process, so it is cleared here too; otherwise a device
    // set up by one test would reach the tests of other fixtures.
    void TearDown() override { ResetCompilerState(); }

    // The name goes into the path unchecked, so a name with a folder in it, such as sub/18F4520,
    // needs that folder to exist first.
    void WriteDevice(const std::string& name, const std::string& text) { WriteFile(dir / (name + ".BAS"), text); }
    // The default program has no DEVICE statement, so it selects the default device, 18F4520. The
    // result tells whether the declaration file was read, not whether errors were recorded.
    bool Load(const std::vector<std::string>& program = {"START:"}) {
        LoadProgramLines(program);
        return ReadDeviceFile();
    }
    std::vector<std::string> Errors() const { return Driver.ErrorList; }

    TempDir dir;
};

// With org_ram given, the reader does not need the device database, which most tests do not
// supply. Being present is what counts: the value 0 is enough.
const char* const kOrgRam = "#const org_ram = $0\n";

}  // namespace

// Covers the statement with and without the equals sign, the upper-casing of the name, the first
// of two statements winning, and the default when there is none.
TEST_F(DeviceReaderTest, TheFirstDeviceStatementNamesTheFile) {
    struct Case {
        std::vector<std::string> program;
        const char* device;
    } cases[] = {
        {{"START:"}, "18F4520"},
        {{"DEVICE = 18F452"}, "18F452"},
        {{"DEVICE 18F452"}, "18F452"},
        {{"' comment", "", "device 18f2550", "DEVICE 18F452"}, "18F2550"},
        {{"X = DEVICE", "DEVICE 18F452"}, "18F452"},  // only a line's first word counts
    };
    // The files for all three names exist before the loop, so a wrong choice would still load and
    // is caught by the name comparison.
    for (const char* name : {"18F4520", "18F452", "18F2550"}) WriteDevice(name, kOrgRam);
    for (const Case& c : cases) {
        SetUp();
        EXPECT_TRUE(Load(c.program)) << c.device;
        EXPECT_EQ(Device.DeviceName, c.device);
        EXPECT_EQ(Files.DEVICE_FILENAME, dir.path() + "/" + c.device + ".BAS");
        // The search for the statement has to leave the program position at the first line,
        // whichever line the statement was on.
        EXPECT_EQ(Driver.SourceLineIndex, 0u);
    }
}

// The name is kept although no file was opened, because ReportUnknownDevice needs it for its
// message. The load itself records no error; it just returns false.
TEST_F(DeviceReaderTest, MissingDeclarationFileSetsNothing) {
    Device.HardwareRegisters = {"WREG=$FE8"};  // from the companion file
    EXPECT_FALSE(Load({"DEVICE 18F9999"}));
    EXPECT_EQ(Device.DeviceName, "18F9999");
    EXPECT_EQ(Device.EepgdBit, 0u);
    EXPECT_EQ(Device.HardwareRegisters, std::vector<std::string>{"WREG=$FE8"});
    EXPECT_EQ(Driver.ErrorCount, 0u);
}

// The four leading words #const, #variable, #option and #define are read alike, and indentation
// does not matter. The line public system ends the header.
TEST_F(DeviceReaderTest, HeaderConstants) {
    WriteDevice("18F4520",
                "' header\n"
                "#const _maxrom = $8000\n"
                "#variable _maxram = 0x600\n"
                "#option _eeprom = 256\n"
                "#define _eeprom_start = $F00000\n"
                "  #const org_ram = 32\n"
                "#const org_ram = 64\n"
                "#const _accessbank_start = $10\n"
                "#const _accessbank_end = $5F\n"
                "#const _access_sfr_start = $F60\n"
                "#const _access_sfr_end = $FFF\n"
                "#const _accessbank = 1\n"
                "#const _xv18 = 5\n"
                "#const _nvmcon = 2\n"
                "#const _eepgd = 6\n"
                "#const _nvmen 3\n"  // no `=`: the value 0
                "#const _ports = 5\n"
                "#const _asm_include = \"extra.inc\"\n"
                "#CONST _eeprom = 1\n"  // the keywords are exact
                "public system\n"
                "#const _eeprom = 2\n");  // after the header
    // A size that is already set wins over the file: 2048 stays although the header gives 0x600,
    // which is 1536.
    Device.MaxRam = 2048;                  // from the companion file
    ASSERT_TRUE(Load());
    EXPECT_EQ(Device.MaxRom, 0x8000u);
    EXPECT_EQ(Device.MaxRam, 2048u);
    EXPECT_EQ(Device.EepromSize, 256u);
    EXPECT_EQ(Device.EepromStart, 0xF00000u);
    EXPECT_EQ(Device.OrgRam, 32u);  // the first org_ram
    EXPECT_EQ(Device.AccessRamStart, 0x10u);
    EXPECT_EQ(Device.AccessRamEnd, 0x5Fu);
    EXPECT_EQ(Device.AccessSfrStart, 0xF60u);
    EXPECT_EQ(Device.AccessSfrEnd, 0xFFFu);
    EXPECT_EQ(Device.AccessBankValue, 1u);
    // The constant is 5 but the field becomes 1, so it serves as a flag and does not hold the
    // number.
    EXPECT_EQ(Device.Is18XvCore, 1);
    EXPECT_EQ(Device.NvmKind, 2u);
    EXPECT_EQ(Device.EepgdBit, 6u);
    EXPECT_EQ(Device.NvmenBit, 0u);
    EXPECT_EQ(Config.AsmIncludeName, "extra.inc");
    EXPECT_EQ(Driver.ErrorCount, 0u);  // org_ram given: no database needed
}

// The number is returned and the value's text is left in Line.TokenText. Quoted text therefore
// gives 0 as its number but can still be read, without its quotes, from the token.
TEST_F(DeviceReaderTest, ParseDeviceConstant) {
    struct Case {
        const char* line;
        uint32_t value;
        const char* word2;
        const char* valueText;
    } cases[] = {
        {"#const _maxrom = $8000", 0x8000, "_maxrom", "$8000"},
        {"#const x = 0x10", 16, "x", "0x10"},
        {"#const x = 12", 12, "x", "12"},
        {"#const x = \"abc\"", 0, "x", "abc"},
        {"#const x 12", 0, "x", ""},
        {"#const x = zz", 0, "x", "zz"},
    };
    for (const Case& c : cases) {
        SetCurrentLine(c.line);
        Line.LineText = Line.LineTextOrig;  // the reader keeps the letters
        std::string word1, word2;
        EXPECT_EQ(ParseDeviceConstant(word1, word2), c.value) << c.line;
        EXPECT_EQ(word1, "#const");
        EXPECT_EQ(word2, c.word2);
        EXPECT_EQ(Line.TokenText, c.valueText) << c.line;
    }
}

// A register named with a final H that follows its L partner also yields an LH name at the high
// byte's address: TMR1L at 0xFCE and TMR1H at 0xFCF add TMR1LH=0xFCF. Trailing commas and comments
// after the address are ignored, and the scan ends at public dim, so LATER is left out.
TEST_F(DeviceReaderTest, RegisterScanAndIncludeFile) {
    const std::string file = std::string(kOrgRam) +
                             "module regs\n"
                             "public system\n"
                             "    PORTA as byte absolute $F80, ' port A\n"
                             "    TMR1L as byte absolute $FCE,\n"
                             "    TMR1H as byte absolute $FCF\n"
                             "    PORTA as byte absolute $F81\n"
                             "    FOO AS BYTE ABSOLUTE $F00\n"  // the words are lower case
                             "' BAR as byte absolute $F01\n"
                             "    WREG as byte absolute 4072 {decimal}\n"
                             "public dim\n"
                             "    LATER as byte absolute $F02\n";
    WriteDevice("18F4520", file);
    ASSERT_TRUE(Load());
    // Addresses written with $ change to the 0x form, while a decimal one stays as written. A
    // repeated name keeps both entries here, each with its own address.
    EXPECT_EQ(Device.HardwareRegisters,
              (std::vector<std::string>{"PORTA=0xF80", "TMR1L=0xFCE", "TMR1LH=0xFCF", "TMR1H=0xFCF", "PORTA=0xF81",
                                        "WREG=4072"}));
    // The second PORTA line carries 0xF80, not the 0xF81 of its list entry: both lines for a name
    // get the first address, so they agree with each other.
    EXPECT_EQ(ReadFile(dir / "ASL_REG.INC"),
              "PORTA EQU 0xF80\r\nTMR1L EQU 0xFCE\r\nTMR1LH EQU 0xFCF\r\nTMR1H EQU 0xFCF\r\n"
              "PORTA EQU 0xF80\r\nWREG EQU 4072\r\n");

    SetUp();
    // Without the LH names the list is one shorter: the six entries above lose TMR1LH.
    Config.CreateLh = 0;
    WriteDevice("18F4520", file);
    ASSERT_TRUE(Load());
    EXPECT_EQ(Device.HardwareRegisters.size(), 5u);

    SetUp();
    WriteDevice("18F4520", kOrgRam);
    ASSERT_TRUE(Load());
    EXPECT_TRUE(Exists(dir / "ASL_REG.INC"));
    // The earlier loads left lines in this file, so empty content shows that it is written anew
    // even when there are no registers to list.
    EXPECT_EQ(ReadFile(dir / "ASL_REG.INC"), "");
}

// The values of each configuration setting, from the section after the
// registers; the register scan stops there.
TEST_F(DeviceReaderTest, ConfigurationSettings) {
    // Blank lines and comments do not end the section, and the blank after a comma is optional.
    WriteDevice("18F4520", std::string(kOrgRam) +
                               "public system\n"
                               "    PORTA as byte absolute $F80\n"
                               "\n"
                               "public config\n"
                               "    OSC = LP, XT, HS\n"
                               "' a comment\n"
                               "    nPWRTEN = ON,OFF\n"
                               "    WDTPS = 1, 32768\n");
    ASSERT_TRUE(Load());
    EXPECT_EQ(Device.HardwareRegisters, std::vector<std::string>{"PORTA=0xF80"});
    // Setting names are upper-cased, so nPWRTEN is found as NPWRTEN. Values stay text in the order
    // of the file, numbers included.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"OSC", {"LP", "XT", "HS"}}, {"NPWRTEN", {"ON", "OFF"}}, {"WDTPS", {"1", "32768"}}};
    EXPECT_EQ(Device.ConfigOptions, expected);

    // A file without the section lists none: settings are then not checked.
    SetUp();
    WriteDevice("18F4520", kOrgRam);
    ASSERT_TRUE(Load());
    EXPECT_TRUE(Device.ConfigOptions.empty());
}

// A device without a declaration file is reported at its DEVICE statement.
TEST_F(DeviceReaderTest, UnknownDeviceIsReportedAtItsStatement) {
    EXPECT_FALSE(Load({"START:", "' comment", "DEVICE 18F9999", "X = 1"}));
    ReportUnknownDevice();
    // Lines count from 1 in messages: the statement is the third element of the program, index 2.
    EXPECT_EQ(Errors(), std::vector<std::string>{"Error at Line [3]\t*** Unknown device 18F9999: no declaration file " +
                                                 dir.path() + "/18F9999.BAS! ***"});
    SetUp();
    // The default device has no statement to point at, so the message takes the form without a
    // line number.
    EXPECT_FALSE(Load({"START:"}));
    ReportUnknownDevice();
    EXPECT_EQ(Errors(), std::vector<std::string>{"Error: *** Unknown device 18F4520: no declaration file " +
                                                 dir.path() + "/18F4520.BAS ***"});
    // An includes directory given with its own separator doubles none.
    SetUp();
    Files.INCLUDES_DIRECTORY = dir.path() + "/";
    EXPECT_FALSE(Load({"START:"}));
    ReportUnknownDevice();
    EXPECT_EQ(Errors(), std::vector<std::string>{"Error: *** Unknown device 18F4520: no declaration file " +
                                                 dir.path() + "/18F4520.BAS ***"});
}

// A device name becomes part of a path: only letters and digits make a
// part name, and no other name opens a file, even one that exists.
TEST_F(DeviceReaderTest, OnlyPartNamesOpenAFile) {
    const struct {
        const char* statement;
        const char* name;
        bool partName;
    } cases[] = {
        {"DEVICE 18F27Q43", "18F27Q43", true},
        {"DEVICE \"../evil\"", "../evil", false},
        {"DEVICE \"sub/18F4520\"", "sub/18F4520", false},
        {"DEVICE \"18F4520 \"", "18F4520 ", false},
        {"DEVICE \"a\\nb\"", "a\nb", false},
        {"DEVICE 18F-4520", "18F-4520", false},
    };
    ::mkdir((dir / "sub").c_str(), 0700);
    // A file exists for each name, the refused ones included, so a load that returns false was
    // stopped by the name and not by a missing file.
    for (const char* name : {"18F27Q43", "../evil", "sub/18F4520", "18F4520 ", "a\nb", "18F-4520"})
        WriteDevice(name, kOrgRam);
    for (const auto& c : cases) {
        SetUp();
        EXPECT_EQ(Load({c.statement}), c.partName) << c.statement;
        // Quoted names are taken as they stand: the letters keep their case, the trailing blank
        // stays and \n becomes a line break. Upper-casing, as with 18f2550 above, is seen on an
        // unquoted name.
        EXPECT_EQ(Device.DeviceName, c.name) << c.statement;
        EXPECT_EQ(IsPartName(Device.DeviceName), c.partName) << c.statement;
        if (c.partName) continue;
        // A refused name never becomes a path, so the file name stays empty and the message gives
        // the naming rule instead of a path.
        EXPECT_EQ(Files.DEVICE_FILENAME, "") << c.statement;
        ReportUnknownDevice();
        EXPECT_EQ(Errors(), std::vector<std::string>{"Error at Line [1]\t*** Unknown device " + std::string(c.name) +
                                                     ": a device name has only letters and digits! ***"})
            << c.statement;
    }
}

// The register list holds `$` addresses as 0x...; entered as symbols they
// must keep their addresses, not become 0.
TEST_F(DeviceReaderTest, RegisterAddressesReachTheSymbols) {
    WriteDevice("18F4520", std::string(kOrgRam) + "PORTB as byte absolute $F81\nWREG as byte absolute $FE8\n");
    ASSERT_TRUE(Load());
    // Has to follow the load, since it makes the symbols from the register list that the load
    // fills.
    AddHardwareRegisters();
    EXPECT_EQ(AddressOf("PORTB"), 0xF81u);
    EXPECT_EQ(AddressOf("WREG"), 0xFE8u);
    EXPECT_EQ(Device.WregAddress, 0xFE8u);
}

// With UseInf set and UseAslInc off, the registers come from the companion file: the declaration
// file still supplies its constants, but its PORTB is not added and no include file is written.
TEST_F(DeviceReaderTest, CompanionFileRegisters) {
    WriteDevice("18F4520", std::string("#const _maxrom = $8000\n") + kOrgRam + "PORTB as byte absolute $F81\n");
    Config.UseInf = 1;
    Config.UseAslInc = 0;
    Device.HardwareRegisters = {"WREG=$FE8"};
    ASSERT_TRUE(Load());
    EXPECT_EQ(Device.MaxRom, 0x8000u);  // the constants are read
    // The $ form is still there because this entry did not come from the register scan, which
    // would have turned it into 0x.
    EXPECT_EQ(Device.HardwareRegisters, std::vector<std::string>{"WREG=$FE8"});
    EXPECT_FALSE(Exists(dir / "ASL_REG.INC"));
    EXPECT_EQ(Driver.ErrorCount, 0u);

    // The library would include a register file that nobody wrote, with
    // or without a declaration file.
    WriteDevice("18F4520", kOrgRam);
    for (const char* device : {"18F4520", "18F9999"}) {
        SetUp();
        Config.UseInf = 1;
        Device.HardwareRegisters = {"WREG=$FE8"};
        // The load result differs between the two devices while the error must be the same. The
        // right side is a std::string so that the texts are compared, not the pointers.
        EXPECT_EQ(Load({std::string("DEVICE ") + device}), device == std::string("18F4520")) << device;
        // Exactly one error: org_ram in the file keeps the database from adding its own, and a
        // missing declaration file is not reported by the load. The assertion also guards the
        // indexing below.
        ASSERT_EQ(Errors().size(), 1u) << device;
        EXPECT_NE(Errors()[0].find("use_asl_inc=0"), std::string::npos) << Errors()[0];
        EXPECT_EQ(Errors()[0].rfind("Error: *** ", 0), 0u);
    }
}

// Fields count from 0: the type, the part name, eight fillers, then the access RAM range as field
// 10 and the access SFR range as field 11, both in hexadecimal without a prefix. The ranges 0-1
// and 2-3 mark lines that must not be chosen.
TEST_F(DeviceReaderTest, DatabaseGivesTheAccessRanges) {
    WriteDevice("18F452", "#const _maxrom = $8000\n");
    WriteFile(dir / "8bit_device.info",
              "<PART_INFO_TYPE><PIC18F4520><x><x><x><x><x><x><x><x><0-5F><F60-FFF>\n"
              "<OTHER><PIC18F452><x><x><x><x><x><x><x><x><0-1><2-3>\n"
              "<PART_INFO_TYPE><PIC18F452><x><x><x><x><x><x><x><x><0-7F><F80-FFF>\n"
              "<PART_INFO_TYPE><PIC18F2550><x><x><x><x><x><x><x><x><0-1><2-3>\n");
    ASSERT_TRUE(Load({"DEVICE 18F452"}));
    // The message after << is evaluated just when the check fails, so at(0) is not reached with an
    // empty error list.
    EXPECT_EQ(Driver.ErrorCount, 0u) << Errors().at(0);
    // The text PIC18F452 also occurs within PIC18F4520 on the first line, so taking the first
    // match would give 0x5F here.
    EXPECT_EQ(Device.AccessRamEnd, 0x7Fu);  // the last line that holds the name
    EXPECT_EQ(Device.AccessSfrStart, 0xF80u);
    EXPECT_EQ(Device.AccessSfrEnd, 0xFFFu);
    EXPECT_EQ(Device.OrgRam, 0u);

    // Blanks separate fields too; a field in quotes is one field.
    WriteFile(dir / "8bit_device.info",
              "<PART_INFO_TYPE><PIC18F452 extra>\"a b\"<x><x><x><x><x><x><100-17F><F80-FFF>\n");
    SetUp();
    ASSERT_TRUE(Load({"DEVICE 18F452"}));
    EXPECT_EQ(Driver.ErrorCount, 0u) << Errors().at(0);
    EXPECT_EQ(Device.AccessRamStart, 0x100u);
    // Without an org_ram constant, the start of the access RAM range takes its place. 0x100 is
    // also where bank 1 begins, with banks of 256 bytes, which agrees with the bank value 1 below.
    EXPECT_EQ(Device.OrgRam, 0x100u);
    EXPECT_EQ(Device.AccessBankValue, 1u);
}

// A database that cannot give the ranges ends the compile with a reason.
TEST_F(DeviceReaderTest, UnusableDatabaseIsAnError) {
    // The bad rows are, in order: too few fields, a range without its dash, a digit that is not
    // hexadecimal, and an empty field. The reason is just a fragment of the message, enough to
    // tell which check spoke.
    struct Case {
        const char* content;  // nullptr: no database file
        const char* reason;
    } cases[] = {
        {nullptr, "not found"},
        {"<PART_INFO_TYPE><PIC18F452><0-7F><F80-FFF>\n", "fields"},
        {"<PART_INFO_TYPE><PIC18F452><x><x><x><x><x><x><x><x><07F><F80-FFF>\n", "field 10"},
        {"<PART_INFO_TYPE><PIC18F452><x><x><x><x><x><x><x><x><0-7F><F80-FFG>\n", "field 11"},
        {"<PART_INFO_TYPE><PIC18F452><x><x><x><x><x><x><x><x><0-7F><>\n", "field 11"},
    };
    for (const Case& c : cases) {
        SetUp();
        WriteDevice("18F452", "#const _maxrom = $8000\n");
        if (c.content) WriteFile(dir / "8bit_device.info", c.content);
        // The load still returns true, because the declaration file was read. The failure shows in
        // the error list alone, so a caller has to look there as well.
        ASSERT_TRUE(Load({"DEVICE 18F452"}));
        ASSERT_EQ(Errors().size(), 1u) << c.reason;
        EXPECT_NE(Errors()[0].find(c.reason), std::string::npos) << Errors()[0];
        EXPECT_NE(Errors()[0].find("8bit_device.info"), std::string::npos) << Errors()[0];
        // Removed after each row so that the row without a database finds none, wherever it stands
        // in the table.
        if (c.content) DeleteFile(dir / "8bit_device.info");
    }
}

// The name is all digits, so its length of 21 is what rules it out. Unlike an unknown name it is
// passed over without an error, and the default device's file is loaded.
TEST_F(DeviceReaderTest, OverlongDeviceName) {
    const std::string name(21, '8');
    WriteDevice("18F4520", kOrgRam);
    ASSERT_TRUE(Load({"DEVICE " + name}));  // the default device stands
    EXPECT_EQ(Device.DeviceName, "18F4520");
    EXPECT_EQ(Driver.ErrorCount, 0u);
}

}  // namespace device_test
