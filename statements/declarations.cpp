#include "statements/declarations.h"

#include "driver/assembler_names.h"
#include "driver/banks.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/literals.h"
#include "driver/operand_resolver.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "driver/symbol_table.h"
#include "driver/symbols.h"
#include "platform/text_list.h"
#include "statements/dispatch_table.h"
#include "statements/line_reader.h"
#include "statements/statement_compiler.h"
#include "statements/statement_state.h"

#include <cstdint>
#include <span>
#include <string>

namespace {

// A DF block's variables are placed after the system variables' bytes.
const uint32_t kSystemVariableBytes = 25;

struct BytePart {
    const char* suffix;
    uint8_t type;
};

// The byte parts entered after a multi-byte variable: the third byte of a
// four-byte variable is a WORD, the others are BYTEs.
const BytePart kWordParts[] = {{"H", TypeByte}};
const BytePart kFourByteParts[] = {{"H", TypeByte}, {"HH", TypeWord}, {"HHH", TypeByte}};

std::span<const BytePart> PartsOf(uint8_t type) {
    if (type == TypeWord) return kWordParts;
    if (type == TypeDword || type == TypeFloat) return kFourByteParts;
    return {};
}

// The type words of a block line; any other word declares nothing.
struct TypeKeyword {
    const char* word;
    uint8_t type;
};

const TypeKeyword kTypeWords[] = {
    {"BYTE", TypeByte}, {"WORD", TypeWord}, {"DWORD", TypeDword}, {"FLOAT", TypeFloat}};

const TypeKeyword* FindTypeWord(const std::string& word) {
    for (const TypeKeyword& t : kTypeWords)
        if (word == t.word) return &t;
    return nullptr;
}

void EnterVariable(const std::string& name, uint8_t type) {
    CurrentOperand.OperandText = name;
    CurrentOperand.OperandType = type;
    CurrentOperand.OperandAttr = 0;
    AddSymbol(1, name, IsSystemVariable(name) ? KindSystemVariable : KindVariable);
    ++Symbols.NextRamAddress;
}

// How a block places its variables.
struct BlockRule {
    const char* terminator;
    uint32_t base;  // added to a line's offset
    uint8_t kind;
};

const BlockRule kVariableBlock = {"EDF", kSystemVariableBytes, KindDfVariable};
const BlockRule kAbsoluteBlock = {"EADF", 0, KindAdfVariable};

// An optional `-`, then an integer in any notation; 0 when there is no
// offset. Anything else would place the variable somewhere unseen: an
// error (a number the literal reader cannot read is reported by it).
int64_t OffsetValue(const std::string& name, const std::string& text) {
    if (text.empty()) return 0;
    const bool negative = text[0] == '-';
    const std::string number = text.substr(negative ? 1 : 0);
    CurrentOperand.OperandType = TypeNone;
    if (!number.empty() && IsNumberStart(number[0])) ResolveOperand(1, number);
    if (CurrentOperand.OperandType != TypeIntConst) {
        ReportError(1, "Offset of " + name + " is no number: " + text);
        return 0;
    }
    const int64_t value = ParseNumber(CurrentOperand.OperandText);
    return negative ? -value : value;
}

// Why a name that is taken already cannot be the variable's, or one of
// its bytes' (`name`): a register's name is the part's, not a second
// declaration of the program's.
std::string TakenName(const std::string& variable, const std::string& name, const SymbolRecord& s) {
    if (s.SymKind != KindRegister)
        return "Variable " + name + " redeclared: it is already at address " + std::to_string(s.SymAddress);
    const std::string owner =
        name == variable ? "Variable " + name + " has" : "Variable " + variable + " has a byte named " + name + ",";
    return owner + " the name of a register of the " + Device.DeviceName + " (address " +
           std::to_string(s.SymAddress) + "): a variable needs a name of its own";
}

// The same name again must mean the same place and type: a second meaning
// would silently lose to the first.
bool EnterBlockSymbol(const std::string& variable, const std::string& name, uint8_t type, uint8_t kind) {
    const int32_t index = SymbolTable.Find(name);
    if (index >= 0) {
        const SymbolRecord& s = Symbols.Sym[index];
        if (s.SymAddress == Symbols.NextRamAddress && s.SymType == type) return true;
        ReportError(1, TakenName(variable, name, s));
        return false;
    }
    CurrentOperand.OperandText = name;
    CurrentOperand.OperandType = type;
    CurrentOperand.OperandAttr = 0;
    AddSymbol(1, name, kind);
    return true;
}

// RAM the part has, by the runs of its declaration file (without them, the
// RAM size from address 0).
bool InRam(uint32_t address) {
    if (Device.RamRuns.empty()) return Device.MaxRam == 0 || address < Device.MaxRam;
    for (const auto& [first, last] : Device.RamRuns)
        if (address >= first && address <= last) return true;
    return false;
}

// Where the data memory size came from: the companion file's MAXRAM wins
// over the part's own size, and a user must know which to change.
std::string RamLimitSource() {
    return Driver.RamFromCompanion ? "by MAXRAM of " + Files.INF_FILENAME : "of the " + Device.DeviceName;
}

// The last address a DF variable may take: the data memory size counts the
// bytes of the RAM runs from the lowest address up, so that RAM above a
// hole (0xF00 to 0xF5F of the 18F67J60) is reached as the size allows.
// Without runs the size counts from address 0; without a size nothing
// limits.
int64_t LastRamAddress() {
    if (Device.RamRuns.empty()) return Device.MaxRam == 0 ? INT64_MAX : int64_t{Device.MaxRam} - 1;
    int64_t left = Device.MaxRam == 0 ? INT64_MAX : Device.MaxRam;
    for (const auto& [first, last] : Device.RamRuns) {
        const int64_t size = int64_t{last} - first + 1;
        if (left <= size) return first + left - 1;
        left -= size;
    }
    return Device.RamRuns.back().second;
}

// The part's RAM runs, for a message: "0 to 3711, 3840 to 3935".
std::string RamRunsText() {
    std::string text;
    for (const auto& [first, last] : Device.RamRuns)
        text += (text.empty() ? "" : ", ") + std::to_string(first) + " to " + std::to_string(last);
    return text;
}

// The first byte of a DF variable that lies in no RAM run, or -1.
int64_t ByteOutsideRam(int64_t address, int64_t last) {
    for (int64_t a = address; a <= last; ++a)
        if (!InRam(static_cast<uint32_t>(a))) return a;
    return -1;
}

// An ADF variable lies wholly in RAM or wholly on special registers: a byte
// where the part has neither is lost, and one that runs from RAM onto a
// register writes the register.
void CheckAbsolutePlace(const std::string& name, uint32_t address, uint32_t size) {
    uint32_t ram = 0, registers = 0;
    for (uint32_t a = address; a < address + size; ++a) {
        if (InRam(a)) ++ram;
        else if (IsRegisterAddress(a)) ++registers;
        else {
            ReportError(1, "Variable " + name + " lies where the " + Device.DeviceName +
                               " has no memory: address " + std::to_string(a) + " is neither RAM nor a special register");
            return;
        }
    }
    if (ram > 0 && registers > 0)
        ReportError(1, "Variable " + name + " straddles RAM and the special registers: addresses " +
                           std::to_string(address) + " to " + std::to_string(address + size - 1));
}

// A DF variable must lie in the device's RAM, an ADF variable in its data
// memory (it may name a register). Neither may lie on the compiler's work
// variables (a system variable declared at its own place aside): the
// runtime routines overwrite them.
void CheckPlace(const std::string& name, int64_t address, uint32_t size, const BlockRule& rule) {
    const int64_t last = address + size - 1;
    const int64_t workEnd = int64_t{Device.OrgRam} + kSystemVariableBytes;
    if (address < 0 || last > UINT32_MAX) {
        ReportError(1, "Variable " + name + " lies outside data memory: address " + std::to_string(address));
    } else if (!IsSystemVariable(name) && address < workEnd && last >= Device.OrgRam) {
        ReportError(1, "Variable " + name + " lies on the compiler's work variables: address " +
                           std::to_string(address) + ", the first free address is " + std::to_string(workEnd));
    } else if (rule.kind == KindDfVariable && last > LastRamAddress()) {
        ReportError(1, "RAM exhausted: variable " + name + " needs address " + std::to_string(last) +
                           ", the last RAM address " + RamLimitSource() + " is " + std::to_string(LastRamAddress()));
    } else if (const int64_t outside = rule.kind == KindDfVariable ? ByteOutsideRam(address, last) : -1; outside >= 0) {
        ReportError(1, "Variable " + name + " lies outside the RAM of the " + Device.DeviceName + " (" +
                           RamRunsText() + "): address " + std::to_string(outside));
    } else if (rule.kind == KindAdfVariable && Device.AccessSfrEnd > 0 && last > Device.AccessSfrEnd) {
        ReportError(1, "Variable " + name + " lies outside data memory: address " + std::to_string(last) +
                           " is past " + std::to_string(Device.AccessSfrEnd));
    } else if (rule.kind == KindAdfVariable) {
        CheckAbsolutePlace(name, static_cast<uint32_t>(address), size);
    }
}

// A variable whose name, or the name of one of its bytes, the assembler
// or the compiler keeps for itself would be read as something else in the
// assembly source: it is refused here, at its line. It is still entered,
// so that its uses add no errors of their own. A system variable declared
// again is the compiler's own name: its place and type decide. A statement
// keyword is refused so too: a statement that starts with it would be that
// statement (`XTAL_ACTUAL = 515` would set the clock, a line `REMARK = 1`
// would be a comment), and on the right of `=` it has no value.
void CheckAssemblerName(const std::string& name, std::span<const BytePart> parts) {
    if (IsSystemVariable(name)) return;
    std::string clash = AssemblerNameClash(name);
    for (const BytePart& part : parts)
        if (clash.empty()) clash = AssemblerNameClash(name + part.suffix);
    if (clash.empty() && (FindStatementAction(name) || KeywordCode(name) >= 0))
        clash = "the statement keyword " + name;
    if (!clash.empty()) ReportError(1, "Variable " + name + " clashes with " + clash);
}

void DeclareBlockVariable(const std::string& name, int64_t address, const TypeKeyword& t, const BlockRule& rule) {
    if (!NameFitsSlot(name)) return;
    const std::span<const BytePart> parts = PartsOf(t.type);
    CheckAssemblerName(name, parts);
    CheckPlace(name, address, static_cast<uint32_t>(parts.size() + 1), rule);
    const uint32_t saved = Symbols.NextRamAddress;
    Symbols.NextRamAddress = static_cast<uint32_t>(address);
    if (EnterBlockSymbol(name, name, t.type, rule.kind)) {
        for (const BytePart& part : parts) {
            ++Symbols.NextRamAddress;
            if (!EnterBlockSymbol(name, name + part.suffix, part.type, rule.kind)) break;
        }
    }
    Symbols.NextRamAddress = saved;
}

// One line `name, offset, type`, nothing missing and nothing but a comment
// after it (its statement ends at `end`): each fault is an error at the
// line, which declares nothing. False when a comma is missing: the block
// ends there.
bool ReadBlockLine(const BlockRule& rule, uint32_t end) {
    GetName();
    const std::string name = Line.TokenText;
    const uint32_t errors = Driver.ErrorCount;
    if (!IsPlainName(name)) {
        ReportError(1, "Invalid variable name " + name + ": a name is letters, digits and _, not starting with a digit");
        return true;
    }
    // A terminator in other letters ends no block and declares nothing.
    if (name == rule.terminator && IsStatementEnd(PeekChar())) return true;
    const char* const form = " missing: a block line reads name, offset, type";
    if (PeekChar() != ',') {
        if (!NextItemOrEnd()) return false;
        ReportError(1, "Offset and type of " + name + form);
        return true;
    }
    NextItemOrEnd();
    GetName();
    const std::string offset = Line.TokenText;
    if (offset.empty()) {
        ReportError(1, "Offset of " + name + form);
        return true;
    }
    const int64_t address = OffsetValue(name, offset) + rule.base;
    if (Driver.ErrorCount != errors) return true;
    if (SameBank(static_cast<uint32_t>(address), Device.OrgRam)) Driver.RelativeBranchMode = 0;
    const bool typeFollows = PeekChar() == ',';
    if (!NextItemOrEnd()) return false;
    if (typeFollows) GetName();
    if (!typeFollows || Line.TokenText.empty()) {
        ReportError(1, "Type of " + name + form);
        return true;
    }
    const TypeKeyword* t = FindTypeWord(Line.TokenText);
    if (!t) ReportError(1, "Type " + Line.TokenText + " of " + name + " unknown: BYTE, WORD, DWORD or FLOAT");
    // A comment may follow; a further item or statement would be lost.
    if (PeekChar() != 0 || !OnlyCommentFrom(end))
        ReportError(1, "Unexpected text after the type of " + name + ": " +
                           Trim(LineTextBetween(Line.LinePos, Line.TextLen)));
    if (t && Driver.ErrorCount == errors) DeclareBlockVariable(name, address, *t, rule);
    return true;
}

// Whether the terminator follows the block statement, as the block's loop
// finds it: without it the rest of the program would be read as block
// lines, each a fault of its own, where the one fault is the missing end.
// A terminator in lower case counts: the loop stops there and refuses it.
bool TerminatorFollows(const BlockRule& rule) {
    for (uint32_t i = Driver.SourceLineIndex + 1; i < Driver.SourceLineCount; ++i) {
        const std::string text = Trim(Driver.SourceLines[i]);
        if (UpperCase(TrimRight(text.substr(0, text.find_first_of(":';")))) == rule.terminator) return true;
    }
    return false;
}

// The block's lines up to its terminator, as written: `edf` does not end
// the block, and would be read as a variable line; it is refused at its
// line. Pass 3 enters the variables, pass 4 walks past them. A line with a
// missing comma ends the block; the pass loop compiles it as a statement.
void CompileBlock(const BlockRule& rule) {
    const int32_t blockLine = Line.LineNumber;
    RefuseTextAfterBlockWord(Stmt.StatementKeyword);
    const bool ends = TerminatorFollows(rule);
    bool stopped = false;
    for (++Driver.SourceLineIndex; !stopped && Driver.SourceLineIndex < Driver.SourceLineCount;
         ++Driver.SourceLineIndex) {
        if (!FetchLine()) continue;
        const StatementParts parts = ReadStatementParts(0);
        // A comment line; `REMARK, 4, BYTE` is a variable line, refused for
        // its name.
        const bool remark = parts.IsComment() && Line.At(parts.operandsAt) != ',';
        if (parts.labels.empty() && (parts.Empty() || remark)) continue;
        const std::string text = LineTextBetween(parts.wordAt, parts.operandsEnd);
        if (text != rule.terminator && UpperCase(text) == rule.terminator)
            ReportError(1, text + " does not end the block: block ends are written in upper case (" +
                               rule.terminator + ")");
        Line.LinePos = parts.wordAt;
        LimitReadingTo(parts.operandsEnd);
        stopped = UpperCase(text) == rule.terminator ||
                  (Driver.PassNumber != 4 && ends && !ReadBlockLine(rule, parts.end));
        ReadWholeLine();
        if (stopped) break;
    }
    // The pass loop's own step brings it to the line where the block
    // stopped and compiles that line; nothing of it is compiled here.
    --Driver.SourceLineIndex;
    Line.LinePos = Line.LineLen;
    // Without its end the block would take in the rest of the program.
    if (!stopped) {
        Line.LineNumber = blockLine;
        ReportError(1, std::string(rule.terminator) + " missing");
    }
}

}  // namespace

void DeclareVariable(uint8_t type, const std::string& name) {
    const CurrentOperandRecord saved = CurrentOperand;
    if (NameFitsSlot(name) && !LookupVariable(0, name)) {
        EnterVariable(name, type);
        for (const BytePart& part : PartsOf(type)) EnterVariable(name + part.suffix, part.type);
    }
    CurrentOperand.OperandType = saved.OperandType;
    CurrentOperand.OperandAttr = saved.OperandAttr;
    CurrentOperand.OperandSymAddress = saved.OperandSymAddress;
    CurrentOperand.OperandText = saved.OperandText;
    CurrentOperand.OperandName = saved.OperandName;
}

void DeclareByteVariable(const std::string& name) { DeclareVariable(TypeByte, name); }

void CompileVariableBlock() { CompileBlock(kVariableBlock); }

void CompileAbsoluteBlock() { CompileBlock(kAbsoluteBlock); }
