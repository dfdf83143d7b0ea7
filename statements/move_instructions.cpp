// MOVFF and MOVFFL, from an ASM# opcode or from a line of inline assembly:
// the operands as written go to the move emitters, which apply the address
// range, alias and errata rules.
#include "asmout/movff_rules.h"
#include "driver/errors.h"
#include "driver/labels.h"
#include "driver/scanner.h"
#include "platform/text_list.h"
#include "statements/inline_instructions.h"

namespace {

// `readTail` reads on from the comma; what follows the destination there
// stays on the move line.
void CompileMove(std::string (*readTail)()) {
    GetDottedName();
    const std::string source = Line.TokenText;
    if (source.empty()) {
        ReportErrorCode(15);
        return;
    }
    // After the comma, ExpectComma has looked at the destination already.
    if (!ExpectComma()) return;
    const std::string destination = Line.TokenText;
    if (destination.empty()) {
        ReportErrorCode(15);
        return;
    }
    std::string tail = readTail();
    if (const size_t at = tail.find(destination); at != std::string::npos) tail.erase(at, destination.size());
    // A label's address would be cut to a register's 12 bits.
    for (const std::string& operand : {source, destination}) {
        if (FindLabel(0, operand) != 1) continue;
        ReportError(1, operand + " is a label, not a register");
        return;
    }
    if (!ProgramMoveReaches(source, destination)) return;
    if (Line.LineText.rfind("MOVFFL", 0) == 0) AsmMovffl(source, destination, tail);
    else AsmMovff(source, destination, tail);
}

// An assembler line: all the rest of it (a comment, say).
std::string RestOfAssemblerLine() {
    GetRestOfLine();
    return Line.TokenText;
}

// A statement's move has no tail: its comment is no part of it, and text
// after its destination, which is read here, is refused at its line.
std::string NoTail() {
    GetDottedName();
    return "";
}

}  // namespace

void CompileMovff() { CompileMove(RestOfAssemblerLine); }

void CompileMovffStatement() { CompileMove(NoTail); }
