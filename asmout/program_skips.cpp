#include "asmout/program_skips.h"

#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/line_tokens.h"
#include "driver/banks.h"
#include "driver/driver_state.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "platform/text_list.h"

#include <cstdlib>

namespace {

// The skip opcodes, and which operand (from 0) is the access operand that
// may follow the register: f,b,a for the bit tests, f,d,a for the counted
// skips, f,a for the compares.
struct SkipOpcode {
    std::string_view mnemonic;
    size_t accessOperand;
};
const SkipOpcode kSkipOpcodes[] = {
    {"BTFSC", 2},  {"BTFSS", 2},  {"DECFSZ", 2}, {"INCFSZ", 2}, {"DCFSNZ", 2},
    {"INFSNZ", 2}, {"CPFSEQ", 1}, {"CPFSGT", 1}, {"CPFSLT", 1}, {"TSTFSZ", 1},
};

const SkipOpcode* FindSkipOpcode(const std::string& word) {
    for (const SkipOpcode& opcode : kSkipOpcodes)
        if (opcode.mnemonic == word) return &opcode;
    return nullptr;
}

// The blank-separated words of a line up to its comment; a placeholder
// line (`NOP;[BRA#] $ + 4`) keeps the words after its head.
std::vector<std::string> InstructionWords(std::string_view line) {
    std::string text(line);
    const size_t head = text.find(";[BRA#]");
    if (text.rfind("NOP;[BRA#]", 0) == 0) text = "BRA " + text.substr(head + 7);
    else text.erase(std::min(text.find(';'), text.size()));
    std::vector<std::string> words;
    size_t pos = 0;
    while (true) {
        pos = text.find_first_not_of(" \t", pos);
        if (pos == std::string::npos) break;
        const size_t end = std::min(text.find_first_of(" \t", pos), text.size());
        words.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

// The mnemonic (upper case) and the operand text of a line's instruction:
// after a label that stands in column 1.
bool SplitInstruction(std::string_view line, std::string& mnemonic, std::string& operands) {
    std::vector<std::string> words = InstructionWords(line);
    size_t first = 0;
    const bool labelled = !line.empty() && line[0] != ' ' && line[0] != '\t' && line.rfind("NOP;", 0) != 0;
    if (labelled && words.size() > 1 && !FindSkipOpcode(UpperCase(words[0]))) first = 1;
    if (first >= words.size()) return false;
    mnemonic = UpperCase(words[first]);
    operands.clear();
    for (size_t i = first + 1; i < words.size(); ++i) operands += words[i];
    return true;
}

std::vector<std::string> SplitOperands(const std::string& operands) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = operands.find(',', start);
        parts.push_back(operands.substr(start, comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

bool IsLabelAlone(std::string_view line) {
    if (line.empty() || !IsNameStart(line[0])) return false;
    size_t end = line.size();
    if (line.back() == ':') --end;
    for (size_t i = 0; i < end; ++i)
        if (!IsNameChar(line[i])) return false;
    return true;
}

// The address a skip's register operand names: a number or a known symbol.
bool RegisterAddress(const std::string& text, uint32_t& address) {
    if (text.empty()) return false;
    if (text[0] >= '0' && text[0] <= '9') {
        char* end;
        address = static_cast<uint32_t>(std::strtoul(text.c_str(), &end, 0));
        return *end == '\0';
    }
    return FindSymbolAddress(UpperCase(text), address) || FindSymbolAddress(text, address);
}

}  // namespace

bool IsSkipLine(std::string_view line) {
    std::string mnemonic, operands;
    if (!SplitInstruction(line, mnemonic, operands)) return false;
    if (mnemonic == "BRA") return operands == "$+4";
    return FindSkipOpcode(mnemonic) != nullptr;
}

bool HoldsNoInstruction(std::string_view line) {
    const std::string_view word = FirstToken(line);
    return word.empty() || word[0] == ';' || IsMarkerLine(line) || UpperCase(std::string(word)) == "LIST" ||
           IsLabelAlone(line);
}

bool FollowsSkip(const std::vector<std::string>& lines, size_t at) {
    while (at > 0) {
        const std::string& line = lines[--at];
        if (!HoldsNoInstruction(line)) return IsSkipLine(line);
    }
    return false;
}

bool SkipReadsBankedRam(std::string_view line) {
    std::string mnemonic, operands;
    if (!SplitInstruction(line, mnemonic, operands)) return false;
    const SkipOpcode* opcode = FindSkipOpcode(mnemonic);
    if (!opcode) return false;  // a jump reads no register
    const std::vector<std::string> parts = SplitOperands(operands);
    if (parts.size() > opcode->accessOperand) {
        const std::string access = UpperCase(parts[opcode->accessOperand]);
        return !(access == "0" || access == "A" || access == "ACCESS");
    }
    uint32_t address;
    return !RegisterAddress(parts[0], address) || !IsAccessAddress(address);
}

void NoteProgramSkip() {
    if (!WritesCode() || Driver.InConstBlock || Driver.CodeList.empty()) return;
    const std::string& line = Driver.CodeList.back();
    if (IsSkipLine(line)) NoteSkip(SkipReadsBankedRam(line));
}

bool AfterSkip() {
    return WritesCode() && !Driver.InConstBlock && FollowsSkip(Driver.CodeList, Driver.CodeList.size());
}
