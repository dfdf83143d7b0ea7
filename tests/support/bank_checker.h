// The bank checker: reads a listing that the assembler wrote and follows the
// bank select register (BSR) through the assembled code, to catch the fault
// that users of PIC compilers meet most: an instruction on a banked
// register while BSR holds another bank.
//
//   std::vector<BankFinding> findings = CheckBanks("prog.lst");
//   EXPECT_TRUE(findings.empty()) << DescribeFindings(findings);
// or ExpectNoBankFindings("prog.lst"). Every program that kvc compiles in a
// test through CompileProgramIn (support/simulator.h) is checked so.
//
// What it checks:
// - Every banked access (an instruction whose access bit selects BSR) must
//   find BSR holding the bank of its operand on every path that reaches
//   it. The operand's full address is read from the source column (a
//   symbol of the listing's symbol table, a number in the source's radix,
//   or a symbol plus or minus a number); an operand it cannot read is a
//   finding too.
// - Where paths with different banks join (a label, a routine's entry, the
//   instruction after a skip) and an access after the join relies on one
//   of those banks, the finding is the join: its label line, the banks
//   that meet there, and the access. An access that no path serves right,
//   or whose bank is wrong on every path, is the finding itself.
// - No skip instruction (btfsc, btfss, cpfseq, cpfsgt, cpfslt, tstfsz,
//   decfsz, incfsz, dcfsnz, infsnz) may skip a movlb, unless a label
//   follows the movlb: the skip is then a jump to that label (a bit jump's
//   single-skip form), the movlb is the falling path's own, and the banks
//   that the two paths bring to the label are checked as at any join.
// - A jump whose target the listing does not hold is a finding, since the
//   path cannot be followed.
//
// How it follows BSR:
// - Instructions are decoded from the object code (PIC18 instruction set),
//   the lines of a macro's expansion included;
//   the placeholder lines of the first assembly (NOP;[BRA#] L, NOP;#REQ#_GOTO
//   L, NOP;#REQ#_CALL R, NOP;#REQ#_BJUMP s,REG,b,L, ...) are read from their
//   comment as the jump, call or conditional jump they stand for; a target
//   "$ + n" or "$ - n" counts from the placeholder's address.
// - Reset (address 0) starts with BSR 0. An interrupt vector (0x08, 0x18)
//   that holds a jump starts with BSR unknown.
// - movlb sets BSR; any other write to BSR makes it unknown (clrf: 0). A
//   write to PCL ends the path (a computed jump).
// - After a call, BSR is what it was before the call when the routine is
//   outside the listing (the runtime routines keep BSR) or when nothing in
//   the routine, or in the routines it calls, writes BSR; else it is what
//   the routine's returns leave, over all its callers.
// - A label that no path reaches (a routine only called from outside, data
//   follows) gets the default bank, the bank the emitters assume at labels.
// - Lines of data directives (db, dw, data, de, dt) are never decoded.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct BankCheckOptions {
    uint32_t defaultBank = 0;  // AccessBankValue with use_accessbank on, else 0
};

struct BankFinding {
    uint32_t address = 0;
    int listingLine = 0;  // 1-based line of the listing file
    std::string source;   // the source text of that line
    std::string problem;
};

// Throws std::runtime_error when the listing cannot be read or holds no code.
std::vector<BankFinding> CheckBanks(const std::string& listingPath, const BankCheckOptions& options = {});

// One line per finding, for a test's failure message.
std::string DescribeFindings(const std::vector<BankFinding>& findings);

// Fails the running test (without stopping it) on any finding, naming the
// listing; CompileProgramIn calls it on every listing kvc leaves.
void ExpectNoBankFindings(const std::string& listingPath, const BankCheckOptions& options = {});
