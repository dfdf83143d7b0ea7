#include "statements/statement_compiler.h"

#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/program_skips.h"
#include "asmout/relative_jumps.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/labels.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "expressions/signed_maths.h"
#include "statements/assignment.h"
#include "statements/dispatch_table.h"
#include "statements/inline_instructions.h"
#include "statements/inline_regions.h"
#include "statements/interrupt_statements.h"
#include "statements/line_reader.h"
#include "statements/operand_readers.h"
#include "statements/statement_state.h"
#include "platform/text_list.h"
#include "platform/word_hash.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

// One operand, resolved: false after error 15 when it is missing, and when
// the resolver reported it (an undeclared name, a bad cast), so that the
// handler never works on an operand the reading refused, nor on what the
// statement before left in CurrentOperand.
bool ReadOperand() {
    GetDottedName();
    if (Line.TokenText.empty()) {
        ReportErrorCode(15);
        return false;
    }
    const uint32_t errors = Driver.ErrorCount;
    ResolveOperand(1, Line.TokenText);
    return Driver.ErrorCount == errors;
}

// The operands a signed opcode names CV are integer constants: its shape
// reads any other operand (a variable, a label, a real) as 0.
bool SignedConstantsGiven(const SignedForm& form) {
    const auto given = [](int width, const std::string& operand) {
        return width != 0 || ConstantOperand(operand, INT32_MIN, UINT32_MAX, kConstantKind).has_value();
    };
    return given(form.left, Stmt.Operand1) && given(form.right, Stmt.Operand2);
}

bool ReadToken() {
    GetDottedName();
    if (!Line.TokenText.empty()) return true;
    ReportErrorCode(15);
    return false;
}

// Reads the operands of the action's form and calls its handler; a missing
// operand or comma ends the statement with nothing compiled.
void RunAction(const StatementAction& action) {
    const auto& h = action.handler;
    switch (action.form) {
    case OperandForm::None:
        std::get<Handler0>(h)();
        return;
    case OperandForm::Operand:
        if (ReadOperand()) std::get<Handler1>(h)(CurrentOperand.OperandText);
        return;
    case OperandForm::Token:
        if (ReadToken()) std::get<Handler1>(h)(Line.TokenText);
        return;
    case OperandForm::BareToken:
        GetDottedName();
        std::get<Handler1>(h)(Line.TokenText);
        return;
    case OperandForm::RawRest:
        GetRawText();
        std::get<Handler1>(h)(AssemblerLiteral(Line.TokenText));
        return;
    case OperandForm::Mnemonic: {
        const std::string mnemonic = LowerCase(std::string(action.word.substr(action.word.find('#') + 1)));
        std::get<Handler1>(h)(mnemonic);
        NoteProgramSkip();
        Stmt.ProgramSkipPending = OpcodeIsSkip(mnemonic);
        return;
    }
    case OperandForm::OperandPair: {
        if (!ReadOperand()) return;
        const std::string first = CurrentOperand.OperandText;
        if (ExpectComma() && ReadOperand()) std::get<Handler2>(h)(first, CurrentOperand.OperandText);
        return;
    }
    case OperandForm::OperandAndRawRest: {
        if (!ReadOperand()) return;
        const std::string first = CurrentOperand.OperandText;
        if (!ExpectComma()) return;
        GetRawText();
        std::get<Handler2>(h)(first, Line.TokenText);
        return;
    }
    case OperandForm::TokenPair: {
        if (!ReadToken()) return;
        const std::string first = Line.TokenText;
        if (ExpectComma() && ReadToken()) std::get<Handler2>(h)(first, Line.TokenText);
        return;
    }
    case OperandForm::ResolvedTokenPair: {
        if (!ReadOperand()) return;
        const std::string first = Line.TokenText;
        if (ExpectComma() && ReadOperand()) std::get<Handler2>(h)(first, Line.TokenText);
        return;
    }
    case OperandForm::OperandTriple: {
        if (!ReadOperand()) return;
        const std::string first = CurrentOperand.OperandText;
        if (!ExpectComma() || !ReadOperand()) return;
        const std::string second = CurrentOperand.OperandText;
        if (ExpectComma() && ReadOperand()) std::get<Handler3>(h)(first, second, CurrentOperand.OperandText);
        return;
    }
    case OperandForm::TwoOperandReader:
        if (ReadTwoOperands()) std::get<Handler2>(h)(Stmt.Operand1, CurrentOperand.OperandText);
        return;
    case OperandForm::ThreeOperandReader:
        if (ReadThreeOperands())
            std::get<Handler3>(h)(Stmt.Operand1, Stmt.Operand2, CurrentOperand.OperandText);
        return;
    case OperandForm::SignedRow:
        if (ReadThreeOperands() && SignedConstantsGiven(std::get<SignedRow>(h)->form))
            RunSigned(*std::get<SignedRow>(h), Stmt.Operand1, Stmt.Operand2, CurrentOperand.OperandText);
        return;
    case OperandForm::Rejected:
        ReportError(1, std::string(action.word) + " not supported");
        return;
    }
}

struct KeywordCodeEntry {
    const char* word;
    int32_t code;
};

const KeywordCodeEntry kKeywordCodes[] = {
    {"S_ASM", 95},         {"ASM", 1},          {"ASM-", 1},         {"ENDASM", 2},
    {"CALL", 7},           {"CDATA", 8},        {"CONFIG", 10},      {"DECLARE", 16},
    {"DELAYMS", 17},       {"DELAYUS", 18},     {"DEVICE", 19},      {"DIM", 21},
    {"EDATA", 22},         {"END", 23},         {"GOSUB", 30},       {"RETURN", 31},
    {"GOTO", 32},          {"IF", 35},          {"THEN", 36},        {"LET", 42},
    {"ORG", 53},           {"REM", 66},         {"STOP", 77},        {"BOOTLOADER", 134},
    {"_SHOW_VARS", 273},   {"WATCHDOG", 177},   {"ACCESS_UPPER_64K", 372},
    {"RESET_BANK", 323},   {"SET_BANK", 322},   {"VARPTR", 285},     {"BYTE", 230},
    {"WORD", 231},         {"BIT", 232},        {"FLOAT", 234},      {"DWORD", 241},
    {"FILE_REF", 253},
};

// Lines of inline assembly text: an `@` line, an ASM block.
bool IsInlineText(const StatementAction* action) {
    return action && (action->word == "S_ASM" || action->word == "ASM" || action->word == "ASM-");
}

// An ASM# opcode: one instruction of the program's own, written by kvc.
bool IsAsmOpcode(const StatementAction* action) { return action && action->word.starts_with("ASM#"); }

// The program's own instructions: inline text, an ASM# opcode that takes
// the mnemonic's operands.
bool IsInlineCode(const StatementAction* action) {
    return IsInlineText(action) || (action && action->form == OperandForm::Mnemonic);
}

// Every jump restores the default bank before it leaves, so the code after
// a label has the default bank when the code before it falls in with that
// bank too, else an unknown one. An interrupt handler is entered with
// whatever bank the interrupted code had, and a label that inline code or a
// guarded GOTO jumps to with whatever bank that code selected: there the
// bank is unknown. So is it after a label of a CONST block, whose code may
// be reached by falling from the data before it as well as by a jump. No
// movlb is written at a label: a handler may still have to save BSR after
// it, the code before a RETFIE has restored BSR, a label may stand between
// a skip and the instruction it guards, and a CONST block holds data.
void EnterStatementLabel(const std::string& label) {
    if (Driver.PassNumber == 3 && LabelNamesVariable(label))
        ReportError(1, "Label " + label + " clashes with the variable " + label);
    EmitLine(label);
    Asm.InComputedJump = false;
    Stmt.AtHandlerEntry = Stmt.AtHandlerEntry || IsInterruptHandler(label);
    if (Stmt.AtHandlerEntry || IsInlineJumpTarget(label) || Driver.InConstBlock) ForgetBank();
    else JoinBanks(DefaultBank());
    AddLabel(label);
    Stmt.TablePointerLabel.clear();  // a jump may come here with any pointer
}

// Words whose line carries text that no operand reader takes: a comment,
// the lines kvc passes over, blocks read line by line, inline assembly.
const std::string_view kFreeTextWords[] = {
    "REM", "REMARK", "DIM", "DECLARE", "DF", "ADF", "EDF", "EADF", "CONFIG", "CONFIG_REQ", "ENDCONFIG",
    "ASM", "ASM-", "S_ASM", "_WREG_TRACKING", "_OPT2",
};

// The operands read, the statement ends: text after them, which no handler
// has taken (`MOVE#RI_0808 X, Y`), would be dropped unseen.
void EndAfterOperands(const StatementAction& action, uint32_t operandsAt) {
    for (std::string_view word : kFreeTextWords)
        if (action.word == word) return;
    const uint32_t end = std::min(Line.LinePos, Line.LineLen);
    const std::string operands = operandsAt < end ? Trim(Line.LineText.substr(operandsAt, end - operandsAt)) : "";
    ExpectStatementEnd(Stmt.StatementKeyword + (operands.empty() ? "" : " " + operands));
}

// The program's skip that guards the first instruction a statement writes:
// where it stands before the statement, and its line.
struct GuardingSkip {
    SkipGuardAt at;
    std::string line;
};

GuardingSkip SkipGuarding(const StatementAction* action) {
    if (!Stmt.ProgramSkipPending || IsInlineCode(action) || !WritesCode()) return {};
    const SkipGuardAt at = GuardBefore(Driver.CodeList, Driver.CodeList.size());
    if (at.guard != SkipGuard::Guarded) return {};
    return {at, Driver.CodeList[at.skip]};
}

// A skip guards one instruction. A statement that a program's skip guards
// and that is more (a constant's movlw and movwf, a word's two halves, an
// IF's test and jump) would have only its first skipped and the rest run
// on what that first left. The statement's lines start at `firstLine`; the
// bank selects it needed went in before the skip, and moved both.
void RefuseSeveralAfterSkip(const GuardingSkip& skip, size_t firstLine) {
    if (skip.at.guard != SkipGuard::Guarded) return;
    const std::vector<std::string>& code = Driver.CodeList;
    size_t at = skip.at.skip;
    while (at < code.size() && code[at] != skip.line) ++at;
    const size_t instructions = InstructionLinesFrom(firstLine + (at - skip.at.skip)).size();
    if (instructions > 1)
        ReportError(1, "This statement is " + std::to_string(instructions) + " instructions, and the skip before it "
                       "guards only the first: skip a GOTO over the statement instead");
}

// Who wrote the statement's code, for what follows it: the top of a loop
// or macro body, and the program's jumps that count instructions. Inline
// text notes its own, line by line.
void NoteWriter(const StatementAction* action, size_t firstLine) {
    if (IsInlineText(action)) return;
    NoteCodeAtBodyTops(firstLine, IsInlineCode(action));
    if (IsAsmOpcode(action)) NoteProgramLines(firstLine);
    else if (FollowsProgramInstructions() && WritesCodeFrom(firstLine)) NoteKvcInstruction(false);
}

void CompileKeyword() {
    if (Stmt.StatementKeyword.empty()) {
        GetRawText();
        if (!Line.TokenText.empty()) ReportErrorCode(2);
        return;
    }
    const StatementAction* action = FindStatementAction(Stmt.StatementKeyword);
    // Pass 1 only enters labels and reads the interrupt handlers and DEVICE.
    if (Driver.PassNumber == 1) {
        if (action && action->everyPass) RunAction(*action);
        return;
    }
    const bool afterUncountedSkip = AfterUncountedSkip();
    const size_t firstLine = Driver.CodeList.size();
    const uint32_t errors = Driver.ErrorCount;
    const uint32_t operandsAt = Line.LinePos;
    const GuardingSkip skip = SkipGuarding(action);
    if (action) RunAction(*action);
    else CompileAssignment();
    if (action && Driver.ErrorCount == errors) EndAfterOperands(*action, operandsAt);
    if (Driver.ErrorCount == errors) RefuseSeveralAfterSkip(skip, firstLine);
    // A comment writes no instruction; inline code notes its own skips.
    const bool comment = action && (action->word == "REM" || action->word == "REMARK");
    if (afterUncountedSkip && !IsInlineCode(action) && Driver.ErrorCount == errors && WritesCodeFrom(firstLine))
        ReportAfterUncountedSkip("This statement's code");
    NoteWriter(action, firstLine);
    if (!comment) Stmt.AtHandlerEntry = 0;
    // A statement of no code (X = X + 0, a DIM) leaves the skip to guard
    // the next statement's first instruction; a refused one is reported once.
    // Most statements follow no skip: their lines are not looked at.
    if (!Stmt.ProgramSkipPending || comment || IsInlineCode(action)) return;
    if (!WritesCode() || WritesCodeFrom(firstLine) || Driver.ErrorCount != errors) Stmt.ProgramSkipPending = 0;
}

}  // namespace

// The statement's errors are counted from its start: a fault that follows
// from its first one is not reported again (StatementHasFailed).
void CompileStatement() {
    Driver.ErrorsBeforeStatement = Driver.ErrorCount;
    CompileKeyword();
    Driver.ErrorsBeforeStatement = kNoStatement;
}

// The handler reads the statement's operands and nothing after them. A
// handler that read on into later lines (a block, a continued list) leaves
// the line to go on from where it stopped on the line it came to.
uint32_t CompileStatementAt(uint32_t start) {
    const StatementParts parts = ReadStatementParts(start);
    for (const std::string& label : parts.labels) EnterStatementLabel(label);
    Stmt.StatementKeyword = parts.word;
    if (parts.Empty()) return parts.end;
    const int32_t lineNumber = Line.LineNumber;
    Line.LinePos = parts.operandsAt;
    LimitReadingTo(parts.operandsEnd);
    CompileStatement();
    const uint32_t goOn = Line.LineNumber == lineNumber ? parts.end : std::min(Line.LinePos, Line.LineLen);
    ReadWholeLine();
    return goOn;
}

// Every assignment asks for the code of its first words: the table is
// looked up through an index rather than walked.
int32_t KeywordCode(const std::string& word) {
    static const std::unordered_map<std::string_view, int32_t, WordHash> index = [] {
        std::unordered_map<std::string_view, int32_t, WordHash> codes;
        for (const KeywordCodeEntry& entry : kKeywordCodes) codes.emplace(entry.word, entry.code);
        return codes;
    }();
    const auto found = index.find(word);
    return found == index.end() ? -1 : found->second;
}
