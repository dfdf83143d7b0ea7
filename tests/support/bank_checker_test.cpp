// The bank checker on listings the assembler wrote for small programs, each
// with a bank fault planted (or none): the finding must name the faulty
// instruction, and a correct program must give none.
#include "support/bank_checker.h"
#include "support/simulator.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace bank_checker_test {

namespace {

// X and X2 in bank 2, VZ in the banked part of bank 0, VA in access RAM.
const char* const kHeader =
    " processor PIC18F4520\n"
    " radix DEC\n"
    " #include <p18f4520.inc>\n"
    "X equ 0x220\n"
    "X2 equ 0x221\n"
    "VZ equ 0x0A0\n"
    "VA equ 0x020\n"
    " org 0\n";

struct Case {
    const char* what;
    const char* code;
    std::vector<std::string> faulty;  // the source text of each finding's line
    uint32_t defaultBank = 0;
};

std::vector<BankFinding> Check(const std::string& code, uint32_t defaultBank = 0) {
    TempDir dir;
    WriteFile(dir / "prog.asm", std::string(kHeader) + code + " END\n");
    const std::string listing = AssembleWithMpasmx(dir / "prog.asm") + ".LST";
    BankCheckOptions options;
    options.defaultBank = defaultBank;
    return CheckBanks(listing, options);
}

std::string Trimmed(const std::string& text) {
    const size_t start = text.find_first_not_of(" \t");
    const size_t end = text.find_last_not_of(" \t");
    return start == std::string::npos ? "" : text.substr(start, end - start + 1);
}

}  // namespace

TEST(BankChecker, FindsTheFaultyInstruction) {
    const Case cases[] = {
        {"bank selected", "    movlb 2\n    clrf X\n    bsf X2,1\n    clrf VA\nL1\n    bra L1\n", {}},
        {"wrong bank", "    movlb 1\n    clrf X\nL1\n    bra L1\n", {"clrf X"}},
        {"bank 0 after reset", "    clrf VZ\n    movlb 2\n    clrf VZ\nL1\n    bra L1\n", {"clrf VZ"}},
        {"decimal address operand", "    movlb 2\n    clrf 544\n    clrf 160\nL1\n    bra L1\n", {"clrf 160"}},
        // Paths that bring two banks to a label, where the code after it
        // relies on one: the finding is the label.
        {"two paths meet at a label",
         "    movlb 2\n    btfss STATUS,0,0\n    bra L2\n    movlb 1\nL2\n    clrf X\nL1\n    bra L1\n",
         {"L2"}},
        {"placeholder branch",
         "    movlb 2\n    btfss STATUS,0,0\nNOP;[BZ#] L2\n    movlb 1\nL2\n    clrf X\nL1\n    bra L1\n",
         {"L2"}},
        {"the access further on, after a jump",
         "    movlb 2\n    btfss STATUS,0,0\n    bra L2\n    movlb 1\nL2\n    movf VA,w,0\n    bra L3\nL3\n"
         "    clrf X\nL1\n    bra L1\n",
         {"L2"}},
        {"two accesses rely on one join: one finding",
         "    movlb 2\n    btfss STATUS,0,0\n    bra L2\n    movlb 1\nL2\n    clrf X\n    clrf X2\nL1\n    bra L1\n",
         {"L2"}},
        {"a bank unknown on one path",
         "    movlb 2\n    btfss STATUS,0,0\n    bra L2\n    movwf BSR,0\nL2\n    clrf X\nL1\n    bra L1\n",
         {"L2"}},
        {"a movlb after the join", "    movlb 2\n    btfss STATUS,0,0\n    bra L2\n    movlb 1\nL2\n    movlb 2\n"
         "    clrf X\nL1\n    bra L1\n", {}},
        {"no path brings the access's bank: the access",
         "    movlb 3\n    btfss STATUS,0,0\n    bra L2\n    movlb 1\nL2\n    clrf X\nL1\n    bra L1\n",
         {"clrf X"}},
        {"placeholder jump over a movlb, by offset",
         "    movlb 2\nNOP;[BRA#] $ + 4\n    movlb 1\n    clrf X\nL1\n    bra L1\n", {}},
        // A jump that brings another bank to a label than the code after
        // it relies on: where it alone reaches the label, the access; where
        // code falls into the label with the right bank, the label.
        {"a goto brings another bank to a label that only it reaches",
         "    movlb 2\nNOP;#REQ#_GOTO L2\n    clrf X\nL2\n    clrf VZ\nL1\n    bra L1\n", {"clrf VZ"}},
        {"a compare-and-skip's goto leaves with the operand's bank",
         "    movlb 2\n    cpfsgt X\nNOP;#REQ#_GOTO L2\n    movlb 0\n    clrf VZ\nL2\n    clrf VZ\nL1\n    bra L1\n",
         {"L2"}},
        {"bit-jump request", "    movlb 2\nNOP;#REQ#_BJUMP 1,STATUS,3,L2\n    movlb 1\nL2\n    clrf X2\nL1\n    bra L1\n",
         {"L2"}},
        {"routine in the listing changes the bank",
         "    movlb 2\n    call SUB\n    clrf X\nL1\n    bra L1\nSUB\n    movlb 3\n    return 0\n", {"clrf X"}},
        {"routine in the listing restores it",
         "    movlb 2\nNOP;#REQ#_CALL SUB\n    clrf X\nL1\n    bra L1\nSUB\n    movlb 3\n    movlb 2\n    return 0\n", {}},
        {"routine outside the listing keeps it",
         "    movlb 2\nNOP;#REQ#_CALL QM_U8_FLOAT\n    clrf X\nL1\n    bra L1\n", {}},
        {"routine called with two banks",
         "    movlb 2\n    rcall SUB\n    movlb 1\n    rcall SUB\nL1\n    bra L1\nSUB\n    clrf X\n    return 0\n",
         {"SUB"}},
        {"routine that keeps BSR, called with two banks",
         "    movlb 2\n    rcall SUB\n    clrf X\n    movlb 1\n    rcall SUB\n    movlb 2\n    clrf X2\nL1\n"
         "    bra L1\nSUB\n    movf VA,w,0\n    return 0\n",
         {}},
        {"routine whose callee changes the bank",
         "    movlb 2\n    rcall SUB\n    clrf X\nL1\n    bra L1\nSUB\n    rcall SUB2\n    return 0\n"
         "SUB2\n    movlb 3\n    return 0\n",
         {"clrf X"}},
        {"skip over a movlb", "    btfsc VA,0,0\n    movlb 2\n    clrf X\nL1\n    bra L1\n", {"btfsc VA,0,0", "clrf X"}},
        // A skip over the movlb before a label jumps to the label: only
        // the banks the two paths bring there count.
        {"a skip to a label, over a movlb of the bank it brings",
         "    btfsc VA,0,0\n    movlb 0\nL2\n    clrf VZ\nL1\n    bra L1\n", {}},
        {"a skip to a label, over a movlb of another bank",
         "    movlb 2\n    btfsc VA,0,0\n    movlb 0\nL2\n    clrf VZ\nL1\n    bra L1\n", {"L2"}},
        {"BSR written", "    movwf BSR,0\n    clrf X\nL1\n    bra L1\n", {"clrf X"}},
        {"BSR cleared", "    movlb 2\n    clrf BSR,0\n    clrf VZ\nL1\n    bra L1\n", {}},
        {"unreached label: default bank", "L1\n    bra L1\nSUB\n    clrf VZ\n    return 0\n", {}},
        {"unreached label: another default bank", "L1\n    bra L1\nSUB\n    clrf VZ\n    clrf X\n    return 0\n",
         {"clrf VZ"}, 2},
        {"interrupt entry: BSR unknown", "    goto L1\n org 0x08\n    goto ISR\nL1\n    bra L1\nISR\n    clrf X\n    retfie\n",
         {"clrf X"}},
        {"code running on through a vector's address is no interrupt entry",
         "    movlb 2\n    nop\n    nop\n    nop\n    nop\n    nop\n    nop\n    nop\n    nop\n    nop\n    nop\n    nop\n    bra L2\nL2\n    clrf X\nL1\n    bra L1\n", {}},
        {"missing jump target", "    movlb 2\nNOP;[GOTO#] NOWHERE\n", {"NOP;[GOTO#] NOWHERE"}},
        {"operand it cannot read", "    movlb 2\n    clrf X*1\nL1\n    bra L1\n", {"clrf X*1"}},
        {"data is not code", "L1\n    bra L1\nTABLE\n    db 0x20,0x6B,0x20,0x6B\n", {}},
        {"a two-word instruction is skipped whole",
         "    movlb 2\n    btfsc VA,0,0\n    movff VA,X\n    clrf X\nL1\n    bra L1\n", {}},
    };
    for (const Case& c : cases) {
        const std::vector<BankFinding> findings = Check(c.code, c.defaultBank);
        std::vector<std::string> faulty;
        for (const BankFinding& f : findings) faulty.push_back(Trimmed(f.source));
        EXPECT_EQ(faulty, c.faulty) << c.what << "\n" << DescribeFindings(findings);
    }
}

TEST(BankChecker, DescribesItsFindings) {
    const std::vector<BankFinding> findings = Check("    movlb 1\n    btfsc X,1\nL1\n    bra L1\n");
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].problem, "banked access to X (bank 2) with BSR 1");
    EXPECT_EQ(findings[0].address, 2u);
    EXPECT_NE(DescribeFindings(findings).find("000002 (listing line "), std::string::npos);
}

// A join's finding names both banks and the access that relies on one.
TEST(BankChecker, DescribesAJoin) {
    const std::vector<BankFinding> findings =
        Check("    movlb 2\n    btfss STATUS,0,0\n    bra L2\n    movlb 1\nL2\n    clrf X\nL1\n    bra L1\n");
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(Trimmed(findings[0].source), "L2");
    EXPECT_EQ(findings[0].problem,
              "paths join with BSR 2 and BSR 1, and the banked access to X at 000008 relies on one of them");
    EXPECT_EQ(findings[0].address, 8u);
}

}  // namespace bank_checker_test
