// String assignment, concatenation and comparison. Each part of a string
// is appended at FSR0, so that the next part continues where it ended; the
// finished string is terminated through INDF0, where a later concatenation
// overwrites the 0.
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "asmout/placeholders.h"
#include "driver/errors.h"
#include "driver/literals.h"
#include "driver/operand_resolver.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "library/routine_flags.h"
#include "statements/address_loaders.h"
#include "statements/string_opcodes.h"

namespace {

// The RAM string at FSR1 up to, not including, its terminator.
void CopyRamString() {
    AsmMovf("POSTINC1", 0);
    AsmBz("$ + 6");
    AsmMovwf("POSTINC0");
    AsmBra("$ - 6");
}

bool LargeModel() { return Config.LargeCodeModel == 1; }

// The program-memory string at TBLPTR, terminator not copied: through the
// full table pointer under the large code model, else below 64 KB.
void LoadProgramString() {
    NoteSmallModelStringRead();
    LibraryNeeded[QM_LOAD_MEMSTR] = 1;
    CallRoutine(LargeModel() ? "QM_LOAD_MEMSTRL" : "QM_LOAD_MEMSTR");
}

void EndString() { AsmClrf("INDF0"); }

// A character constant as the decimal value of its byte: written in any
// integer notation (a one-character string has become its code already),
// as signed or unsigned byte.
std::string CharacterCode(const std::string& k) {
    if (k.empty()) {
        ReportErrorCode(15);
        return "0";
    }
    CurrentOperand.OperandType = TypeNone;
    ResolveOperand(1, k);
    const uint8_t type = CurrentOperand.OperandType;
    if (type != TypeIntConst) {
        // A name that is not declared has been reported already.
        if (type != TypeNone) ReportError(1, "Character constant expected: " + k);
        return "0";
    }
    const int32_t value = static_cast<int32_t>(ParseNumber(CurrentOperand.OperandText));
    if (value < -128 || value > 255) ReportError(1, "Character constant out of range: " + k);
    return Literal.NumberLowText;
}

void AppendConstant(const std::string& k) { MoveConst8(CharacterCode(k), "POSTINC0"); }
void AppendVariable(const std::string& r) { Move8(r, "POSTINC0"); }

// Z set when the character equals W and the RAM string ends after it.
void CompareOneCharacterString() {
    AsmSubwf("POSTINC0", 0);
    AsmBnz("$ + 4");
    AsmMovf("INDF0", 0);
}

}  // namespace

void AssignCS() {
    LoadProgramString();
    EndString();
}

void AssignSS() {
    CopyRamString();
    EndString();
}

void AssignCharCS(const std::string& k) {
    AppendConstant(k);
    EndString();
}

void AssignCharRS(const std::string& r) {
    AppendVariable(r);
    EndString();
}

void ConcatCS() {
    LoadProgramString();
    CopyRamString();
    EndString();
}

void ConcatSC() {
    CopyRamString();
    LoadProgramString();
    EndString();
}

// The second RAM string's address comes from v.
void ConcatSS(const std::string& v) {
    CopyRamString();
    Move16(v, "FSR1L");
    CopyRamString();
    EndString();
}

void ConcatCSCS_EA(const std::string& label) {
    LoadProgramString();
    if (!PointTablePointerAt(label)) return;
    LoadProgramString();
    EndString();
}

void ConcatCSCS_ADDR(const std::string& v) {
    LoadProgramString();
    PointTablePointerFrom(v);
    LoadProgramString();
    EndString();
}

// The SCSC forms and CONCATCHAR#CCS and #CSC leave the string open: FSR0
// stays on the byte after the last one written.
void ConcatSCSC_EA(const std::string& label) {
    LoadProgramString();
    if (!PointTablePointerAt(label)) return;
    LoadProgramString();
}

void ConcatSCSC_ADDR(const std::string& v) {
    LoadProgramString();
    PointTablePointerFrom(v);
    LoadProgramString();
}

void ConcatCharCCS(const std::string& k) {
    AppendConstant(k);
    LoadProgramString();
}

void ConcatCharCSC(const std::string& k) {
    LoadProgramString();
    AppendConstant(k);
}

void ConcatCharCSR(const std::string& r) {
    LoadProgramString();
    AppendVariable(r);
    EndString();
}

void ConcatCharRCS(const std::string& r) {
    AppendVariable(r);
    LoadProgramString();
    EndString();
}

void ConcatCharSC(const std::string& k) {
    CopyRamString();
    AppendConstant(k);
    EndString();
}

void ConcatCharCS(const std::string& k) {
    AppendConstant(k);
    CopyRamString();
    EndString();
}

void ConcatCharCR(const std::string& k, const std::string& r) {
    AppendConstant(k);
    AsmMovff(r, "POSTINC0", "");
    EndString();
}

void ConcatCharRC(const std::string& r, const std::string& k) {
    AppendVariable(r);
    AppendConstant(k);
    EndString();
}

void ConcatCharRR(const std::string& r1, const std::string& r2) {
    AppendVariable(r1);
    AppendVariable(r2);
    EndString();
}

void ConcatCharRS(const std::string& r) {
    AppendVariable(r);
    CopyRamString();
    EndString();
}

void ConcatCharSR(const std::string& r) {
    CopyRamString();
    AppendVariable(r);
    EndString();
}

// Equal characters advance both pointers until both strings end together.
void CompareSS() {
    AsmMovf("POSTINC1", 0);
    AsmSubwf("INDF0", 0);
    AsmBnz("$ + 6");
    AsmTstfsz("POSTINC0");
    AsmBra("$ - 8");
}

// The RAM string at FSR0 against the program-memory string at TBLPTR.
void CompareSSC() {
    NoteSmallModelStringRead();
    LibraryNeeded[QM_PGMRAM_CMP] = 1;
    CallRoutine(LargeModel() ? "QM_PGMRAM_CMPL" : "QM_PGMRAM_CMP");
}

// The program-memory string at TBLPTR against the one at the label, whose
// address the routine takes in PRODH:PRODL and, under the large code
// model, its upper byte in FSR1L.
void CompareCSCS_EA(const std::string& label) {
    if (!IsProgramLabel(label)) return;
    NoteSmallModelStringRead();
    LibraryNeeded[QM_PGMPGM_CMP] = 1;
    if (LargeModel()) EmitLoadUpperByteExpr(label, "FSR1L");
    else NoteLabelTakenIn(label, 16);
    EmitLoadRegPair(label, "PRODL");
    CallRoutine(LargeModel() ? "QM_PGMPGM_CMPL" : "QM_PGMPGM_CMP");
}

void CompareCSCS_ADDR(const std::string& v) {
    NoteSmallModelStringRead();
    LibraryNeeded[QM_PGMPGM_CMP] = 1;
    if (LargeModel()) Move8(ByteName(v, 2), "FSR1L");
    Move16(v, "PRODL");
    CallRoutine(LargeModel() ? "QM_PGMPGM_CMPL" : "QM_PGMPGM_CMP");
}

void CompareCharSC(const std::string& k) {
    AsmMovlw(CharacterCode(k));
    CompareOneCharacterString();
}

void CompareCharSR(const std::string& r) {
    AsmMovf(r, 0);
    CompareOneCharacterString();
}

// Program memory: only the first character is compared; TBLPTR stays.
void CompareCharSCC(const std::string& k) {
    AsmTblrd("*");
    LoadW(CharacterCode(k));
    AsmSubwf("TABLAT", 0);
}

void CompareCharSCR(const std::string& r) {
    AsmTblrd("*");
    MoveToW(r);
    AsmSubwf("TABLAT", 0);
}

void EqualStr(const std::string& label) { BitJump(1, "STATUS", 2, label); }
void NotEqualStr(const std::string& label) { BitJump(0, "STATUS", 2, label); }
