// The ASM# instruction opcodes: all 88 in one table, each to its exact
// line, and the same 88 statements assembled as one program by the real
// assembler; then the operand reader's forms, its errors, and MOVFF.
#include "driver/device.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "statements/dispatch_table.h"
#include "support/codegen_fixture.h"
#include "support/simulator.h"
#include "support/statement_fixture.h"

#include <gtest/gtest.h>
#include <set>

namespace inline_instructions_test {

namespace {

struct OpcodeCase {
    const char* statement;
    std::vector<std::string> lines;
};

// One statement per opcode, on the 18F4520's own registers and system
// variables, so that the whole table also assembles as a program. The
// targets TARGET and SUB1 are labels of that program.
const OpcodeCase kOpcodes[] = {
    {"ASM#SLEEP", {"    sleep"}},
    {"ASM#ANDWF PRODL,W", {"    andwf PRODL,0"}},
    {"ASM#ANDLW $0F", {"    andlw 15"}},
    {"ASM#ADDWF PRODL", {"    addwf PRODL,1"}},
    {"ASM#ADDLW 1", {"    addlw 1"}},
    {"ASM#BCF PORTB,3", {"    bcf PORTB,3"}},
    {"ASM#BSF STATUS,C", {"    bsf STATUS,0"}},
    {"ASM#BTFSC PORTB.1", {"    btfsc PORTB,1"}},
    {"ASM#BTFSS PRODL,%111", {"    btfss PRODL,7"}},
    {"ASM#CLRF PRODH", {"    clrf PRODH"}},
    {"ASM#CLRW", {"    clrf WREG,0"}},
    {"ASM#CLRWDT", {"    clrwdt"}},
    {"ASM#COMF PRODL,F", {"    comf PRODL,1"}},
    {"ASM#DECF PRODL,0", {"    decf PRODL,0"}},
    {"ASM#DECFSZ QM_SV0,1", {"    decfsz QM_SV0,1"}},
    {"ASM#INCF QM_SV1H,W", {"    incf QM_SV1H,0"}},
    {"ASM#INCFSZ QM_SV0", {"    incfsz QM_SV0,1"}},
    {"ASM#IORLW LOW 300", {"    iorlw LOW 300"}},
    {"ASM#IORWF LATB,W", {"    iorwf LATB,0"}},
    {"ASM#MOVLW HIGH PRODL", {"    movlw HIGH 4083"}},
    {"ASM#MOVF PRODH,W", {"    movf PRODH,0"}},
    {"ASM#MOVWF PRODL,0", {"    movwf PRODL"}},
    {"ASM#NOP", {"    nop"}},
    {"ASM#RETFIE FAST", {"    retfie 1"}},
    {"ASM#RETURN", {"    return 0"}},
    {"ASM#RETLW \"A\"", {"    retlw 65"}},
    {"ASM#SUBLW -5", {"    sublw -5"}},
    {"ASM#SUBWF PRODL,W,0", {"    subwf PRODL,0"}},
    {"ASM#SWAPF PRODL", {"    swapf PRODL,1"}},
    {"ASM#XORLW (1 << 3)", {"    xorlw (1 << 3)"}},
    {"ASM#XORWF PRODL , W", {"    xorwf PRODL,0"}},
    {"ASM#SETF PRODH", {"    setf PRODH"}},
    {"ASM#NEGF PRODH", {"    negf PRODH"}},
    {"ASM#RCALL SUB1", {"NOP;[RCALL#] SUB1"}},
    {"ASM#CALL SUB1", {"    call SUB1"}},
    {"ASM#BRA TARGET", {"NOP;[BRA#] TARGET"}},
    {"ASM#BN TARGET", {"NOP;[BN#] TARGET"}},
    {"ASM#BNN TARGET", {"NOP;[BNN#] TARGET"}},
    {"ASM#BOV TARGET", {"NOP;[BOV#] TARGET"}},
    {"ASM#BNOV TARGET", {"NOP;[BNOV#] TARGET"}},
    {"ASM#BTG LATB,0X02", {"    btg LATB,2"}},
    {"ASM#TSTFSZ PRODL", {"    tstfsz PRODL"}},
    {"ASM#MULLW 10", {"    mullw 10"}},
    {"ASM#LFSR 0,QM_SV0", {"    lfsr 0,QM_SV0"}},
    {"ASM#MULWF PRODL", {"    mulwf PRODL"}},
    {"ASM#MOVLB 2", {"    movlb 2"}},
    {"ASM#CPFSEQ PRODL", {"    cpfseq PRODL"}},
    {"ASM#CPFSLT PRODL", {"    cpfslt PRODL"}},
    {"ASM#CPFSGT PRODL", {"    cpfsgt PRODL"}},
    {"ASM#INFSNZ PRODL,W", {"    infsnz PRODL,0"}},
    {"ASM#DCFSNZ PRODL", {"    dcfsnz PRODL,1"}},
    {"ASM#RLNCF PRODL,W", {"    rlncf PRODL,0"}},
    {"ASM#RRNCF PRODL", {"    rrncf PRODL,1"}},
    {"ASM#RLCF PRODL,W", {"    rlcf PRODL,0"}},
    {"ASM#RRCF PRODL", {"    rrcf PRODL,1"}},
    {"ASM#ADDWFC PRODL,W", {"    addwfc PRODL,0"}},
    {"ASM#SUBFWB PRODL", {"    subfwb PRODL,1"}},
    {"ASM#SUBWFB PRODL,W", {"    subwfb PRODL,0"}},
    {"ASM#MOVFF PRODL,PRODH", {"    movff PRODL,PRODH"}},
    // Not an extended core: the move emitter keeps movff.
    {"ASM#MOVFFL PRODH,PRODL", {"    movff PRODH,PRODL"}},
    {"ASM#TBLRD * +", {"    tblrd *+"}},
    // The table write is the instruction tblwt.
    {"ASM#TBLWR *-", {"    tblwt *-"}},
    {"ASM#DAW", {"    daw"}},
    {"ASM#RESET", {"    reset"}},
    {"ASM#PUSH", {"    push"}},
    {"ASM#POP", {"    pop"}},
    {"ASM#MOVFW PRODL", {"    movf PRODL,0"}},
    {"ASM#TSTF PRODL", {"    movf PRODL,1"}},
    {"ASM#BC TARGET", {"NOP;[BC#] TARGET"}},
    {"ASM#BNC TARGET", {"NOP;[BNC#] TARGET"}},
    {"ASM#BZ TARGET", {"NOP;[BZ#] TARGET"}},
    {"ASM#BNZ TARGET", {"NOP;[BNZ#] TARGET"}},
    {"ASM#BDC TARGET", {"    btfsc STATUS,1", "NOP;[GOTO#] TARGET"}},
    {"ASM#BNDC TARGET", {"    btfss STATUS,1", "NOP;[GOTO#] TARGET"}},
    {"ASM#CLRC", {"    bcf STATUS,0"}},
    {"ASM#CLRDC", {"    bcf STATUS,1"}},
    {"ASM#CLRZ", {"    bcf STATUS,2"}},
    {"ASM#SETC", {"    bsf STATUS,0"}},
    {"ASM#SETDC", {"    bsf STATUS,1"}},
    {"ASM#SETZ", {"    bsf STATUS,2"}},
    {"ASM#SKIP", {"NOP;[BRA#] $ + 4"}},
    {"ASM#SKPC", {"    btfss STATUS,0"}},
    {"ASM#SKPDC", {"    btfss STATUS,1"}},
    {"ASM#SKPZ", {"    btfss STATUS,2"}},
    {"ASM#SKPNC", {"    btfsc STATUS,0"}},
    {"ASM#SKPNDC", {"    btfsc STATUS,1"}},
    {"ASM#SKPNZ", {"    btfsc STATUS,2"}},
    {"ASM#GOTO TARGET", {"NOP;[GOTO#] TARGET"}},
};

std::string Opcode(const char* statement) {
    std::string word(statement);
    return word.substr(0, word.find(' '));
}

// The fixture's 18F4520 with a byte X at 300 (bank 1), a word WD, the bit
// FLAG (bit 3 of FLAGS), the integer constants N = 5 and BIG = 4096 and the
// label TABLE.
void PrepareInstructions() {
    PrepareCodegen(4);
    DeclareAt(TypeByte, "X", 300);
    DeclareAt(TypeWord, "WD", 0x40);
    DeclareAt(TypeByte, "FLAGS", 0x42);
    DeclareSymbol("FLAG", TypeBit, "FLAGS", 3, 0x42);
    DeclareSymbol("N", TypeIntConst, "5");
    DeclareSymbol("BIG", TypeIntConst, "4096");
}

}  // namespace

// The table holds every opcode of the family exactly once.
TEST(InlineInstructions, TableCoversEveryOpcode) {
    std::set<std::string> family, table;
    for (const StatementAction& action : StatementDispatchTable())
        if (action.word.substr(0, 4) == "ASM#") family.insert(std::string(action.word));
    for (const OpcodeCase& c : kOpcodes) EXPECT_TRUE(table.insert(Opcode(c.statement)).second) << c.statement;
    EXPECT_EQ(table, family);
    EXPECT_EQ(table.size(), 88u);
}

TEST(InlineInstructions, EachOpcodeWritesItsLine) {
    for (const OpcodeCase& c : kOpcodes) {
        PrepareInstructions();
        CompiledLines out = CompileLines({c.statement});
        EXPECT_TRUE(out.errors.empty()) << c.statement << ": " << out.errors.front();
        EXPECT_EQ(out.code, c.lines) << c.statement;
    }
}

// All 88 statements in one program: the compiler, the listing stage and the
// assembler accept every line, with nothing defined beyond what the
// compiler writes (no STATUS flag names, for instance).
TEST(InlineInstructions, AllOpcodesAssembleInOneProgram) {
    std::string program = "START:\n";
    const size_t half = std::size(kOpcodes) / 2;
    for (size_t i = 0; i < std::size(kOpcodes); ++i) {
        if (i == half) program += "TARGET:\n";
        program += std::string(kOpcodes[i].statement) + "\n";
    }
    program += "SUB1:\nRETURN\n";
    KvcWorkspace ws;
    CompiledProgram p = CompileProgramIn(ws, "prog.imc", {program});
    ASSERT_TRUE(p.Succeeded()) << ReadFile(p.base + ".QRE");
    // Every placeholder became its branch, call or jump.
    const std::string source = ReadFile(p.base + ".asm");
    EXPECT_EQ(source.find("NOP;"), std::string::npos);
}

TEST(InlineInstructions, OperandForms) {
    const OpcodeCase cases[] = {
        // The destination is the next character; the end of the statement
        // is none, and the next statement of the line follows. X lies in
        // bank 1, which is selected first.
        {"ASM#INCF X,W", {"    movlb 1", "    incf X,0"}},
        {"ASM#INCF X,F", {"    movlb 1", "    incf X,1"}},
        {"ASM#INCF X,1", {"    movlb 1", "    incf X,1"}},
        {"ASM#INCF X", {"    movlb 1", "    incf X,1"}},
        {"ASM#INCF X : ASM#NOP", {"    movlb 1", "    incf X,1", "    nop"}},
        {"ASM#INCF X,W : ASM#NOP", {"    movlb 1", "    incf X,0", "    nop"}},
        {"ASM#INCF X ' W", {"    movlb 1", "    incf X,1"}},
        // Every opcode's operands end at the statement separator.
        {"ASM#MOVFF X,PRODL : ASM#NOP", {"    movff X,PRODL", "    nop"}},
        {"ASM#MOVFF X,PRODL ' note", {"    movff X,PRODL"}},
        {"ASM#BSF PORTB,3 : ASM#NOP", {"    bsf PORTB,3", "    nop"}},
        {"ASM#TBLRD *+ : ASM#NOP", {"    tblrd *+", "    nop"}},
        {"ASM#LFSR 0,BUFFER : ASM#NOP", {"    lfsr 0,BUFFER", "    nop"}},
        // The FSR load's literal in any notation goes to the assembler in
        // decimal.
        {"ASM#LFSR 0,$100 : ASM#NOP", {"    lfsr 0,256", "    nop"}},
        {"ASM#LFSR 1,0X2A0", {"    lfsr 1,672"}},
        {"ASM#LFSR(2,%11)", {"    lfsr 2,3"}},
        {"ASM#LFSR 2,0B101", {"    lfsr 2,5"}},
        {"ASM#LFSR 2,\"A\"", {"    lfsr 2,65"}},
        // A cast names the byte; operands after those read are ignored.
        {"ASM#MOVF WD.BYTE1,W", {"    movf WDH,0"}},
        {"ASM#MOVWF X,0", {"    movlb 1", "    movwf X"}},
        // A bracketed register goes as written, its destination still read.
        {"ASM#ADDWF (X+1),W", {"    movlb 1", "    addwf (X+1),0"}},
        {"ASM#ADDWF ( (X) + 1 )", {"    movlb 1", "    addwf ( (X) + 1 ),1"}},
        {"ASM#CLRF (X+1),0", {"    movlb 1", "    clrf (X+1)"}},
        // Literals: a variable's address, HIGH and LOW, a sign, a label,
        // brackets passed on as written.
        {"ASM#MOVLW HIGH X", {"    movlw HIGH 300"}},
        {"ASM#MOVLW -5", {"    movlw -5"}},
        {"ASM#MOVLW +N", {"    movlw +5"}},
        {"ASM#MOVLW (X+1)", {"    movlw (X+1)"}},
        // In brackets every number in any notation goes in decimal, which
        // the assembler reads; names, operators, `%` after an operand (the
        // remainder) and `$` alone (the current address) stay as written.
        {"ASM#MOVLW ($41+1)", {"    movlw (65+1)"}},
        {"ASM#MOVLW (%101 | $10) : ASM#NOP", {"    movlw (5 | 16)", "    nop"}},
        {"ASM#MOVLW (0X2A+0B11-\"A\")", {"    movlw (42+3-65)"}},
        {"ASM#MOVLW (HIGH $1234)", {"    movlw (HIGH 4660)"}},
        {"ASM#MOVLW (low($1234) + ~%1)", {"    movlw (low(4660) + ~1)"}},
        {"ASM#MOVLW (N % 3)", {"    movlw (N % 3)"}},
        {"ASM#MOVLW ((X)%%11)", {"    movlw ((X)%3)"}},
        {"ASM#MOVLW (X2+$FFFFFFFF)", {"    movlw (X2+4294967295)"}},
        {"ASM#ADDWF ($20+X),W", {"    movlb 1", "    addwf (32+X),0"}},
        {"ASM#CALL $100", {"    call 256"}},
        {"ASM#BRA $+%100", {"NOP;[BRA#] $+4"}},
        // Every jump's target likewise, and it ends at the statement's end.
        {"ASM#GOTO $100", {"NOP;[GOTO#] 256"}},
        {"ASM#GOTO 0X1F0 : ASM#NOP", {"NOP;[GOTO#] 496", "    nop"}},
        {"ASM#BZ %1000", {"NOP;[BZ#] 8"}},
        {"ASM#BNDC $20", {"    btfss STATUS,1", "NOP;[GOTO#] 32"}},
        {"ASM#RCALL 0B10000", {"NOP;[RCALL#] 16"}},
        {"ASM#GOTO L;comment", {"NOP;[GOTO#] L"}},
        {"ASM#MOVLW LOW TABLE", {"    movlw LOW TABLE"}},
        {"ASM#MOVLW %1010 : ASM#NOP", {"    movlw 10", "    nop"}},
        // Bit operands.
        {"ASM#BSF FLAG", {"    bsf FLAGS,3"}},
        {"ASM#BSF PORTB,0x03", {"    bsf PORTB,3"}},
        // The STATUS flags by name are written as their bit numbers.
        {"ASM#BCF STATUS,Z", {"    bcf STATUS,2"}},
        {"ASM#BTFSC STATUS,DC", {"    btfsc STATUS,1"}},
        {"ASM#BCF STATUS,OV_STATUS", {"    bcf STATUS,3"}},
        {"ASM#BSF FLAGS,OV", {"    bsf FLAGS,3"}},
        {"ASM#BSF PORTB,N", {"    bsf PORTB,5"}},
        {"ASM#BSF PORTB,3,0", {"    bsf PORTB,3"}},
        // The access operand is dropped: kvc selects the register's bank.
        {"ASM#BCF X,7,BANKED", {"    movlb 1", "    bcf X,7"}},
        {"ASM#INCF X,W,ACCESS", {"    movlb 1", "    incf X,0"}},
        {"ASM#CLRF X,A", {"    movlb 1", "    clrf X"}},
        // A register by its number, to the last of data memory.
        {"ASM#MOVWF 4095", {"    movwf 4095"}},
        {"ASM#MOVWF $12C", {"    movlb 1", "    movwf 300"}},
        {"ASM#DECF 0,W", {"    decf 0,0"}},
        {"ASM#MOVLB 15", {"    movlb 15"}},
        {"ASM#LFSR 2,4095", {"    lfsr 2,4095"}},
        {"ASM#GOTO $1FFFFE", {"NOP;[GOTO#] 2097150"}},
        {"ASM#BTG WD.9", {"    btg WDH,1"}},
        // The returns and the FSR load.
        {"ASM#RETURN FAST", {"    return 1"}},
        {"ASM#RETURN 1", {"    return 1"}},
        {"ASM#RETURN 0", {"    return 0"}},
        {"ASM#RETFIE", {"    retfie"}},
        {"ASM#LFSR 0,BUFFER", {"    lfsr 0,BUFFER"}},
        {"ASM#LFSR(1,TABLE)", {"    lfsr 1,TABLE"}},
        {"ASM#CALL Sub1 + 2", {"    call Sub1 + 2"}},
        // MOVFF: a comment after the destination is a comment, as after
        // every statement.
        {"ASM#MOVFF X,PRODL", {"    movff X,PRODL"}},
        {"ASM#MOVFF PRODL, X ; KEEP", {"    movff PRODL,X"}},
        // An operand that is an expression is read whole, as the
        // assembler reads it: 5+1 is 6, X+1 the byte after X.
        {"ASM#MOVLW 5+1", {"    movlw 6"}},
        {"ASM#ADDLW LOW 300 + 1", {"    addlw 45"}},
        {"ASM#MOVLW d'10'", {"    movlw 10"}},
        {"ASM#MOVLW h'1F' ' a comment", {"    movlw 31"}},
        {"ASM#RETLW 'A'", {"    retlw 65"}},
        {"ASM#MOVLW N*h'10'", {"    movlw 80"}},
        {"ASM#MOVWF X+1", {"    movlb 1", "    movwf 301"}},
        {"ASM#ADDWF X + 1,W", {"    movlb 1", "    addwf 301,0"}},
        {"ASM#BSF X-h'2C',3", {"    movlb 1", "    bsf 256,3"}},
        {"ASM#MOVFF X+1,WD + 1", {"    movff X+1,WD + 1"}},
    };
    for (const OpcodeCase& c : cases) {
        PrepareInstructions();
        CompiledLines out = CompileLines({"TABLE:", c.statement});
        EXPECT_TRUE(out.errors.empty()) << c.statement << ": " << out.errors.front();
        TextList expected{"TABLE"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(out.code, expected) << c.statement;
    }
}

// Bracketed operands whose numbers are written in the compiler's
// notations, run in gpsim: each value is the expression worked by hand.
TEST(InlineInstructions, BracketedNumbersInEveryNotationRun) {
    const std::string program =
        "DF\nR1, 0, BYTE\nR2, 1, BYTE\nR3, 2, BYTE\nR4, 3, BYTE\nR5, 4, BYTE\nR6, 5, BYTE\nEDF\n"
        "ADF\nRX, $40, BYTE\nEADF\nSTART:\n"
        "ASM#MOVLW ($41+1)\nASM#MOVWF R1\n"                 // 66
        "ASM#MOVLW (%101 | $10)\nASM#MOVWF R2\n"            // 21
        "ASM#MOVLW (HIGH($1234) + 0B1)\nASM#MOVWF R3\n"     // 19
        "ASM#MOVLW (100 % 7)\nASM#MOVWF R4\n"               // 2, the remainder
        "ASM#MOVLW (\"A\"+0X2)\nASM#MOVWF R5\n"             // 67
        "ASM#MOVLW 9\nASM#MOVWF RX\nASM#INCF ($20+$20),F\n"  // RX at 64: 10
        "LOAD#EA 0, ($3F+%1)\nASM#MOVF INDF0,W\nASM#MOVWF R6\n"  // RX again
        "DONE:\nRETURN\n";
    KvcWorkspace ws;
    const std::optional<DoneRun> done = CompileAndRunToDone(ws, "bracketed.imc", {program}, {"R1", 40});
    ASSERT_TRUE(done);
    const std::pair<const char*, uint64_t> expected[] = {{"R1", 66}, {"R2", 21}, {"R3", 19}, {"R4", 2},
                                                         {"R5", 67}, {"RX", 10}, {"R6", 10}};
    for (const auto& [name, value] : expected) EXPECT_EQ(done->ValueOf(name, 1), value) << name;
}

// The widest operands the fields hold, run in gpsim: FSR0 and FSR2 loaded
// with 4095, bank 15 selected, bit 7 set, cleared and tested on banked RAM
// and an access register, and a register named by its number near the top
// of data memory (PRODL, 4083), written and moved from.
TEST(InlineInstructions, FieldEdgesRun) {
    const std::string program =
        "ADF\nR1, $300, BYTE\nR2, $301, BYTE\nR3, $302, BYTE\nR4, $303, BYTE\nR5, $304, BYTE\n"
        "R6, $305, BYTE\nR7, $306, BYTE\nR8, $307, BYTE\nEADF\nSTART:\n"
        "ASM#LFSR 0, 4095\nASM#MOVFF FSR0L, R1\nASM#MOVFF FSR0H, R2\n"
        "ASM#LFSR 2, $FFF\nASM#MOVFF FSR2H, R3\n"
        "R5 = 0\nR6 = 255\n"
        // Bank 15 selected, so that kvc selects bank 3 again for R5 and R6.
        "ASM#MOVLB 15\nASM#MOVFF BSR, R4\nASM#BSF R5, 7\nASM#BCF R6, %111, BANKED\n"
        "ASM#CLRF PRODH\nASM#BSF PRODH, 7, ACCESS\nASM#BTFSC PRODH, 7\nASM#INCF PRODH, F\nASM#MOVFF PRODH, R7\n"
        "ASM#MOVLW 77\nASM#MOVWF 4083\nASM#MOVFF 4083, R8\n"
        "DONE:\nRETURN\n";
    KvcWorkspace ws;
    const std::optional<DoneRun> done = CompileAndRunToDone(ws, "edges.imc", {program}, {"R1", 8});
    ASSERT_TRUE(done);
    const std::pair<const char*, uint64_t> expected[] = {{"R1", 255}, {"R2", 15}, {"R3", 15},  {"R4", 15},
                                                         {"R5", 128}, {"R6", 127}, {"R7", 129}, {"R8", 77}};
    for (const auto& [name, value] : expected) EXPECT_EQ(done->ValueOf(name, 1), value) << name;
}

// Operands read whole as the assembler reads them, run in gpsim: movff's
// source and destination as expressions, radix numbers, byte operators and
// brackets in `@` lines, a block and ASM#MOVFF; ASM# registers that are a
// name plus or minus a number, whose bank is selected (BW+1 and XW+1 lie
// a bank above BW and XW); radix literals in MOVLW, LFSR and a relative
// jump. Run with AC in the access bank and, so that the compiler keeps its
// relative branch mode, with nothing there. Each result is the byte the
// form names, worked by hand.
TEST(InlineInstructions, WholeOperandsRun) {
    struct Placing {
        const char* ac;        // AC's address
        const char* lowOfT3;   // an operand naming AC through T3's low byte
    };
    const Placing placings[] = {{"$40", "low T3"}, {"$440", "low T3 + h'400'"}};
    for (const Placing& placing : placings) {
        const std::string program =
            std::string("ADF\nAC, ") + placing.ac +
            ", BYTE\nBW, $1FF, WORD\nXW, $2FF, WORD\nY1, $301, BYTE\nXB, $302, BYTE\n"
            "T3, $340, BYTE\nR1, $500, BYTE\nR2, $501, BYTE\nR3, $502, BYTE\nR4, $503, BYTE\nR5, $504, BYTE\n"
            "R6, $505, BYTE\nR7, $506, BYTE\nR8, $507, BYTE\nR9, $508, BYTE\nR10, $509, BYTE\nR11, $50A, BYTE\n"
            "R12, $50B, BYTE\nR13, $50C, BYTE\nR14, $50D, BYTE\nR15, $50E, BYTE\nR16, $50F, BYTE\nEADF\nSTART:\n"
            "T3 = 7\nXW = 4660\nAC = 9\nBW = 0\nY1 = 5\n"
            "@ movff XW+1,R1\n@ movff T3+0,R2\n@ movff XW + 1,R3\n@ movff h'340',R4\n"
            "@ movff " + placing.lowOfT3 + ",R5\n@ movff (T3),R6\n"
            "ASM\n  movff XW+1, R7\n  movff h'340', R8 ; the byte at T3\nENDASM\n"
            "ASM#MOVFF T3+0, R9\nASM#MOVFF h'340',R10 ' the byte at T3\nASM#MOVFF XW + 1, R11\n@ movff AC,R1+11\n"
            "ASM#INCF BW+1, F\nASM#BSF BW+1, 1\nASM#MOVFF BW+1, R13\nASM#INCF XB-1, F\nASM#MOVFF Y1, R14\n"
            "ASM#MOVLW d'10'\nASM#BRA $+d'6'\nASM#MOVLW 1\nASM#MOVLW 2\nASM#MOVWF R15\n"
            "ASM#LFSR 0,h'340'\nASM#MOVFF INDF0, R16\n"
            "DONE:\nRETURN\n";
        KvcWorkspace ws;
        const std::optional<DoneRun> done = CompileAndRunToDone(ws, "whole.imc", {program}, {"R1", 16});
        ASSERT_TRUE(done) << placing.ac;
        const std::pair<const char*, uint64_t> expected[] = {
            {"R1", 0x12}, {"R2", 7},  {"R3", 0x12}, {"R4", 7},  {"R5", 9},  {"R6", 7},  {"R7", 0x12}, {"R8", 7},
            {"R9", 7},    {"R10", 7}, {"R11", 0x12}, {"R12", 9}, {"R13", 3}, {"R14", 6}, {"R15", 10},  {"R16", 7}};
        for (const auto& [name, value] : expected) EXPECT_EQ(done->ValueOf(name, 1), value) << name << placing.ac;
    }
}

TEST(InlineInstructions, BadOperandsAreReported) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"ASM#MOVWF FLAG", {"BIT variables not compatible with mnemonic"}},
        {"ASM#INCF PORTB.2,W", {"BIT variables not compatible with mnemonic"}},
        {"ASM#BSF PORTB,X", {"Cannot assign variable as BIT"}},
        {"ASM#BSF PORTB 3", {"Comma missing"}},
        {"ASM#BSF NOPE,3", {"' NOPE ' not found"}},
        {"ASM#CLRF NOPE", {"' NOPE ' not found"}},
        {"ASM#MOVLW NOPE", {"' NOPE ' not found"}},
        {"ASM#MOVLW", {"Value Expected"}},
        {"ASM#LFSR", {"Value Missing"}},
        {"ASM#LFSR 0 BUFFER", {"Comma missing"}},
        {"ASM#LFSR 0,", {"Value Missing"}},
        // Text after an operand that no reader takes would change the
        // operand unseen: N 2 is not N, (X)+1 is not (X).
        {"ASM#MOVLW N 2", {"Unexpected text after the operand: 2"}},
        {"ASM#CLRF (X)+1", {"Unexpected text after the operand: +1"}},
        {"ASM#BSF PORTB,3+1", {"Unexpected text after the operand: +1"}},
        {"ASM#BSF FLAG+1", {"Unexpected text after the operand: +1"}},
        {"ASM#LFSR 0,BUFFER+2", {"Unexpected text after the operand: +2"}},
        {"ASM#BRA L9 X", {"Unexpected text in the target: L9 X"}},
        {"ASM#CALL L9 + 2 2,FAST", {"Unexpected text in the target: L9 + 2 2,FAST"}},
        {"ASM#TBLRD *+ X", {"TBLRD mode must be *, *+, *- or +*: *+ X"}},
        {"ASM#TBLWR +", {"TBLWR mode must be *, *+, *- or +*: +"}},
        {"ASM#MOVFF X,PRODL EXTRA", {"Invalid register/symbol name: PRODL EXTRA"}},
        {"ASM#MOVFF X,PRODL,N", {"Unexpected text after the operand: ,N"}},
        {"ASM#MOVFF X+,PRODL", {"Invalid register/symbol name: X+"}},
        {"ASM#LFSR(1,TABLE+2)", {"Unexpected text after the operand: +2)"}},
        {"ASM#MOVLW ($4G+1)", {"Invalid number: $4G"}},
        {"ASM#MOVLW (12AB)", {"Invalid number: 12AB"}},
        {"ASM#ADDWF (%12+X),W", {"Invalid number: %12"}},
        {"ASM#MOVLW (\"AB\"+1)", {"Invalid character constant: \"AB\"+1)"}},
        // A number beyond a byte: the assembler would keep its low byte.
        {"ASM#MOVLW X", {"MOVLW value exceeds byte"}},
        {"ASM#MOVLW 300", {"MOVLW value exceeds byte"}},
        {"ASM#ADDLW 256", {"ADDLW value exceeds byte"}},
        {"ASM#ANDLW 1000", {"ANDLW value exceeds byte"}},
        {"ASM#IORLW -256", {"IORLW value exceeds byte"}},
        {"ASM#RETLW $100", {"RETLW value exceeds byte"}},
        // Numbers beyond the instruction's field, which the assembler would
        // cut to its width; a bit number was taken by its low byte.
        {"ASM#LFSR 0,5000", {"LFSR value outside 0..4095: 5000"}},
        {"ASM#LFSR 1,$1000", {"LFSR value outside 0..4095: $1000"}},
        {"ASM#LFSR 0,-1", {"LFSR value outside 0..4095: -1"}},
        {"ASM#LFSR 0,BIG", {"LFSR value outside 0..4095: BIG"}},
        {"ASM#LFSR 3,BUFFER", {"LFSR FSR outside 0..2: 3"}},
        {"ASM#LFSR X,BUFFER", {"LFSR FSR must be a number: X"}},
        {"ASM#MOVLB 16", {"MOVLB bank outside 0..15: 16"}},
        {"ASM#MOVLB 300", {"MOVLB bank outside 0..15: 300"}},
        {"ASM#MOVLB -1", {"MOVLB bank outside 0..15: -1"}},
        {"ASM#MOVLB X", {"MOVLB bank must be a number: X"}},
        {"ASM#MOVLB L9", {"MOVLB bank must be a number: L9"}},
        {"ASM#BSF PORTB,8", {"BSF bit number outside 0..7: 8"}},
        {"ASM#BCF X,9", {"BCF bit number outside 0..7: 9"}},
        {"ASM#BSF PORTB,$103", {"BSF bit number outside 0..7: $103"}},
        {"ASM#BTFSC PORTB,-1", {"BTFSC bit number outside 0..7: -1"}},
        {"ASM#BTG PORTB,BIG", {"BTG bit number outside 0..7: BIG"}},
        {"ASM#MOVWF 4096", {"MOVWF register outside 0..4095: 4096"}},
        {"ASM#CLRF -1", {"CLRF register outside 0..4095: -1"}},
        {"ASM#INCF $1000,W", {"INCF register outside 0..4095: $1000"}},
        {"ASM#BTFSS BIG,1", {"BTFSS register outside 0..4095: BIG"}},
        {"ASM#CALL $200000", {"CALL address outside 0..2097150: $200000"}},
        {"ASM#GOTO 2097152", {"GOTO address outside 0..2097150: 2097152"}},
        {"ASM#BZ $300000", {"BZ address outside 0..2097150: $300000"}},
        {"ASM#CALL $101", {"CALL address must be even: $101"}},
        {"ASM#GOTO 257", {"GOTO address must be even: 257"}},
        {"ASM#RCALL 3", {"RCALL address must be even: 3"}},
        {"ASM#BNDC 33", {"BNDC address must be even: 33"}},
        // Operands that name no register, and d, a and s operands other
        // than those the instruction has.
        {"ASM#MOVWF L9", {"L9 is a label, not a register"}},
        {"ASM#INCF L9,F", {"L9 is a label, not a register"}},
        {"ASM#BSF L9,1", {"L9 is a label, not a register"}},
        {"ASM#MOVFW L9", {"L9 is a label, not a register"}},
        {"ASM#CPFSEQ L9", {"L9 is a label, not a register"}},
        {"ASM#MOVFF L9,X", {"L9 is a label, not a register"}},
        {"ASM#MOVFF X,L9", {"L9 is a label, not a register"}},
        {"ASM#MOVWF 1.5", {"1.5 is not a register"}},
        {"ASM#CLRF", {"Value Missing"}},
        {"ASM#INCF X,2", {"INCF destination must be W, F, 0 or 1: 2"}},
        {"ASM#DECF X,WREG", {"DECF destination must be W, F, 0 or 1: WREG"}},
        {"ASM#ADDWF X,W,2", {"ADDWF access operand must be 0, 1, ACCESS or BANKED: 2"}},
        {"ASM#MOVWF X,5", {"MOVWF access operand must be 0, 1, ACCESS or BANKED: 5"}},
        {"ASM#BSF PORTB,3,X", {"BSF access operand must be 0, 1, ACCESS or BANKED: X"}},
        {"ASM#BSF FLAG,3", {"BSF access operand must be 0, 1, ACCESS or BANKED: 3"}},
        {"ASM#CLRF X W", {"Unexpected text after the operand: W"}},
        {"ASM#MOVWF X,0,1", {"Unexpected text after the operand: ,1"}},
        {"ASM#RETURN 2", {"Unexpected text after RETURN: 2"}},
        {"ASM#RETURN FAST X", {"Unexpected text after RETURN: X"}},
        {"ASM#MOVFF", {"Value Missing"}},
        {"ASM#MOVFF X", {"Comma missing"}},
        {"ASM#MOVFF X,", {"Value Missing"}},
        // The instruction jumps read their label in pass 4.
        {"ASM#BDC", {"Syntax Error"}},
        {"ASM#GOTO", {"Syntax Error"}},
        {"ASM#GOTO : ASM#NOP", {"Syntax Error"}},
        {"ASM#BRA", {"Syntax Error"}},
        {"ASM#CALL", {"Syntax Error"}},
    };
    for (const auto& [statement, messages] : cases) {
        PrepareInstructions();
        EXPECT_EQ(CompileLines({statement, "L9:"}).errors, messages) << statement;
    }
}

// The extended core's data addresses have 14 bits: 64 banks, FSR loads
// and registers to 16383, movffl beyond 4095.
TEST(InlineInstructions, FieldsOfTheExtendedCore) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"ASM#MOVLB 63", {}},
        {"ASM#MOVLB 64", {"MOVLB bank outside 0..63: 64"}},
        {"ASM#LFSR 1,16383", {}},
        {"ASM#LFSR 1,16384", {"LFSR value outside 0..16383: 16384"}},
        {"ASM#CLRF 16383", {}},
        {"ASM#CLRF 16384", {"CLRF register outside 0..16383: 16384"}},
        {"ASM#MOVFF X,16383", {}},
        {"ASM#MOVFF X,16384", {"outside MOVFF address range"}},
    };
    for (const auto& [statement, messages] : cases) {
        PrepareInstructions();
        Device.Is18XvCore = 1;
        EXPECT_EQ(CompileLines({statement}).errors, messages) << statement;
    }
}

// An address past 4095 needs movffl, which the 18F4520 does not have; the
// program's own move is refused so without check_movff too, where the
// assembler would keep the address's low 12 bits.
TEST(InlineInstructions, MovffKeepsTheMoveRules) {
    for (int check : {1, 0}) {
        PrepareInstructions();
        Config.CheckMovff = check;
        DeclareAt(TypeByte, "FAR", 5000);
        EXPECT_EQ(CompileLines({"ASM#MOVFF FAR,X"}).errors, TextList{"outside MOVFF address range"}) << check;
        EXPECT_EQ(CompileLines({"ASM#MOVFF X,4096"}).errors, TextList{"outside MOVFF address range"}) << check;
        EXPECT_EQ(CompileLines({"@ movff 4096,X"}).errors, TextList{"outside MOVFF address range"}) << check;
    }
}

}  // namespace inline_instructions_test
