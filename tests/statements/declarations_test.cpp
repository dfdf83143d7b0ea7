// The DF and ADF declaration blocks: the entries of every type word, the
// address rules, how the block ends, and the errors of declarations that
// would silently lose to an earlier one or leave the device's RAM.
#include "driver/compile_driver.h"
#include "driver/driver_state.h"
#include "driver/symbol_table.h"
#include "driver/symbols.h"
#include "statements/declarations.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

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
    DeclarePass3({"DF", "COUNT, 0, WORD", "B, 2, BYTE", "D, 3, DWORD", "F, 7, FLOAT", "EDF",
                  "ADF", "G, 256, FLOAT", "H, 2000, BYTE", "EADF"});
    EXPECT_EQ(TakeErrors(), TextList{});
    const Entry expected[] = {
        {"COUNT", 25, TypeWord, KindDfVariable},   {"COUNTH", 26, TypeByte, KindDfVariable},
        {"B", 27, TypeByte, KindDfVariable},       {"D", 28, TypeDword, KindDfVariable},
        {"DH", 29, TypeByte, KindDfVariable},      {"DHH", 30, TypeWord, KindDfVariable},
        {"DHHH", 31, TypeByte, KindDfVariable},    {"F", 32, TypeFloat, KindDfVariable},
        {"FH", 33, TypeByte, KindDfVariable},      {"FHH", 34, TypeWord, KindDfVariable},
        {"FHHH", 35, TypeByte, KindDfVariable},    {"G", 256, TypeFloat, KindAdfVariable},
        {"GH", 257, TypeByte, KindAdfVariable},    {"GHH", 258, TypeWord, KindAdfVariable},
        {"GHHH", 259, TypeByte, KindAdfVariable},
        {"H", 2000, TypeByte, KindAdfVariable},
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
    const std::vector<std::string> program = {"DF", "A, 0, BYTE", "edf", "B, 1, BYTE",
                                              "C, 2, STRING", "EDF", "A = 1", "B = 2"};
    DeclarePass3(program);
    EXPECT_TRUE(EntryOf("A") && EntryOf("B"));
    EXPECT_FALSE(EntryOf("C"));  // a type word other than the four declares nothing
    EXPECT_EQ(TakeErrors(), TextList{});
    Driver.PassNumber = 4;
    ResetPass();
    RunPass();
    EXPECT_EQ(TakeErrors(), TextList{});
    EXPECT_EQ(TakeCode(), (TextList{"    movlw 1", "    movwf A,0", "    movlw 2", "    movwf B,0"}));
}

// The terminator's line is compiled once, by the pass loop.
TEST(Declarations, StatementsAfterTheTerminatorCompileOnce) {
    DeclarePass3({"DF", "A, 0, BYTE", "EDF : A = 1", "ADF", "B, 300, BYTE", "EADF ' the last"});
    EXPECT_TRUE(EntryOf("B"));
    Driver.PassNumber = 4;
    ResetPass();
    RunPass();
    EXPECT_EQ(TakeErrors(), TextList{});
    EXPECT_EQ(TakeCode(), (TextList{"    movlw 1", "    movwf A,0"}));
}

TEST(Declarations, AMissingCommaEndsTheBlock) {
    DeclarePass3({"DF", "A, 0, BYTE", "B 1, BYTE", "EDF"});
    EXPECT_TRUE(EntryOf("A"));
    EXPECT_FALSE(EntryOf("B"));
    // The faulty line is then compiled as a statement: an assignment to B.
    EXPECT_EQ(TakeErrors(), (TextList{"Comma missing", "' B ' not found", "'=' missing"}));
}

TEST(Declarations, ABlockWithoutItsEndIsAnError) {
    for (int pass : {3, 4}) {
        PrepareCodegen(pass);
        LoadProgramLines({"START:", "ADF", "A, 300, BYTE", "LOOP:", "RETURN"});
        RunPass();
        EXPECT_EQ(Driver.ErrorList, TextList{"Error at Line [2]\t*** EADF missing! ***"});
    }
}

TEST(Declarations, VariablesInOtherBanksKeepRelativeBranchMode) {
    DeclarePass3({"ADF", "A, 512, BYTE", "W, 768, WORD", "EADF"});
    EXPECT_EQ(Driver.RelativeBranchMode, 1);
}

TEST(Declarations, RedeclarationsAndRamLimits) {
    const struct {
        std::vector<std::string> lines;  // of a DF block, or an ADF block after "ADF"
        TextList messages;
    } cases[] = {
        {{"A, 0, BYTE", "A, 0, BYTE"}, {}},  // the same declaration again
        {{"A, 0, BYTE", "A, 1, BYTE"}, {"Variable A redeclared: it is already at address 25"}},
        {{"A, 0, BYTE", "A, 0, WORD"}, {"Variable A redeclared: it is already at address 25"}},
        {{"W, 0, WORD", "WH, 5, BYTE"}, {"Variable WH redeclared: it is already at address 26"}},
        {{"WH, 5, BYTE", "W, 0, WORD"}, {"Variable WH redeclared: it is already at address 30"}},
        {{"PORTA, 0, BYTE"}, {"Variable PORTA redeclared: it is already at address 3968"}},
        {{"QM_SV0, 0, BYTE"}, {"Variable QM_SV0 redeclared: it is already at address 0"}},
        // The 18F4520's RAM ends at 1535.
        {{"LAST, 1510, BYTE"}, {}},
        {{"BIG, 1509, WORD"}, {}},
        {{"BIG, 1509, DWORD"},
         {"RAM exhausted: variable BIG needs address 1537, the last RAM address of the 18F4520 is 1535"}},
        {{"NEG, -26, BYTE"}, {"Variable NEG lies outside data memory: address -1"}},
        {{"HEX, $30, BYTE"}, {"Offset of HEX is no decimal number: $30"}},
        {{"NONE, , BYTE", "TWELVE, 12AB, BYTE"}, {}},  // no offset is 0; the leading digits count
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
