// The random program writer's line forms: a statement's lines written with
// comments of each kind, `:` between two statements, TABs for blanks and
// labels before a statement, as programs are written. Only lines that are
// statements of their own take them: not a block's lines (inline assembly
// text, which the assembler reads), an `@` line (the rest of its line is
// assembler text), a comment, a block's first or last line (which must
// stand alone), nor a line a `_` continues.
#include "support/random_generator.h"

#include <initializer_list>
#include <iterator>
#include <string_view>

namespace random_programs {

namespace {

const char* const kComments[] = {" ' note", "\t; note", " : REM note", ":REMARK x", "' x : y"};
const std::string_view kBlockWords[] = {"ASM", "ASM-", "ENDASM", "ENDASM-", "DF",        "EDF",  "ADF",
                                        "EADF", "CONFIG", "ENDCONFIG", "REM", "REMARK", "CONST", "ENDCONST"};

// The words of a line, upper case, split at blanks, TABs and `:`.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words(1);
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == ':') {
            if (!words.back().empty()) words.emplace_back();
        } else {
            words.back() += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return words;
}

bool HoldsWord(const std::vector<std::string>& words, std::initializer_list<std::string_view> any) {
    for (const std::string& w : words)
        for (std::string_view a : any)
            if (w == a) return true;
    return false;
}

bool EndsInContinuation(const std::string& line) {
    const size_t last = line.find_last_not_of(" \t");
    return last != std::string::npos && line[last] == '_';
}

// Blanks outside string literals become TABs.
std::string WithTabs(const std::string& line) {
    std::string out = line;
    bool quoted = false;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '"' && (i == 0 || out[i - 1] != '\\')) quoted = !quoted;
        if (!quoted && out[i] == ' ') out[i] = '\t';
    }
    return out;
}

// Which lines are statements of their own.
std::vector<bool> StatementLines(const std::vector<std::string>& lines) {
    std::vector<bool> plain(lines.size(), false);
    bool inBlock = false, continued = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> words = Words(lines[i]);
        const std::string& first = words.front();
        bool blockWord = false;
        for (std::string_view w : kBlockWords) blockWord = blockWord || HoldsWord(words, {w});
        plain[i] = !inBlock && !continued && !blockWord && !first.empty() && first[0] != '@' && first[0] != '\'' &&
                   first[0] != ';' && lines[i].find('@') == std::string::npos && !EndsInContinuation(lines[i]);
        continued = EndsInContinuation(lines[i]);
        if (HoldsWord(words, {"ASM", "ASM-"})) inBlock = true;
        if (HoldsWord(words, {"ENDASM", "ENDASM-"})) inBlock = false;
    }
    return plain;
}

}  // namespace

void Generator::WriteLineForms(std::vector<std::string>& lines) {
    const std::vector<bool> plain = StatementLines(lines);
    std::vector<std::string> written;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!plain[i]) {
            written.push_back(line);
            continue;
        }
        if (Chance(20)) line = WithTabs(line);
        // Only before the statement's first line: a label after a program's
        // skip would stand between the skip and what it guards.
        if (i == 0 && Chance(15)) line = NewLabel() + (Chance(50) ? ": " : ":\t") + line;
        // The next statement after a `:`, or a comment to the line's end.
        if (i + 1 < lines.size() && plain[i + 1] && Chance(20)) {
            lines[i + 1] = line + (Chance(50) ? " : " : ":") + lines[i + 1];
            continue;
        }
        if (Chance(20)) line += kComments[Below(std::size(kComments))];
        written.push_back(line);
    }
    lines = written;
}

}  // namespace random_programs
