// The generator behind the random program test (support/random_program.h).
// Its core places the variables and hands out operands; each family of
// statements is a member defined in a file of its own (random_<family>.cpp)
// and a row of the family table in random_program.cpp, so that a new family
// is a new file and one row.
#pragma once
#include "support/random_part.h"
#include "support/random_program.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace random_programs {

struct Var {
    std::string name;
    char type;  // B, W, D or F
    uint32_t address;
};

// A byte an inline instruction works on: its name for inline assembly (a
// variable's byte k is the name followed by k H's), or WREG.
struct SkipByte {
    std::string name;
    uint32_t address = 0;
    bool wreg = false;
    bool access = false;  // in the access bank (WREG too)
    bool Access() const { return wreg || access; }
    uint32_t Bank() const { return address >> 8; }
};

// The one-byte inline instructions a skip guards or a program writes on a
// byte, and what each does.
struct GuardedOpRow {
    const char* mnemonic;
    bool destination;  // written `X,F`
    uint8_t (*effect)(uint8_t);
};
extern const GuardedOpRow kGuardedOps[7];

int WidthOf(char type);
const char* TypeName(char type);

// An operand or destination as written, with what the model makes of it.
struct Choice {
    std::string text;
    ModelOperand model;
    bool whole = false;  // a whole integer variable
};

// A constant must fit the destination: kvc refuses one it would cut.
bool FitsDestination(const ModelOperand& destination, const ModelOperand& constant);
bool IsConstant(const ModelOperand& o);
// What T = L op R does to RAM.
std::function<bool(ModelRam&)> BinaryEffect(const std::string& op, const ModelOperand& target,
                                            const ModelOperand& left, const ModelOperand& right);

// What an IF whose skipped code adds `step` to the marker byte at `marker`
// does to RAM, its relation worked out by `holds` (nothing where the model
// cannot tell).
using RelationModel = std::function<std::optional<bool>(const ModelRam&)>;
std::function<bool(ModelRam&)> MarkedIfEffect(const RelationModel& holds, uint32_t marker, uint32_t step);

// A table or zero-terminated string in program memory
// (random_program_memory.cpp), placed in a CONST block or by an ORG line
// after the code.
struct ProgramDatum {
    std::string label;
    std::vector<uint8_t> bytes;       // as placed: a string's terminator and any pad byte included
    bool isString = false;
    std::optional<uint32_t> address;  // where an ORG line put it
};

// The byte widths of a typed move's two sides, by the name's digits
// (MOVE#RI_0816 moves 1 byte into 2).
struct MoveWidths {
    const char* name;
    int source, destination;
};
extern const MoveWidths kMoveWidths[6];
bool RangesDisjoint(uint32_t a, uint32_t aCount, uint32_t b, uint32_t bCount);

extern const int64_t kConstants[23];
extern const int64_t kNegatives[11];
extern const char* const kRelations[6];
extern const char* const kOperators[10];

class Generator {
public:
    explicit Generator(uint32_t seed) : rng_(seed) {}
    // `largeAtStart`: the settings start the program in the large code model.
    RandomProgram Make(uint32_t seed, int count, bool largeAtStart);

    // The families: each returns one statement and what it does to RAM.
    RandomStatement Binary();
    RandomStatement FoldedTwin();
    RandomStatement Unary();
    RandomStatement Copy();
    RandomStatement ThroughWreg();
    RandomStatement If();
    RandomStatement IfLabelFollows();
    RandomStatement FloatStatement();
    RandomStatement FloatArithmetic();
    RandomStatement SignedArithmetic();
    RandomStatement SignedComparison();
    RandomStatement SignExtension();
    RandomStatement Call();
    RandomStatement LiteralOperation();
    RandomStatement LiteralIf();
    RandomStatement ProgramSkip();
    RandomStatement UnroundedFloat();
    RandomStatement Jumps();
    RandomStatement AddressOfLabel();
    RandomStatement PointerMove();
    RandomStatement PointerBit();
    RandomStatement Toggle();
    RandomStatement StringStatement();
    RandomStatement SignedConversion();
    RandomStatement BitOperand();
    RandomStatement InlineBank();
    RandomStatement CountedLoop();
    RandomStatement InterruptHandler();
    RandomStatement InlineAssembly();
    RandomStatement InlineReading();
    RandomStatement ProgramMemory();
    RandomStatement ProgramMemoryUnswitched();
    RandomStatement IntegerConstantIntoFloat();

private:
    size_t Below(size_t n) { return rng_() % n; }
    bool Chance(int percent) { return static_cast<int>(Below(100)) < percent; }
    uint32_t Place(int width);
    uint32_t PlaceOnce(int width);
    void Declare(const Var& v);
    std::string VariableName(int index, char type);
    void Layout();
    void FirstValues();
    void ConfigBlock();
    void PlaceProgramData();

    Choice Constant(bool negativeAllowed);
    Choice Memory(const Choice* related, bool bitAllowed);
    Choice Operand(const Choice* target, bool bitAllowed, bool negativeAllowed, bool constantAllowed = true);
    Choice Target();
    Choice FloatOperand(bool literalAllowed);
    Choice FloatSide(bool constantAllowed);
    // An IF's relation as written, and whether it holds.
    struct Condition {
        std::string text;
        RelationModel holds;
    };
    Condition DrawCondition();
    RandomStatement RoundedFloatArithmetic(bool round);
    // left op right with a FLOAT operand or destination, an operator drawn.
    RandomStatement FloatOperation(const Choice& left, const Choice& right, bool round);
    // A whole variable of `width` bytes (a FLOAT's DWORD twin included), or
    // none.
    const Choice* WholeVariable(int width);
    // A byte as the # opcodes take it: a BYTE variable, or a byte of a WORD
    // or DWORD by its byte name (XH, XHH, XHHH).
    Choice ByteOperand();
    // The bytes of the integer variables that share no byte with a FLOAT,
    // by their names for inline assembly.
    std::vector<SkipByte> InlineBytes() const;
    // The first address of `bytes` bytes of the part's RAM above the system
    // variables: often a variable's, else anywhere (the access bank, banked
    // RAM, across a bank border).
    uint32_t RamRange(int bytes);
    // Lines that point FSR0 or FSR1 at `address`: an lfsr, or (FSR0) a WORD
    // given the address, by VARPTR where a variable starts there, and
    // copied into the pointer; `effect` gets what those lines write.
    std::vector<std::string> PointAt(int fsr, uint32_t address, std::function<void(ModelRam&)>& effect);
    // A variable or part `width` bytes wide (whole variables only with
    // `whole`); with `related`, one whose bytes overlap it when there is one.
    Choice OfWidth(int width, const Choice* related, bool whole);
    // A signed opcode's operand: a variable of the width, or (width 0) a
    // constant as its decimal text.
    Choice SignedOperand(int width, const Choice* related);
    std::string NewLabel() { return "J" + std::to_string(labels_++); }
    // A marker byte, given to the IFs and jumps: what the code a jump
    // passes over adds to it shows which way the jump went.
    const Var& Marker() { return markers_[Below(markers_.size())]; }
    // The bytes overlap a marker, which the jump families read.
    bool CoversMarker(const ModelOperand& o) const;

    // The program-memory family's parts (random_program_memory.cpp).
    std::vector<std::string> PointTableAt(const ProgramDatum& d, bool large, std::function<void(ModelRam&)>& effect);
    std::vector<std::string> HoldAddress(const ProgramDatum& d, bool large, std::function<void(ModelRam&)>& effect,
                                         ModelOperand& holder);
    const ProgramDatum& AnyString();
    // One of the four below, after `head`.
    RandomStatement ProgramMemoryIn(std::vector<std::string> head, bool large);
    // Each after `head`, the lines that name the code model.
    RandomStatement TableRead(const std::vector<std::string>& head, bool large);
    RandomStatement BlockRead(const std::vector<std::string>& head, bool large);
    RandomStatement ProgramStringWrite(const std::vector<std::string>& head, bool large);
    RandomStatement ProgramStringCompare(const std::vector<std::string>& head, bool large);

    void Add(RandomStatement s, const char* family);
    // The statement's lines as a program writes them too
    // (random_line_forms.cpp): comments of each kind, `:` between two
    // statements, TABs for blanks and labels before a statement, drawn at
    // random; what the lines do is the same.
    void WriteLineForms(std::vector<std::string>& lines);

    std::mt19937 rng_;
    const PartMemory* part_ = nullptr;  // the part compiled for
    bool accessBank_ = true;  // variables may lie in the access bank
    std::array<bool, kModelRamEnd> used_{};
    std::vector<Var> floats_, markers_;
    std::vector<Choice> memory_;  // integer variables, their parts and some of their bits
    ModelRam ram_{};              // the model's state while the program grows
    RandomProgram program_;
    int labels_ = 0;
    std::vector<uint32_t> strings_;  // where string statements wrote, to read again
    std::vector<ProgramDatum> programData_;
    bool largeAtStart_ = false;   // the code model the settings give
    bool modelSwitched_ = false;  // a statement drawn so far has a CODE_MODEL line
};

}  // namespace random_programs
