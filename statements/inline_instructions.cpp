#include "statements/inline_instructions.h"

#include "asmout/asm_state.h"
#include "asmout/assembler_expressions.h"
#include "asmout/bank_rules.h"
#include "asmout/branch_sizing.h"
#include "asmout/emitters.h"
#include "asmout/inline_lines.h"
#include "asmout/placeholders.h"
#include "asmout/program_skips.h"
#include "asmout/relative_jumps.h"
#include "driver/banks.h"
#include "driver/errors.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "statements/address_loaders.h"
#include "statements/inline_regions.h"
#include "statements/line_reader.h"
#include "statements/mnemonic_operands.h"
#include "statements/operand_readers.h"

#include "platform/text_list.h"
#include "statements/statement_state.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>

namespace {

const char* const kIndent = "    ";

void EmitInstruction(const std::string& mnemonic, const std::string& operands) {
    EmitLine(kIndent + mnemonic + " " + operands);
}

// An instruction on a register: its bank selected first, its write into
// BSR followed.
void EmitOnRegister(const std::string& mnemonic, const std::string& operands) {
    EmitInlineInstruction(kIndent + mnemonic + " " + operands);
}

// The pseudo-instructions that stand for a skip.
const std::string_view kPseudoSkips[] = {"skip", "skpc", "skpdc", "skpz", "skpnc", "skpndc", "skpnz"};

// The literal instructions that have an emitter of their own.
struct LiteralEmitterEntry {
    std::string_view mnemonic;
    void (*emit)(const std::string&);
};

const LiteralEmitterEntry kLiteralEmitters[] = {
    {"andlw", AsmAndlw}, {"addlw", AsmAddlw}, {"iorlw", AsmIorlw}, {"movlw", AsmMovlwWritten},
    {"retlw", AsmRetlw}, {"sublw", AsmSublw}, {"xorlw", AsmXorlw}, {"mullw", AsmMullw},
};

// Pseudo-instructions that stand for one fixed line. The flags are bit
// numbers (carry 0, digit carry 1, zero 2): the register include defines no
// flag names.
struct FixedLine {
    std::string_view mnemonic;
    const char* line;
};

const FixedLine kStatusPseudoInstructions[] = {
    {"clrc", "    bcf STATUS,0"},    {"clrdc", "    bcf STATUS,1"},  {"clrz", "    bcf STATUS,2"},
    {"setc", "    bsf STATUS,0"},    {"setdc", "    bsf STATUS,1"},  {"setz", "    bsf STATUS,2"},
    {"skpc", "    btfss STATUS,0"},  {"skpdc", "    btfss STATUS,1"}, {"skpz", "    btfss STATUS,2"},
    {"skpnc", "    btfsc STATUS,0"}, {"skpndc", "    btfsc STATUS,1"}, {"skpnz", "    btfsc STATUS,2"},
};

void CallLine(const std::string& target) { EmitInstruction("call", target); }

// The inline jumps and calls. bdc and bndc have no instruction of their
// own: a skip on the DC flag, then a jump to the label.
struct BranchEntry {
    std::string_view mnemonic;
    const char* skip;  // the line before the jump, or nullptr
    void (*emit)(const std::string&);
};

const BranchEntry kBranches[] = {
    {"goto", nullptr, AsmGoto}, {"bra", nullptr, AsmBra},   {"bz", nullptr, AsmBz},     {"bnz", nullptr, AsmBnz},
    {"bc", nullptr, AsmBc},     {"bnc", nullptr, AsmBnc},   {"bn", nullptr, AsmBn},     {"bnn", nullptr, AsmBnn},
    {"bov", nullptr, AsmBov},   {"bnov", nullptr, AsmBnov}, {"rcall", nullptr, AsmRcall}, {"call", nullptr, CallLine},
    {"bdc", "    btfsc STATUS,1", AsmGoto}, {"bndc", "    btfss STATUS,1", AsmGoto},
};

const BranchEntry* FindBranch(std::string_view mnemonic) {
    for (const BranchEntry& entry : kBranches)
        if (entry.mnemonic == mnemonic) return &entry;
    return nullptr;
}

constexpr int64_t kLastProgramAddress = 0x1FFFFE;

// A jump's or call's target that is a number: an instruction's address in
// program memory, which is even and below 2 MB. The assembler would drop
// the lowest bit without a word, and the bits above with a warning.
bool NumberTargetFits(const std::string& mnemonic, const std::string& target, const std::string& written) {
    if (!std::all_of(target.begin(), target.end(), [](char c) { return c >= '0' && c <= '9'; })) return true;
    const int64_t address = std::strtoll(target.c_str(), nullptr, 10);
    if (!FieldHolds(mnemonic, "address", address, 0, kLastProgramAddress, written)) return false;
    if (address % 2 == 0) return true;
    ReportError(1, UpperCase(mnemonic) + " address must be even: " + written);
    return false;
}

// call's second operand, the fast return flag, is one bit: the assembler
// would keep bit 0 of any other number. FAST, which the assembler does not
// know, is written 1, as RETURN FAST is.
bool ReadCallFlag(std::string& target) {
    const size_t comma = target.find(',');
    if (comma == std::string::npos) return true;
    const std::string flag = Trim(target.substr(comma + 1));
    if (flag == "0" || flag == "1" || UpperCase(flag) == "FAST") {
        target = Trim(target.substr(0, comma)) + "," + (flag == "0" ? "0" : "1");
        return true;
    }
    ReportError(1, "CALL takes 0, 1 or FAST after its target, not " + flag);
    return false;
}

// Any name stands for an address here: only the target's form is read.
bool AnyName(const std::string&, int64_t& value) {
    value = 2;
    return true;
}

// The target is one expression (`L1`, `L1 + 2`, `$+d'6'`): a second word
// after it (`L1 X`) would reach the assembler unseen.
bool IsOneTarget(const std::string& target) {
    AssemblerValue value;
    return EvaluateAssemblerExpression(target, value, AnyName);
}

}  // namespace

void CompileFileDestInstruction(const std::string& mnemonic) {
    if (CompileMnemonicOperands(MnemonicMode::FileDest, mnemonic)) EmitOnRegister(mnemonic, Line.TokenText);
}

void CompileFileInstruction(const std::string& mnemonic) {
    if (CompileMnemonicOperands(MnemonicMode::File, mnemonic)) EmitOnRegister(mnemonic, Line.TokenText);
}

// Written like an instruction on a register, so that the bank it selects
// is followed.
void CompileBankSelect(const std::string& mnemonic) {
    if (CompileMnemonicOperands(MnemonicMode::Bank, mnemonic)) EmitOnRegister(mnemonic, Line.TokenText);
}

void CompileBitInstruction(const std::string& mnemonic) {
    if (CompileMnemonicOperands(MnemonicMode::Bit, mnemonic)) EmitOnRegister(mnemonic, Line.TokenText);
}

void CompileLiteralInstruction(const std::string& mnemonic) {
    if (mnemonic == "retlw") NoteInlineReturn();
    if (!CompileMnemonicOperands(MnemonicMode::Literal, mnemonic)) return;
    // ASM#MOVLW is checked by its emitter, under hex_movlw too.
    if (mnemonic != "movlw" && !CheckLiteralByte(UpperCase(mnemonic), Line.TokenText)) return;
    for (const LiteralEmitterEntry& entry : kLiteralEmitters)
        if (entry.mnemonic == mnemonic) entry.emit(Line.TokenText);
}

bool OpcodeIsSkip(const std::string& mnemonic) {
    return IsSkipLine(kIndent + mnemonic) ||
           std::find(std::begin(kPseudoSkips), std::end(kPseudoSkips), mnemonic) != std::end(kPseudoSkips);
}

void EmitInlineInstruction(const std::string& text) {
    const std::string line = PrepareInlineLine(text);
    EmitLine(line);
    FollowInlineLine(line);
}

// A label the inline text defines in column 1: an interrupt handler may
// be named by it as by a label of the program.
void NoteInlineLabel(const std::string& text) {
    InlineInstruction line;
    ReadInlineInstruction(text, line);
    if (line.label.size > 0) Stmt.InlineLabels.insert(UpperCase(text.substr(line.label.at, line.label.size)));
}

void CompileInlineTextLine(const std::string& text) {
    const size_t firstLine = Driver.CodeList.size();
    NoteInlineLabel(text);
    NoteInlineJumpLine(text);
    // A label the program jumps to by name ends a computed jump's table.
    if (const std::string_view label = CodeLabel(text); !label.empty() && IsInlineJumpTarget(std::string(label)))
        Asm.InComputedJump = false;
    EmitInlineInstruction(text);
    NoteProgramLines(firstLine);
    NoteProgramSkip();
    ForgetBankAfterInlineCall(text);
    NoteInlineReturnLine(text);
    FollowInlineFlow(text, firstLine);
}

void CompileBareInstruction(const std::string& mnemonic) { EmitLine(kIndent + mnemonic); }

// The target is the rest of the statement, its numbers in decimal like
// every other inline operand. A label reached from inline code is noted:
// there the bank is what the inline code selected.
void CompileBranchInstruction(const std::string& mnemonic) {
    const BranchEntry* branch = FindBranch(mnemonic);
    const std::string written = Trim(LineTextBetween(Line.LinePos, Line.LineLen));
    Line.LinePos = Line.LineLen;
    std::string target = AssemblerLiteral(written);
    if (target.empty()) {
        ReportError(2, "");
        return;
    }
    if (!IsOneTarget(target.substr(0, target.find(',')))) {
        ReportError(1, "Unexpected text in the target: " + written);
        return;
    }
    if (!NumberTargetFits(mnemonic, target, written)) return;
    if (mnemonic == "call" && !ReadCallFlag(target)) return;
    // ASM#GOTO's placeholder takes one word where the listing stage counts
    // `$ + n`; the program counted the goto's two.
    if (int64_t offset; mnemonic == "goto" && ReadDollarOffset(target, offset) && offset > 0)
        target = DollarText(offset - 2);
    // bdc and bndc are two instructions, of which a skip would skip only
    // the first (in pass 4 a skip kvc cannot place counts too).
    if (branch->skip && (Stmt.ProgramSkipPending || AfterSkip())) {
        ReportError(1, "ASM#" + UpperCase(mnemonic) + " after a skip: it is two instructions, a bit test and a "
                       "jump, and the skip guards only the first; write the skip's test into a jump of its own");
        return;
    }
    NoteInlineJumpTarget(target);
    if (branch->skip) EmitLine(branch->skip);
    branch->emit(target);
    // The routine called may leave any bank selected.
    if (mnemonic == "call" || mnemonic == "rcall") ForgetBank();
}

void NoteInlineJumpTarget(const std::string& target) {
    const std::string name = UpperCase(Trim(target.substr(0, target.find(','))));
    // A target such as `L + 2` or `$ + 4` lands on no label.
    if (!name.empty() && IsNameStart(name[0]) && std::all_of(name.begin(), name.end(), IsNameChar))
        Stmt.InlineJumpTargets.insert(name);
}

// The target is all that follows the mnemonic, which may stand after a
// label: `goto L + 2` lands on no label.
void NoteInlineJumpLine(const std::string& text) {
    std::istringstream words(text.substr(0, text.find(';')));
    std::string first, second;
    words >> first;
    if (!FindBranch(LowerCase(first))) words >> second;
    if (!FindBranch(LowerCase(first)) && !FindBranch(LowerCase(second))) return;
    std::string target;
    std::getline(words, target);
    NoteInlineJumpTarget(target);
}

namespace {

// The instruction of a line of inline text: its first word, or the second
// after a label.
bool InlineLineIs(const std::string& text, std::initializer_list<std::string_view> mnemonics) {
    std::istringstream words(text.substr(0, text.find(';')));
    std::string first, second;
    words >> first >> second;
    auto any = [&](const std::string& word) {
        return std::find(mnemonics.begin(), mnemonics.end(), LowerCase(word)) != mnemonics.end();
    };
    return any(first) || (!FindBranch(LowerCase(first)) && any(second));
}

}  // namespace

// The routine may return with any bank selected.
void ForgetBankAfterInlineCall(const std::string& text) {
    if (InlineLineIs(text, {"call", "rcall"})) ForgetBank();
}

void NoteInlineReturn() { Stmt.InlineReturns = 1; }

void NoteInlineReturnLine(const std::string& text) {
    if (InlineLineIs(text, {"return", "retlw"})) NoteInlineReturn();
}

// Most programs' inline code jumps to no label: then no label is upper-cased.
bool IsInlineJumpTarget(const std::string& label) {
    return !Stmt.InlineJumpTargets.empty() && Stmt.InlineJumpTargets.count(UpperCase(label)) != 0;
}

// The table pointer mode (`*`, `*+`, `*-`, `+*`) with every blank removed;
// any other text would reach the assembler unseen. The table write's
// instruction is tblwt: the opcode's own name is no instruction an
// assembler knows.
void CompileTableInstruction(const std::string& mnemonic) {
    const std::string written = Trim(LineTextBetween(Line.LinePos, Line.LineLen));
    Line.LinePos = Line.LineLen;
    std::string mode;
    for (const char c : written)
        if (c != ' ' && c != '\t') mode += c;
    if (mode != "*" && mode != "*+" && mode != "*-" && mode != "+*") {
        ReportError(1, UpperCase(mnemonic) + " mode must be *, *+, *- or +*: " + written);
        return;
    }
    EmitInstruction(mnemonic == "tblwr" ? "tblwt" : mnemonic, mode);
}

void CompilePseudoInstruction(const std::string& mnemonic) {
    if (mnemonic == "movfw" || mnemonic == "tstf") {
        if (CompileMnemonicOperands(MnemonicMode::File, mnemonic))
            EmitOnRegister("movf", Line.TokenText + (mnemonic == "movfw" ? ",0" : ",1"));
        return;
    }
    if (mnemonic == "skip") {
        AsmBra("$ + 4");
        return;
    }
    for (const FixedLine& entry : kStatusPseudoInstructions)
        if (entry.mnemonic == mnemonic) EmitLine(entry.line);
}

// The register number is resolved: 0, 1 or 2. The literal after the comma
// goes to the assembler in decimal when it is a number (the assembler
// reads none of the `$` and `%` notations), a name as written; a number or
// a constant there is a data address.
void CompileLfsr() {
    const bool bracketed = PeekChar() == '(';
    if (bracketed) ++Line.LinePos;
    GetName();
    const std::string written = Line.TokenText;
    if (written.empty()) {
        ReportErrorCode(15);
        return;
    }
    if (!IntegerFieldHolds("lfsr", "FSR", written, 2)) return;
    const std::string fsr = CurrentOperand.OperandText;
    if (!ExpectComma()) return;
    // ExpectComma has looked at the word after the comma: the literal.
    const std::string literal = Line.TokenText;
    int64_t address;
    if (std::string expression; !bracketed && ReadOperandExpression(Line.LineLen, address, expression)) {
        if (!FieldHolds("lfsr", "value", address, 0, LastDataAddress(), expression)) return;
        NoteFsrLoadOf(expression);
        EmitInstruction("lfsr", fsr + "," + std::to_string(address));
        return;
    }
    if (PeekChar() == '"') GetName();
    else Line.LinePos += static_cast<uint32_t>(literal.size());
    if (!OperandEndsHere(bracketed ? ")" : "")) return;
    if (literal.empty()) {
        ReportErrorCode(15);
        return;
    }
    if (!FsrAddressHolds("lfsr", literal)) return;
    NoteFsrLoadOf(literal);
    EmitInstruction("lfsr", fsr + "," + AssemblerLiteral(literal));
    if (bracketed && PeekChar() == ')') ++Line.LinePos;
}

// Unlike the RETURN statement, no bank reset: inline code keeps BSR as the
// user left it. FAST (or 1) returns through the fast register stack.
void CompileReturnInstruction() {
    NoteInlineReturn();
    PeekChar();
    PeekName();
    const bool fast = Line.TokenText == "FAST" || Line.TokenText == "1";
    if (fast || Line.TokenText == "0") GetName();
    if (ExpectStatementEnd("RETURN")) EmitLine(fast ? "    return 1" : "    return 0");
}
