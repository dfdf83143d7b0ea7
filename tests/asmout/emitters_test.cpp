// The instruction emitters: exact lines for each operand form, the access
// operand, bank selection before banked instructions, show_var, the WREG
// rules, hex_movlw and the pass gate.
#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/emitters.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "support/codegen_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace emitters_test {

namespace {

// One emitter case: emit runs against a freshly prepared generator, and lines must match its whole
// output in order, indentation and any movlb included. An empty list asserts that nothing at all
// is written.
struct Case {
    const char* what;
    std::function<void()> emit;
    TextList lines;
    // The bank the generator must believe is selected afterwards. Cases that touch only access
    // registers, or that end in a return, leave it out and so assert bank 0.
    uint32_t bankAfter = 0;
};

// A (access RAM), B2 and C2 (bank 2), X3 (bank 3).
void PrepareVariables(int pass = 4) {
    // Passing 4 is what lets the emitters write; the pass gate test hands in other values.
    PrepareCodegen(pass);
    // The bank is the address above its low byte: 0x220 and 0x230 share bank 2, while 0x310 is in
    // bank 3. A at 0x020 is reached through access RAM and needs no movlb.
    DeclareAt(TypeByte, "A", 0x020);
    DeclareAt(TypeByte, "B2", 0x220);
    DeclareAt(TypeByte, "C2", 0x230);
    DeclareAt(TypeByte, "X3", 0x310);
}

void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Preparing anew for each case keeps a bank selected by one case from hiding a movlb that
        // the next one must write.
        PrepareVariables();
        c.emit();
        // Taking the code also empties it, and EXPECT rather than ASSERT lets the remaining cases
        // run after a mismatch.
        EXPECT_EQ(TakeCode(), c.lines) << c.what;
        EXPECT_EQ(Asm.CurrentBank, c.bankAfter) << c.what;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.what;
    }
}

}  // namespace

// An access register gets a closing ",0"; a banked one gets no such operand and relies on the
// selected bank instead. The raw bit emitter leaves that selection to its caller, so its expected
// bank stays 0 even for B2.
TEST(Emitters, OperandFormsAndBankSelection) {
    RunCases({
        {"byte-oriented, access, d 1", [] { AsmAndwf("A", 1); }, {"    andwf A,1,0"}},
        {"byte-oriented, banked, d 0", [] { AsmAndwf("B2", 0); }, {"    movlb 2", "    andwf B2,0"}, 2},
        {"any non-zero d is 1", [] { AsmAddwfc("A", 7); }, {"    addwfc A,1,0"}},
        {"single operand, access", [] { AsmClrf("A"); }, {"    clrf A,0"}},
        {"one movlb for two registers of a bank",
         [] {
             // The second clrf finds bank 2 already current, so it must add no movlb of its own.
             AsmClrf("B2");
             AsmClrf("C2");
         },
         {"    movlb 2", "    clrf B2", "    clrf C2"},
         2},
        {"bank changes again",
         [] {
             // The final access to A must neither write a movlb nor disturb the tracked bank,
             // which stays 3.
             AsmSetf("B2");
             AsmTstfsz("X3");
             AsmMulwf("A");
         },
         {"    movlb 2", "    setf B2", "    movlb 3", "    tstfsz X3", "    mulwf A,0"},
         3},
        {"compare and skip has no access operand", [] { AsmCpfseq("A"); }, {"    cpfseq A"}},
        {"compare and skip selects the bank", [] { AsmCpfsgt("B2"); }, {"    movlb 2", "    cpfsgt B2"}, 2},
        {"raw bit emitter selects no bank", [] { AsmBsf("B2", 3); }, {"    bsf B2,3"}},
        {"banked bit emitter selects it", [] { AsmBsfBanked("B2", 3); }, {"    movlb 2", "    bsf B2,3"}, 2},
        {"bit on an access register", [] { AsmBtgBanked("PORTB", 9); }, {"    btg PORTB,9,0"}},
        {"literal as passed", [] { AsmXorlw("HIGH TABLE"); }, {"    xorlw HIGH TABLE"}},
        {"movlw as passed", [] { AsmMovlw("300"); }, {"    movlw 300"}},
        {"movwf into W writes nothing", [] {
             // W is recognised in any letter case and also by its decimal address, 4072 (0xFE8).
             AsmMovwf("WREG");
             StoreW("wreg");
             AsmMovwf("4072");
         }, {}},
        {"movf of W is written for its flags", [] { AsmMovf("WREG", 1); }, {"    movf WREG,1,0"}},
        {"incf of W", [] { AsmIncf("WREG", 0); }, {"    incf WREG,0,0"}},
        {"movfw", [] { AsmMovfw("X3"); }, {"    movlb 3", "    movf X3,0"}, 3},
        {"the other emitters",
         [] {
             AsmClrw();
             AsmNop();
             AsmClrwdt();
             AsmRetfie(0);
             AsmRetfie(1);
             AsmLfsr("2", "TABLE+1");
             AsmTblrd("*+");
         },
         {"    clrf WREG,0", "    nop", "    clrwdt", "    retfie", "    retfie 1", "    lfsr 2,TABLE+1",
          "    tblrd *+"}},
        {"return goes back to the default bank",
         [] {
             // The movlb 0 has to come before the return, so that the caller resumes with the
             // default bank selected.
             AsmClrf("B2");
             AsmReturn();
         },
         {"    movlb 2", "    clrf B2", "    movlb 0", "    return 0"}},
        {"one step of a counted loop",
         [] { AsmDecfBnz("B2", "LOOP", 1); },
         {"    movlb 2", "    decf B2,1", "NOP;[BNZ#] LOOP"},
         2},
    });
}

TEST(Emitters, StatusShorthands) {
    RunCases({{"all twelve",
               [] {
                   // The skip names state when the next instruction is passed over: AsmSkpc skips
                   // on carry set, hence btfss, and AsmSkpnc on carry clear, hence btfsc.
                   for (auto emit : {AsmClrc, AsmSetc, AsmClrdc, AsmSetdc, AsmClrz, AsmSetz, AsmSkpc, AsmSkpnc,
                                     AsmSkpdc, AsmSkpndc, AsmSkpz, AsmSkpnz})
                       emit();
               },
               {"    bcf STATUS,0,0", "    bsf STATUS,0,0", "    bcf STATUS,1,0", "    bsf STATUS,1,0",
                "    bcf STATUS,2,0", "    bsf STATUS,2,0", "    btfss STATUS,0,0", "    btfsc STATUS,0,0",
                "    btfss STATUS,1,0", "    btfsc STATUS,1,0", "    btfss STATUS,2,0", "    btfsc STATUS,2,0"}}});
}

// Only the operand text changes: B2 becomes 544 (0x220), yet its movlb 2 and the access operands
// stay as they are with names.
TEST(Emitters, ShowVarWritesDecimalAddresses) {
    PrepareVariables();
    Config.ShowVar = 0;
    AsmClrw();
    AsmClrf("B2");
    AsmBsf("STATUS", 2);
    AsmCpfslt("A");
    EXPECT_EQ(TakeCode(), (TextList{"    clrf 4072,0", "    movlb 2", "    clrf 544", "    bsf 4056,2,0",
                                    "    cpfslt 32"}));
}

TEST(Emitters, NothingOutsidePassFour) {
    for (int pass : {1, 3}) {
        PrepareVariables(pass);
        AsmClrf("B2");
        AsmBsfBanked("X3", 1);
        AsmMovlw("1");
        AsmReturn();
        AsmClrw();
        // Coming after AsmReturn, this banked access would leave bank 2 current in pass 4, so the
        // check for 0 shows that the gate also holds back bank tracking.
        AsmDecfBnz("B2", "L", 1);
        EXPECT_EQ(TakeCode(), TextList{}) << pass;
        EXPECT_EQ(Asm.CurrentBank, 0u) << pass;
    }
}

TEST(Emitters, HexMovlw) {
    // This local Case hides the one above. The error flag applies to AsmMovlwWritten alone:
    // numbers from -255 to 255 pass, and others are reported but still written as their low byte,
    // so 13501757 gives 0x3D. Text that is not a plain number, such as TABLE, goes through
    // unchanged.
    struct Case {
        const char* text;
        const char* line;
        bool error;
    } cases[] = {
        {"10", "    movlw 0x0A", false},        {"-1", "    movlw 0xFF", false},
        {"255", "    movlw 0xFF", false},        {"-255", "    movlw 0x01", false},
        {"256", "    movlw 0x00", true},         {"-256", "    movlw 0x00", true},
        {"$1F", "    movlw 0x1F", false},        {"(X+1)", "    movlw (X+1)", false},
        {"TABLE", "    movlw TABLE", false},     {"0x10", "    movlw 0x10", false},
        {"13501757", "    movlw 0x3D", true},
    };
    // The program's own operand (ASM#MOVLW) is checked; the generators'
    // constants, whose low byte is meant, are written as their low byte.
    for (const Case& c : cases) {
        PrepareVariables();
        Config.HexMovlw = 1;
        AsmMovlwWritten(c.text);
        EXPECT_EQ(TakeCode(), TextList{c.line}) << c.text;
        EXPECT_EQ(TakeErrors(), c.error ? TextList{"MOVLW value exceeds byte"} : TextList{}) << c.text;
        // The same text now goes through the generators' entry, which must give the identical line
        // without an error. The checks above have already emptied both code and errors, so nothing
        // carries over.
        AsmMovlw(c.text);
        EXPECT_EQ(TakeCode(), TextList{c.line}) << c.text;
        EXPECT_EQ(TakeErrors(), TextList{}) << c.text;
    }
}

// An unknown name is reported once and written as given, at address 0.
TEST(Emitters, UnknownRegister) {
    PrepareVariables();
    // Address 0 falls in access RAM, which is why the line carries ",0" and no movlb precedes it.
    AsmClrf("NOPE");
    EXPECT_EQ(TakeCode(), TextList{"    clrf NOPE,0"});
    EXPECT_EQ(TakeErrors(), TextList{"Invalid register/symbol name: NOPE"});
}

}  // namespace emitters_test
