#include "statements/inline_assembly.h"

#include "asmout/bank_rules.h"
#include "asmout/inline_lines.h"
#include "asmout/placeholders.h"
#include "asmout/program_skips.h"
#include "asmout/relative_jumps.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "platform/text_list.h"
#include "statements/inline_instructions.h"
#include "statements/inline_regions.h"
#include "statements/line_reader.h"
#include "statements/statement_state.h"

#include <algorithm>
#include <sstream>
#include <vector>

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

// The block's lines are the inline text, up to ENDASM: a statement after
// ENDASM without a `:` would be lost.
bool StatementMayFollow() {
    const char next = PeekChar();
    return next == '\0' || next == ';' || next == '\'' || next == ':';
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

// The words of a line up to its comment, upper case.
std::vector<std::string> UpperWords(const std::string& text) {
    std::istringstream in(UpperCase(text.substr(0, text.find(';'))));
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// The value of a LIST option (`R=HEX` gives HEX for "R"); empty for a line
// that sets no such option.
std::string ListOption(const std::vector<std::string>& words, const std::string& key) {
    const auto list = std::find(words.begin(), words.end(), "LIST");
    if (list == words.end()) return "";
    std::string options;  // blanks around `=` and `,` dropped
    for (auto it = list + 1; it != words.end(); ++it) options += *it;
    std::istringstream items(options);
    for (std::string item; std::getline(items, item, ',');)
        if (item.rfind(key + "=", 0) == 0) return item.substr(key.size() + 1);
    return "";
}

// kvc writes its own numbers in decimal: a RADIX directive or a LIST
// option R= that has the assembler read them otherwise would change every
// constant of the program after it.
bool ChangesRadix(const std::vector<std::string>& words) {
    auto decimal = [](const std::string& radix) { return radix == "DEC" || radix == "DECIMAL"; };
    const auto radix = std::find(words.begin(), words.end(), "RADIX");
    if (radix != words.end()) return radix + 1 != words.end() && !decimal(radix[1]);
    const std::string option = ListOption(words, "R");
    return !option.empty() && !decimal(option);
}

// What the assembler must keep doing for kvc: read numbers in decimal,
// list the symbol table that kvc reads, and go on to kvc's own code and
// library after the program's lines.
void RefuseAssemblerChanges(const std::string& text) {
    const std::vector<std::string> words = UpperWords(text);
    if (ChangesRadix(words))
        ReportError(1, "The assembler must read numbers in decimal, as kvc writes them: no RADIX or LIST R= but DEC");
    else if (ListOption(words, "ST") == "OFF")
        ReportError(1, "kvc reads the symbol table of the assembler's listing: no LIST ST=OFF");
    else if (InlineInstruction in; ReadInlineInstruction(text, in) && in.mnemonic == "END")
        ReportError(1, "END would end the assembly before kvc's own code and library: no END in inline assembly");
}

// One line inside a block, its first word already read. Lines of a comment
// block are all written commented out, whatever they hold: the user has
// switched them off.
void CompileBlockLine(const std::string& word, bool& commented) {
    std::string text(Line.LineTextRaw);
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
    RefuseAssemblerChanges(text);
    if (word == "MOVFF" || word == "MOVFFL") {
        const size_t firstLine = Driver.CodeList.size();
        NoteInlineJumpLine(text);
        CompileMovff();
        NoteProgramLines(firstLine);
        FollowInlineFlow(text, firstLine);
    } else {
        CompileInlineTextLine(text);
    }
}

// Where the operands of an at-sign line's move start, the text read from
// `pos` (after the `@`): after MOVFF or MOVFFL standing as the line's
// instruction (after S_ASM and a label ending in `:`, when there are such).
// npos for any other line: a move named in a comment, in a string or inside
// a longer word is no move.
size_t MoveOperandsAt(const std::string& upper, size_t pos) {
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

// The inline text of an at-sign statement. An `@` that starts the line
// gives the whole line as stored, less the `@` and a front end's S_ASM. One
// after a label or another statement gives what follows it, kept out of
// column 1, where the assembler would take its first word for a label.
std::string WrittenText() {
    const uint32_t at = Line.LinePos - 1;
    if (at > 0 && Line.At(at) == '@') {
        const std::string rest(Line.LineTextOrig.substr(Line.LinePos));
        return rest.empty() || rest[0] == ' ' || rest[0] == '\t' ? rest : " " + rest;
    }
    std::string text(Line.LineTextRaw);
    EraseFirstNoCase(text, "@");
    EraseFirstNoCase(text, "S_ASM");
    return text;
}

// A line that defines a name (`@ i = 2`, `@ MYC EQU 5`, `@ BUMP MACRO`)
// goes to column 1, where the assembler reads the name.
std::string AtSignText() {
    const std::string text = WrittenText();
    const std::string fromColumn1 = text.substr(std::min(text.find_first_not_of(" \t"), text.size()));
    return DefinesName(fromColumn1) ? fromColumn1 : text;
}

}  // namespace

void CompileAsmLine() {
    const std::string text = AtSignText();
    RefuseAssemblerChanges(text);
    EmitStartMarkers();
    if (const size_t at = MoveOperandsAt(Line.LineText, Line.LinePos); at != std::string::npos) {
        const size_t firstLine = Driver.CodeList.size();
        NoteInlineJumpLine(text);
        Line.LinePos = static_cast<uint32_t>(at);
        CompileMovff();
        NoteProgramLines(firstLine);
        FollowInlineFlow(text, firstLine);
    } else {
        CompileInlineTextLine(text);
    }
    EmitEndMarkers();
    // The whole line was the inline text: nothing of it is a statement.
    Line.LinePos = Line.LineLen;
}

void CompileAsmBlock(int32_t lineNumber) {
    // The ASM statement, after a label or another statement too. Its
    // operands, and a statement after it on its line, would be lost.
    RefuseTextAfterBlockWord(Stmt.StatementKeyword);
    bool inside = true, commented = false;
    CompileBlockMarker(Stmt.StatementKeyword, inside);
    while (++Driver.SourceLineIndex < Driver.SourceLineCount && inside) {
        if (!FetchLine()) continue;
        Line.LinePos = 0;
        GetName();
        const std::string word = Line.TokenText;
        if (commented || !CompileBlockMarker(word, inside)) CompileBlockLine(word, commented);
        else if (!inside && !StatementMayFollow())
            ReportError(1, "Only a comment, or ':' and a statement, may follow ENDASM on its line");
    }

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
