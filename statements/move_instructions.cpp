// MOVFF and MOVFFL, from an ASM# opcode or from a line of inline assembly:
// the operands as written go to the move emitters, which apply the address
// range, alias and errata rules.
#include "asmout/movff_rules.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "statements/inline_instructions.h"

void CompileMovff() {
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
    // What followed the destination on the line (a comment, say) is kept.
    GetRestOfLine();
    std::string tail = Line.TokenText;
    if (const size_t at = tail.find(destination); at != std::string::npos) tail.erase(at, destination.size());
    if (Line.LineText.rfind("MOVFFL", 0) == 0) AsmMovffl(source, destination, tail);
    else AsmMovff(source, destination, tail);
}
