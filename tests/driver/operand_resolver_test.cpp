// Operands to the current-operand record: casts, bit suffixes, literals and
// labels; the symbol and label tables with their limits; the address, bank
// and port questions.
#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "driver/banks.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/labels.h"
#include "driver/operand_resolver.h"
#include "driver/port_names.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "statements/declarations.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace operand_resolver_test {

namespace {

// Resolves operand texts against a small set of declared variables and checks the type, text and
// bit number left in CurrentOperand, along with the exact errors. The fixture fills the symbol
// table that ResolveOperand, AddressOf and the bank questions all read, and starts in pass 3,
// where labels can be found. Tests that enter labels switch to pass 1 first and back to 3 for the
// lookup. As the tables, the error list and the current operand are shared state, tests clear them
// between steps whose results must not mix.
std::string ErrorAtLine1(const std::string& message) { return "Error at Line [1]\t*** " + message + "! ***"; }

class OperandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetCompilerState();
        LoadProgramLines({"X = 1"});
        Driver.PassNumber = 3;
        // Symbols take their address from NextRamAddress as they are entered. This puts X at 0x100
        // and the other variables after it in bank 1, which the address and bank test relies on.
        Symbols.NextRamAddress = 0x100;
        DeclareVariable(TypeByte, "X");
        DeclareVariable(TypeWord, "W");
        DeclareVariable(TypeDword, "D");
        DeclareVariable(TypeFloat, "F");
        Declare("FLAG", TypeBit);
        Declare("ARR", TypeArray);
        // Moves the next address into the register area before PORTB is entered, so that PORTB
        // gets 0xF81.
        Symbols.NextRamAddress = 0xF81;
        AddRegisterSymbol("PORTB", KindRegister);
    }
    // AddSymbol is passed no type, so the current operand has to carry it and must be filled in
    // before the call.
    static void Declare(const std::string& name, uint8_t type) {
        CurrentOperand.OperandText = name;
        CurrentOperand.OperandType = type;
        AddSymbol(1, name, KindVariable);
    }
};

}  // namespace

TEST_F(OperandTest, CastsSuffixesAndLiterals) {
    // A bit or part is expressed as a byte name plus a bit number within that byte, with one H for
    // each byte above the lowest. D.17 is byte 17 / 8 = 2 and bit 17 % 8 = 1, so DHH and 1; F.$0A
    // is bit 10, so FH and 2. A part that starts at byte 2, such as D.HIGHWORD, is DHH as well.
    // When the suffix is refused, the variable keeps its own type and name beside the error.
    struct Case {
        const char* text;
        uint8_t type;
        const char* operandText;
        int32_t attr;
        std::vector<std::string> errors;
    } cases[] = {
        {"X", TypeByte, "X", 0, {}},
        {"x", TypeByte, "X", 0, {}},  // symbols ignore case
        {"X.0", TypeBit, "X", 0, {}},
        {"W.9", TypeBit, "WH", 1, {}},
        {"D.17", TypeBit, "DHH", 1, {}},
        {"D.31", TypeBit, "DHHH", 7, {}},
        {"F.$0A", TypeBit, "FH", 2, {}},
        {"PORTB.3", TypeBit, "PORTB", 3, {}},
        {"W.16", TypeWord, "W", 0, {ErrorAtLine1("Bit number out of range: W.16")}},
        {"X.8", TypeByte, "X", 0, {ErrorAtLine1("Bit number out of range: X.8")}},
        {"FLAG.1", TypeBit, "FLAG", 0, {ErrorAtLine1("Invalid Cast")}},
        {"D.HIGHWORD", TypeWord, "DHH", 0, {}},
        {"D.WORD1", TypeWord, "DHH", 0, {}},
        {"W.HIGHWORD", TypeWord, "W", 0, {ErrorAtLine1("Invalid Cast")}},
        {"D.HIGHBYTE", TypeByte, "DHHH", 0, {}},
        {"W.HIGHBYTE", TypeByte, "WH", 0, {}},
        {"X.HIGHBYTE", TypeByte, "X", 0, {ErrorAtLine1("Invalid Cast")}},
        {"W.BYTE2", TypeWord, "W", 0, {ErrorAtLine1("Invalid Cast")}},
        {"F.BYTE3", TypeByte, "FHHH", 0, {}},
        {"W.BYTE1", TypeByte, "WH", 0, {}},
        {"W.LOWBYTE", TypeByte, "W", 0, {}},
        {"D.WORD", TypeWord, "D", 0, {}},
        {"X.WORD", TypeByte, "X", 0, {ErrorAtLine1("Invalid Cast")}},
        {"FLAG.BYTE0", TypeBit, "FLAG", 0, {ErrorAtLine1("Invalid Cast")}},
        {"X.NOPE", TypeByte, "X", 0, {ErrorAtLine1("' NOPE ' not found")}},
        {"-5", TypeIntConst, "-5", 0, {}},
        {"~5", TypeIntConst, "-6", 0, {}},
        {"~0", TypeIntConst, "-1", 0, {}},
        {"$FF", TypeIntConst, "255", 0, {}},
        {"0B101", TypeIntConst, "5", 0, {}},
        {"%1", TypeIntConst, "1", 0, {}},
        // A literal the number reader would cut short at its first odd
        // character is refused, never read as its leading digits.
        {"1E10", TypeIntConst, "0", 0, {ErrorAtLine1("Invalid number: 1E10")}},
        {"12AB", TypeIntConst, "0", 0, {ErrorAtLine1("Invalid number: 12AB")}},
        {"$12G", TypeIntConst, "0", 0, {ErrorAtLine1("Invalid number: $12G")}},
        {"%102", TypeIntConst, "0", 0, {ErrorAtLine1("Invalid number: %102")}},
        {"$", TypeIntConst, "0", 0, {ErrorAtLine1("Invalid number: $")}},
        {"-1.5", TypeFloatConst, "-1.5", 0, {}},
        {".5", TypeFloatConst, ".5", 0, {}},
        {"Y", TypeNone, "", 0, {ErrorAtLine1("' Y ' not found")}},
        {"_A", TypeNone, "", 0, {ErrorAtLine1("' A ' not found")}},
        {"_AB", TypeNone, "", 0, {ErrorAtLine1("' _AB ' not found")}},
        {"@X", TypeNone, "", 0, {}},
        {"", TypeNone, "", 0, {}},
    };
    for (const Case& c : cases) {
        Driver.ErrorList.clear();
        Driver.ErrorCount = 0;
        // Resolving can depend on what the operand before it left, so each row starts from a blank
        // record.
        CurrentOperand = CurrentOperandRecord();
        CurrentOperand.OperandType = TypeNone;
        // A marker to show that resolving, even when it ends in an error, gives the scanner's
        // current token back unchanged.
        Line.TokenText = "KEPT";
        ResolveOperand(1, c.text);
        EXPECT_EQ(CurrentOperand.OperandType, c.type) << c.text;
        EXPECT_EQ(CurrentOperand.OperandText, c.operandText) << c.text;
        EXPECT_EQ(CurrentOperand.OperandAttr, c.attr) << c.text;
        EXPECT_EQ(Driver.ErrorList, TextList(c.errors.begin(), c.errors.end())) << c.text;
        EXPECT_EQ(Line.TokenText, "KEPT") << c.text;
    }
}

TEST_F(OperandTest, ResolvesWhatTheOperandBeforeLeft) {
    // An undeclared name has no parts: its cast is not looked at, whatever
    // the operand before it was.
    ResolveOperand(1, "5");
    ResolveOperand(1, "Q.WORD");
    EXPECT_EQ(Driver.ErrorList, (TextList{ErrorAtLine1("' Q ' not found")}));

    // A name of type 24 followed by `[` on the line is an indexed operand.
    SetCurrentLine("ARR[1] = 0");
    // At position 3 the bracket directly follows the name. At position 6 the index is already
    // behind, so the same name on the same line resolves as the plain array.
    Line.LinePos = 3;
    ResolveOperand(1, "ARR");
    EXPECT_EQ(CurrentOperand.OperandType, TypeIndexed);
    Line.LinePos = 6;
    ResolveOperand(1, "ARR");
    EXPECT_EQ(CurrentOperand.OperandType, TypeArray);

    // Silent probing reports nothing.
    Driver.ErrorList.clear();
    // The first argument switches error reporting; with 0 a caller can try a name without failing
    // the compilation.
    ResolveOperand(0, "NOWHERE");
    EXPECT_TRUE(Driver.ErrorList.empty());
}

TEST_F(OperandTest, LabelsAreFoundFromPassThreeOn) {
    Driver.PassNumber = 1;
    AddLabel("LOOP");
    ResolveOperand(1, "LOOP");  // pass 1: looked up as a variable
    EXPECT_EQ(Driver.ErrorList, TextList{ErrorAtLine1("' LOOP ' not found")});
    Driver.PassNumber = 3;
    AddLabel("LATER");  // entered in pass 1 only
    // A minus sign before a label is dropped and does not show in the resolved text.
    for (const char* text : {"LOOP", "-LOOP"}) {
        ResolveOperand(1, text);
        EXPECT_EQ(CurrentOperand.OperandType, TypeLabel) << text;
        EXPECT_EQ(CurrentOperand.OperandText, "LOOP") << text;
    }
    // A label has no bit or part: LOOP.1 and LOOP.HIGH would be LOOP.
    for (const char* text : {"LOOP.1", "LOOP.HIGH"}) {
        ResolveOperand(1, text);
        EXPECT_EQ(CurrentOperand.OperandType, TypeNone) << text;
        EXPECT_EQ(Driver.ErrorList.back(), ErrorAtLine1("Label LOOP has no bits or parts: " + std::string(text)));
    }
    EXPECT_EQ(FindLabel(0, "loop"), -1);  // labels compare exactly
    // The same failed search is made twice: with 0 it only returns -1, with 1 it also adds the
    // error checked below.
    EXPECT_EQ(FindLabel(0, "LATER"), -1);
    EXPECT_EQ(FindLabel(1, "LATER"), -1);
    EXPECT_EQ(Driver.ErrorList.back(), ErrorAtLine1("'LATER' not found"));
}

TEST_F(OperandTest, TableLimitsAndLongNames) {
    Driver.PassNumber = 1;
    Symbols = SymbolState();
    // Enters one label fewer than the limit, so that LAST fills the final place and must still be
    // accepted without an error.
    for (int i = 0; i < kMaxLabels - 1; ++i) AddLabel("L" + std::to_string(i));
    AddLabel("LAST");  // the table holds exactly this many
    EXPECT_TRUE(Driver.ErrorList.empty());
    AddLabel("ONE_TOO_MANY");
    AddLabel("TWO_TOO_MANY");
    EXPECT_EQ(Driver.ErrorList, (TextList{ErrorAtLine1("FATAL ERROR - TOO MANY LABELS: at most 20000"),
                                          ErrorAtLine1("FATAL ERROR - TOO MANY LABELS: at most 20000")}));
    Driver.PassNumber = 3;
    // The first and the last label both give 1, so the result says found or not found and is no
    // table index.
    EXPECT_EQ(FindLabel(0, "L0"), 1);
    EXPECT_EQ(FindLabel(0, "LAST"), 1);
    EXPECT_EQ(FindLabel(0, "ONE_TOO_MANY"), -1);

    Driver.ErrorList.clear();
    Driver.ErrorCount = 0;
    Symbols = SymbolState();
    Driver.PassNumber = 1;
    // 63 characters is the longest name allowed. The 64-character one is refused both as a label
    // and as a variable with the same message, hence two equal errors and a label count of 1.
    const std::string longest(63, 'A'), tooLong(64, 'B');
    AddLabel(longest);
    AddLabel(tooLong);
    DeclareVariable(TypeByte, tooLong);
    EXPECT_EQ(Driver.ErrorList, TextList(2, ErrorAtLine1("Name longer than 63 characters: " + tooLong)));
    EXPECT_EQ(Symbols.LabelCount, 1);
    EXPECT_FALSE(LookupVariable(0, tooLong));

    // The byte names of a DWORD of the longest name are entered too.
    Driver.ErrorList.clear();
    Driver.ErrorCount = 0;
    // The limit applies to the declared name only: the derived byte name with HHH has 66
    // characters and must still be found.
    DeclareVariable(TypeDword, std::string(63, 'C'));
    EXPECT_EQ(Driver.ErrorList, TextList{});
    EXPECT_TRUE(LookupVariable(0, std::string(63, 'C') + "HHH"));

    Driver.ErrorList.clear();
    Driver.ErrorCount = 0;
    while (Symbols.SymbolCount < kMaxSymbols) DeclareVariable(TypeByte, "V" + std::to_string(Symbols.SymbolCount));
    // The table is now full, and both ways of entering a symbol have to refuse: one error for the
    // variable and one for the register.
    DeclareVariable(TypeByte, "EXTRA");
    AddRegisterSymbol("EXTRA_REG", KindRegister);
    EXPECT_EQ(Driver.ErrorList, TextList(2, ErrorAtLine1("FATAL ERROR - TOO MANY SYMBOLS")));
    EXPECT_FALSE(LookupVariable(0, "EXTRA"));
}

// The prefixes 0x and $ both mean hexadecimal here, so 0x10 and $10 are 16, while 12A is refused
// and not cut to 12. Other texts are looked up as symbols, and a failure returns 0 along with its
// error, so 0 alone does not prove a valid address.
TEST_F(OperandTest, AddressesAndBanks) {
    struct Case {
        const char* name;
        uint32_t address;
        bool error;
    } cases[] = {
        {"0x10", 16, false}, {"$10", 16, false}, {"16", 16, false}, {"12A", 0, true},
        {"X", 0x100, false}, {"PORTB", 0xF81, false}, {"NOPE", 0, true},
    };
    for (const Case& c : cases) {
        Driver.ErrorList.clear();
        Driver.ErrorCount = 0;
        EXPECT_EQ(AddressOf(c.name), c.address) << c.name;
        EXPECT_EQ(Driver.ErrorList.size(), c.error ? 1u : 0u) << c.name;
    }
    EXPECT_EQ(Driver.ErrorList.back(), ErrorAtLine1("Invalid register/symbol name: NOPE"));

    // The access bank consists of two separate ranges, 0 to 95 and 3936 to 4095, which count as
    // one bank. Elsewhere the bank is the address divided by 256, so 256 and 300 are both in bank
    // 1. Address 96 lies in bank 0 but just outside the access range, so it does not share a bank
    // with 16.
    Device.AccessRamStart = 0;
    Device.AccessRamEnd = 95;
    Device.AccessSfrStart = 3936;
    Device.AccessSfrEnd = 4095;
    EXPECT_TRUE(SameBank(16, 4000));  // both in the access bank
    EXPECT_TRUE(SameBank(256, 300));  // bank 1
    EXPECT_FALSE(SameBank(96, 16));   // bank 0 against the access bank
    EXPECT_TRUE(IsAccessAddress(95));
    EXPECT_FALSE(IsAccessAddress(96));
    EXPECT_TRUE(IsAccessSfr(3936));
    EXPECT_FALSE(IsAccessSfr(95));
    EXPECT_TRUE(IsAccessName("PORTB"));
    EXPECT_FALSE(IsAccessName("X"));
    // X at 0x100 is in bank 1, whereas PORTB at 0xF81, or 3969, falls into the upper access range.
    EXPECT_FALSE(NamesInSameBank("X", "PORTB"));
    EXPECT_TRUE(NamesInSameBank("X", "W"));
    Asm.CurrentBank = 1;
    // Bank 1 covers 0x100 to 0x1FF, so these two addresses test both sides of its upper edge.
    EXPECT_TRUE(InCurrentBank(0x1FF));
    EXPECT_FALSE(InCurrentBank(0x200));
    EXPECT_TRUE(NameInCurrentBank("D"));
}

TEST_F(OperandTest, PortNames) {
    for (const char* name : {"PORTA", "PORTH", "PORTJ", "PORTL"}) EXPECT_TRUE(IsPortName(name)) << name;
    for (const char* name : {"PORTI", "PORTM", "portb", "PORTAB", "PORT", "LATB"})
        EXPECT_FALSE(IsPortName(name)) << name;
    EXPECT_TRUE(IsLatName("LATK"));
    EXPECT_FALSE(IsLatName("LATI"));
    EXPECT_TRUE(IsTrisName("TRISC"));
    EXPECT_TRUE(IsPortRegister("TRISJ"));
    EXPECT_FALSE(IsPortRegister("WREG"));
    EXPECT_EQ(TrisOfPort("PORTC"), "TRISC");
    EXPECT_EQ(TrisOfPort("PORTL"), "TRISL");
    EXPECT_TRUE(Driver.ErrorList.empty());
    // A name that is no port still returns a usable register name, TRISA; only the error shows
    // that it is not a real answer.
    EXPECT_EQ(TrisOfPort("LATC"), "TRISA");
    EXPECT_EQ(Driver.ErrorList, TextList{ErrorAtLine1("Unknown PORT")});

    // Only the part before the equals sign is compared, and an entry without one counts as a whole
    // name. The match is exact: PORT does not find PORTB, and neither does portb.
    Device.HardwareRegisters = {"PORTB=0xF81", "WREG=$FE8", "ODD"};
    EXPECT_TRUE(IsDeviceRegister("PORTB"));
    EXPECT_TRUE(IsDeviceRegister("ODD"));
    EXPECT_FALSE(IsDeviceRegister("PORT"));
    EXPECT_FALSE(IsDeviceRegister("portb"));
}

}  // namespace operand_resolver_test
