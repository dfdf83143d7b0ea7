// The statement compiler: the dispatch table, the operand forms each word
// reads, the handler it reaches (a handler that is not built yet names
// itself and its operands in its error), pass gating, labels, and lines
// that must not crash the scanner or the dispatcher.
#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "driver/compile_driver.h"
#include "driver/driver_state.h"
#include "driver/labels.h"
#include "driver/program_facts.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "statements/declarations.h"
#include "statements/dispatch_table.h"
#include "statements/inline_instructions.h"
#include "statements/line_reader.h"
#include "statements/statement_compiler.h"
#include "statements/statement_state.h"
#include "support/codegen_fixture.h"
#include "support/statement_fixture.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <set>

namespace statement_compiler_test {

namespace {

std::string ErrorAtLine(int line, const std::string& message) {
    return "Error at Line [" + std::to_string(line) + "]\t*** " + message + "! ***";
}

// A program with byte X, word W, float F and the label TABLE, ready for the
// given pass; the line under test is the program's first line.
void PrepareProgram(const std::vector<std::string>& lines, int pass) {
    ResetCompilerState();
    LoadProgramLines(lines);
    Driver.PassNumber = 1;
    AddLabel("TABLE");
    Driver.PassNumber = pass;
    DeclareVariable(TypeByte, "X");
    DeclareVariable(TypeWord, "W");
    DeclareVariable(TypeFloat, "F");
    CurrentOperand = CurrentOperandRecord();
}

// Compiles the first line of `lines` the way a pass does.
void CompileFirstLine(const std::vector<std::string>& lines, int pass) {
    PrepareProgram(lines, pass);
    CompileLine();
}

size_t ArityOf(OperandForm form) {
    switch (form) {
    case OperandForm::None: return 1;
    case OperandForm::Operand:
    case OperandForm::Token:
    case OperandForm::BareToken:
    case OperandForm::RawRest:
    case OperandForm::Mnemonic: return 2;
    case OperandForm::OperandPair:
    case OperandForm::OperandAndRawRest:
    case OperandForm::TokenPair:
    case OperandForm::ResolvedTokenPair:
    case OperandForm::TwoOperandReader: return 3;
    case OperandForm::OperandTriple:
    case OperandForm::ThreeOperandReader: return 4;
    case OperandForm::SignedRow: return 5;
    case OperandForm::Rejected: return 0;
    }
    return 99;
}

}  // namespace

TEST(StatementCompiler, DispatchTableHoldsEveryWordOnce) {
    std::set<std::string_view> words;
    size_t keywords = 0;
    std::map<std::string, size_t> families;
    for (const StatementAction& action : StatementDispatchTable()) {
        EXPECT_TRUE(words.insert(action.word).second) << action.word;
        EXPECT_EQ(FindStatementAction(action.word), &action) << action.word;
        // The handler's kind fits what the form hands it.
        EXPECT_EQ(action.handler.index(), ArityOf(action.form)) << action.word;
        if (action.word.find('#') == std::string_view::npos) ++keywords;
        else ++families[std::string(action.word.substr(0, action.word.find('#') + 1))];
    }
    EXPECT_EQ(keywords, 51u);
    EXPECT_EQ(words.size(), 393u);
    const std::pair<const char*, size_t> sizes[] = {{"ADD#", 18}, {"MULT#", 18}, {"SUB#", 27}, {"DIV#", 27},
                                                    {"MOD#", 27}, {"LESS#", 9},  {"LESSE#", 9}, {"GTR#", 9},
                                                    {"GTRE#", 9}, {"ASM#", 88},  {"MOVE#", 27}};
    for (const auto& [prefix, size] : sizes) EXPECT_EQ(families[prefix], size) << prefix;
    for (const char* word : {"MOVE#RI_08", "move#ri_0808", "VARPTR", "ASM#", ""})
        EXPECT_EQ(FindStatementAction(word), nullptr) << word;
}

// Every word reaches its handler, never the assignment (except LET, whose
// handler it is); only the words that compile nothing on purpose may pass
// without an error or a line.
TEST(StatementCompiler, EveryWordReachesItsHandler) {
    // The words that write nothing and take the line's text as it comes
    // (the interrupt statements, which only name the handlers, refuse X, a
    // variable; DEVICE, CONST, ENDCONST and ACCESS#FRAMESIZE refuse the
    // text after their operands; the compiler switches only set what later
    // code reads, X is no switch word, so those that read a switch report
    // it, and the text after the value is refused).
    const std::set<std::string_view> compilesNothing = {"EDF",     "EADF",     "DIM",     "CONFIG_REQ",
                                                        "ENDCONFIG", "DECLARE", "_WREG_TRACKING"};
    // What the assignment says of a first word that is no target.
    const std::string assignment = ErrorAtLine(1, "'=' missing");
    for (const StatementAction& action : StatementDispatchTable()) {
        const std::string word(action.word);
        PrepareProgram({word + " X, W, TABLE"}, 4);
        Line.LinePos = static_cast<uint32_t>(word.size());
        Stmt.StatementKeyword = word;
        CompileStatement();
        const bool silent = Driver.ErrorList.empty() && Driver.CodeList.empty() && Driver.ConstList.empty();
        EXPECT_EQ(silent, compilesNothing.count(action.word) == 1) << word;
        if (word == "LET") continue;
        for (const std::string& line : Driver.ErrorList) EXPECT_NE(line, assignment) << word;
    }
}

TEST(StatementCompiler, OperandFormsAndHandlers) {
    struct Case {
        const char* line;
        std::vector<std::string> messages;
    } cases[] = {
        {"MOVE#RI_0808 W.BYTE1", {}},
        {"MOVE#RI_0808", {"Value Missing"}},
        {"MOVE#RI_0816 NOPE", {"' NOPE ' not found"}},
        {"MOVE#II_3232", {}},
        {"CODEMOVE#IR_0816 NOPE", {"' NOPE ' not found"}},
        {"CODEMOVE#IR_0816", {"Value Missing"}},
        {"CODELOAD#EA Table", {}},
        {"CODELOAD#EA", {"Value Missing"}},
        {"CONCAT#SCSC_EA", {}},  // a bare token may be empty
        {"ASM#CALL Sub", {}},
        {"ASM#ANDWF X,W", {}},
        {"ASM#MOVLB 2", {}},
        {"ASM#SKPNZ", {}},
        {"ASM#MOVWF Q", {"' Q ' not found"}},
        {"ASM#MOVFF X,", {"Value Missing"}},
        {"ASM#RETURN FAST", {}},
        {"CODEPTR TABLE, W", {}},
        {"CODEPTR TABLE W", {"Comma missing"}},
        {"SIGNEDTOREAL_16 W, Fl", {}},
        // An operand the resolver reported ends the statement: neither the
        // comma after it nor the handler's move reports it again.
        {"SIGN#EXTEND_0832 Q, W", {"' Q ' not found"}},
        {"SIGN#EXTEND_0832 X, Q", {"' Q ' not found"}},
        {"CODEGET#BIT X, 3, W", {"CODEGET#BIT not supported"}},
        {"CODEGET#BITCONST X, 3, W", {"CODEGET#BITCONST not supported"}},
        {"CODEGET#BIT X", {"Comma missing"}},
        {"ACCESS#FRAMESIZE 4", {}},
        {"ACCESS#FRAMESIZE", {"Value Missing"}},
        {"ADDROF#LABEL_R16 TABLE, W", {}},
        {"ADDROF#LABEL_R24 TABLE", {}},
        {"ADDROF#LABEL_R32 TABLE", {"Comma missing"}},
        {"ADD#SIGNED_08CV_16 X, -5, W", {}},
        {"GTRE#SIGNED_CV32 $10, F.BYTE3, TABLE", {}},
        {"ADD#SIGNED_0808_16 X, , W", {"Value Missing"}},
        {"SUB#SIGNED_CV08_08 X W", {"Comma missing"}},
        {"SB#PR 1", {"SB#PR not supported"}},
        {"CDATA 1, 2", {"CDATA not supported"}},
        {"END", {}},
        {"SET_BANK Bank2 x", {"Invalid register/symbol name: Bank2 x"}},
        {"IF X = 1 THEN TABLE", {}},
        {"DEVICE 18F452", {}},
        {"X = 1", {}},
        {"LET X = 1", {}},
        {"X = X + 1", {}},
        {"X = -X", {}},
        {"MOVE#FOO X", {"' MOVE#FOO ' not found"}},
        {"@ movlw 1", {}},
        // A block that the program never ends.
        {"ASM-", {"ASM error"}},
        {"= 5", {"Syntax Error"}},
    };
    for (const Case& c : cases) {
        CompileFirstLine({c.line}, 3);
        TextList expected;
        for (const std::string& m : c.messages) expected.push_back(ErrorAtLine(1, m));
        EXPECT_EQ(Driver.ErrorList, expected) << c.line;
    }
}

// A statement reports a fault once. No word of the table, given operands
// that are labels, undeclared names, bytes where a word belongs or numbers
// beyond a register's reach, gives the same message twice: a handler asked
// again for every byte of a move (and twice a byte) what the statement had
// failed on already.
TEST(StatementCompiler, NoStatementGivesAMessageTwice) {
    const char* const operandLists[] = {
        "L9",         "NOPE",       "L9, L9", "X, L9",   "L9, X",      "X, NOPE",  "X, X, L9", "L9, X, X",
        "NOPE, X, X", "X, X, NOPE", "5000",   "X, 5000", "X, X, 5000", "X.0, X.0", "L9, F",
    };
    for (const StatementAction& action : StatementDispatchTable())
        for (const char* operands : operandLists) {
            PrepareCodegen(4);
            DeclareAt(TypeByte, "X", 300);
            const std::string statement = std::string(action.word) + " " + operands;
            const TextList errors = CompileLines({"L9:", statement}).errors;
            EXPECT_EQ(std::set<std::string>(errors.begin(), errors.end()).size(), errors.size())
                << statement << ": " << testing::PrintToString(errors);
        }
}

// Words whose handler is one emitter write its line in pass 4.
TEST(StatementCompiler, EmitterWordsWriteTheirLines) {
    struct Case {
        const char* line;
        std::vector<std::string> code;
    } cases[] = {
        {"RETURN", {"    return 0"}},
        {"ASM#BRA Loop + 2", {"NOP;[BRA#] Loop + 2"}},
        {"ASM#RCALL Sub", {"NOP;[RCALL#] Sub"}},
        {"ASM#CALL Sub, FAST", {"    call Sub,1"}},  // the assembler knows no FAST
        {"ASM#BNOV Sub", {"NOP;[BNOV#] Sub"}},
        {"ASM#CLRW", {"    clrf WREG,0"}},
        {"ASM#NOP", {"    nop"}},
        {"ASM#CLRWDT", {"    clrwdt"}},
        {"ASM#GOTO L", {"NOP;[GOTO#] L"}},
        {"RETFIE FAST", {"    retfie 1"}},
        {"RETFIE 1", {"    retfie 1"}},
        {"RETFIE 0", {"    retfie"}},
        {"RETFIE", {"    retfie"}},
        {"ASM#RETFIE FAST", {"    retfie 1"}},
        {"SET_BANK w", {"    movlb 0"}},
        {"RESET_BANK", {"    movlb 0"}},
    };
    for (const Case& c : cases) {
        CompileFirstLine({c.line}, 4);
        EXPECT_TRUE(Driver.ErrorList.empty()) << c.line;
        EXPECT_EQ(Driver.CodeList, c.code) << c.line;
    }
}

TEST(StatementCompiler, PassOneRunsOnlyInterruptHandlersAndDevice) {
    struct Case {
        const char* line;
        std::vector<std::string> messages;
    } cases[] = {
        {"GOTO X", {}},
        {"FOO", {}},  // no assignment in pass 1
        {"MOVE#RI_0808", {}},
        {"ON_INTERRUPT ISR", {}},
        {"ON_HARDWARE_INTERRUPT ISR", {}},
        {"ON_LOW_INTERRUPT ISR", {}},
        {"ON_INTERRUPT", {"Interrupt handler label missing"}},
        {"= 5", {"Syntax Error"}},
    };
    for (const Case& c : cases) {
        CompileFirstLine({c.line}, 1);
        TextList expected;
        for (const std::string& m : c.messages) expected.push_back(ErrorAtLine(1, m));
        EXPECT_EQ(Driver.ErrorList, expected) << c.line;
    }
}

TEST(StatementCompiler, LabelsAndKeywords) {
    CompileFirstLine({"START:"}, 1);
    EXPECT_EQ(Symbols.LabelCount, 2);  // TABLE and START
    CompileFirstLine({"START:"}, 4);
    EXPECT_EQ(Driver.CodeList, TextList{"START"});
    EXPECT_TRUE(Driver.ErrorList.empty());
    // Jumps reach a label with the default bank: the code after it has
    // that bank when the code before it falls in with it too, else an
    // unknown one. No movlb is written at the label.
    for (const uint32_t before : {0u, 2u}) {
        PrepareProgram({"START:"}, 4);
        Asm.CurrentBank = before;
        CompileLine();
        EXPECT_EQ(Driver.CodeList, (TextList{"START"}));
        EXPECT_EQ(Asm.CurrentBank, before == 0 ? 0 : kUnknownBank);
    }
    // An interrupt handler starts from whatever bank the interrupted code
    // had: no movlb at its label, and the first banked access selects one.
    for (const char* name : {"ISR", "isr"}) {
        PrepareProgram({"ISR:"}, 4);
        Program.LowIntHandlerName = name;
        Asm.CurrentBank = 0;
        CompileLine();
        EXPECT_EQ(Driver.CodeList, TextList{"ISR"}) << name;
        EXPECT_EQ(Asm.CurrentBank, kUnknownBank) << name;
    }
    // So does a label that inline code jumps to or calls, whichever comes
    // first; a target with an offset lands on no label.
    for (const char* target : {"LOOP", "loop , 1"}) {
        PrepareProgram({"LOOP:"}, 4);
        Stmt.InlineJumpTargets.clear();
        NoteInlineJumpTarget(target);
        Asm.CurrentBank = 2;
        CompileLine();
        EXPECT_EQ(Driver.CodeList, TextList{"LOOP"}) << target;
        EXPECT_EQ(Asm.CurrentBank, kUnknownBank) << target;
    }
    for (const char* line : {"goto LOOP + 2", "    bra $ + 4", "movlw LOOP", "L2 bz LOOP"}) {
        Stmt.InlineJumpTargets.clear();
        NoteInlineJumpLine(line);
        EXPECT_EQ(IsInlineJumpTarget("LOOP"), std::string(line) == "L2 bz LOOP") << line;
    }

    CompileFirstLine({"L1: GOTO MAIN"}, 4);
    EXPECT_EQ(Driver.CodeList, (TextList{"L1", "NOP;#REQ#_GOTO MAIN"}));
    EXPECT_TRUE(Driver.ErrorList.empty());

    for (const char* line : {"L2:' note", "L2: ; note"}) {
        PrepareProgram({line}, 3);
        EXPECT_EQ(ReadStatementParts(0).word, "REM") << line;
    }
    for (const auto& [line, keyword, rest] : {std::tuple{"@ movlw 1", "S_ASM", ' '}, {"ASM-", "ASM-", '\0'},
                                              {"MOVE#RI_0808 X", "MOVE#RI_0808", 'X'}, {"X.0=1", "X.0", '='}}) {
        PrepareProgram({line}, 3);
        const StatementParts parts = ReadStatementParts(0);
        EXPECT_EQ(parts.word, keyword) << line;
        EXPECT_EQ(Line.At(parts.operandsAt), rest) << line;
    }

    // Constant data: the flags, and a label inside the block goes there.
    PrepareProgram({"CONST : DATA1: : ENDCONST"}, 4);
    Asm.CurrentBank = 2;  // constant data selects no bank
    CompileLine();
    EXPECT_EQ(Driver.ConstList, TextList{"DATA1"});
    EXPECT_TRUE(Driver.CodeList.empty());
    EXPECT_EQ(Driver.InConstBlock, 0);
    EXPECT_EQ(Driver.HasConstData, 1);
    // The code around the block goes on with its bank; inside, a statement
    // selects its own.
    PrepareProgram({"CONST : W = 1 : ENDCONST"}, 4);
    Asm.CurrentBank = 2;
    CompileLine();
    EXPECT_EQ(Asm.CurrentBank, 2u);
    EXPECT_EQ(Driver.ConstList.front().rfind("    movlb ", 0), 0u) << Driver.ConstList.front();

    // LET hands the assignment its target.
    CompileFirstLine({"LET Y.0 = 1"}, 3);
    EXPECT_EQ(Stmt.StatementKeyword, "Y.0");
}

// Statements of one line follow each other at `:`; a comment ends the
// line, and a last statement of one character is a statement too.
TEST(StatementCompiler, StatementsOfOneLine) {
    struct Case {
        const char* line;
        std::vector<std::string> code;
    } cases[] = {
        {"RETURN :ASM#NOP", {"    return 0", "    nop"}},
        {"RETURN : ASM#NOP : RETURN", {"    return 0", "    nop", "    return 0"}},
        {"RETURN : ' note", {"    return 0"}},
        {"START: RETURN : ASM#NOP", {"START", "    return 0", "    nop"}},  // a word and a colon: a label
    };
    for (const Case& c : cases) {
        CompileFirstLine({c.line}, 4);
        EXPECT_TRUE(Driver.ErrorList.empty()) << c.line << ": " << Driver.ErrorList.front();
        EXPECT_EQ(Driver.CodeList, c.code) << c.line;
    }
    // X alone is an assignment without '=', not text to drop unseen.
    CompileFirstLine({"RETURN : X"}, 4);
    EXPECT_EQ(Driver.ErrorList, TextList{ErrorAtLine(1, "'=' missing")});
}

TEST(StatementCompiler, OperandReadersKeepTheFirstOperands) {
    CompileFirstLine({"MULT#SIGNED_1616_32 W.BYTE1, 7, F"}, 3);
    EXPECT_EQ(Stmt.Operand1, "WH");
    EXPECT_EQ(Stmt.Operand2, "7");
    EXPECT_EQ(CurrentOperand.OperandText, "F");
    // A continuation carries the operands over to the next line.
    CompileFirstLine({"ADDROF#LABEL_R32 TABLE,_", "  F"}, 4);
    EXPECT_EQ(Stmt.Operand1, "TABLE");
    EXPECT_TRUE(Driver.ErrorList.empty());
    EXPECT_EQ(Driver.CodeList.front(), "    clrf FHHH");
}

TEST(StatementCompiler, KeywordCodes) {
    const std::pair<const char*, int32_t> cases[] = {
        {"VARPTR", 285}, {"varptr", -1},     {"ASM", 1},   {"ASM-", 1}, {"S_ASM", 95},
        {"THEN", 36},    {"FILE_REF", 253},  {"DWORD", 241}, {"X", -1},  {"", -1},
    };
    for (const auto& [word, code] : cases) EXPECT_EQ(KeywordCode(word), code) << word;
}

// Lines a broken or hostile front end could write: each is compiled alone
// in every pass, and as the last line of a program; nothing may crash,
// hang or read outside the line.
TEST(StatementCompiler, HostileLinesDoNotCrash) {
    const std::string lines[] = {
        "\"unclosed",
        "X = \"abc",
        "MOVE#RI_0808 \"",
        "ASM#BRA \"\\",
        ":",
        "::",
        ": : :",
        "A:B:C:D:",
        "GOTO ,_",
        "CODEPTR TABLE,_",
        "SIGN#EXTEND_0816 X,_",
        "ADD#SIGNED_0808_08 ,,,",
        "SET#BIT ,_ X",
        "\x01\x02\x7f\x1b[2J",
        "\t:\t",
        "@",
        "#",
        "###:",
        ".",
        "X.Y.Z: GOTO",
        "ASM",
        "ASM-",
        "LET",
        "LET \"",
        "RETFIE \"",
        "SET_BANK \"",
        "SET_BANK",
        "\xff\xfe\x80",
        std::string("A\0B: C", 6),
        std::string(300, 'X') + ":",
        std::string(349, ':'),
        std::string(349, '"'),
        "MOVE#RI_0808 " + std::string(300, 'Y') + ".HIGHBYTE",
        "X." + std::string(200, '9'),
        "ASM#MOVLW \"",
        "ASM#MOVLW HIGH",
        "ASM#MOVLW ((((",
        "ASM#ADDWF ((((,W",
        "ASM#BSF X,\"",
        "ASM#BSF ,",
        "ASM#LFSR(,_",
        "ASM#MOVFF ,_",
        "@ MOVFF",
        "@ movffl",
        "ASM#TBLRD",
        "ASM#BDC :",
        "TOGGLE .",
        "EDATA 1,_",
        "EDATA \"",
        "XTAL_ACTUAL \"",
        "DECLARE =",
        "DECLARE",
        "REM",
        "INLINE_DELAYUS $FFFFFFFFF",
        "DF",
        "ADF",
        "CONFIG",
        "X = VARPTR(",
        "X = VARPTR",
        "X = ~",
        "X = \"\"",
        "X = (((",
        "X = \"A",
        "ORG",
        "ORG \"",
        "ON_INTERRUPT GOTO",
        "X = 99999999999999999999",
        "F = 1.0E99999",
    };
    for (const std::string& line : lines) {
        for (int pass : {1, 3, 4}) {
            PrepareProgram({line}, pass);
            RunPass();
            EXPECT_GE(Driver.SourceLineIndex, Driver.SourceLineCount) << line;
            EXPECT_LE(Driver.ErrorCount, 21u);
            PrepareProgram({"START:", line}, pass);
            RunPass();
            EXPECT_GE(Driver.SourceLineIndex, Driver.SourceLineCount) << line;
        }
    }
}

// Statements whose errors once had no message of their own: each line
// still says what is wrong.
TEST(StatementCompiler, ErrorLinesSayWhatIsWrong) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"F = F & X", "Not supported with a FLOAT: BITWISE AND"},
        {"X = F & 5", "Not supported with a FLOAT: BITWISE AND"},
        {"X = F.40", "Bit number out of range: F.40"},
        {"X = W.16", "Bit number out of range: W.16"},
    };
    for (const auto& c : cases) {
        CompileFirstLine({c.line}, 3);
        EXPECT_EQ(Driver.ErrorList, TextList{ErrorAtLine(1, c.message)}) << c.line;
    }
}

// A label's line in the assembly source must define it: a name the
// assembler reads as an instruction, a directive or a defined name, a
// register's name, or a name the compiler writes itself, is refused at the
// label's line in pass 1.
TEST(StatementCompiler, LabelsTheAssemblerWouldReadAsSomethingElse) {
    PrepareCodegen(1);
    LoadProgramLines({"NOP:", "LOOP: ' fine", "RADIX: ' the end", "A:", "PORTA:", "C:", "QMGLB2:", "QM_SV0:",
                      "DIV_S_32X32_EXIT:", "SQM:"});
    RunPass();
    EXPECT_EQ(Driver.ErrorList, (TextList{ErrorAtLine(1, "Label NOP clashes with the instruction NOP"),
                                          ErrorAtLine(3, "Label RADIX clashes with the assembler directive RADIX"),
                                          ErrorAtLine(4, "Label A clashes with the assembler name A"),
                                          ErrorAtLine(5, "Label PORTA clashes with the register PORTA"),
                                          ErrorAtLine(7, "Label QMGLB2 clashes with a name the compiler uses"),
                                          ErrorAtLine(8, "Label QM_SV0 clashes with a name the compiler uses"),
                                          ErrorAtLine(9, "Label DIV_S_32X32_EXIT clashes with a name the compiler uses")}));
    EXPECT_EQ(Symbols.LabelTable, (std::vector<std::string>{"LOOP", "C", "SQM"}));
}

}  // namespace statement_compiler_test
