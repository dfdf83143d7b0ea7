// The random program writer's line forms: a statement's lines written with
// comments of each kind, `:` between two statements, TABs for blanks and
// labels before a statement, as programs are written. Only lines that are
// statements of their own take them: not a block's lines (inline assembly
// text, which the assembler reads), an `@` line (the rest of its line is
// assembler text), a comment, a block's first or last line (which must
// stand alone), nor a line a `_` continues.
#include "support/random_generator.h"

#include <iterator>
#include <string_view>

namespace random_programs {

namespace {

const char* const kComments[] = {" ' note", "\t; note", " : REM note", ":REMARK x", "' x : y"};
const std::string_view kBlockWords[] = {"ASM", "ASM-", "ENDASM", "ENDASM-", "DF",        "EDF",  "ADF",
                                        "EADF", "CONFIG", "ENDCONFIG", "REM", "REMARK", "CONST", "ENDCONST"};

std::string FirstWord(const std::string& line) {
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return "";
    const size_t end = line.find_first_of(" \t:", start);
    std::string word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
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
        const std::string word = FirstWord(lines[i]);
        const std::string_view trimmed = std::string_view(lines[i]).substr(std::min(lines[i].size(), lines[i].find_first_not_of(" \t")));
        bool blockWord = false;
        for (std::string_view w : kBlockWords) blockWord = blockWord || word == w;
        const bool starts = word == "ASM" || word == "ASM-";
        const bool ends = word == "ENDASM" || word == "ENDASM-";
        plain[i] = !inBlock && !continued && !blockWord && !trimmed.empty() && trimmed[0] != '@' &&
                   trimmed[0] != '\'' && trimmed[0] != ';' && !EndsInContinuation(lines[i]);
        continued = EndsInContinuation(lines[i]);
        if (starts) inBlock = true;
        if (ends) inBlock = false;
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
        if (Chance(15)) line = NewLabel() + (Chance(50) ? ": " : ":\t") + line;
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
