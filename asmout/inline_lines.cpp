#include "asmout/inline_lines.h"

#include "asmout/asm_state.h"
#include "asmout/assembly_words.h"
#include "asmout/bank_rules.h"
#include "driver/banks.h"
#include "driver/device.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "platform/text_list.h"

#include <cstdint>
#include <cstdlib>

namespace {

// The instructions on a file register, operand 0: f,d,a (the result goes to
// the register unless d is W or 0), f,a and f,b,a.
enum class FileForm : uint8_t { FileDest, File, Bit };

struct FileInstruction {
    std::string_view mnemonic;
    FileForm form;
    bool writes;  // writes the register (FileDest: when d sends it there)
};

const FileInstruction kFileInstructions[] = {
    {"ADDWF", FileForm::FileDest, true},  {"ADDWFC", FileForm::FileDest, true}, {"ANDWF", FileForm::FileDest, true},
    {"COMF", FileForm::FileDest, true},   {"DECF", FileForm::FileDest, true},   {"DECFSZ", FileForm::FileDest, true},
    {"DCFSNZ", FileForm::FileDest, true}, {"INCF", FileForm::FileDest, true},   {"INCFSZ", FileForm::FileDest, true},
    {"INFSNZ", FileForm::FileDest, true}, {"IORWF", FileForm::FileDest, true},  {"MOVF", FileForm::FileDest, true},
    {"RLCF", FileForm::FileDest, true},   {"RLNCF", FileForm::FileDest, true},  {"RRCF", FileForm::FileDest, true},
    {"RRNCF", FileForm::FileDest, true},  {"SUBFWB", FileForm::FileDest, true}, {"SUBWF", FileForm::FileDest, true},
    {"SUBWFB", FileForm::FileDest, true}, {"SWAPF", FileForm::FileDest, true},  {"XORWF", FileForm::FileDest, true},
    {"CLRF", FileForm::File, true},       {"SETF", FileForm::File, true},       {"NEGF", FileForm::File, true},
    {"MOVWF", FileForm::File, true},      {"MULWF", FileForm::File, false},     {"TSTFSZ", FileForm::File, false},
    {"CPFSEQ", FileForm::File, false},    {"CPFSGT", FileForm::File, false},    {"CPFSLT", FileForm::File, false},
    {"BCF", FileForm::Bit, true},         {"BSF", FileForm::Bit, true},         {"BTG", FileForm::Bit, true},
    {"BTFSC", FileForm::Bit, false},      {"BTFSS", FileForm::Bit, false},
};

const FileInstruction* FindFileInstruction(std::string_view mnemonic) {
    for (const FileInstruction& entry : kFileInstructions)
        if (entry.mnemonic == mnemonic) return &entry;
    return nullptr;
}

// Which operand is the access bit: after the destination or the bit.
size_t AccessPlace(FileForm form) { return form == FileForm::File ? 1 : 2; }

size_t SkipBlanks(std::string_view text, size_t pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    return pos;
}

size_t WordEnd(std::string_view text, size_t pos) {
    while (pos < text.size() && text[pos] != ' ' && text[pos] != '\t' && text[pos] != ';') ++pos;
    return pos;
}

// The number a text holds: decimal, the source's radix, or 0x hexadecimal.
bool NumberValue(const std::string& text, uint32_t& value) {
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    char* end;
    value = static_cast<uint32_t>(std::strtoul(text.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10));
    return *end == '\0';
}

bool IsWord(const std::string& text, std::initializer_list<std::string_view> words) {
    const std::string upper = UpperCase(text);
    for (std::string_view word : words)
        if (upper == word) return true;
    return false;
}

// The bit number of a part's bit name, unless the program declares an
// integer constant of that name, which is the number it means.
bool PartBitNumber(const std::string& word, uint32_t& bit) {
    const std::string upper = UpperCase(word);
    const auto found = Device.BitNames.find(upper);
    if (found == Device.BitNames.end()) return false;
    if (LookupVariable(0, upper) && CurrentOperand.OperandType == TypeIntConst) return false;
    bit = found->second;
    return true;
}

void Replace(std::string& text, const InlineInstruction::Span& span, const std::string& with) {
    text.replace(span.at, span.size, with);
}

}  // namespace

bool OperandAddress(std::string text, uint32_t& address) {
    std::string offset;
    int sign = 0;
    if (const size_t op = text.find_first_of("+-", 1); op != std::string::npos) {
        sign = text[op] == '+' ? 1 : -1;
        offset = Trim(text.substr(op + 1));
        text = Trim(text.substr(0, op));
    }
    uint32_t base = 0, delta = 0;
    if (!NumberValue(text, base) && !FindSymbolAddress(UpperCase(text), base) && !FindSymbolAddress(text, base))
        return false;
    if (sign != 0 && !NumberValue(offset, delta)) return false;
    address = sign < 0 ? base - delta : base + delta;
    return true;
}

std::string InlineInstruction::Operand(std::string_view text, size_t i) const {
    if (i >= operands.size()) return "";
    return std::string(text.substr(operands[i].at, operands[i].size));
}

bool ReadInlineInstruction(std::string_view text, InlineInstruction& out) {
    out = {};
    size_t pos = 0;
    size_t end = WordEnd(text, pos);
    if (end > 0) {  // a word in column 1
        const std::string first = UpperCase(std::string(text.substr(0, end)));
        if (first.back() == ':' || !IsAssemblerWord(first)) {
            out.label = {0, end - (first.back() == ':' ? 1 : 0)};
            pos = end;
        }
    }
    pos = SkipBlanks(text, pos);
    end = WordEnd(text, pos);
    if (end == pos) return false;
    out.mnemonic = UpperCase(std::string(text.substr(pos, end - pos)));
    const size_t stop = std::min(text.find(';', end), text.size());
    for (pos = end; pos <= stop;) {
        size_t comma = std::min(text.find(',', pos), stop);
        const size_t first = SkipBlanks(text, pos);
        size_t last = comma;
        while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
        if (first < last || comma < stop || !out.operands.empty()) out.operands.push_back({first, last - first});
        pos = comma + 1;
    }
    return true;
}

bool ReachesThroughBsr(const std::string& text) {
    InlineInstruction line;
    if (!ReadInlineInstruction(text, line)) return false;
    const FileInstruction* entry = FindFileInstruction(line.mnemonic);
    if (!entry) return false;
    const size_t access = AccessPlace(entry->form);
    if (access < line.operands.size()) return !IsWord(line.Operand(text, access), {"0", "A", "ACCESS"});
    uint32_t address;
    return !OperandAddress(line.Operand(text, 0), address) || !IsAccessAddress(address);
}

std::string PrepareInlineLine(const std::string& text) {
    InlineInstruction line;
    if (!ReadInlineInstruction(text, line)) return text;
    const FileInstruction* entry = FindFileInstruction(line.mnemonic);
    if (!entry) return text;
    std::string out = text;
    // Later operands first: a replacement moves what follows it.
    const size_t access = AccessPlace(entry->form);
    const std::string accessWord = line.Operand(text, access);
    if (IsWord(accessWord, {"ACCESS", "BANKED"}))
        Replace(out, line.operands[access], IsWord(accessWord, {"ACCESS"}) ? "0" : "1");
    uint32_t bit;
    if (entry->form == FileForm::Bit && PartBitNumber(line.Operand(text, 1), bit))
        Replace(out, line.operands[1], std::to_string(bit));
    // An access operand of 0 asks for the access bank: no bank is
    // selected. One of 1 reads through BSR even an address of the access
    // bank.
    uint32_t address;
    if (!WritesCode() || IsWord(accessWord, {"0", "A", "ACCESS"}) || !OperandAddress(line.Operand(text, 0), address))
        return out;
    if (!IsWord(accessWord, {"1", "BANKED"})) SelectBankForAddress(address);
    else if (!InCurrentBank(address)) AsmMovlb(BankOfAddress(address));
    return out;
}

void FollowInlineLine(const std::string& text) {
    InlineInstruction line;
    if (!ReadInlineInstruction(text, line)) return;
    uint32_t value;
    // movlb of a number, banksel of a register kvc can place.
    if (line.mnemonic == "MOVLB") {
        if (NumberValue(line.Operand(text, 0), value)) NoteBankSelected(value);
        else ForgetBank();
        return;
    }
    if (line.mnemonic == "BANKSEL") {
        if (OperandAddress(line.Operand(text, 0), value)) NoteBankSelected(BankOfAddress(value));
        else ForgetBank();
        return;
    }
    const FileInstruction* entry = FindFileInstruction(line.mnemonic);
    if (!entry || !entry->writes || !OperandAddress(line.Operand(text, 0), value)) return;
    if (entry->form == FileForm::FileDest && IsWord(line.Operand(text, 1), {"W", "0"})) return;
    NoteRegisterWritten(value);
}
