#include "statements/inline_assembly.h"

#include "asmout/bank_rules.h"
#include "asmout/placeholders.h"
#include "asmout/program_skips.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "platform/text_list.h"
#include "statements/inline_instructions.h"
#include "statements/statement_state.h"

#include <algorithm>

namespace {

const char* const kStartMarker = ";[QM#START_OF_ASM]";
const char* const kEndMarker = ";[QM#END_OF_ASM]";

// With qm_asm_block, inline text is bracketed so that it can be found in
// the assembly source.
void EmitStartMarkers() {
    if (Config.AsmBlockMarkers != 1) return;
    AsmList();
    EmitLine(kStartMarker);
}

void EmitEndMarkers() {
    if (Config.AsmBlockMarkers != 1) return;
    EmitLine(kEndMarker);
    AsmList();
}

// Removes the first occurrence of `word`, compared without regard to case.
void EraseFirstNoCase(std::string& text, const std::string& word) {
    const size_t at = UpperCase(text).find(word);
    if (at != std::string::npos) text.erase(at, word.size());
}

// The alias of a VARIABLE line: `VARIABLE X = Y` gives `X=Y`.
std::string AliasEntry(std::string line) {
    EraseFirstNoCase(line, "VARIABLE");
    std::string entry;
    for (char c : UpperCase(line))
        if (c != ' ' && c != '\t') entry += c;
    return entry;
}

// The ASM, ASM-, ENDASM and ENDASM- lines; false for any other word.
bool CompileBlockMarker(const std::string& word, bool& inside) {
    if (word == "ASM") {
        EmitStartMarkers();
        // At an interrupt handler's start the block saves the interrupted
        // code's BSR: nothing may change it before.
        if (!Driver.InConstBlock && !Stmt.AtHandlerEntry) ResetBank();
    } else if (word == "ASM-") {
        EmitStartMarkers();
    } else if (word == "ENDASM") {
        // kvc follows the bank the block leaves: a bank select here would
        // come between a skip that ends the block and what it guards.
        EmitEndMarkers();
        inside = false;
    } else if (word == "ENDASM-") {
        EmitEndMarkers();
        inside = false;
    } else {
        return false;
    }
    Driver.AsmAliases.clear();
    return true;
}

// One line inside a block, its first word already read. Lines of a comment
// block are all written commented out, whatever they hold: the user has
// switched them off.
void CompileBlockLine(const std::string& word, bool& commented) {
    std::string text = Line.LineTextRaw;
    if (word == "QM_COMMENT_BLOCK_BEGIN") commented = true;
    if (word == "QM_COMMENT_BLOCK_END") {
        commented = false;
        EmitLine(";" + text);
        return;
    }
    if (commented) {
        EmitLine(";" + text);
        return;
    }
    if (word == "VARIABLE") Driver.AsmAliases.push_back(AliasEntry(Line.LineText));
    if (word == "MOVFF" || word == "MOVFFL") {
        NoteInlineJumpLine(text);
        CompileMovff();
        Stmt.ProgramSkipPending = 0;
    } else {
        CompileInlineTextLine(text);
    }
}

// Where the operands of an at-sign line's move start: after MOVFF or MOVFFL
// standing as the line's instruction (after S_ASM and a label ending in
// `:`, when there are such). npos for any other line: a move named in a
// comment, in a string or inside a longer word is no move.
size_t MoveOperandsAt(const std::string& upper) {
    size_t pos = upper.find('@');
    pos = pos == std::string::npos ? 0 : pos + 1;
    auto nextWord = [&]() {
        pos = upper.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) return std::string();
        const size_t end = std::min(upper.find_first_of(" \t;", pos), upper.size());
        std::string word = upper.substr(pos, end - pos);
        pos = end;
        return word;
    };
    std::string word = nextWord();
    if (word == "S_ASM") word = nextWord();
    if (word.size() > 1 && word.back() == ':') word = nextWord();
    return word == "MOVFF" || word == "MOVFFL" ? pos : std::string::npos;
}

}  // namespace

void CompileAsmLine() {
    std::string text = Line.LineTextRaw;
    EraseFirstNoCase(text, "@");
    EraseFirstNoCase(text, "S_ASM");
    EmitStartMarkers();
    if (const size_t at = MoveOperandsAt(Line.LineText); at != std::string::npos) {
        NoteInlineJumpLine(text);
        Line.LinePos = static_cast<uint32_t>(at);
        CompileMovff();
        Stmt.ProgramSkipPending = 0;
    } else {
        CompileInlineTextLine(text);
    }
    EmitEndMarkers();
    // The whole line was the inline text: nothing of it is a statement.
    Line.LinePos = Line.LineLen;
}

void CompileAsmBlock(int32_t lineNumber) {
    bool inside = true, commented = false;
    do {
        if (FetchLine()) {
            Line.LinePos = 0;
            GetName();
            const std::string word = Line.TokenText;
            if (commented || !CompileBlockMarker(word, inside)) CompileBlockLine(word, commented);
        }
        ++Driver.SourceLineIndex;
    } while (Driver.SourceLineIndex < Driver.SourceLineCount && inside);

    if (inside) {
        const int32_t current = Line.LineNumber;
        Line.LineNumber = lineNumber;
        ReportError(1, "ASM error");
        Line.LineNumber = current;
    }
    // The pass loop steps past the last line read.
    --Driver.SourceLineIndex;
    if (Line.LinePos > Line.LineLen) Line.LinePos = Line.LineLen;
}
