// MOVFF and MOVFFL, from an ASM# opcode or from a line of inline assembly:
// the operands, each read whole as the assembler reads it (`XW + 1`,
// `h'340'`, `low T3`), go to the move emitters, which apply the address
// range, alias and errata rules.
#include "asmout/movff_rules.h"
#include "driver/errors.h"
#include "driver/labels.h"
#include "driver/scanner.h"
#include "platform/text_list.h"
#include "statements/inline_instructions.h"
#include "statements/line_reader.h"
#include "statements/operand_readers.h"

namespace {

// The operand from `at` to its end, blanks around it dropped; `end` is set
// to where it ends. Empty after the error when there is none.
std::string ReadMoveOperand(uint32_t at, uint32_t& end) {
    end = AssemblerOperandEnd(at);
    const std::string operand = Trim(LineTextBetween(at, end));
    if (operand.empty()) ReportErrorCode(15);
    return operand;
}

bool IsCommaAt(uint32_t pos) { return pos < Line.LineLen && Line.At(pos) == ','; }

// `keepComment`: an assembler line's comment stays on the move line; a
// statement's comment is no part of it.
void CompileMove(bool keepComment) {
    uint32_t end;
    const std::string source = ReadMoveOperand(Line.LinePos, end);
    if (source.empty()) return;
    if (!IsCommaAt(end)) {
        ReportErrorCode(3);
        return;
    }
    const std::string destination = ReadMoveOperand(end + 1, end);
    if (destination.empty()) return;
    if (IsCommaAt(end)) {
        ReportError(1, "Unexpected text after the operand: " + Trim(LineTextBetween(end, Line.LineLen)));
        return;
    }
    const std::string tail = keepComment && end < Line.LineLen ? " " + LineTextBetween(end, Line.LineLen) : "";
    Line.LinePos = Line.LineLen;
    // A label's address would be cut to a register's 12 bits.
    for (const std::string& operand : {source, destination}) {
        if (FindLabel(0, UpperCase(operand)) != 1) continue;
        ReportError(1, operand + " is a label, not a register");
        return;
    }
    if (!ProgramMoveReaches(source, destination)) return;
    if (Line.LineText.rfind("MOVFFL", 0) == 0) AsmMovffl(source, destination, tail);
    else AsmMovff(source, destination, tail);
}

}  // namespace

void CompileMovff() { CompileMove(true); }

void CompileMovffStatement() { CompileMove(false); }
