// Placeholder lines for branches, calls, sized requests and bit jumps, and
// the bank each writer leaves.
#include "asmout/asm_state.h"
#include "asmout/placeholders.h"
#include "driver/driver_state.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "support/codegen_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace placeholders_test {

namespace {

// X at 0x120 lies in bank 1 and needs a bank select, while A at 0x020 is reached through the
// access bank. With pass 4 the writers add their lines, with pass 3 they add none.
void PrepareVariables(int pass = 4) {
    PrepareCodegen(pass);
    DeclareAt(TypeByte, "A", 0x020);
    DeclareAt(TypeByte, "X", 0x120);
}

}  // namespace

TEST(Placeholders, FixedAndSizedForms) {
    PrepareVariables();
    // A bank other than 0, so that a writer that selected or reset the bank would show in the
    // check below.
    Asm.CurrentBank = 2;
    const std::pair<void (*)(const std::string&), const char*> writers[] = {
        {AsmBra, "NOP;[BRA#] L"},     {AsmBz, "NOP;[BZ#] L"},       {AsmBnz, "NOP;[BNZ#] L"},
        {AsmBov, "NOP;[BOV#] L"},     {AsmBnov, "NOP;[BNOV#] L"},   {AsmBn, "NOP;[BN#] L"},
        {AsmBnn, "NOP;[BNN#] L"},     {AsmBc, "NOP;[BC#] L"},       {AsmBnc, "NOP;[BNC#] L"},
        {AsmRcall, "NOP;[RCALL#] L"}, {AsmGoto, "NOP;[GOTO#] L"},   {RequestGoto, "NOP;#REQ#_GOTO L"},
        {RequestCall, "NOP;#REQ#_CALL L"}, {GotoLabel, "NOP;#REQ#_GOTO L"},
    };
    for (const auto& [write, line] : writers) {
        write("L");
        EXPECT_EQ(TakeCode(), TextList{line});
    }
    AsmBra("$ - 6");
    CallRoutine("QM_DIV_U_32X32");
    AsmList();
    EXPECT_EQ(TakeCode(), (TextList{"NOP;[BRA#] $ - 6", "NOP;#REQ#_CALL QM_DIV_U_32X32", " LIST"}));
    EXPECT_EQ(Asm.CurrentBank, 2u);  // none of them touches the bank

    PrepareVariables(3);
    CallRoutine("QM_DIV_U_32X32");
    AsmBz("L");
    EXPECT_EQ(TakeCode(), TextList{});
}

TEST(Placeholders, BankResetBeforeGotoAndGosub) {
    PrepareVariables();
    Asm.CurrentBank = 2;
    // Only the first of these two gotos needs movlb 0: it leaves the bank at 0, so the second
    // writes its request alone.
    ResetBankAndGoto("L1");
    ResetBankAndGoto("L1");
    Asm.CurrentBank = 1;
    ResetBankAndCall("SUB");
    EXPECT_EQ(TakeCode(), (TextList{"    movlb 0", "NOP;#REQ#_GOTO L1", "NOP;#REQ#_GOTO L1", "    movlb 0",
                                    "NOP;#REQ#_CALL SUB"}));
    PrepareVariables(3);
    Asm.CurrentBank = 2;
    ResetBankAndGoto("L1");
    // The recorded bank must not move either in this pass, as no movlb was written for it.
    EXPECT_EQ(Asm.CurrentBank, 2u);
}

TEST(Placeholders, BitJump) {
    // sense is the bit value that takes the jump. On the way through OV it is used up while
    // copying: for X bit 5 and sense 0, btfss skips the bsf when the bit is set, so OV ends up 1
    // exactly when the bit is 0, and the jump then tests for 1. The movlb in between leaves STATUS
    // alone.
    struct Case {
        const char* what;
        uint8_t sense;
        const char* reg;
        int32_t bit;
        // With 1, a banked register is copied into W by movff, which needs no bank select but
        // overwrites W.
        int32_t tgoto;
        uint32_t bank;
        TextList lines;
    } cases[] = {
        {"access register", 1, "STATUS", 2, 0, 2, {"    movlb 0", "NOP;#REQ#_BJUMP 1,STATUS,2,L"}},
        {"access variable", 0, "A", 7, 0, 0, {"NOP;#REQ#_BJUMP 0,A,7,L"}},
        {"bit number's low byte", 1, "A", 260, 0, 0, {"NOP;#REQ#_BJUMP 1,A,4,L"}},
        {"banked, through OV", 0, "X", 5, 0, 0,
         {"    bcf STATUS,3,0", "    movlb 1", "    btfss X,5", "    bsf STATUS,3,0", "    movlb 0",
          "NOP;#REQ#_BJUMP 1,STATUS,3,L"}},
        {"banked, set bit, bank already current", 1, "X", 0, 0, 1,
         {"    bcf STATUS,3,0", "    btfsc X,0", "    bsf STATUS,3,0", "    movlb 0",
          "NOP;#REQ#_BJUMP 1,STATUS,3,L"}},
        {"banked, through W", 0, "X", 5, 1, 0, {"    movff X,WREG", "NOP;#REQ#_BJUMP 0,WREG,5,L"}},
        // The target expects the default bank, as after every other jump.
        {"through W from another bank", 1, "X", 5, 1, 3,
         {"    movff X,WREG", "    movlb 0", "NOP;#REQ#_BJUMP 1,WREG,5,L"}},
    };
    for (const Case& c : cases) {
        PrepareVariables();
        Config.QmTgoto = c.tgoto;
        Asm.CurrentBank = c.bank;
        BitJump(c.sense, c.reg, c.bit, "L");
        EXPECT_EQ(TakeCode(), c.lines) << c.what;
        EXPECT_EQ(Asm.CurrentBank, 0u) << c.what;
    }
}

}  // namespace placeholders_test
