// Statements and declarations that cannot mean what they say are refused at
// their line, in the result list file and on stderr, with a text that says
// what to write instead: jump targets that are no labels, malformed or
// misplaced block lines, keywords as names, text after a statement's
// operands, a dot without a bit, a malformed floating-point literal, a
// setting or a clock given twice, a clock out of its range. Each would
// otherwise compile into something else than what the program says, or
// fail in the assembler far from its line.
#include "support/simulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace refused_statements_test {

namespace {

// X and Y are bytes, VW a word; START, L2 and L3 are labels.
std::string Program(const std::string& declarations, const std::string& statement) {
    return "DEVICE 18F4520\nDF\nX, 0, BYTE\nY, 1, BYTE\nVW, 2, WORD\n" + declarations + "EDF\nSTART:\n" + statement +
           "\nL2:\nL3:\nEND\n";
}
// The line of the statement in Program, and of a declaration there.
const int kStatementLine = 8, kDeclarationLine = 6;

struct Refusal {
    std::string program;
    int line;
    std::vector<std::string> messages;  // the first is this case's, the others follow from it
};

Refusal Statement(const std::string& statement, const std::vector<std::string>& messages) {
    return {Program("", statement), kStatementLine, messages};
}
Refusal Declaration(const std::string& line, const std::vector<std::string>& messages) {
    return {Program(line + "\n", "X = 1"), kDeclarationLine, messages};
}

const std::string kNotALabel = " is not a label: ";
const std::string kDelayTakes = " takes a number or a BYTE, WORD, DWORD or FLOAT variable";
const std::string kBlockLine = " missing: a block line reads name, offset, type";

}  // namespace

TEST(RefusedStatements, EachAtItsLine) {
    KvcWorkspace ws;
    const std::string longName(64, 'N');
    const Refusal cases[] = {
        // Jump targets: a variable would be jumped to as an address (X, at
        // RAM 25, is the low interrupt vector's 0x18).
        Statement("GOTO X", {"X" + kNotALabel + "GOTO needs a label of the program"}),
        Statement("GOSUB Y", {"Y" + kNotALabel + "GOSUB needs a label of the program"}),
        Statement("IF X = 1 THEN Y", {"Y" + kNotALabel + "THEN needs a label of the program"}),
        Statement("GOTO PORTB", {"PORTB" + kNotALabel + "GOTO needs a label of the program"}),
        Statement("GOTO QM_SV0", {"QM_SV0" + kNotALabel + "GOTO needs a label of the program"}),
        Statement("GOTO 5", {"5" + kNotALabel + "GOTO needs a label of the program"}),
        Statement("GOTO START-2", {"START-2" + kNotALabel + "GOTO needs a label of the program"}),
        Statement("LESS#SIGNED_0808 X, Y, VW",
                  {"VW" + kNotALabel + "LESS#SIGNED_0808 needs a label of the program"}),
        // A signed opcode's constant operand (CV): anything else would be
        // read as 0.
        Statement("ADD#SIGNED_08CV_16 X, L2, VW", {"Integer constant expected: L2"}),
        Statement("SUB#SIGNED_CV16_16 VW, X, VW", {"Integer constant expected: VW"}),
        Statement("DIV#SIGNED_16CV_16 VW, 2.5, VW", {"Integer constant expected: 2.5"}),
        Statement("GTR#SIGNED_CV32 START, X, L3", {"Integer constant expected: START"}),
        // ASM# operands that the assembler would cut to the instruction's
        // field with a warning its default switches hide (5000 loaded FSR0
        // with 0x388, bank 16 selected bank 0, bit 8 was bit 0), and a label
        // where a register belongs (its address cut to a register number).
        Statement("ASM#LFSR 0, 5000", {"LFSR value outside 0..4095: 5000"}),
        Statement("LOAD#EA 0, 5000", {"LOAD#EA value outside 0..4095: 5000"}),
        Statement("LOAD#EA 2, -1", {"LOAD#EA value outside 0..4095: -1"}),
        Statement("LOAD#EA 3, 10", {"LOAD#EA FSR outside 0..2: 3"}),
        Statement("ASM#MOVLB 16", {"MOVLB bank outside 0..15: 16"}),
        Statement("ASM#MOVLB 300", {"MOVLB bank outside 0..15: 300"}),
        Statement("ASM#BSF X, 8", {"BSF bit number outside 0..7: 8"}),
        Statement("ASM#MOVWF 4096", {"MOVWF register outside 0..4095: 4096"}),
        Statement("ASM#INCF X, 2", {"INCF destination must be W, F, 0 or 1: 2"}),
        Statement("ASM#CALL $101", {"CALL address must be even: $101"}),
        Statement("ASM#MOVWF L2", {"L2 is a label, not a register"}),
        Statement("ASM#BSF L2, 1", {"L2 is a label, not a register"}),
        Statement("ASM#MOVFF L2, X", {"L2 is a label, not a register"}),
        // One fault, one message: the moves asked for the label's address
        // byte by byte, and each asked twice.
        Statement("LOAD#ADDR FSR0L, L2", {"Invalid register/symbol name: L2"}),
        Statement("CODELOAD#ADDR L2", {"Invalid register/symbol name: L2"}),
        Statement("SIGNEDTOREAL_16 L2, F", {"Invalid register/symbol name: L2"}),
        // Text after the operands, or no operand where one is needed.
        Statement("GOTO START + 2", {"Unexpected text after GOTO START: + 2"}),
        Statement("GOTO L2 L3", {"Unexpected text after GOTO L2: L3"}),
        Statement("GOSUB L2 X", {"Unexpected text after GOSUB L2: X"}),
        Statement("RETURN X", {"Unexpected text after RETURN: X"}),
        Statement("END 5", {"Unexpected text after END: 5"}),
        Statement("STOP X", {"Unexpected text after STOP: X"}),
        Statement("RETFIE X", {"Unexpected text after RETFIE: X"}),
        Statement("DELAYMS 250 500", {"Unexpected text after DELAYMS 250: 500"}),
        Statement("DELAYUS 5, 6", {"Unexpected text after DELAYUS 5: , 6"}),
        Statement("DELAYMS", {"DELAYMS" + kDelayTakes}),
        Statement("DELAYUS", {"DELAYUS" + kDelayTakes}),
        Statement("DELAYMS X.0", {"DELAYMS" + kDelayTakes + ", not the bit X.0"}),
        Statement("DELAYUS L2", {"DELAYUS" + kDelayTakes + ", not the label L2"}),
        Statement("WATCHDOG ON OFF", {"Unexpected text after WATCHDOG ON: OFF"}),
        Statement("TOGGLE X.0 Y", {"Unexpected text after TOGGLE X.0: Y"}),
        Statement("TOGGLE L2", {"Cannot TOGGLE L2: only a bit can be toggled"}),
        // Every statement ends where its operands end: what no operand
        // reader takes would be dropped unseen.
        Statement("MOVE#RI_0808 X, Y", {"Unexpected text after MOVE#RI_0808 X: , Y"}),
        Statement("MOVE#II_0808 X", {"Unexpected text after MOVE#II_0808: X"}),
        Statement("CODE#PTR L2", {"Unexpected text after CODE#PTR: L2"}),
        Statement("LOAD#ADDR FSR0L, X Y", {"Unexpected text after LOAD#ADDR FSR0L, X: Y"}),
        Statement("ORG 4096 X", {"Unexpected text after ORG 4096: X"}),
        Statement("ASM#LFSR 0, X )", {"Unexpected text after the operand: )"}),
        // Numbers read whole where a whole number belongs, a label without
        // parts, the one-bit flag of CALL.
        Statement("ASM#MOVLW 5.7", {"Whole number expected: 5.7"}),
        Statement("ASM#ANDLW 12AB", {"Invalid number: 12AB"}),
        Statement("ORG 12AB", {"Invalid number: 12AB"}),
        Statement("INLINE_DELAYUS 7.9", {"Whole number expected: 7.9"}),
        Statement("EDATA 1, 12AB", {"EEDATA format error"}),
        Statement("X = L2.HIGH", {"Label L2 has no bits or parts: L2.HIGH"}),
        Statement("ADDROF#LABEL_R24 L2.2, VW", {"Label L2 has no bits or parts: L2.2"}),
        Statement("ASM#CALL L2, 5", {"CALL takes 0, 1 or FAST after its target, not 5"}),
        // A dot names a bit only with its number.
        Statement("X. = 1", {"Bit number missing after X. (X.0 is bit 0)"}),
        Statement("Y = X.", {"Bit number missing after X. (X.0 is bit 0)"}),
        // A bit number is one whole number.
        Statement("X.$ = 1", {"Invalid bit number: X.$"}),
        Statement("VW.2.3 = 1", {"Invalid bit number: VW.2.3"}),
        Statement("Y = X.1.5", {"Invalid bit number: X.1.5"}),
        Statement("TOGGLE X.$", {"Invalid bit number: X.$"}),
        Statement("IF X.2.3 = 1 THEN L2", {"Invalid bit number: X.2.3"}),
        // A switch that names no setting, a handler with more after it.
        Statement("CODE_MODEL LARG", {"CODE_MODEL takes SMALL or LARGE (0 or 1), not LARG"}),
        Statement("CODE_MODEL 2", {"CODE_MODEL takes SMALL or LARGE (0 or 1), not 2"}),
        Statement("ON_INTERRUPT L2 X", {"Unexpected text after ON_INTERRUPT L2: X"}),
        Statement("ON_LOW_INTERRUPT GOTO L2, L3", {"Unexpected text after ON_LOW_INTERRUPT L2: , L3"}),
        // A floating-point literal is read whole, into an integer and in a
        // comparison with one: never as its leading number.
        Statement("X = 1.2.3", {"Invalid floating point number: 1.2.3"}),
        Statement("VW = 3.7E2.5", {"Invalid floating point number: 3.7E2.5"}),
        Statement("X.3 = 1.5E", {"Invalid floating point number: 1.5E"}),
        Statement("IF X > 1.2.3 THEN L2", {"Invalid floating point number: 1.2.3"}),
        Statement("IF 1.5E < VW THEN L2", {"Invalid floating point number: 1.5E"}),
        Statement("IF VW = 1.5E400 THEN L2", {"Floating point number out of range: 1.5E400"}),
        {Program("VF, 4, FLOAT\n", "VF = 1.2.3 + 2.0"), kStatementLine + 1, {"Invalid floating point number: 1.2.3"}},
        {Program("VF, 4, FLOAT\n", "VF = VF * 2.0.0"), kStatementLine + 1, {"Invalid floating point number: 2.0.0"}},
        {Program("VF, 4, FLOAT\n", "VF = 1.5E400 - VF"), kStatementLine + 1,
         {"Floating point number out of range: 1.5E400"}},
        // A setting or a clock given twice, a clock that is no whole number
        // of Hz or out of range.
        {"CONFIG\nCONFIG OSC = HS\nCONFIG WDT = OFF, OSC = XT\nENDCONFIG\nSTART:\n", 3,
         {"Configuration setting OSC given twice (OSC = HS, then OSC = XT): keep one"}},
        Statement("XTAL_ACTUAL 4.5",
                  {"Clock 4.5 Hz refused: XTAL_ACTUAL takes a whole number of Hz from 1 to 256000000"}),
        Statement("XTAL_ACTUAL 0", {"Clock 0 Hz refused: XTAL_ACTUAL takes a whole number of Hz from 1 to 256000000"}),
        Statement("XTAL_ACTUAL 256000001",
                  {"Clock 256000001 Hz refused: XTAL_ACTUAL takes a whole number of Hz from 1 to 256000000"}),
        {"XTAL_ACTUAL 20000000\nSTART:\nDECLARE XTAL_ACTUAL 8000000\n", 3,
         {"XTAL_ACTUAL 8000000 differs from the clock set before, 20000000 Hz: a program has one clock"}},
        // Block lines: every item there, nothing after them, a name as the
        // assembler and the statements leave it free.
        Declaration("V, 0, QWORD", {"Type QWORD of V unknown: BYTE, WORD, DWORD or FLOAT"}),
        Declaration("V, 0", {"Type of V" + kBlockLine}),
        Declaration("V, 0,", {"Type of V" + kBlockLine}),
        Declaration("V, , BYTE", {"Offset of V" + kBlockLine}),
        Declaration("V", {"Offset and type of V" + kBlockLine}),
        Declaration("V, 4, BYTE, 5", {"Unexpected text after the type of V: , 5"}),
        Declaration("V, 4, BYTE : U, 5, BYTE", {"Unexpected text after the type of V: : U, 5, BYTE"}),
        Declaration("V-Z, 4, BYTE",
                    {"Invalid variable name V-Z: a name is letters, digits and _, not starting with a digit"}),
        Declaration("9V, 4, BYTE",
                    {"Invalid variable name 9V: a name is letters, digits and _, not starting with a digit"}),
        Declaration("V$, 4, BYTE",
                    {"Invalid variable name V$: a name is letters, digits and _, not starting with a digit"}),
        Declaration("__18F4520, 4, BYTE",
                    {"Variable __18F4520 clashes with the assembler's names, which begin with __"}),
        Declaration("XTAL_ACTUAL, 4, WORD", {"Variable XTAL_ACTUAL clashes with the statement keyword XTAL_ACTUAL"}),
        Declaration("REMARK, 4, BYTE", {"Variable REMARK clashes with the statement keyword REMARK"}),
        Declaration("DELAYMS, 4, DWORD", {"Variable DELAYMS clashes with the statement keyword DELAYMS"}),
        Declaration(longName + ", 4, BYTE", {"Name longer than 63 characters: " + longName}),
        // RAM: the runs of the part, around its hole.
        {"DEVICE 18F67J60\nDF\nV, 3687, BYTE\nEDF\n", 3,
         {"Variable V lies outside the RAM of the 18F67J60 (0 to 3711, 3840 to 3935): address 3712"}},
        {"DEVICE 18F67J60\nDF\nV, 3909, DWORD\nEDF\n", 3,
         {"RAM exhausted: variable V needs address 3937, the last RAM address by MAXRAM of " + (ws / "bad.INF") +
          " is 3935"}},
    };
    for (const Refusal& c : cases) {
        CompiledProgram compiled = CompileProgramIn(ws, "bad.imc", {c.program, "MAXRAM=3808\nMAXROM=32768\n"});
        EXPECT_EQ(compiled.run.exitStatus, 1) << c.program;
        std::vector<std::string> expected{"ERROR"};
        for (const std::string& message : c.messages)
            expected.push_back("Error at Line [" + std::to_string(c.line) + "]\t*** " + message + "! ***");
        EXPECT_EQ(compiled.resultList, expected) << c.program;
        const std::string shell = ws / "bad.imc" + ":" + std::to_string(c.line) + ": error: " + c.messages.front() + "\n";
        EXPECT_EQ(compiled.run.stderrText.substr(0, shell.size()), shell) << c.program;
    }
}

}  // namespace refused_statements_test
