#include "statements/declarations.h"

#include "driver/symbols.h"

const char* const kSystemVariableNames[25] = {
    "QM_SV0", "QM_SV0H", "QM_SV0HH", "QM_SV0HHH", "QM_SV1",   "QM_SV1H",   "QM_SV2",
    "QM_SV2H", "QM_SV2HH", "QM_SV2HHH", "QM_SV3",   "QM_SV3H",   "QM_SV3HH", "QM_SV3HHH",
    "QM_SV4", "QM_SV4H",  "QM_SV5",    "QM_SV5H",  "QM_SV5HH",  "QM_SV5HHH", "QM_SV6",
    "QM_SV6H", "QM_SV6HH", "QM_SV6HHH", "QM_SV7",
};

bool IsSystemVariable(const std::string& name) {
    if (name.empty() || name[0] != 'Q') return false;
    for (const char* known : kSystemVariableNames)
        if (name == known) return true;
    return false;
}

namespace {

struct BytePart {
    const char* suffix;
    uint8_t type;
};

// The byte parts entered after a multi-byte variable: the third byte of a
// four-byte variable is a WORD, the others are BYTEs.
const BytePart kWordParts[] = {{"H", TypeByte}};
const BytePart kFourByteParts[] = {{"H", TypeByte}, {"HH", TypeWord}, {"HHH", TypeByte}};

void EnterVariable(const std::string& name, uint8_t type) {
    CurrentOperand.OperandText = name;
    CurrentOperand.OperandType = type;
    CurrentOperand.OperandAttr = 0;
    AddSymbol(1, name, IsSystemVariable(name) ? KindSystemVariable : KindVariable);
    ++Symbols.NextRamAddress;
}

}  // namespace

void DeclareVariable(uint8_t type, const std::string& name) {
    const CurrentOperandRecord saved = CurrentOperand;
    if (!LookupVariable(0, name)) {
        EnterVariable(name, type);
        if (type == TypeWord) {
            for (const BytePart& part : kWordParts) EnterVariable(name + part.suffix, part.type);
        } else if (type == TypeDword || type == TypeFloat) {
            for (const BytePart& part : kFourByteParts) EnterVariable(name + part.suffix, part.type);
        }
    }
    CurrentOperand.OperandType = saved.OperandType;
    CurrentOperand.OperandAttr = saved.OperandAttr;
    CurrentOperand.OperandSymAddress = saved.OperandSymAddress;
    CurrentOperand.OperandText = saved.OperandText;
    CurrentOperand.OperandName = saved.OperandName;
}

void DeclareByteVariable(const std::string& name) { DeclareVariable(TypeByte, name); }
