#include "statements/mnemonic_operands.h"

#include "driver/banks.h"
#include "driver/driver_state.h"
#include "driver/device.h"
#include "driver/errors.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/symbols.h"
#include "platform/text_list.h"
#include "asmout/assembler_expressions.h"
#include "statements/address_loaders.h"
#include "statements/constant_evaluation.h"
#include "statements/line_reader.h"
#include "statements/operand_readers.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

// Resolves `text` from a clean record, so that a name that is not found
// never leaves the previous operand's kind behind. False when the resolver
// reported the operand (a bad cast is reported even when `report` is 0).
bool Resolve(int report, const std::string& text) {
    CurrentOperand.OperandType = TypeNone;
    const uint32_t errors = Driver.ErrorCount;
    ResolveOperand(report, text);
    return Driver.ErrorCount == errors;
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

// The literal as a number, read whole.
bool TakeLiteralExpression() {
    int64_t value;
    std::string written;
    if (!ReadOperandExpression(Line.LineLen, value, written)) return false;
    Line.TokenText = std::to_string(value);
    return true;
}

bool ReadLiteral() {
    if (TakeBracketedLiteral() || TakeLiteralExpression()) return true;
    const uint32_t errors = Driver.ErrorCount;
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
    // The look-ahead reports a broken literal, the resolver a bad cast.
    if (!Resolve(0, Line.TokenText) || Driver.ErrorCount != errors) return false;
    std::string value;
    if (CurrentOperand.OperandType == TypeLabel) {
        GetName();
        value = Line.TokenText;
        // The instruction keeps 8 bits; HIGH and LOW name a byte themselves.
        if (part.empty()) NoteLabelTakenIn(value, 8);
    } else {
        value = std::to_string(EvaluateConstant());
        --Line.LinePos;
        // A reported error has given up the rest of the line.
        if (Driver.ErrorCount != errors) {
            Line.LinePos = Line.LineLen;
            return false;
        }
    }
    const std::string operand = sign + part + value;
    if (!OperandEndsHere("")) return false;
    Line.TokenText = operand;
    return true;
}

// What follows in the statement, for a message about a word the readers
// could not take.
std::string WordOrRest(const std::string& word) {
    if (!word.empty()) return word;
    GetRawText();
    return Trim(Line.TokenText);
}

// The operand `written`, just resolved, where a register belongs: a
// variable, a register of the part, or a number or constant that lies in
// data memory. A label or a real would reach the assembler as a number
// that it cuts to the instruction's 8 bits.
bool IsRegisterOperand(const std::string& mnemonic, const std::string& written) {
    if (written.empty()) {
        ReportErrorCode(15);
        return false;
    }
    switch (CurrentOperand.OperandType) {
    case TypeByte:
    case TypeWord:
    case TypeDword:
    case TypeFloat: return true;
    case TypeIntConst: return FieldHolds(mnemonic, "register", IntegerOperand(), 0, LastDataAddress(), written);
    case TypeBit: ReportError(1, "BIT variables not compatible with mnemonic"); return false;
    case TypeLabel: ReportError(1, written + " is a label, not a register"); return false;
    default: ReportError(1, written + " is not a register"); return false;
    }
}

// A register read whole (`BW+1`, `h'340'`): its address, in data memory.
// `taken` is false for an operand that is one word, for the word readers.
bool TakeRegisterExpression(const std::string& mnemonic, std::string& reg, bool& taken) {
    int64_t address;
    std::string written;
    taken = ReadOperandExpression(AssemblerOperandEnd(Line.LinePos), address, written);
    if (!taken) return false;
    reg = std::to_string(address);
    return FieldHolds(mnemonic, "register", address, 0, LastDataAddress(), written);
}

// The register of a file instruction; one in brackets goes to the
// assembler as written.
bool ReadRegister(const std::string& mnemonic, std::string& reg) {
    if (TakeBracketedRegister()) {
        reg = Line.TokenText;
        return true;
    }
    bool taken;
    const bool read = TakeRegisterExpression(mnemonic, reg, taken);
    if (taken) return read;
    GetDottedName();
    const std::string written = Line.TokenText;
    if (!Resolve(1, written) || !IsRegisterOperand(mnemonic, written)) return false;
    reg = CurrentOperand.OperandText;
    return true;
}

bool IsOneOf(const std::string& word, std::initializer_list<std::string_view> words) {
    for (std::string_view w : words)
        if (word == w) return true;
    return false;
}

// The access operand after a comma, the last operand: 0 (A, ACCESS) or 1
// (BANKED). It is dropped: kvc selects the register's bank itself.
bool ReadAccessOperand(const std::string& mnemonic) {
    if (PeekChar() == ',') {
        ++Line.LinePos;
        PeekChar();
        GetName();
        const std::string word = Line.TokenText;
        if (!IsOneOf(word, {"0", "1", "A", "ACCESS", "BANKED"})) {
            ReportError(1, UpperCase(mnemonic) + " access operand must be 0, 1, ACCESS or BANKED: " + WordOrRest(word));
            return false;
        }
    }
    return OperandEndsHere("");
}

// The destination after the register and its comma: W or 0 sends the
// result to WREG; F, 1 or none to the register (",0" or ",1" in `d`).
bool ReadDestination(const std::string& mnemonic, std::string& d) {
    d = ",1";
    if (const char c = PeekChar(); Line.LinePos >= Line.LineLen || IsStatementEnd(c)) return true;
    GetName();
    const std::string word = Line.TokenText;
    if (IsOneOf(word, {"W", "0"})) d = ",0";
    else if (!IsOneOf(word, {"F", "1"})) {
        ReportError(1, UpperCase(mnemonic) + " destination must be W, F, 0 or 1: " + WordOrRest(word));
        return false;
    }
    return true;
}

// The register, then the destination when one follows, then the access
// operand.
bool ReadFileRegister(const std::string& mnemonic, bool destinationFollows) {
    std::string reg;
    if (!ReadRegister(mnemonic, reg) || !OperandEndsHere(",", destinationFollows)) return false;
    if (PeekChar() == ',' && destinationFollows) ++Line.LinePos;
    std::string d;
    if (destinationFollows && !ReadDestination(mnemonic, d)) return false;
    if (!ReadAccessOperand(mnemonic)) return false;
    Line.TokenText = reg + d;
    return true;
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

// The bit part of `reg,bit`: a number or an integer constant's value from
// 0 to 7, a STATUS flag name, a bit name of the part (which a program's
// variable or label of that name does not hide), or the word as written.
bool ReadBitNumber(const std::string& mnemonic, std::string& bit) {
    GetName();
    const std::string word = Line.TokenText;
    const auto partBit = Device.BitNames.find(UpperCase(word));
    const bool number = !word.empty() && (IsNumberStart(word[0]) || word[0] == '-' || word[0] == '~');
    if (number || (!StatusFlagBit(word) && LookupVariable(0, word) && CurrentOperand.OperandType == TypeIntConst)) {
        if (!Resolve(0, word)) return false;
        bit = std::to_string(IntegerOperand());
        return FieldHolds(mnemonic, "bit number", IntegerOperand(), 0, 7, word);
    }
    if (const char* flagBit = StatusFlagBit(word)) {
        bit = flagBit;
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

// The bit number after the register and its comma, then the access
// operand.
bool ReadBitAfter(const std::string& mnemonic, const std::string& reg) {
    std::string bit;
    if (!ExpectComma() || !ReadBitNumber(mnemonic, bit) || !OperandEndsHere(",") || !ReadAccessOperand(mnemonic))
        return false;
    Line.TokenText = reg + "," + bit;
    return true;
}

bool ReadBitOperand(const std::string& mnemonic) {
    std::string reg;
    bool taken;
    const bool read = TakeRegisterExpression(mnemonic, reg, taken);
    if (taken) return read && ReadBitAfter(mnemonic, reg);
    GetDottedName();
    const std::string written = Line.TokenText;
    if (!Resolve(1, written)) return false;
    if (CurrentOperand.OperandType != TypeBit) {
        if (!IsRegisterOperand(mnemonic, written)) return false;
        reg = CurrentOperand.OperandText;
        return ReadBitAfter(mnemonic, reg);
    }
    const std::string operand = CurrentOperand.OperandText + "," + std::to_string(CurrentOperand.OperandAttr);
    if (!OperandEndsHere(",") || !ReadAccessOperand(mnemonic)) return false;
    Line.TokenText = operand;
    return true;
}

// The bank select's literal: a bank number, or an expression in brackets
// for the assembler. A variable's address is no bank number.
bool ReadBankNumber(const std::string& mnemonic) {
    if (TakeBracketedLiteral()) return true;
    GetDottedName();
    const std::string written = Line.TokenText;
    if (written.empty()) {
        ReportErrorCode(15);
        return false;
    }
    if (!IntegerFieldHolds(mnemonic, "bank", written, LastBank()) || !OperandEndsHere("")) return false;
    Line.TokenText = CurrentOperand.OperandText;
    return true;
}

}  // namespace

bool ReadOperandExpression(uint32_t end, int64_t& value, std::string& written) {
    written = Trim(LineTextBetween(Line.LinePos, end));
    if (written.find_first_of("'+-*/", 1) == std::string::npos) return false;
    AssemblerValue read;
    if (!EvaluateAssemblerExpression(written, read, ProgramSymbolValue) || read.dollars != 0) return false;
    value = read.number;
    Line.LinePos = end;
    return true;
}

bool OperandEndsHere(const char* also, bool nameMayFollow) {
    const char c = PeekChar();
    if (Line.LinePos >= Line.LineLen || IsStatementEnd(c) || (c != '\0' && std::strchr(also, c)) ||
        (nameMayFollow && IsNameChar(c)))
        return true;
    GetRawText();
    ReportError(1, "Unexpected text after the operand: " + Trim(Line.TokenText));
    return false;
}

bool FieldHolds(const std::string& mnemonic, const char* field, int64_t value, int64_t low, int64_t high,
                const std::string& written) {
    if (value >= low && value <= high) return true;
    ReportError(1, UpperCase(mnemonic) + " " + field + " outside " + std::to_string(low) + ".." + std::to_string(high) +
                       ": " + written);
    return false;
}

bool IntegerFieldHolds(const std::string& mnemonic, const char* field, const std::string& written, int64_t high) {
    if (!Resolve(1, written)) return false;
    if (CurrentOperand.OperandType == TypeIntConst)
        return FieldHolds(mnemonic, field, IntegerOperand(), 0, high, written);
    ReportError(1, UpperCase(mnemonic) + " " + field + " must be a number: " + written);
    return false;
}

int64_t IntegerOperand() { return std::strtoll(CurrentOperand.OperandText.c_str(), nullptr, 10); }

bool FsrAddressHolds(const std::string& mnemonic, const std::string& written) {
    // A statement's raw operand may come in its own letter case and blanks;
    // an expression (`BUF + 2`, `256+2`) is the assembler's to compute.
    const std::string text = UpperCase(Trim(written));
    if (text.find_first_of("+-*/()<>&|^~ \t", 1) != std::string::npos) return true;
    CurrentOperand.OperandType = TypeNone;
    ResolveOperand(0, text);
    return CurrentOperand.OperandType != TypeIntConst ||
           FieldHolds(mnemonic, "value", IntegerOperand(), 0, LastDataAddress(), text);
}

bool CompileMnemonicOperands(MnemonicMode mode, const std::string& mnemonic) {
    const uint32_t errors = Driver.ErrorCount;
    bool read = true;
    switch (mode) {
    case MnemonicMode::Literal: read = ReadLiteral(); break;
    case MnemonicMode::File: read = ReadFileRegister(mnemonic, false); break;
    case MnemonicMode::FileDest: read = ReadFileRegister(mnemonic, true); break;
    case MnemonicMode::Bit: read = ReadBitOperand(mnemonic); break;
    case MnemonicMode::Bank: read = ReadBankNumber(mnemonic); break;
    }
    return read && Driver.ErrorCount == errors;
}
