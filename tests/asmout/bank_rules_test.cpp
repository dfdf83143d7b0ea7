// Bank selection (movlb, BANKSEL, the default bank) and the MOVFF rules:
// the 4095 limit, movffl on the extended core, the PCL and TOS forms, the
// errata fix and inline-assembly aliases.
#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "asmout/placeholders.h"
#include "asmout/program_skips.h"
#include "driver/compile_driver.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace bank_rules_test {

namespace {

const char* const kBankedSkipError =
    "Bank switch needed between a skip and the instruction it skips: the skip tests banked RAM, which a bank switch "
    "before it would change; test a register in the access bank or in the bank of the instruction's register";

// A and Y (access RAM), B2 (bank 2), X3 (bank 3), E1 (bank 1, its low byte
// that of INDF0).
void PrepareVariables(int pass = 4) {
    PrepareCodegen(pass);
    DeclareAt(TypeByte, "A", 0x020);
    DeclareAt(TypeByte, "Y", 0x021);
    DeclareAt(TypeByte, "B2", 0x220);
    DeclareAt(TypeByte, "X3", 0x310);
    DeclareAt(TypeByte, "E1", 0x1EF);
}

}  // namespace

TEST(BankRules, SelectBankFor) {
    PrepareVariables();
    Asm.CurrentBank = 3;
    SelectBankFor("X3");
    EXPECT_EQ(TakeCode(), TextList{});
    Asm.CurrentBank = 0;
    SelectBankFor("X3");
    EXPECT_EQ(TakeCode(), TextList{"    movlb 3"});
    EXPECT_EQ(Asm.CurrentBank, 3u);
    SelectBankFor("A");
    SelectBankFor("PORTB");
    EXPECT_EQ(TakeCode(), TextList{});
    EXPECT_EQ(Asm.CurrentBank, 3u);

    // In pass 3 the bank is followed, with no line.
    PrepareVariables(3);
    SelectBankFor("B2");
    EXPECT_EQ(Asm.CurrentBank, 2u);
    EXPECT_EQ(TakeCode(), TextList{});
}

TEST(BankRules, DefaultBank) {
    PrepareVariables();
    AsmMovlb(2);
    ResetBank();
    ResetBank();
    ForceResetBank();
    ForceResetBank();
    EXPECT_EQ(TakeCode(), (TextList{"    movlb 2", "    movlb 0", "    movlb 0", "    movlb 0"}));

    Device.AccessBankValue = 5;
    ResetBank();
    EXPECT_EQ(TakeCode(), TextList{"    movlb 5"});
    EXPECT_EQ(Asm.CurrentBank, 5u);
    Config.UseAccessBank = 0;
    ResetBank();
    EXPECT_EQ(TakeCode(), TextList{"    movlb 0"});
}

TEST(BankRules, MovlbBankselAndSetBank) {
    PrepareVariables();
    AsmMovlb(258);
    EXPECT_EQ(Asm.CurrentBank, 2u);
    SetBankFor("B2");  // written even when the bank is current
    AsmBanksel("X3");
    EXPECT_EQ(Asm.CurrentBank, 3u);
    Config.ShowVar = 0;
    AsmBanksel("B2");
    EXPECT_EQ(TakeCode(), (TextList{"    movlb 2", "    movlb 2", "    BANKSEL X3", "    BANKSEL 544"}));

    PrepareVariables(3);
    AsmBanksel("X3");
    EXPECT_EQ(Asm.CurrentBank, 3u);
    EXPECT_EQ(TakeCode(), TextList{});
}

// Where the bank cannot be known (an interrupt handler's entry, a label
// that paths with two banks reach) the next banked access selects its bank
// and ResetBank writes the default one.
TEST(BankRules, UnknownBank) {
    PrepareVariables();
    ForgetBank();
    SelectBankFor("A");
    SelectBankFor("B2");
    ForgetBank();
    ResetBank();
    EXPECT_EQ(TakeCode(), (TextList{"    movlb 2", "    movlb 0"}));
    AsmMovlb(3);
    JoinBanks(3);
    EXPECT_EQ(Asm.CurrentBank, 3u);
    JoinBanks(2);
    EXPECT_EQ(Asm.CurrentBank, kUnknownBank);
    SelectBankFor("X3");
    EXPECT_EQ(TakeCode(), (TextList{"    movlb 3", "    movlb 3"}));
}

// A skip skips exactly one instruction: a movlb that the instruction after
// it needs goes before the skip (before a run of skips, their first), which
// tests a register that no bank affects; a skip on a banked register cannot
// be crossed so, and is an error.
TEST(BankRules, MovlbAfterASkipGoesBeforeIt) {
    PrepareVariables();
    AsmSkpz();
    AsmBcfBanked("B2", 1);
    AsmBtfsc("A", 1);
    AsmBtfss("Y", 2);
    AsmClrf("X3");
    AsmTstfsz("A");
    ResetBank();
    AsmReturn();
    EXPECT_EQ(TakeCode(), (TextList{"    movlb 2", "    btfss STATUS,2,0", "    bcf B2,1", "    movlb 3",
                                    "    btfsc A,1,0", "    btfss Y,2,0", "    clrf X3", "    movlb 0",
                                    "    tstfsz A,0", "    return 0"}));
    EXPECT_EQ(TakeErrors(), TextList{});

    // A line between the skip and the movlb, or the skip's own bank.
    AsmSkpz();
    AsmNop();
    AsmClrf("B2");
    AsmBtfscBanked("B2", 0);
    AsmSetf("B2");
    EXPECT_EQ(TakeCode(), (TextList{"    btfss STATUS,2,0", "    nop", "    movlb 2", "    clrf B2",
                                    "    btfsc B2,0", "    setf B2"}));
    AsmBtfscBanked("B2", 0);
    AsmClrf("X3");
    EXPECT_EQ(TakeErrors(), TextList{kBankedSkipError});
}

// Two skips with a comment between them are one chain: the movlb goes
// before the first. A label after the skip would be reached without it.
TEST(BankRules, MovlbAfterASkipChainGoesBeforeItsFirstSkip) {
    PrepareVariables();
    AsmSkpz();
    EmitLine("; L#MK note");
    NoteProgramSkip();
    AsmSkpc();
    AsmClrf("B2");
    EXPECT_EQ(TakeCode(), (TextList{"    movlb 2", "    btfss STATUS,2,0", "; L#MK note", "    btfss STATUS,0,0",
                                    "    clrf B2"}));
    EXPECT_EQ(TakeErrors(), TextList{});

    AsmSkpz();
    EmitLine("L1");
    AsmClrf("X3");
    EXPECT_EQ(TakeErrors(), TextList{"Bank switch needed between a skip and the instruction it skips: a label stands "
                                     "between them, and a jump to the label would miss a bank switch before the skip; "
                                     "move the label before the skip"});
}

TEST(MovffRules, Moves) {
    struct Case {
        const char* what;
        const char* src;
        const char* dst;
        const char* tail;
        TextList lines;
    } cases[] = {
        {"plain", "A", "B2", "", {"    movff A,B2"}},
        {"tail appended unchanged", "X3", "Y", " ; note", {"    movff X3,Y ; note"}},
        {"onto itself", "A", "A", " ; note", {}},
        {"two names of one address", "A", "32", "", {}},
        {"into PCL through W", "A", "PCL", " ; x", {"    movf A,0,0", "    movwf PCL,0"}},
        {"into TOSL from a bank", "B2", "TOSL", "", {"    movlb 2", "    movf B2,0", "    movwf TOSL,0"}},
        {"TOSH", "A", "TOSH", "", {"    movf A,0,0", "    movwf TOSH,0"}},
        {"TOSU", "A", "TOSU", "", {"    movf A,0,0", "    movwf TOSU,0"}},
        {"from TOSU is a plain move", "4095", "A", "", {"    movff 4095,A"}},
        {"to W", "X3", "WREG", "", {"    movff X3,WREG"}},
    };
    for (const Case& c : cases) {
        PrepareVariables();
        AsmMovff(c.src, c.dst, c.tail);
        EXPECT_EQ(TakeCode(), c.lines) << c.what;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.what;
    }
    PrepareVariables();
    Config.ShowVar = 0;
    AsmMovff("A", "B2", "");
    EXPECT_EQ(TakeCode(), TextList{"    movff 32,544"});
}

TEST(MovffRules, AddressLimitAndMovffl) {
    PrepareVariables();
    EXPECT_FALSE(OutsideMovffRange(4095, 0));
    EXPECT_TRUE(OutsideMovffRange(0, 4096));
    EXPECT_TRUE(OutsideMovffRangeByName("A", "4096"));

    AsmMovff("4096", "A", "");
    EXPECT_EQ(TakeCode(), TextList{});
    EXPECT_EQ(TakeErrors(), TextList{"outside MOVFF address range"});
    // The check runs in every pass in which the move is compiled.
    Driver.PassNumber = 3;
    AsmMovff("A", "4096", "");
    EXPECT_EQ(TakeErrors(), TextList{"outside MOVFF address range"});
    Driver.PassNumber = 4;
    Config.CheckMovff = 0;
    AsmMovff("4096", "A", "");
    EXPECT_EQ(TakeCode(), TextList{"    movff 4096,A"});

    AsmMovffl("A", "B2", "");
    EXPECT_EQ(TakeErrors(), TextList{"MOVFFL requires 18XV core"});
    EXPECT_EQ(TakeCode(), TextList{});

    Device.Is18XvCore = 1;
    AsmMovff("4096", "A", " ;t");
    Config.ShowMovffl = 1;
    AsmMovff("A", "8000", "");
    AsmMovffl("A", "B2", "");
    AsmMovffl("B2", "PCL", "");
    EXPECT_EQ(TakeCode(), (TextList{"    movffl 4096,A ;t", "; converting MOVFF to MOVFFL", "    movffl A,8000",
                                    "    movffl A,B2", "    movlb 2", "    movf B2,0", "    movwf PCL,0"}));
    EXPECT_EQ(TakeErrors(), TextList{});
}

TEST(MovffRules, ErrataFixOnTheExtendedCore) {
    EXPECT_TRUE((PrepareVariables(), IsIndirectRegister(0x1EF)));
    EXPECT_TRUE(IsIndirectRegister(0xFDB));   // PLUSW2
    EXPECT_FALSE(IsIndirectRegister(0x1F0));  // ends like PCL, not an indirect register
    struct Case {
        uint8_t extended;
        int32_t errata;
        uint32_t bank;
        TextList lines;
    } cases[] = {
        {1, 1, 63, {"; MOVFF errata fix", "    movlb 0", "    movff E1,A"}},
        {1, 1, 2, {"    movff E1,A"}},
        {1, 2, 0, {"; MOVFF errata fix", "    movlb 0", "    movff E1,A"}},
        {1, 2, 5, {"; MOVFF errata fix", "    movlb 0", "    movff E1,A"}},
        {1, 0, 63, {"    movff E1,A"}},
        {0, 2, 63, {"    movff E1,A"}},
    };
    for (const Case& c : cases) {
        PrepareVariables();
        Device.Is18XvCore = c.extended;
        Config.Xv18MovffErrata = c.errata;
        Asm.CurrentBank = c.bank;
        AsmMovff("E1", "A", "");
        EXPECT_EQ(TakeCode(), c.lines) << int(c.extended) << " " << c.errata << " " << c.bank;
    }
    // Both operands clear of the indirect registers: never.
    PrepareVariables();
    Device.Is18XvCore = 1;
    Config.Xv18MovffErrata = 2;
    AsmMovff("A", "B2", "");
    EXPECT_EQ(TakeCode(), TextList{"    movff A,B2"});
    // An unknown bank may be 63; after a skip the fix goes before it.
    Config.Xv18MovffErrata = 1;
    ForgetBank();
    AsmSkpz();
    AsmMovff("E1", "A", "");
    EXPECT_EQ(TakeCode(), (TextList{"    movlb 0", "    btfss STATUS,2,0", "; MOVFF errata fix", "    movff E1,A"}));
}

// The extended core's access bank: SFRs from 0x460 to 0x4FF and access RAM
// from 0x500, so that bank 0 is banked and the default bank is 5.
TEST(BankRules, ExtendedCoreAccessBank) {
    auto prepare = [] {
        ResetCompilerState();
        Device.HardwareRegisters = {"STATUS=0x4D8", "WREG=0x4E8", "INDF0=0x4EF", "PCL=0x4F9"};
        AddHardwareRegisters();
        Device.Is18XvCore = 1;
        Device.AccessRamStart = 0x500;
        Device.AccessRamEnd = 0x55F;
        Device.AccessSfrStart = 0x460;
        Device.AccessSfrEnd = 0x4FF;
        Device.AccessBankValue = 5;
        Device.MaxRam = 8192;
        Driver.PassNumber = 4;
        DeclareAt(TypeByte, "VA", 0x520);
        DeclareAt(TypeByte, "V0", 0x020);
        DeclareAt(TypeByte, "V5", 0x580);
        DeclareAt(TypeByte, "FAR", 0x1020);
        Asm.CurrentBank = 5;
    };
    struct Case {
        const char* what;
        std::function<void()> emit;
        TextList lines;
        uint32_t bankAfter;
    } cases[] = {
        {"access RAM", [] { AsmClrf("VA"); }, {"    clrf VA,0"}, 5},
        {"access SFR", [] { AsmBsfBanked("STATUS", 2); }, {"    bsf STATUS,2,0"}, 5},
        {"bank 0 is banked", [] { AsmIncf("V0", 1); }, {"    movlb 0", "    incf V0,1"}, 0},
        {"banked part of the default bank", [] { AsmClrf("V5"); }, {"    clrf V5"}, 5},
        {"back to the default bank",
         [] {
             AsmSetf("V0");
             ResetBank();
             AsmSetf("V5");
         },
         {"    movlb 0", "    setf V0", "    movlb 5", "    setf V5"}, 5},
        {"movff beyond 4095 becomes movffl", [] { AsmMovff("VA", "FAR", ""); }, {"    movffl VA,FAR"}, 5},
        {"errata fix returns to the default bank",
         [] {
             AsmMovlb(63);
             AsmMovff("INDF0", "VA", "");
         },
         {"    movlb 63", "; MOVFF errata fix", "    movlb 5", "    movff INDF0,VA"}, 5},
        {"bit jump on bank 0",
         [] { BitJump(0, "V0", 5, "L"); },
         {"    bcf STATUS,3,0", "    movlb 0", "    btfss V0,5", "    bsf STATUS,3,0", "    movlb 5",
          "NOP;#REQ#_BJUMP 1,STATUS,3,L"},
         5},
        {"bit jump on access RAM", [] { BitJump(1, "VA", 0, "L"); }, {"NOP;#REQ#_BJUMP 1,VA,0,L"}, 5},
    };
    for (const Case& c : cases) {
        prepare();
        c.emit();
        EXPECT_EQ(TakeCode(), c.lines) << c.what;
        EXPECT_EQ(Asm.CurrentBank, c.bankAfter) << c.what;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.what;
    }
}

TEST(MovffRules, InlineAssemblyAliases) {
    PrepareVariables();
    Driver.AsmAliases = {"V=32", "P=TOSL"};
    AsmMovff("V", "Y", "");
    AsmMovff("V", "A", "");   // the alias value is A's address: nothing
    AsmMovff("Y", "P", "");   // an alias of a return register
    Config.ShowVar = 0;
    AsmMovff("V", "Y", "");
    EXPECT_EQ(TakeCode(), (TextList{"    movff V,Y", "    movf Y,0,0", "    movwf TOSL,0", "    movff 32,33"}));
    EXPECT_EQ(TakeErrors(), TextList{});
}

}  // namespace bank_rules_test
