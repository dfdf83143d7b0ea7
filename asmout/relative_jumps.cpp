#include "asmout/relative_jumps.h"

#include "asmout/asm_state.h"
#include "asmout/assembler_expressions.h"
#include "asmout/branch_sizing.h"
#include "asmout/inline_lines.h"
#include "asmout/program_skips.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "platform/text_list.h"

#include <algorithm>
#include <string_view>

namespace {

const std::string_view kJumps[] = {"BRA", "RCALL", "BC",  "BNC", "BN",   "BNN",
                                   "BOV", "BNOV",  "BZ",  "BNZ", "GOTO", "CALL"};
const std::string_view kTwoWords[] = {"GOTO", "CALL", "LFSR", "MOVFF", "MOVSF", "MOVSS"};
const std::string_view kData[] = {"DB", "DW", "DA", "DATA", "DE", "DT"};

bool Holds(const auto& table, std::string_view word) {
    return std::find(std::begin(table), std::end(table), word) != std::end(table);
}

// What the count needs of a line: its instruction word, and a jump's
// target. An ASM# jump is a placeholder (`NOP;[BRA#] $ - 4`), other lines
// stand as the program wrote them.
struct CountedLine {
    bool placeholder = false;
    bool jump = false;
    std::string mnemonic;
    std::string target;
};

CountedLine ReadCountedLine(const std::string& line) {
    CountedLine c;
    if (line.rfind("NOP;", 0) == 0) {
        c.placeholder = true;
        const size_t end = line.find("#]");
        if (line.rfind("NOP;[", 0) == 0 && end != std::string::npos) {
            c.jump = true;
            c.mnemonic = line.substr(5, end - 5);
            c.target = line.substr(end + 2);
        }
        return c;
    }
    InlineInstruction in;
    if (!ReadInlineInstruction(line, in)) return c;
    c.mnemonic = in.mnemonic;
    c.jump = Holds(kJumps, in.mnemonic) && !in.operands.empty();
    if (c.jump) c.target = in.Operand(line, 0);
    return c;
}

// The words an instruction line takes where it stands; 0 for a size kvc
// cannot tell: a jump the listing stage sizes by its distance, data,
// a macro call or an included file, conditional assembly.
uint32_t WordsOf(const CountedLine& c, WordKind kind) {
    int64_t offset;
    if (c.jump && c.placeholder && !ReadDollarOffset(c.target, offset)) return 0;
    if (!c.jump && (c.placeholder || (kind != WordKind::Instruction && kind != WordKind::Skip))) return 0;
    if (Holds(kData, c.mnemonic)) return 0;
    if (c.mnemonic == "MOVFFL") return 3;
    return Holds(kTwoWords, c.mnemonic) ? 2 : 1;
}

void Refuse(int32_t line, const std::string& target) {
    ReportErrorAtLine(1,
                      "The jump to " + target + " counts the instructions between as written, and there kvc "
                      "writes code of its own (a bank select, a statement) or cannot count them (a macro, data, "
                      "conditional assembly, a jump to a label): jump to a label instead",
                      line);
}

void RefusePending() {
    for (const ForwardJump& jump : Asm.ForwardJumps) Refuse(jump.line, jump.target);
    Asm.ForwardJumps.clear();
}

// `$ - n` lands n bytes before the jump: on the program's own instructions
// right before it, counted as written.
void CheckBackward(int64_t bytes, const std::string& target) {
    int64_t words = bytes / 2;
    for (size_t k = Asm.ProgramRun.size(); k-- > 0 && words > 0;) {
        if (Asm.ProgramRun[k].words == 0) break;
        words -= Asm.ProgramRun[k].words;
    }
    if (words > 0) Refuse(Line.LineNumber, target);
}

// An instruction of `words` words comes into the spans of the forward jumps.
void CountForward(uint32_t words) {
    std::vector<ForwardJump>& jumps = Asm.ForwardJumps;
    for (auto it = jumps.begin(); it != jumps.end();) {
        if (words == 0) Refuse(it->line, it->target);
        else it->wordsLeft -= words;
        it = words == 0 || it->wordsLeft <= 0 ? jumps.erase(it) : it + 1;
    }
}

// A CBLOCK or a macro's definition: its lines are no instructions here.
void Boundary() {
    RefusePending();
    Asm.ProgramRun.clear();
}

void NoteLine(const std::string& line) {
    const WordKind kind = KindOfLine(line);
    if (kind == WordKind::Nothing) return;
    if (kind == WordKind::BlockOpen || kind == WordKind::BlockEnd) return Boundary();
    const CountedLine c = ReadCountedLine(line);
    int64_t offset = 0;
    // `bra $ + 4` is a skip, whose guarded instruction kvc keeps after it.
    const bool relative = kind != WordKind::Skip && c.jump && ReadDollarOffset(c.target, offset);
    const std::string target = Trim(c.target);
    if (relative && offset < 0) CheckBackward(-offset, target);
    const uint32_t words = WordsOf(c, kind);
    CountForward(words);
    Asm.ProgramRun.push_back({words, kind == WordKind::Skip});
    // The program counts its jump's own size; an ASM# jump's placeholder
    // takes one word here, its target counted to match.
    const int64_t own = !c.placeholder && Holds(kTwoWords, c.mnemonic) ? 4 : 2;
    if (relative && offset > own) Asm.ForwardJumps.push_back({Line.LineNumber, target, (offset - own) / 2});
}

}  // namespace

void NoteKvcInstruction(bool beforeSkips) {
    if (!WritesCode()) return;
    RefusePending();
    std::vector<ProgramInstruction>& run = Asm.ProgramRun;
    // The skips after the select are still the program's, one after the other.
    size_t kept = 0;
    while (beforeSkips && kept < run.size() && run[run.size() - 1 - kept].skip) ++kept;
    run.erase(run.begin(), run.end() - static_cast<std::ptrdiff_t>(kept));
    Asm.KvcLinesEnd = Driver.CodeList.size();
}

void NoteProgramLines(size_t firstLine) {
    if (!WritesCode()) return;
    const std::vector<std::string>& code = Driver.CodeList;
    for (size_t i = std::max(firstLine, Asm.KvcLinesEnd); i < code.size(); ++i) NoteLine(code[i]);
}

bool FollowsProgramInstructions() { return !Asm.ProgramRun.empty() || !Asm.ForwardJumps.empty(); }

bool JumpsOverPending() { return !Asm.ForwardJumps.empty(); }

void ForgetRelativeJumps() {
    Asm.ProgramRun.clear();
    Asm.ForwardJumps.clear();
    Asm.KvcLinesEnd = 0;
}
