// The table pointer loads and the moves of data from program memory,
// read with tblrd at TBLPTR.
#include "asmout/bank_rules.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "driver/device.h"
#include "driver/errors.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "statements/address_loaders.h"
#include "statements/counted_loops.h"
#include "statements/statement_state.h"
#include "statements/string_opcodes.h"

#include <iterator>

namespace {

// How each kind of non-volatile-memory control (NvmKind 0 to 3) selects
// program memory for table reads: the register cleared first, then the
// line that selects.
struct ProgramMemorySelect {
    const char* control;
    const char* line;
};
const ProgramMemorySelect kProgramMemorySelect[] = {
    {"EECON1", "    bsf EECON1,EEPGD"},
    {"NVMCON1", "    bsf NVMCON1,7"},
    {"NVMCON0", "    bcf TBLPTRU,5,0"},
    {"NVMCON1", "    bcf TBLPTRU,5,0"},
};

void ReadProgramByte() { AsmTblrd("*+"); }

}  // namespace

bool PointTablePointerAt(const std::string& label) {
    if (!IsProgramLabel(label)) return false;
    Stmt.TablePointerLabel.clear();
    if (Config.LargeCodeModel == 1) {
        EmitLoadTablePointer(label);
    } else {
        NoteLabelTakenIn(label, 16);
        EmitLoadRegPair(label, "TBLPTRL");
    }
    return true;
}

void PointTablePointerFrom(const std::string& variable) {
    Stmt.TablePointerLabel.clear();
    if (!HoldsProgramAddress(variable, Config.LargeCodeModel == 1)) return;
    if (Config.LargeCodeModel == 1) Move24ToTblptr(variable);
    else Move16(variable, "TBLPTRL");
}

// The small code model reads the low 64 KB: TBLPTRU is cleared, whatever
// an earlier read (one past 0xFFFF included), a far load or the program
// left in it.
void CodeLoadEA(const std::string& label) {
    if (PointTablePointerAt(label) && Config.LargeCodeModel != 1) AsmClrf("TBLPTRU");
}

void CodeLoadAddr(const std::string& variable) {
    PointTablePointerFrom(variable);
    if (Config.LargeCodeModel != 1) AsmClrf("TBLPTRU");
}

void LoadCodeAddress(const std::string& label, const std::string& target) {
    if (!IsProgramLabel(label) || !HoldsProgramAddress(target, false)) return;
    NoteLabelTakenIn(label, 16);
    EmitLoadRegPair(label, target);
}

void AddressOfLabelR16(const std::string& label, const std::string& target) {
    if (!IsProgramLabel(label)) return;
    NoteLabelTakenIn(label, 16);
    EmitLoadRegPair(label, target);
}

void AddressOfLabelR32(const std::string& label, const std::string& target) {
    if (IsProgramLabel(label)) EmitLoadLongExpr(label, target);
}

void AddressOfLabelR24(const std::string& label) {
    if (!IsProgramLabel(label)) return;
    EmitLoadTablePointer(label);
    Stmt.TablePointerLabel = label;
}

// Without an EEPROM, table reads always reach program memory.
void CodePtr() {
    if (Device.EepromSize == 0 || Device.NvmKind >= std::size(kProgramMemorySelect)) return;
    const ProgramMemorySelect& select = kProgramMemorySelect[Device.NvmKind];
    if (!LookupVariable(1, select.control)) return;
    SelectBankFor(select.control);
    AsmClrf(select.control);
    EmitLine(select.line);
}

void CodeMoveToPointer(int sourceBytes, int destinationBytes) {
    for (int k = 0; k < sourceBytes; ++k) {
        ReadProgramByte();
        AsmMovff("TABLAT", "POSTINC0", "");
    }
    if (destinationBytes == sourceBytes) return;
    // The last zero byte goes through INDF0: FSR0 stays on it.
    for (int k = sourceBytes + 1; k < destinationBytes; ++k) AsmClrf("POSTINC0");
    AsmClrf("INDF0");
}

// A byte is zero-extended by the typed moves, a wider value byte by byte.
void CodeMoveToVariable(const std::string& variable, int sourceBytes, int destinationBytes) {
    if (sourceBytes == 1) {
        ReadProgramByte();
        if (destinationBytes == 1) Move8("TABLAT", variable);
        else if (destinationBytes == 2) Move8To16("TABLAT", variable);
        else Move8To32("TABLAT", variable);
        return;
    }
    for (int k = 0; k < sourceBytes; ++k) {
        ReadProgramByte();
        Move8("TABLAT", ByteName(variable, k));
    }
    for (int k = sourceBytes; k < destinationBytes; ++k) AsmClrf(ByteName(variable, k));
}

void CodeMoveII_C08(const std::string& count) { RepeatStepConst8(BlockStep::CopyProgram, count); }

void CodeMoveII_C16(const std::string& count) { RepeatStepConst16(BlockStep::CopyProgram, count); }

void CodeMoveII_R16(const std::string& count) { RepeatStepVar16(BlockStep::CopyProgram, count); }
