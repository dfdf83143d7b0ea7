// The DF and ADF declaration blocks: the entries of every type word, the
// address rules, how the block ends, and the errors of declarations that
// would silently lose to an earlier one or leave the device's RAM.
#include "driver/compile_driver.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/symbol_table.h"
#include "driver/symbols.h"
#include "statements/declarations.h"
#include "support/codegen_fixture.h"
#include "support/random_part.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace declarations_test {

namespace {

struct Entry {
    std::string name;
    uint32_t address;
    uint8_t type;
    uint8_t kind;
};

std::optional<Entry> EntryOf(const std::string& name) {
    const int32_t index = SymbolTable.Find(name);
    if (index < 0) return std::nullopt;
    const SymbolRecord& s = Symbols.Sym[index];
    return Entry{s.SymAsmName, s.SymAddress, s.SymType, s.SymKind};
}

bool operator==(const Entry& a, const Entry& b) {
    return a.name == b.name && a.address == b.address && a.type == b.type && a.kind == b.kind;
}

void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.name << " @" << e.address << " type " << int(e.type) << " kind " << int(e.kind);
}

// Runs the program through pass 3, as the compile does.
void DeclarePass3(const std::vector<std::string>& program) {
    PrepareCodegen(3);
    Driver.RelativeBranchMode = 1;
    LoadProgramLines(program);
    RunPass();
}

}  // namespace

TEST(Declarations, EntriesOfEveryTypeWord) {
    DeclarePass3({"DF", "COUNT, 0, WORD", "B, 2, BYTE", "D, 3, DWORD", "FL, 7, FLOAT", "EDF",
                  "ADF", "G, 256, FLOAT", "H, 1400, BYTE", "EADF"});
    EXPECT_EQ(TakeErrors(), TextList{});
    const Entry expected[] = {
        {"COUNT", 25, TypeWord, KindDfVariable},   {"COUNTH", 26, TypeByte, KindDfVariable},
        {"B", 27, TypeByte, KindDfVariable},       {"D", 28, TypeDword, KindDfVariable},
        {"DH", 29, TypeByte, KindDfVariable},      {"DHH", 30, TypeWord, KindDfVariable},
        {"DHHH", 31, TypeByte, KindDfVariable},    {"FL", 32, TypeFloat, KindDfVariable},
        {"FLH", 33, TypeByte, KindDfVariable},     {"FLHH", 34, TypeWord, KindDfVariable},
        {"FLHHH", 35, TypeByte, KindDfVariable},    {"G", 256, TypeFloat, KindAdfVariable},
        {"GH", 257, TypeByte, KindAdfVariable},    {"GHH", 258, TypeWord, KindAdfVariable},
        {"GHHH", 259, TypeByte, KindAdfVariable},
        {"H", 1400, TypeByte, KindAdfVariable},
    };
    for (const Entry& e : expected) EXPECT_EQ(EntryOf(e.name), e) << e.name;
    EXPECT_FALSE(EntryOf("BH"));
    // The system variables stay where the driver put them.
    EXPECT_EQ(EntryOf("QM_SV7"), (Entry{"QM_SV7", 24, TypeByte, KindSystemVariable}));
    EXPECT_EQ(Driver.RelativeBranchMode, 0);  // COUNT lies in the access bank with OrgRam
}

// Pass 4 walks past the block; the terminator line compiles as itself, and
// the statements after it run.
TEST(Declarations, BlocksEndAtTheirTerminatorAsWritten) {
    const std::vector<std::string> program = {"DF", "AV, 0, BYTE", "B, 1, BYTE", "EDF", "AV = 1", "B = 2"};
    DeclarePass3(program);
    EXPECT_TRUE(EntryOf("AV") && EntryOf("B"));
    EXPECT_EQ(TakeErrors(), TextList{});
    Driver.PassNumber = 4;
    ResetPass();
    RunPass();
    EXPECT_EQ(TakeErrors(), TextList{});
    EXPECT_EQ(TakeCode(), (TextList{"    movlw 1", "    movwf AV,0", "    movlw 2", "    movwf B,0"}));
}

// A block end in another letter case ends no block: it is refused at its
// own line, where it would otherwise be read as a variable line and the
// block would run on.
TEST(Declarations, BlockEndInAnotherCaseIsRefusedAtItsLine) {
    const struct {
        std::vector<std::string> program;
        std::string error;
    } cases[] = {
        {{"DF", "AV, 0, BYTE", "edf", "AV = 1"},
         "Error at Line [3]\t*** edf does not end the block: block ends are written in upper case (EDF)! ***"},
        {{"ADF", "AV, 300, BYTE", "Eadf ' the end", "AV = 1"},
         "Error at Line [3]\t*** Eadf does not end the block: block ends are written in upper case (EADF)! ***"},
    };
    for (const auto& c : cases) {
        PrepareCodegen(3);
        LoadProgramLines(c.program);
        RunPass();
        EXPECT_EQ(Driver.ErrorList, TextList{c.error}) << c.program[2];
    }
}

// The terminator's line is compiled once, by the pass loop.
TEST(Declarations, StatementsAfterTheTerminatorCompileOnce) {
    DeclarePass3({"DF", "AV, 0, BYTE", "EDF : AV = 1", "ADF", "B, 300, BYTE", "EADF ' the last"});
    EXPECT_TRUE(EntryOf("B"));
    Driver.PassNumber = 4;
    ResetPass();
    RunPass();
    EXPECT_EQ(TakeErrors(), TextList{});
    EXPECT_EQ(TakeCode(), (TextList{"    movlw 1", "    movwf AV,0"}));
}

TEST(Declarations, AMissingCommaEndsTheBlock) {
    DeclarePass3({"DF", "AV, 0, BYTE", "B 1, BYTE", "EDF"});
    EXPECT_TRUE(EntryOf("AV"));
    EXPECT_FALSE(EntryOf("B"));
    // The faulty line is then compiled as a statement: an assignment to B.
    EXPECT_EQ(TakeErrors(), (TextList{"Comma missing", "' B ' not found"}));
}

TEST(Declarations, ABlockWithoutItsEndIsAnError) {
    for (int pass : {3, 4}) {
        PrepareCodegen(pass);
        LoadProgramLines({"START:", "ADF", "AV, 300, BYTE", "LOOP:", "RETURN"});
        RunPass();
        EXPECT_EQ(Driver.ErrorList, TextList{"Error at Line [2]\t*** EADF missing! ***"});
    }
}

TEST(Declarations, VariablesInOtherBanksKeepRelativeBranchMode) {
    DeclarePass3({"ADF", "AV, 512, BYTE", "V, 768, WORD", "EADF"});
    EXPECT_EQ(Driver.RelativeBranchMode, 1);
}

TEST(Declarations, RedeclarationsAndRamLimits) {
    const struct {
        std::vector<std::string> lines;  // of a DF block, or an ADF block after "ADF"
        TextList messages;
    } cases[] = {
        {{"AV, 0, BYTE", "AV, 0, BYTE"}, {}},  // the same declaration again
        {{"AV, 0, BYTE", "AV, 1, BYTE"}, {"Variable AV redeclared: it is already at address 25"}},
        {{"AV, 0, BYTE", "AV, 0, WORD"}, {"Variable AV redeclared: it is already at address 25"}},
        {{"V, 0, WORD", "VH, 5, BYTE"}, {"Variable VH redeclared: it is already at address 26"}},
        {{"VH, 5, BYTE", "V, 0, WORD"}, {"Variable VH redeclared: it is already at address 30"}},
        // A register's name is the part's.
        {{"PORTA, 0, BYTE"},
         {"Variable PORTA has the name of a register of the 18F4520 (address 3968): a variable needs a name of "
          "its own"}},
        {{"PROD, 0, WORD"},
         {"Variable PROD has a byte named PRODH, the name of a register of the 18F4520 (address 4084): a variable "
          "needs a name of its own"}},
        {{"QM_SV0, 0, BYTE"}, {"Variable QM_SV0 redeclared: it is already at address 0"}},
        // The 18F4520's RAM ends at 1535.
        {{"LAST, 1510, BYTE"}, {}},
        {{"BIG, 1509, WORD"}, {}},
        {{"BIG, 1509, DWORD"},
         {"RAM exhausted: variable BIG needs address 1537, the last RAM address of the 18F4520 is 1535"}},
        {{"NEG, -26, BYTE"}, {"Variable NEG lies outside data memory: address -1"}},
        {{"NONE, , BYTE"}, {"Offset of NONE missing: a block line reads name, offset, type"}},
        {{"ADF", "PA, 3968, BYTE", "TOP, 4094, WORD"}, {}},  // a register's address is data memory
        {{"ADF", "FAR, 4095, WORD"}, {"Variable FAR lies outside data memory: address 4096 is past 4095"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> program{"DF"};
        program.insert(program.end(), c.lines.begin(), c.lines.end());
        program.push_back(c.lines.front() == "ADF" ? "EADF" : "EDF");
        if (c.lines.front() == "ADF") program.erase(program.begin());
        DeclarePass3(program);
        EXPECT_EQ(TakeErrors(), c.messages) << c.lines.back();
    }
}

// On parts whose RAM has a hole, a data memory size that ends exactly at
// the end of a run makes that run's last byte the last RAM address: a DF
// variable takes it, one a byte higher (in the hole, or past the RAM) is
// refused as RAM exhausted. The runs are gputils' linker scripts'.
TEST(Declarations, RamEndsAtEveryRunBoundary) {
    for (const char* part : {"18F67J60", "18F13K50", "18F2450"}) {
        const PartMemory& memory = ReadPartMemory(part);
        ASSERT_GT(memory.ramRuns.size(), 1u) << part;
        uint32_t size = 0;
        for (const auto& [first, end] : memory.ramRuns) {
            size += end - first;
            for (const uint32_t address : {end - 1, end}) {
                PrepareCodegen(3);
                Driver.RelativeBranchMode = 1;
                Device.DeviceName = part;
                Device.MaxRam = size;
                for (const auto& [runFirst, runEnd] : memory.ramRuns) Device.RamRuns.push_back({runFirst, runEnd - 1});
                const uint32_t offset = address - 25;  // DF offsets count after the work variables
                LoadProgramLines({"DF", "V, " + std::to_string(offset) + ", BYTE", "EDF"});
                RunPass();
                const TextList refused{"RAM exhausted: variable V needs address " + std::to_string(address) +
                                       ", the last RAM address of the " + part + " is " + std::to_string(end - 1)};
                EXPECT_EQ(TakeErrors(), address < end ? TextList{} : refused) << part << " size " << size;
            }
        }
    }
}

// An offset in any integer notation places the variable there; anything
// that is not one whole number is an error, never address 0.
TEST(Declarations, OffsetsInEveryNotation) {
    const struct {
        const char* offset;
        uint32_t address;
        TextList messages;
    } cases[] = {
        {"784", 784, {}},
        {"0x310", 784, {}},
        {"$310", 784, {}},
        {"%1100010000", 784, {}},
        {"0B1100010000", 784, {}},
        {"12AB", 0, {"Invalid number: 12AB"}},
        {"$31G", 0, {"Invalid number: $31G"}},
        {"FOO", 0, {"Offset of EB is no number: FOO"}},
        {"-$10", 0, {"Variable EB lies outside data memory: address -16"}},
    };
    for (const auto& c : cases) {
        DeclarePass3({"ADF", std::string("EB, ") + c.offset + ", BYTE", "EADF"});
        EXPECT_EQ(TakeErrors(), c.messages) << c.offset;
        if (c.messages.empty()) {
            EXPECT_EQ(EntryOf("EB")->address, c.address) << c.offset;
        }
    }
}

// A name the assembler or the compiler keeps for itself, for the variable
// or one of its bytes, is refused at the declaration's line; names they
// leave free (the STATUS flags, bit names) are not.
TEST(Declarations, NamesTheAssemblerKeeps) {
    const struct {
        const char* line;
        TextList messages;
    } cases[] = {
        {"A, 0, BYTE", {"Variable A clashes with the assembler name A"}},
        {"W, 0, WORD", {"Variable W clashes with the assembler name W"}},
        {"F, 0, FLOAT", {"Variable F clashes with the assembler name F"}},
        {"RES, 0, BYTE", {"Variable RES clashes with the assembler directive RES"}},
        {"END, 0, BYTE", {"Variable END clashes with the assembler directive END"}},
        {"NOP, 0, DWORD", {"Variable NOP clashes with the instruction NOP"}},
        {"HIGH, 0, BYTE", {"Variable HIGH clashes with the assembler name HIGH"}},
        {"PUS, 0, WORD", {"Variable PUS clashes with the instruction PUSH"}},  // its high byte
        {"C, 0, BYTE", {}},
        {"GIE, 0, BYTE", {}},
        {"ACCESS, 0, WORD", {}},
        {"PUS, 0, BYTE", {}},
        // The names the compiler writes itself: the QM prefix, and the local
        // labels of two division routines.
        {"QM_SV0X, 0, BYTE", {"Variable QM_SV0X clashes with a name the compiler uses"}},
        {"QMCDSTD, 0, BYTE", {"Variable QMCDSTD clashes with a name the compiler uses"}},
        {"QMGLB2, 0, WORD", {"Variable QMGLB2 clashes with a name the compiler uses"}},
        {"QM, 0, FLOAT", {"Variable QM clashes with a name the compiler uses"}},
        {"DIV_U_32X32_LOOP, 0, BYTE", {"Variable DIV_U_32X32_LOOP clashes with a name the compiler uses"}},
        {"SQM_SV0, 0, BYTE", {}},
        {"DIV_U_32X32, 0, DWORD", {}},
        // A system variable declared at its own place and type is itself;
        // anywhere else it is redeclared.
        {"QM_SV0, -25, BYTE", {}},
        {"QM_SV1, -21, WORD", {"Variable QM_SV1 redeclared: it is already at address 4"}},
    };
    for (const auto& c : cases) {
        DeclarePass3({"DF", c.line, "EDF"});
        EXPECT_EQ(TakeErrors(), c.messages) << c.line;
    }
}

TEST(Declarations, SystemVariables) {
    for (const char* name : {"QM_SV0", "QM_SV5HH", "QM_SV7", "QM_SV4H"}) EXPECT_TRUE(IsSystemVariable(name)) << name;
    for (const char* name : {"QM_SV4HH", "QM_SV1HH", "QM_SV7H", "qm_sv0", "QM_SV8", ""})
        EXPECT_FALSE(IsSystemVariable(name)) << name;
    PrepareCodegen(3);
    Symbols.NextRamAddress = 100;
    DeclareByteVariable("QM_SV0");  // already there: nothing changes
    EXPECT_EQ(Symbols.NextRamAddress, 100u);
    EXPECT_EQ(EntryOf("QM_SV0")->address, 0u);
}

}  // namespace declarations_test
