#include "statements/mnemonic_operands.h"

#include "driver/driver_state.h"
#include "driver/device.h"
#include "driver/errors.h"
#include "driver/literals.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "platform/text_list.h"
#include "statements/address_loaders.h"
#include "statements/constant_evaluation.h"
#include "statements/operand_readers.h"

#include <cstring>
#include <string>

namespace {

// The operand kinds whose OperandText is what the assembler needs.
bool HasOperandText(uint8_t type) {
    return type == TypeByte || type == TypeWord || type == TypeDword || type == TypeFloat || type == TypeIntConst;
}

// Resolves `text` from a clean record, so that a name that is not found
// never leaves the previous operand's kind behind.
void Resolve(int report, const std::string& text) {
    CurrentOperand.OperandType = TypeNone;
    ResolveOperand(report, text);
}

// A literal in brackets goes to the assembler with the rest of the
// statement, for it to evaluate: as written but for its numbers, which go
// in decimal.
bool TakeBracketedLiteral() {
    if (PeekChar() != '(') return false;
    GetRawText();
    Line.TokenText = AssemblerLiteral(Line.TokenText);
    PeekChar();
    return true;
}

// A register in brackets goes to the assembler through its closing
// bracket, its numbers in decimal: the destination or comma after it is
// still read, so that it cannot end up as the bank operand of the
// instruction.
bool TakeBracketedRegister() {
    if (PeekChar() != '(') return false;
    Line.TokenText.clear();
    int depth = 0;
    while (Line.LinePos < Line.LineLen && !IsStatementEnd(Line.At(Line.LinePos))) {
        const char c = Line.OrigAt(Line.LinePos++);
        Line.TokenText += c;
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) break;
    }
    Line.TokenText = AssemblerLiteral(Line.TokenText);
    return true;
}

void ReadLiteral() {
    if (TakeBracketedLiteral()) return;
    std::string sign;
    if (char c = PeekChar(); c == '-' || c == '+') {
        sign = c;
        ++Line.LinePos;
    }
    std::string part;
    PeekName();
    if (Line.TokenText == "HIGH" || Line.TokenText == "LOW") {
        part = Line.TokenText + " ";
        GetName();
    }
    PeekName();
    Resolve(0, Line.TokenText);
    std::string value;
    if (CurrentOperand.OperandType == TypeLabel) {
        GetName();
        value = Line.TokenText;
        // The instruction keeps 8 bits; HIGH and LOW name a byte themselves.
        if (part.empty()) NoteLabelTakenIn(value, 8);
    } else {
        const uint32_t errors = Driver.ErrorCount;
        value = std::to_string(EvaluateConstant());
        --Line.LinePos;
        // A reported error has given up the rest of the line.
        if (Driver.ErrorCount != errors) Line.LinePos = Line.LineLen;
    }
    const std::string operand = sign + part + value;
    OperandEndsHere("");
    Line.TokenText = operand;
}

// The register, then its comma; the destination that may follow is the
// caller's to read.
void ReadFileRegister() {
    if (!TakeBracketedRegister()) {
        GetDottedName();
        Resolve(1, Line.TokenText);
        const uint8_t type = CurrentOperand.OperandType;
        if (type == TypeBit) {
            ReportError(1, "BIT variables not compatible with mnemonic");
            return;
        }
        if (HasOperandText(type)) Line.TokenText = CurrentOperand.OperandText;
    }
    const std::string operand = Line.TokenText;
    if (!OperandEndsHere(",", true)) return;
    Line.TokenText = operand;
    if (PeekChar() == ',') ++Line.LinePos;
}

// The STATUS flags by name. The register include defines registers only,
// so a flag goes to the assembler as its bit number.
struct StatusFlag {
    const char* name;
    const char* bit;
};

const StatusFlag kStatusFlags[] = {{"C", "0"}, {"DC", "1"}, {"Z", "2"}, {"OV", "3"}, {"OV_STATUS", "3"}};

const char* StatusFlagBit(const std::string& word) {
    for (const StatusFlag& flag : kStatusFlags)
        if (word == flag.name) return flag.bit;
    return nullptr;
}

// The bit part of `reg,bit`: a number (its low byte), a STATUS flag name,
// an integer constant's value, a bit name of the part (which a program's
// variable or label of that name does not hide), or the word as written.
// Empty after an error.
bool ReadBitNumber(std::string& bit) {
    GetName();
    const std::string word = Line.TokenText;
    const auto partBit = Device.BitNames.find(UpperCase(word));
    if (!word.empty() && IsNumberStart(word[0])) {
        ParseNumber(word);
        bit = Literal.NumberLowText;
    } else if (const char* flagBit = StatusFlagBit(word)) {
        bit = flagBit;
    } else if (LookupVariable(0, word) && CurrentOperand.OperandType == TypeIntConst) {
        bit = CurrentOperand.OperandText;
    } else if (partBit != Device.BitNames.end()) {
        bit = std::to_string(partBit->second);
    } else if (LookupVariable(0, word)) {
        ReportError(1, "Cannot assign variable as BIT");
        return false;
    } else {
        bit = word;
    }
    return true;
}

void ReadBitOperand() {
    GetDottedName();
    const std::string written = Line.TokenText;
    Resolve(1, written);
    if (CurrentOperand.OperandType == TypeBit) {
        const std::string operand = CurrentOperand.OperandText + "," + std::to_string(CurrentOperand.OperandAttr);
        OperandEndsHere(",");
        Line.TokenText = operand;
        return;
    }
    // The resolver has reported a name it does not know.
    if (CurrentOperand.OperandType == TypeNone && !written.empty()) return;
    // Anything else that names no register (a label, a floating-point
    // literal) goes to the assembler as written.
    const std::string reg = HasOperandText(CurrentOperand.OperandType) ? CurrentOperand.OperandText : written;
    std::string bit;
    if (!ExpectComma() || !ReadBitNumber(bit)) return;
    OperandEndsHere(",");
    Line.TokenText = reg + "," + bit;
}

}  // namespace

bool OperandEndsHere(const char* also, bool nameMayFollow) {
    const char c = PeekChar();
    if (Line.LinePos >= Line.LineLen || IsStatementEnd(c) || (c != '\0' && std::strchr(also, c)) ||
        (nameMayFollow && IsNameChar(c)))
        return true;
    GetRawText();
    ReportError(1, "Unexpected text after the operand: " + Trim(Line.TokenText));
    return false;
}

void CompileMnemonicOperands(MnemonicMode mode) {
    switch (mode) {
    case MnemonicMode::Literal: ReadLiteral(); return;
    case MnemonicMode::File: ReadFileRegister(); return;
    case MnemonicMode::Bit: ReadBitOperand(); return;
    }
}
