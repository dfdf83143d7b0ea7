// What docs/interrupts.md tells the author of an interrupt handler, checked against
// the code kvc writes: for every form of every statement (each operator
// over every operand type, order and width, constants of every shape,
// results in place and overlapping an operand, the typed, signed, pointer,
// string and program-memory opcodes, delays at many clocks, every IF), the
// registers that its code and the runtime routines it calls can write, on
// any path, are read from the listing (support/written_registers.h) and
// must lie within the work registers that the manual's row for it lists (docs/interrupts.md).
// Each row must also be needed: every register it lists is written by
// some form of it. The rows below are typed from the table of docs/interrupts.md; a
// generator that starts writing another work register fails here, and the
// manual's row (and this one) must then say so.
//
// Every form is compiled twice: with its operands in the access bank and
// its results in banked RAM (some straddling a bank boundary), and with
// every variable in banks 1 to 5, which keeps the relative branch mode on.
// A form that kvc refuses (a shift of a FLOAT, ...) is no form and is left
// out. A few forms of each row also run in gpsim, to show that the reader
// of the listing misses no work register that a run changes.
#include "expressions/signed_maths.h"
#include "statements/dispatch_table.h"
#include "support/shards.h"
#include "support/simulator.h"
#include "support/work_registers.h"
#include "support/written_registers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <span>
#include <sstream>

namespace work_registers_written_test {

namespace {

using Registers = std::set<std::string>;

// The manual's rows (docs/interrupts.md): the statements, and the work registers they write.
enum Row {
    kNone,
    kBitSum,
    kBitAgainstWide,
    kMultiply,
    kMultiplyInPlace,
    kMultiplyWide,
    kDivide,
    kShiftLeft,
    kShiftRight,
    kIntegerToFloat,
    kFloatToInteger,
    kFloatComparison,
    kFloatOperator,
    kDelayMs,
    kDelayUs,
    kSignedWideSum,
    kSignedMultiply,
    kSignedDivide,
    kOverlap,
    kPointers,
    kStrings,
    kRowCount
};

const std::pair<const char*, Registers> kRows[kRowCount] = {
    {"none", {}},
    {"+ or - with a bit operand and a WORD or DWORD result", {"QM_SV5"}},
    {"IF comparing a bit with a WORD or a DWORD", {"QM_SV0"}},
    {"* of BYTEs, WORDs and constants", {"PRODL", "PRODH"}},
    {"* ... into a WORD in place of an operand (also)", {"QM_SV0"}},
    {"* with a DWORD or a bit as an operand or as the result",
     {"PRODL", "PRODH", "QM_SV0", "QM_SV1", "QM_SV2", "QM_SV3", "QM_SV5"}},
    {"/ and // of integers and bits", {"PRODL", "QM_SV0", "QM_SV1", "QM_SV2", "QM_SV3", "QM_SV5"}},
    {"<< by a variable or a bit", {"PRODL"}},
    {">>", {"PRODL", "PRODH", "QM_SV2"}},
    {"an integer or a bit into a FLOAT, SIGNEDTOREAL_...", {"QM_SV0", "QM_SV4", "QM_SV5"}},
    {"a FLOAT into an integer or a bit, REALTOSIGNED_...", {"QM_SV3", "QM_SV4", "QM_SV5", "QM_SV7"}},
    {"IF with a FLOAT operand", {"QM_SV0", "QM_SV4", "QM_SV5", "QM_SV6"}},
    {"any operator with a FLOAT operand or a FLOAT result",
     {"PRODL", "PRODH", "QM_SV0", "QM_SV1", "QM_SV2", "QM_SV3", "QM_SV4", "QM_SV5", "QM_SV6", "QM_SV7"}},
    {"DELAYMS", {"QM_SV0", "QM_SV1"}},
    {"DELAYUS", {"QM_SV0"}},
    {"ADD#SIGNED_1616_32", {"QM_SV2", "QM_SV3"}},
    {"MULT#SIGNED_...", {"PRODL", "PRODH", "QM_SV0", "QM_SV2", "QM_SV3", "QM_SV5"}},
    {"DIV#SIGNED_..., MOD#SIGNED_...", {"PRODL", "PRODH", "QM_SV0", "QM_SV1", "QM_SV2", "QM_SV3", "QM_SV4", "QM_SV5"}},
    {"a result that overlaps an operand but is not the operand itself; a signed opcode whose destination shares a "
     "byte with an operand, or with WREG as an operand (also)",
     {"QM_SV6"}},
    {"the pointer, memory and bit opcodes", {"FSR0", "FSR1", "FSR2", "PRODL", "PRODH", "QM_SV0", "PCLATH", "PCLATU"}},
    {"the string and program-memory opcodes", {"FSR0", "FSR1", "TBLPTR", "TABLAT", "EECON1", "PRODL", "PRODH"}},
};

// One statement form: the lines it needs first (pointer loads), the
// measured statement (FAR stands for a label outside it), the clock, its
// rows and any register it names itself.
struct Form {
    std::string statement;
    std::string setup;
    std::vector<Row> rows;
    uint32_t clock = 4000000;
    Registers named = {};
};

// Variables: operands 1 and 2, results 3, bits of BT, BU and BR. Each
// operand also has names of each width at its own address (S: SB1, SWB1,
// SDB1) and one byte above it (O: OB1, OWB1, ODB1).
struct Declared {
    const char* name;
    uint32_t address;
    const char* type;
};
const std::vector<Declared> kAccessOperands = {
    {"B1", 0x20, "BYTE"},  {"B2", 0x21, "BYTE"},  {"BT", 0x22, "BYTE"},  {"BU", 0x23, "BYTE"},
    {"W1", 0x24, "WORD"},  {"W2", 0x26, "WORD"},  {"D1", 0x28, "DWORD"}, {"D2", 0x2C, "DWORD"},
    {"F1", 0x30, "FLOAT"}, {"F2", 0x34, "FLOAT"}, {"B3", 0x150, "BYTE"}, {"BR", 0x151, "BYTE"},
    {"W3", 0x1FF, "WORD"}, {"D3", 0x2FE, "DWORD"}, {"F3", 0x3FD, "FLOAT"},
};
const std::vector<Declared> kBankedOperands = {
    {"B1", 0x120, "BYTE"},  {"B2", 0x121, "BYTE"},  {"BT", 0x122, "BYTE"},  {"BU", 0x123, "BYTE"},
    {"W1", 0x1FF, "WORD"},  {"W2", 0x130, "WORD"},  {"D1", 0x2FD, "DWORD"}, {"D2", 0x140, "DWORD"},
    {"F1", 0x3FE, "FLOAT"}, {"F2", 0x150, "FLOAT"}, {"B3", 0x460, "BYTE"},  {"BR", 0x461, "BYTE"},
    {"W3", 0x462, "WORD"},  {"D3", 0x464, "DWORD"}, {"F3", 0x468, "FLOAT"},
};

int SizeOf(const std::string& type) { return type == "BYTE" ? 1 : type == "WORD" ? 2 : 4; }

// The ADF block, and the RAM bytes it covers.
std::string Declarations(const std::vector<Declared>& layout, std::set<uint32_t>& ram) {
    std::string text = "ADF\n";
    auto declare = [&](const std::string& name, uint32_t address, const std::string& type) {
        text += name + ", " + std::to_string(address) + ", " + type + "\n";
        for (int k = 0; k < SizeOf(type); ++k) ram.insert(address + k);
    };
    for (const Declared& d : layout) {
        declare(d.name, d.address, d.type);
        if (std::string("B1 B2 W1 W2 D1 D2").find(d.name) == std::string::npos) continue;
        for (const char* type : {"BYTE", "WORD", "DWORD"}) {
            const std::string width = type[0] == 'B' ? "" : type[0] == 'W' ? "W" : "D";
            declare("S" + width + d.name, d.address, type);
            declare("O" + width + d.name, d.address + 1, type);
        }
    }
    return text + "EADF\n";
}

// Operand and result texts by type letter: B W D F, T a bit, C constants.
std::string Operand(char letter, int side) {
    const std::string n = side ? "2" : "1";
    switch (letter) {
    case 'T': return side ? "BU.5" : "BT.3";
    default: return std::string(1, letter) + n;
    }
}
std::string Result(char letter) { return letter == 'T' ? "BR.2" : std::string(1, letter) + "3"; }

// Constants of every shape the generators treat apart; the quick run takes
// a few of them.
const std::vector<std::string> kEveryConstant = {"0",        "1",     "2",     "3",        "8",
                                                 "255",      "256",   "300",   "1024",     "65535",
                                                 "65536",    "70000", "16777216", "4294967295", "1.5",
                                                 "-3",       "~5"};
const std::vector<std::string> kSomeConstants = {"3", "8", "300", "70000", "-3", "1.5"};

std::vector<std::string> Operands(char letter, int side, const std::vector<std::string>& constants) {
    if (letter == 'C') return constants;
    return {Operand(letter, side)};
}

bool Has(const std::string& letters, char letter) { return letters.find(letter) != std::string::npos; }

// The manual's row of `L op R` into D (letters of the operands and result).
Row OperatorRow(const std::string& op, const std::string& code) {
    if (Has(code, 'F')) return kFloatOperator;
    if (op == "*") return Has(code, 'D') || Has(code, 'T') ? kMultiplyWide : kMultiply;
    if (op == "/" || op == "//") return kDivide;
    if (op == "<<") return code[1] == 'C' ? kNone : kShiftLeft;
    if (op == ">>") return kShiftRight;
    if ((op == "+" || op == "-") && Has(code.substr(0, 2), 'T') && Has("WD", code[2])) return kBitSum;
    return kNone;
}

const std::string kOperandLetters = "BWDFTC", kResultLetters = "BWDFT";

// Each operator over every code, with the result elsewhere, in place of
// an operand, and at an operand's address or one byte above it in each
// width (the quick run does the last with its first constant only).
void AddOperators(std::vector<Form>& forms, const std::vector<std::string>& constants, bool every) {
    for (const char* op : {"+", "-", "*", "/", "//", "&", "|", "^", "<<", ">>"})
        for (char l : kOperandLetters)
            for (char r : kOperandLetters)
                for (char d : kResultLetters) {
                    if (l == 'C' && r == 'C') continue;
                    const Row row = OperatorRow(op, {l, r, d});
                    auto add = [&](const std::string& to, const std::string& a, const std::string& b, bool overlaps) {
                        std::vector<Row> rows{row};
                        const bool inPlace = to == a || to == b || to == "SW" + a || to == "SW" + b;
                        if (overlaps) rows.push_back(kOverlap);
                        else if (row == kMultiply && d == 'W' && inPlace) rows.push_back(kMultiplyInPlace);
                        forms.push_back({to + " = " + a + " " + op + " " + b, "", rows});
                    };
                    for (const std::string& a : Operands(l, 0, constants))
                        for (const std::string& b : Operands(r, 1, constants)) {
                            add(Result(d), a, b, false);
                            if (d != 'T' && l == d) add(a, a, b, false);
                            if (d != 'T' && r == d) add(b, a, b, false);
                            const bool firstConstant = l == 'C' ? a == constants[0] : r != 'C' || b == constants[0];
                            if (!Has("BWD", d) || (!every && !firstConstant)) continue;
                            // At an operand's address in its own width the
                            // result is that operand, in place.
                            const std::string width = d == 'B' ? "" : std::string(1, d);
                            for (const std::string at : {"S", "O"}) {
                                if (Has("BWD", l)) add(at + width + a, a, b, at == "O" || l != d);
                                if (Has("BWD", r)) add(at + width + b, a, b, at == "O" || r != d);
                            }
                        }
                }
}

void AddAssignments(std::vector<Form>& forms, const std::vector<std::string>& constants) {
    for (const char* op : {"", "-", "~"})
        for (char s : kOperandLetters)
            for (char d : kResultLetters) {
                const Row row = s == 'F' && d != 'F'   ? kFloatToInteger
                                : d == 'F' && !Has("FC", s) ? kIntegerToFloat
                                                          : kNone;
                for (const std::string& a : Operands(s, 0, constants)) {
                    forms.push_back({Result(d) + " = " + op + a, "", {row}});
                    if (!Has("BWD", s) || !Has("BWD", d)) continue;
                    const std::string width = d == 'B' ? "" : std::string(1, d);
                    forms.push_back({"O" + width + a + " = " + op + a, "", {row, kOverlap}});
                    if (s != d) forms.push_back({"S" + width + a + " = " + op + a, "", {row, kOverlap}});
                }
            }
    forms.push_back({"LET B3 = W1", "", {kNone}});
    forms.push_back({"W3 = VARPTR(D1)", "", {kNone}});
}

void AddConditions(std::vector<Form>& forms, const std::vector<std::string>& constants) {
    for (const char* relation : {"=", "<>", "<", "<=", ">", ">="})
        for (char l : kOperandLetters)
            for (char r : kOperandLetters) {
                if (l == 'C' && r == 'C') continue;
                const std::string pair{l, r};
                const Row row = Has(pair, 'F')                                    ? kFloatComparison
                                : Has(pair, 'T') && (Has(pair, 'W') || Has(pair, 'D')) ? kBitAgainstWide
                                                                                   : kNone;
                for (const std::string& a : Operands(l, 0, constants))
                    for (const std::string& b : Operands(r, 1, constants))
                        forms.push_back({"IF " + a + " " + relation + " " + b + " THEN FAR", "", {row}});
            }
}

void AddDelays(std::vector<Form>& forms, bool every) {
    const std::vector<uint32_t> clocks =
        every ? std::vector<uint32_t>{1000000, 4000000, 8000000, 10000000, 16000000, 17000000, 20000000, 32000000,
                                      40000000, 48000000, 64000000}
              : std::vector<uint32_t>{4000000, 20000000, 64000000};
    for (uint32_t clock : clocks) {
        for (const char* n : {"0", "1", "255", "256", "1000", "65535", "B1", "W1"})
            forms.push_back({std::string("DELAYMS ") + n, "", {kDelayMs}, clock});
        for (const char* n : {"0", "1", "2", "3", "5", "10", "20", "50", "100", "150", "200", "255", "256", "1000",
                              "65535", "B1", "W1"})
            forms.push_back({std::string("DELAYUS ") + n, "", {kDelayUs}, clock});
    }
}

// Signed operands by width in bytes, 0 a constant.
std::string SignedOperand(int width, int side) {
    return width == 1 ? Operand('B', side) : width == 2 ? Operand('W', side) : width == 4 ? Operand('D', side)
                                                                                     : side ? "-3" : "300";
}

Row SignedOpcodeRow(const std::string& word) {
    if (word == "ADD#SIGNED_1616_32") return kSignedWideSum;
    if (word.rfind("MULT#", 0) == 0) return kSignedMultiply;
    if (word.rfind("DIV#", 0) == 0 || word.rfind("MOD#", 0) == 0) return kSignedDivide;
    return kNone;
}

// Every signed opcode of the dispatch table, with variables, with WREG, with
// constants of every size, and with its destination over an operand.
void AddSigned(std::vector<Form>& forms, const std::vector<std::string>& constants) {
    for (const StatementAction& action : StatementDispatchTable()) {
        if (action.form != OperandForm::SignedRow) continue;
        const SignedOpcode& opcode = *std::get<SignedRow>(action.handler);
        const std::string word(opcode.word);
        const int l = opcode.form.left, r = opcode.form.right, d = opcode.form.dest;
        const Row row = SignedOpcodeRow(word);
        const std::string to = d == 0 ? "FAR" : d == 1 ? "B3" : d == 2 ? "W3" : "D3";
        auto add = [&](const std::string& a, const std::string& b, const std::string& dest, bool scratch) {
            std::vector<Row> rows{row};
            if (scratch) rows.push_back(kOverlap);
            forms.push_back({word + " " + a + ", " + b + ", " + dest, "", rows});
        };
        const std::string a = SignedOperand(l, 0), b = SignedOperand(r, 1);
        add(a, b, to, false);
        for (const std::string& k : constants) {
            if (l == 0) add(k, b, to, false);
            if (r == 0) add(a, k, to, false);
        }
        if (l == 1) add("WREG", b, to, true);
        if (r == 1) add(a, "WREG", to, true);
        if (l == 1 && r == 1) add("WREG", "WREG", to, true);
        if (d == 0) continue;
        const std::string width = d == 1 ? "" : d == 2 ? "W" : "D";
        for (const char* at : {"S", "O"}) {
            if (l) add(a, b, at + width + a, true);
            if (r) add(a, b, at + width + b, true);
        }
    }
    for (const char* w : {"08", "16", "32"}) {
        const char letter = w[0] == '0' ? 'B' : w[0] == '1' ? 'W' : 'D';
        forms.push_back({std::string("SIGNEDTOREAL_") + w + " " + Operand(letter, 0) + ", F3", "", {kIntegerToFloat}});
        forms.push_back({std::string("REALTOSIGNED_") + w + " F1, " + Result(letter), "", {kFloatToInteger}});
    }
    for (const char* line : {"SIGN#EXTEND_0816 B1, W3", "SIGN#EXTEND_0832 B1, D3", "SIGN#EXTEND_1632 W1, D3"})
        forms.push_back({line, "", {kNone}});
}

// The pointer and memory opcodes, each after the pointer loads it reads.
void AddPointerOpcodes(std::vector<Form>& forms) {
    const std::string to = "LOAD#EA 0, 1280\n", from = "LOAD#EA 1, 1300\n";
    auto add = [&](const std::string& statement, const std::string& setup) {
        forms.push_back({statement, setup, {kPointers}});
    };
    for (const char* w : {"0808", "0816", "0832", "1616", "1632", "3232"}) {
        const std::string source = Operand(w[1] == '8' ? 'B' : w[1] == '6' ? 'W' : 'D', 0);
        const std::string result = Result(w[3] == '8' ? 'B' : w[3] == '6' ? 'W' : 'D');
        add(std::string("MOVE#RI_") + w + " " + source, to);
        add(std::string("MOVE#CI_") + w + " 200", to);
        add(std::string("MOVE#IR_") + w + " " + result, from);
        add(std::string("MOVE#II_") + w, to + from);
    }
    for (const char* n : {"0", "1", "255"}) {
        add(std::string("MOVE#II_C08 ") + n, to + from);
        add(std::string("CLEAR#VAR_C08 ") + n, to);
    }
    for (const char* n : {"0", "1", "255", "256", "65535"}) {
        add(std::string("MOVE#II_C16 ") + n, to + from);
        add(std::string("CLEAR#VAR_C16 ") + n, to);
    }
    for (const char* v : {"W1", "W3"}) {
        add(std::string("MOVE#II_R16 ") + v, to + from);
        add(std::string("CLEAR#VAR_R16 ") + v, to);
    }
    for (const char* fsr : {"0", "1", "2"}) add(std::string("LOAD#EA ") + fsr + ", 1280", "");
    for (const char* line : {"LOAD#ADDR FSR0L, W1", "LOAD#ADDR FSR1L, W3", "LOAD#ADDR W3, FSR0L"}) add(line, "");
    for (const char* value : {"B2", "B3"}) {
        add(std::string("SET#BIT W1, B1, ") + value, "");
        add(std::string("SET#BITCONST W1, 4, ") + value, "");
        add(std::string("GET#BIT W1, B1, ") + value, "");
        add(std::string("GET#BITCONST W1, 4, ") + value, "");
    }
    for (const char* value : {"0", "1"}) {
        add(std::string("SET#BIT_C08 W1, B1, ") + value, "");
        add(std::string("SET#BITCONST_C08 W1, 4, ") + value, "");
    }
}

// The string and program-memory opcodes in both code models, each after
// the loads of the pointers it reads; PSTR and PSTR2 are strings in
// program memory.
void AddStringOpcodes(std::vector<Form>& forms) {
    const std::string to = "LOAD#EA 0, 1280\n", from = "LOAD#EA 1, 1300\n", code = "CODELOAD#EA PSTR\n";
    const std::pair<const char*, std::string> opcodes[] = {
        {"ASSIGN#CS", code + to},           {"ASSIGN#SS", from + to},
        {"ASSIGNCHAR#CS 65", to},           {"ASSIGNCHAR#RS B1", to},
        {"CONCAT#CSCS_EA PSTR2", code + to}, {"CONCAT#CSCS_ADDR W1", code + to},
        {"CONCATCHAR#CSR B1", code + to},    {"CONCATCHAR#RCS B1", code + to},
        {"CONCAT#SS W1", from + to},         {"CONCATCHAR#SC 33", from + to},
        {"CONCATCHAR#CS 33", from + to},     {"CONCATCHAR#RS B1", from + to},
        {"CONCATCHAR#SR B1", from + to},     {"CONCAT#CS", code + from + to},
        {"CONCAT#SC", from + code + to},     {"CONCATCHAR#CR 33, B1", to},
        {"CONCATCHAR#RC B1, 33", to},        {"CONCATCHAR#RR B1, B2", to},
        {"CONCAT#SCSC_EA PSTR2", code + to}, {"CONCAT#SCSC_ADDR W1", code + to},
        {"CONCATCHAR#CCS 33", code + to},    {"CONCATCHAR#CSC 33", code + to},
        {"COMPARE#SS", from + to},           {"COMPARE#SSC", to + code},
        {"COMPARECHAR#SC 65", to},           {"COMPARECHAR#SR B1", to},
        {"COMPARE#CSCS_EA PSTR2", code},     {"COMPARE#CSCS_ADDR W1", code},
        {"COMPARECHAR#SCC 65", code},        {"COMPARECHAR#SCR B1", code},
        {"CODELOAD#EA PSTR", ""},            {"CODE#PTR", ""},
        {"ADDROF#LABEL_R24 PSTR", ""},
    };
    for (const char* model : {"SMALL", "LARGE"}) {
        const std::string first = std::string("CODE_MODEL ") + model + "\n";
        for (const auto& [statement, setup] : opcodes) forms.push_back({statement, first + setup, {kStrings}});
        // A program-memory address is a WORD in the small model, a DWORD in
        // the large one.
        forms.push_back({std::string("CODELOAD#ADDR ") + (model[0] == 'S' ? "W1" : "D1"), first, {kStrings}});
        for (const char* w : {"0808", "0816", "0832", "1616", "1632", "3232"}) {
            const std::string result = Result(w[3] == '8' ? 'B' : w[3] == '6' ? 'W' : 'D');
            forms.push_back({std::string("CODEMOVE#II_") + w, first + code + to, {kStrings}});
            forms.push_back({std::string("CODEMOVE#IR_") + w + " " + result, first + code, {kStrings}});
        }
        for (const char* count : {"CODEMOVE#II_C08 5", "CODEMOVE#II_C16 300", "CODEMOVE#II_R16 W1"})
            forms.push_back({count, first + code + to, {kStrings}});
        for (const char* jump : {"EQUAL#STR FAR", "NOTEQUAL#STR FAR"})
            forms.push_back({jump, first + from + to + "COMPARE#SS\n", {kNone}});
    }
    forms.push_back({"CODEPTR PSTR, W3", "", {kNone}});
    forms.push_back({"ADDROF#LABEL_R16 PSTR, W3", "", {kNone}});
    forms.push_back({"ADDROF#LABEL_R32 PSTR, D3", "", {kNone}});
}

// Statements of the program's own flow and inline instructions on access
// RAM; TOGGLE writes the port it names and its direction register.
void AddOtherStatements(std::vector<Form>& forms) {
    for (const char* line : {"GOTO FAR", "GOSUB SUBR", "RETURN", "RETFIE", "STOP", "END", "RESET_BANK",
                             "SET_BANK 2", "ASM#MOVLW 5", "ASM#NOP", "@ nop", "ASM\n nop\nENDASM",
                             "ACCESS#FRAMESIZE 4"})
        forms.push_back({line, "", {kNone}});
    forms.push_back({"TOGGLE PORTB.1", "", {kNone}, 4000000, {"PORTB", "TRISB"}});
}

// Words that write no code of their own: declarations, switches, data,
// the interrupt vectors, and those refused at their line. ASM# words are
// one instruction each, the one the program writes.
const std::set<std::string> kWordsWithoutCode = {
    "ON_INTERRUPT", "ON_HARDWARE_INTERRUPT", "ON_LOW_INTERRUPT", "DEVICE",        "REMARK",     "REM",
    "ORG",          "DF",                    "EDF",              "ADF",           "EADF",       "DIM",
    "DECLARE",      "XTAL_ACTUAL",           "_OPT2",            "_WREG_TRACKING", "_SHOW_VARS", "WATCHDOG",
    "ACCESS_UPPER_64K", "CODE_MODEL",        "INLINE_DELAYUS",   "CONST",         "ENDCONST",   "CONFIG",
    "CONFIG_REQ",   "ENDCONFIG",             "EDATA",            "CDATA",         "CODEGET#BIT", "CODEGET#BITCONST",
    "SAVE#SYSTEM",  "RESTORE#SYSTEM",        "SB#PR",            "RB#PR",         "ASM-",       "S_ASM",
};

std::vector<Form> EveryForm(bool every) {
    const std::vector<std::string>& constants = every ? kEveryConstant : kSomeConstants;
    std::vector<Form> forms;
    AddOperators(forms, constants, every);
    AddAssignments(forms, constants);
    AddConditions(forms, constants);
    AddDelays(forms, every);
    AddSigned(forms, every ? constants : std::vector<std::string>{"1", "-128", "300", "-70000"});
    AddPointerOpcodes(forms);
    AddStringOpcodes(forms);
    AddOtherStatements(forms);
    return forms;
}

// What one form wrote, by the work register's name, and the other
// registers it wrote that neither the program declares nor the form names
// (as their address).
struct Written {
    Registers work, other;
};

// Names each byte a program's code may write: the work registers' bytes,
// and the registers every handler gives back anyway.
class RegisterNames {
public:
    RegisterNames(const ListedProgram& program, const std::set<uint32_t>& ram) : ram_(ram) {
        for (const WorkRegister& r : WorkRegisters())
            for (const std::string& byte : ByteNamesOf(r)) names_[program.symbols.at(byte)] = r.name;
        for (const char* given : {"WREG", "STATUS", "BSR"}) given_.insert(program.symbols.at(given));
        symbols_ = &program.symbols;
    }

    Written Of(const std::set<uint32_t>& addresses, const Registers& named) const {
        Written written;
        for (uint32_t address : addresses) {
            if (ram_.count(address) || given_.count(address)) continue;
            auto work = names_.find(address);
            if (work != names_.end()) {
                written.work.insert(work->second);
                continue;
            }
            bool isNamed = false;
            for (const std::string& name : named) isNamed |= symbols_->at(name) == address;
            if (!isNamed) written.other.insert(NameOf(address));
        }
        return written;
    }

private:
    std::string NameOf(uint32_t address) const {
        std::ostringstream text;
        text << "0x" << std::hex << std::uppercase << address;
        return text.str();
    }

    std::set<uint32_t> ram_, given_;
    std::map<uint32_t, std::string> names_;
    const std::map<std::string, uint32_t>* symbols_ = nullptr;
};

struct Measured {
    const Form* form;
    std::string layout;
    Written written;
};

const char* const kTail = "DONE:\nSTOP\nFAR:\nSTOP\nSUBR:\nRETURN\n"
                          "CONST\nPSTR:\n@ db 65,66,0,0\nPSTR2:\n@ db 67,0\nENDCONST\n";

// A program of forms, each between the labels LS<n> and LE<n>: its head
// (the part, the clock, the declarations, the first lines), and what
// comes before and after each form's lines.
struct ProgramShape {
    std::string head;
    std::function<std::string(size_t)> before = [](size_t) { return ""; };
    std::function<std::string(size_t)> after = [](size_t) { return ""; };
    std::function<std::string(size_t, const std::string&)> statement = [](size_t, const std::string& s) { return s; };
    std::string companion = kDefaultCompanion;
};

// The program text; `lines` gets the program line range of each form.
std::string ProgramOf(const ProgramShape& shape, const std::vector<const Form*>& forms,
                      std::vector<std::pair<int, int>>& lines) {
    std::string text = shape.head;
    int line = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    lines.clear();
    for (size_t n = 0; n < forms.size(); ++n) {
        const std::string piece = shape.before(n) + forms[n]->setup + "LS" + std::to_string(n) + ":\n" +
                                  shape.statement(n, forms[n]->statement) + "\nLE" + std::to_string(n) + ":\n" +
                                  shape.after(n);
        const int count = static_cast<int>(std::count(piece.begin(), piece.end(), '\n'));
        lines.push_back({line + 1, line + count});
        line += count;
        text += piece;
    }
    return text + kTail;
}

// The program lines that kvc's errors name, from its stderr: its own
// (`prog.imc:12: error:`) and the assembler's (`... (program line 12)`).
std::set<int> LinesInError(const std::string& errors) {
    std::set<int> lines;
    static const std::regex own(R"(\.imc:(\d+): error:)"), assembler(R"(\(program line (\d+)\))");
    for (const std::regex* pattern : {&own, &assembler})
        for (std::sregex_iterator it(errors.begin(), errors.end(), *pattern), end; it != end; ++it)
            lines.insert(std::stoi((*it)[1]));
    return lines;
}

// Compiles the forms in one program, leaving out those kvc refuses (which
// `forms` loses); nothing when kvc fails on a line of no form.
std::optional<CompiledProgram> CompileForms(KvcWorkspace& ws, const ProgramShape& shape,
                                            std::vector<const Form*>& forms) {
    std::vector<std::pair<int, int>> lines;
    while (!forms.empty()) {
        const CompiledProgram compiled = CompileProgramIn(ws, "forms.imc", {ProgramOf(shape, forms, lines), shape.companion});
        if (compiled.Succeeded()) return compiled;
        const std::set<int> bad = LinesInError(compiled.run.stderrText);
        std::vector<const Form*> kept;
        for (size_t n = 0; n < forms.size(); ++n)
            if (std::none_of(bad.begin(), bad.end(), [&](int l) { return l >= lines[n].first && l <= lines[n].second; }))
                kept.push_back(forms[n]);
        if (kept.size() == forms.size()) {
            ADD_FAILURE() << "kvc fails on no form's line:\n" << compiled.run.stderrText;
            return std::nullopt;
        }
        forms = kept;
    }
    return std::nullopt;
}

// What the listing shows each form of a compiled program can write.
std::vector<Written> WrittenByEach(const CompiledProgram& compiled, const std::set<uint32_t>& ram,
                                   const std::vector<const Form*>& forms) {
    const ListedProgram program = ReadListedProgram(compiled.base + ".lst");
    const RegisterNames names(program, ram);
    const uint32_t programStart = program.symbols.at("QMCDSTD");
    std::vector<Written> written;
    for (size_t n = 0; n < forms.size(); ++n) {
        const uint32_t start = program.symbols.at("LS" + std::to_string(n));
        const uint32_t end = program.symbols.at("LE" + std::to_string(n));
        written.push_back(names.Of(RegistersWritten(program, start, end, programStart), forms[n]->named));
    }
    return written;
}

std::string Head(const std::string& device, uint32_t clock, const std::string& declarations) {
    return "DEVICE " + device + "\nXTAL_ACTUAL " + std::to_string(clock) + "\n" + declarations +
           "START:\n";
}

// Compiles the forms (of one clock) in one program and measures them.
void MeasureForms(KvcWorkspace& ws, const std::string& layoutName, const std::vector<Declared>& layout,
                  std::vector<const Form*> forms, std::vector<Measured>& out) {
    std::set<uint32_t> ram;
    const ProgramShape shape{Head("18F4520", forms.front()->clock, Declarations(layout, ram))};
    const std::optional<CompiledProgram> compiled = CompileForms(ws, shape, forms);
    if (!compiled) return;
    const std::vector<Written> written = WrittenByEach(*compiled, ram, forms);
    for (size_t n = 0; n < forms.size(); ++n) out.push_back({forms[n], layoutName, written[n]});
}

// Measures the forms whose index `pick` takes, in both layouts, in programs
// of at most 150 forms of one clock.
struct Layout {
    const char* name;
    const std::vector<Declared>* variables;
};
const Layout kLayouts[] = {{"operands in the access bank", &kAccessOperands},
                           {"every variable banked", &kBankedOperands}};

// Measures the forms whose index `pick` takes, in the layouts given, in
// programs of at most 150 forms of one clock.
std::vector<Measured> Measure(const std::vector<Form>& forms, const std::function<bool(size_t)>& pick,
                              std::span<const Layout> layouts) {
    KvcWorkspace ws;
    std::vector<Measured> measured;
    for (const Layout& layout : layouts) {
        std::map<uint32_t, std::vector<const Form*>> byClock;
        for (size_t n = 0; n < forms.size(); ++n)
            if (pick(n)) byClock[forms[n].clock].push_back(&forms[n]);
        for (const auto& [clock, all] : byClock)
            for (size_t first = 0; first < all.size(); first += 150)
                MeasureForms(ws, layout.name, *layout.variables,
                             {all.begin() + first, all.begin() + std::min(all.size(), first + 150)}, measured);
    }
    return measured;
}

Registers Allowed(const Form& form) {
    Registers allowed;
    for (Row row : form.rows) allowed.insert(kRows[row].second.begin(), kRows[row].second.end());
    return allowed;
}

std::string Join(const Registers& registers) {
    std::string text;
    for (const std::string& r : registers) text += (text.empty() ? "" : ", ") + r;
    return text;
}

// Every measured form writes only what its rows list; the failures are
// grouped by row and by what was written beyond it, a few forms each.
void ExpectWithinTheRows(const std::vector<Measured>& measured) {
    std::map<std::string, std::vector<std::string>> faults;
    for (const Measured& m : measured) {
        const Registers allowed = Allowed(*m.form);
        Registers beyond = m.written.other;
        for (const std::string& r : m.written.work)
            if (!allowed.count(r)) beyond.insert(r);
        if (beyond.empty()) continue;
        std::string rows;
        for (Row row : m.form->rows) rows += std::string(rows.empty() ? "" : " + ") + kRows[row].first;
        faults[rows + ": writes " + Join(beyond)].push_back(m.form->statement + " (" + m.layout + ")");
    }
    std::string report;
    for (const auto& [fault, statements] : faults) {
        report += fault + ", " + std::to_string(statements.size()) + " forms, such as\n";
        for (size_t n = 0; n < statements.size() && n < 4; ++n) report += "    " + statements[n] + "\n";
    }
    if (!report.empty()) ADD_FAILURE() << "statements that write work registers their manual row does not list:\n" << report;
}

// The runs that check the listing reader: every work register byte, with
// its register's name; the ASM lines that fill them with a marker (EECON1
// only in its two selection bits) and that copy them to RAM from
// `address` on.
std::vector<std::pair<std::string, std::string>> WorkBytes() {
    std::vector<std::pair<std::string, std::string>> bytes;
    for (const WorkRegister& r : WorkRegisters())
        for (const std::string& byte : ByteNamesOf(r)) bytes.push_back({byte, r.name});
    return bytes;
}
std::string FillWorkBytes(int marker) {
    std::string lines = "ASM\n movlw " + std::to_string(marker) + "\n";
    for (const auto& [byte, name] : WorkBytes())
        if (name != "EECON1") lines += " movwf " + byte + ",0\n";
    return lines + " movlw " + std::to_string(marker & 0xC0) + "\n movwf EECON1,0\nENDASM\n";
}
std::string CopyWorkBytes(uint32_t address) {
    std::string lines = "ASM\n";
    for (const auto& [byte, name] : WorkBytes()) lines += " movff " + byte + "," + std::to_string(address++) + "\n";
    return lines + "ENDASM\n";
}

// Forms that run to their end on any values and return to the next line:
// no pointer, string or program-memory opcode, no return, no long delay;
// a few of each row.
std::vector<const Form*> RunnableSample(const std::vector<Form>& forms) {
    std::map<Row, std::vector<const Form*>> byRow;
    static const std::regex longDelay(R"(DELAYMS [^01]|DELAYMS \d\d|DELAYUS [A-Z]|DELAYUS \d{5})");
    for (const Form& form : forms) {
        const Row row = form.rows.front();
        if (row == kPointers || row == kStrings || !form.setup.empty() ||
            std::regex_search(form.statement, longDelay) ||
            std::set<std::string>{"RETURN", "RETFIE", "STOP", "END"}.count(form.statement))
            continue;
        byRow[row].push_back(&form);
    }
    std::vector<const Form*> sample;
    for (const auto& [row, all] : byRow)
        for (size_t k = 0; k < 6 && k < all.size(); ++k) sample.push_back(all[k * all.size() / 6]);
    return sample;
}

}  // namespace

// The reader of the listing misses no write a run shows: each form runs in
// gpsim after every work register was filled with a marker (0x5A, then
// 0xA5), and each byte that differs after it from before it must be of a
// register the reader finds written in that very program.
TEST(WorkRegistersWritten, ARunChangesNoWorkRegisterTheListingReaderMisses) {
    const std::vector<Form> forms = EveryForm(false);
    std::map<uint32_t, std::vector<const Form*>> byClock;
    for (const Form* form : RunnableSample(forms)) byClock[form->clock].push_back(form);
    const std::vector<std::pair<std::string, std::string>> bytes = WorkBytes();
    constexpr uint32_t kRecords = 0x600, kPerForm = 80, kPerProgram = (0xF00 - kRecords) / kPerForm;
    const char* const values = "B1 = 200\nB2 = 3\nBT = 90\nBU = 165\nW1 = 40000\nW2 = 300\nD1 = 3000000\n"
                               "D2 = 70000\nF1 = 1.5\nF2 = 2.25\n";
    KvcWorkspace ws;
    for (const int marker : {0x5A, 0xA5})
        for (const auto& [clock, all] : byClock)
            for (size_t first = 0; first < all.size(); first += kPerProgram) {
                std::vector<const Form*> chunk(all.begin() + first, all.begin() + std::min(all.size(), first + kPerProgram));
                std::set<uint32_t> ram;
                const std::string declarations = Declarations(kAccessOperands, ram);
                ProgramShape shape;
                shape.head = "DEVICE 18F4620\nCONFIG\nCONFIG WDT = OFF\nENDCONFIG\nXTAL_ACTUAL " +
                             std::to_string(clock) + "\n" + declarations + "ADF\nRECORDS, " +
                             std::to_string(kRecords) + ", BYTE\nEADF\nSTART:\n" + values;
                shape.before = [&](size_t n) { return FillWorkBytes(marker) + CopyWorkBytes(kRecords + kPerForm * n); };
                shape.statement = [](size_t n, const std::string& statement) {
                    return std::regex_replace(statement, std::regex("FAR"), "JT" + std::to_string(n));
                };
                shape.after = [&](size_t n) {
                    return "JT" + std::to_string(n) + ":\n" + CopyWorkBytes(kRecords + kPerForm * n + 40);
                };
                shape.companion = "MAXRAM=3968\nMAXROM=65536\n";
                const std::optional<CompiledProgram> compiled = CompileForms(ws, shape, chunk);
                ASSERT_TRUE(compiled);
                const std::vector<Written> written = WrittenByEach(*compiled, ram, chunk);
                const SimulationRun run = Simulation(compiled->base)
                                              .RunToDumping("DONE", {"RECORDS", static_cast<int>(kPerForm * chunk.size())});
                ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
                const std::vector<uint8_t>& records = run.bytes.at("RECORDS");
                for (size_t n = 0; n < chunk.size(); ++n)
                    for (size_t k = 0; k < bytes.size(); ++k) {
                        const uint8_t before = records[kPerForm * n + k], after = records[kPerForm * n + 40 + k];
                        EXPECT_TRUE(before == after || written[n].work.count(bytes[k].second))
                            << chunk[n]->statement << ": a run changed " << bytes[k].first << " from " << int(before)
                            << " to " << int(after) << ", which the listing reader does not find written";
                    }
            }
}

// Every word of the statement compiler that writes code has forms here,
// and so a manual row.
TEST(WorkRegistersWritten, EveryStatementWordHasForms) {
    std::set<std::string> covered;
    for (const Form& form : EveryForm(false))
        covered.insert(form.statement.substr(0, form.statement.find_first_of(" \n")));
    for (const StatementAction& action : StatementDispatchTable()) {
        const std::string word(action.word);
        if (word.rfind("ASM#", 0) == 0 || kWordsWithoutCode.count(word)) continue;
        EXPECT_TRUE(covered.count(word)) << word << " has no form here: which manual row does it belong to?";
    }
}

class EachLayout : public testing::TestWithParam<size_t> {};

// Every form, with a few constants and clocks, in one layout; every row is
// needed by some form of it.
TEST_P(EachLayout, EachStatementWritesWhatItsReadmeRowLists) {
    const std::vector<Form> forms = EveryForm(false);
    const std::vector<Measured> measured =
        Measure(forms, [](size_t) { return true; }, std::span(kLayouts).subspan(GetParam(), 1));
    ExpectWithinTheRows(measured);

    std::vector<Registers> used(kRowCount);
    for (const Measured& m : measured)
        for (Row row : m.form->rows) used[row].insert(m.written.work.begin(), m.written.work.end());
    std::set<std::string> listed;
    for (const WorkRegister& r : WorkRegisters()) listed.insert(r.name);
    for (int row = 0; row < kRowCount; ++row) {
        Registers unused;
        for (const std::string& r : kRows[row].second) {
            EXPECT_TRUE(listed.count(r)) << r << " of " << kRows[row].first << " is no work register of the manual's list";
            if (!used[row].count(r)) unused.insert(r);
        }
        EXPECT_EQ(Join(unused), "") << "listed for " << kRows[row].first << ", written by none of its forms";
    }
    // All but the forms kvc refuses (a shift of a FLOAT, ...): far fewer
    // would mean forms left unchecked by mistake.
    EXPECT_GT(measured.size(), forms.size() * 3 / 4);
}

INSTANTIATE_TEST_SUITE_P(WorkRegistersWritten, EachLayout, testing::Range<size_t>(0, std::size(kLayouts)));

class EveryStatementForm : public testing::TestWithParam<int> {};

// Every constant and clock, in both layouts, a share of the forms each.
TEST_P(EveryStatementForm, WritesWhatItsReadmeRowLists) {
    const std::vector<Form> forms = EveryForm(true);
    ExpectWithinTheRows(Measure(forms, [](size_t n) { return InShard(n, GetParam()); }, kLayouts));
}

INSTANTIATE_TEST_SUITE_P(EveryForm, EveryStatementForm, AllShards());

}  // namespace work_registers_written_test
