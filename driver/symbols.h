// The compiler's knowledge of names: the symbol arrays (variables,
// registers, system variables), the label table and the current operand.
#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

constexpr int32_t kMaxSymbols = 30000;
constexpr int32_t kMaxLabels = 20000;
// The bits of the label filter (LabelFilterBit), a power of two.
constexpr size_t kLabelFilterBits = 8192;
// A name the program gives has at most 63 characters; the byte names the
// compiler makes of it (X, XH, XHH, XHHH) add up to three.
constexpr size_t kMaxNameLength = 63;
constexpr size_t kMaxByteNameSuffix = 3;

// Type codes of symbols and operands.
enum TypeCode : uint8_t {
    TypeByte = 0,
    TypeWord = 1,
    TypeLabel = 3,
    TypeDword = 4,
    TypeBit = 8,
    TypeIntConst = 11,
    TypeFloatConst = 13,
    TypeResultInW = 12,
    TypeNegConst = 14,
    TypeComplConst = 15,
    TypeIndexed = 20,
    TypeFloat = 22,
    TypeArray = 24,
    TypeString = 25,
    TypeNone = 255,
};

// What entered a symbol.
enum SymbolKind : uint8_t {
    KindEmpty = 0,
    KindRegister = 1,
    KindSystemVariable = 3,
    KindVariable = 4,
    KindEeLabel = 5,
    KindDfVariable = 19,
    KindAdfVariable = 100,
};

struct SymbolRecord {
    std::string SymName;     // the name as declared
    std::string SymAsmName;  // its assembler text
    uint32_t SymAddress = 0;
    uint8_t SymType = 0;
    uint16_t SymAttr = 0;
    uint8_t SymKind = 0;
};

// The symbol arrays hold up to kMaxSymbols and kMaxLabels entries. They grow
// as entries come, so that a small program does not pay for building and
// clearing 50,000 empty slots at every start and pass.
struct SymbolState {
    std::vector<SymbolRecord> Sym;  // every slot a symbol number has used
    int32_t SymbolCount = 0;       // the next free symbol number
    uint32_t NextRamAddress = 0;   // address of the next RAM symbol
    int32_t RamByteCount = 0;      // RAM symbols entered in this pass
    std::vector<std::string> LabelTable;
    int32_t LabelCount = 0;
    // The names in LabelTable, so that a label lookup does not walk it.
    std::unordered_set<std::string> LabelIndex;
    // A bit for each label name, at LabelFilterBit: most names looked up are
    // variables, and a name whose bit is clear is no label without hashing
    // it again for LabelIndex.
    std::bitset<kLabelFilterBits> LabelFilter;
};

extern SymbolState Symbols;

// The record that the operand resolver fills and every handler reads.
struct CurrentOperandRecord {
    uint32_t OperandAddress = 0;
    uint8_t OperandType = 0;
    uint32_t OperandSymAddress = 0;
    int32_t OperandAttr = 0;
    std::string OperandName;
    std::string OperandText;
};

extern CurrentOperandRecord CurrentOperand;

// The system work variables, in the order they are placed from OrgRam.
extern const char* const kSystemVariableNames[25];
// True for exactly the 25 byte names of the system work variables.
bool IsSystemVariable(const std::string& name);

// Enters a RAM variable prepared in CurrentOperand at NextRamAddress, unless
// the name is already a symbol. The caller checks the name as written
// (NameFitsSlot); a byte name may be longer by its suffix.
void AddSymbol(int mode, const std::string& name, uint8_t kind);
// Enters a register at NextRamAddress, without a duplicate test.
void AddRegisterSymbol(const std::string& name, uint8_t kind);
// The address or value of a number text or a symbol name; an unknown name
// gives 0, and is reported unless the statement has failed already.
uint32_t AddressOf(const std::string& name);
// Copies a symbol into CurrentOperand; 0 when it is not declared.
int LookupVariable(int report, const std::string& name);
// False, after an error, for a name longer than kMaxNameLength.
bool NameFitsSlot(const std::string& name);
// The address of a symbol, without reporting a missing one.
bool FindSymbolAddress(const std::string& name, uint32_t& address);
