#include "asmout/inline_lines.h"

#include "asmout/asm_state.h"
#include "asmout/assembler_expressions.h"
#include "asmout/assembly_words.h"
#include "asmout/bank_rules.h"
#include "asmout/movff_rules.h"
#include "asmout/program_skips.h"
#include "asmout/relative_jumps.h"
#include "driver/banks.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "platform/text_list.h"

#include <algorithm>
#include <cstdint>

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

// A symbol of the program or the part that kvc placed, as written or in
// upper case (the names kvc declares).
bool KnownSymbol(const std::string& name, int64_t& value) {
    uint32_t address;
    if (!FindSymbolAddress(UpperCase(name), address) && !FindSymbolAddress(name, address)) return false;
    value = address;
    return true;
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

// The returns' and call's fast flag: the assembler knows no FAST, only 1.
struct FastOperand {
    std::string_view mnemonic;
    size_t place;
};
const FastOperand kFastOperands[] = {{"RETFIE", 0}, {"RETURN", 0}, {"CALL", 1}};

std::string WithFastAsOne(const std::string& text, const InlineInstruction& line) {
    std::string out = text;
    for (const FastOperand& fast : kFastOperands)
        if (line.mnemonic == fast.mnemonic && IsWord(line.Operand(text, fast.place), {"FAST"}))
            Replace(out, line.operands[fast.place], "1");
    return out;
}

// A label in column 1 names code that jumps may reach from anywhere (a
// loop's jump back, a jump into a block): there kvc knows no bank. When the
// line's instruction needs a select, the label goes on a line of its own
// first, so that the jumps reach the select too.
void LeaveLabel(std::string& out) {
    if (!WritesCode()) return;
    const size_t end = WordEnd(out, 0);
    EmitLine(out.substr(0, end));
    out.replace(0, end, std::string(end, ' '));
}

}  // namespace

bool OperandAddress(const std::string& text, uint32_t& address) {
    int64_t value;
    if (!AssemblerAddress(text, value, KnownSymbol) || value < 0) return false;
    address = static_cast<uint32_t>(value);
    return true;
}

std::string InlineInstruction::Operand(std::string_view text, size_t i) const {
    if (i >= operands.size()) return "";
    return std::string(text.substr(operands[i].at, operands[i].size));
}

namespace {

// The label in column 1 and the instruction word after it, as written.
struct LeadingWords {
    InlineInstruction::Span label;  // its `:` excluded; size 0 for none
    size_t word = 0, wordEnd = 0;   // the instruction word; empty for none
};

LeadingWords ReadLeadingWords(std::string_view text) {
    LeadingWords words;
    size_t pos = 0;
    size_t end = WordEnd(text, pos);
    if (end > 0) {  // a word in column 1
        const std::string_view first = text.substr(0, end);
        const bool colon = first.back() == ':';
        if (colon || !IsAssemblerWord(first)) {
            words.label = {0, end - (colon ? 1 : 0)};
            pos = end;
        }
    }
    words.word = SkipBlanks(text, pos);
    words.wordEnd = WordEnd(text, words.word);
    return words;
}

}  // namespace

std::string_view InstructionWord(std::string_view text) {
    const LeadingWords words = ReadLeadingWords(text);
    return text.substr(words.word, words.wordEnd - words.word);
}

bool ReadInlineInstruction(std::string_view text, InlineInstruction& out) {
    out = {};
    const LeadingWords words = ReadLeadingWords(text);
    out.label = words.label;
    const size_t end = words.wordEnd;
    if (end == words.word) return false;
    out.mnemonic = UpperCase(std::string(text.substr(words.word, end - words.word)));
    const size_t stop = std::min(text.find(';', end), text.size());
    for (size_t pos = end; pos <= stop;) {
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

bool DefinesName(std::string_view text) {
    InlineInstruction in;
    if (!ReadInlineInstruction(text, in) || in.label.size == 0) return false;
    const bool assignment = KindOfWord(in.mnemonic) == WordKind::Nothing && !IsAssemblerWord(in.mnemonic);
    return assignment || in.mnemonic == "EQU" || in.mnemonic == "SET" || in.mnemonic == ".SET" ||
           in.mnemonic == "MACRO";
}

std::string_view CodeLabel(std::string_view text) {
    InlineInstruction in;
    const bool word = ReadInlineInstruction(text, in);
    const std::string_view label = text.substr(0, in.label.size);
    if (label.empty() || !IsNameStart(label[0]) || !std::all_of(label.begin(), label.end(), IsNameChar)) return {};
    return word && DefinesName(text) ? std::string_view() : label;
}

std::string PrepareInlineLine(const std::string& text) {
    InlineInstruction line;
    const bool instruction = ReadInlineInstruction(text, line);
    // In a table that a computed jump reaches, an entry's label is reached
    // with the bank of the jump.
    const bool labelled = !CodeLabel(text).empty() && !Asm.InComputedJump;
    if (labelled) ForgetBank();
    if (!instruction) return text;
    const FileInstruction* entry = FindFileInstruction(line.mnemonic);
    if (!entry) return WithFastAsOne(text, line);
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
    const bool banked = IsWord(accessWord, {"1", "BANKED"});
    if (banked ? InCurrentBank(address) : IsAccessAddress(address) || InCurrentBank(address)) return out;
    if (labelled) LeaveLabel(out);
    AsmMovlb(BankOfAddress(address));
    return out;
}

namespace {

// The line may not run when it is reached: a skip guards it, or a jump of
// the program's own relative to `$` may jump over it.
bool MayBeJumpedOver() {
    return WritesCode() && (FollowsSkip(Driver.CodeList, Driver.CodeList.size() - 1) || JumpsOverPending());
}

void NoteBankChoice(uint32_t bank) {
    if (MayBeJumpedOver()) ForgetBank();
    else NoteBankSelected(bank);
}

}  // namespace

void FollowInlineLine(const std::string& text) {
    InlineInstruction line;
    if (!ReadInlineInstruction(text, line)) return;
    uint32_t value;
    // movlb of a number, banksel of a register kvc can place.
    if (line.mnemonic == "MOVLB") {
        if (OperandAddress(line.Operand(text, 0), value)) NoteBankChoice(value);
        else ForgetBank();
        return;
    }
    if (line.mnemonic == "BANKSEL") {
        if (OperandAddress(line.Operand(text, 0), value)) NoteBankChoice(BankOfAddress(value));
        else ForgetBank();
        return;
    }
    const FileInstruction* entry = FindFileInstruction(line.mnemonic);
    if (!entry || !entry->writes || !OperandAddress(line.Operand(text, 0), value)) return;
    if (entry->form == FileForm::FileDest && IsWord(line.Operand(text, 1), {"W", "0"})) return;
    // Through an FSR the write may land in BSR.
    if (IsIndirectRegisterAt(value)) ForgetBank();
    if (uint32_t pcl; FindSymbolAddress("PCL", pcl) && value == pcl) Asm.InComputedJump = true;
    NoteRegisterWritten(value);
}
