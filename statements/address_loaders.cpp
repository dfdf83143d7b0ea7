/*
 * Emits the movlw and movwf pairs that bring an assembler expression into registers or variables
 * byte by byte, and checks the names given for program addresses. The loaders build on LoadByte,
 * which masks one byte out of the expression, so the assembler does the arithmetic. Where a
 * label's address is cut to fewer bits, an entry in Program.NarrowLabels records the label, line
 * and width, because its value is not known here.
 */
#include "statements/address_loaders.h"

#include "asmout/asm_state.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "driver/device.h"
#include "driver/errors.h"
#include "driver/labels.h"
#include "driver/port_names.h"
#include "driver/program_facts.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "driver/symbol_table.h"
#include "driver/symbols.h"
#include "statements/statement_state.h"

namespace {

// The expression of byte 0, 1 or 2 of the value.
std::string ByteExpression(const std::string& expression, int byte) {
    if (byte == 0) return "(" + expression + " & 255)";
    // Byte 2 of TABLE gives ((TABLE >> 16) & 255); the inner brackets keep the shift ahead of the
    // mask.
    return "((" + expression + " >> " + std::to_string(8 * byte) + ") & 255)";
}

// The byte passes through W, so whatever W held is lost.
void LoadByte(const std::string& expression, int byte, const std::string& target) {
    AsmMovlw(ByteExpression(expression, byte));
    AsmMovwf(target);
}

// The register that takes the high byte of a pair: the byte name, unless
// the target is a device register without one; then the register of the
// same name ending in H (TBLPTRL gives TBLPTRH), or the target itself.
std::string HighPartner(const std::string& target) {
    const std::string byteName = ByteName(target, 1);
    // With CreateLh at 1 the byte name is taken without looking at the device's registers.
    if (Config.CreateLh == 1 || !IsDeviceRegister(target) || IsDeviceRegister(byteName)) return byteName;
    std::string partner = target;
    if (partner.back() == 'L') partner.back() = 'H';
    // The partner is returned even after this error, so the caller still emits its load.
    if (!IsDeviceRegister(partner)) ReportError(1, "Invalid reg name");
    return partner;
}

}  // namespace

bool IsProgramLabel(const std::string& name) {
    // A number would go into the load's bits cut short without a word.
    if (!name.empty() && (IsNumberStart(name[0]) || IsPlusOrMinus(name[0]))) {
        ReportError(1, "Program label expected, not a number: " + name);
        return false;
    }
    uint32_t address;
    // Only a name with a RAM address is refused; one that is not found passes, even if no such
    // label exists.
    if (!FindSymbolAddress(name, address)) return true;
    ReportError(1, "Program label expected: " + name);
    return false;
}

bool HoldsProgramAddress(const std::string& variable, bool wide) {
    const int32_t index = SymbolTable.Find(variable);
    if (index < 0) return true;  // a number, or a name the move reports
    const SymbolRecord& s = Symbols.Sym[index];
    // A WORD passes only when `wide` is false; a BYTE variable fails either way.
    if (s.SymKind == KindRegister || s.SymType == TypeDword || (!wide && s.SymType == TypeWord)) return true;
    ReportError(1, Stmt.StatementKeyword + (wide ? " under the large code model needs a DWORD for the 24-bit program address: "
                                  : " needs a WORD or DWORD for the 16-bit program address: ") + variable);
    return false;
}

void NoteLabelTakenIn(const std::string& label, int bits) {
    if (WritesCode()) Program.NarrowLabels.push_back({label, static_cast<int32_t>(Line.LineNumber), bits});
}

void NoteSmallModelStringRead() {
    // An empty TablePointerLabel means there is no label to note.
    if (Config.LargeCodeModel == 1 || Stmt.TablePointerLabel.empty() || !WritesCode()) return;
    Program.NarrowLabels.push_back({Stmt.TablePointerLabel, static_cast<int32_t>(Line.LineNumber), 16, true});
}

void NoteFsrLoadOf(const std::string& operand) {
    const std::string name = UpperCase(Trim(operand));
    // An operand that FindLabel does not know as a label leaves no note.
    if (FindLabel(0, name) == 1) NoteLabelTakenIn(name, Device.Is18XvCore ? 14 : 12);
}

void EmitLoadTablePointer(const std::string& expression) {
    LoadByte(expression, 2, "TBLPTRU");
    LoadByte(expression, 1, "TBLPTRH");
    LoadByte(expression, 0, "TBLPTRL");
}

void EmitLoadUpperByteExpr(const std::string& expression, const std::string& target) {
    LoadByte(expression, 2, target);
}

void EmitLoadByteExpr(const std::string& expression, const std::string& target) {
    LoadByte(expression, 0, target);
}

void EmitLoadRegPair(const std::string& expression, const std::string& target) {
    LoadByte(expression, 1, HighPartner(target));
    LoadByte(expression, 0, target);
}

// The comparison is strict: with 65536 bytes the highest address is 65535, which still fits 16
// bits.
bool LongLoadKeepsUpperByte() { return Config.WorkaroundAddrOfLabel == 1 && Device.MaxRom > 65536; }

void EmitLoadLongExpr(const std::string& label, const std::string& target) {
    AsmClrf(ByteName(target, 3));
    if (LongLoadKeepsUpperByte()) {
        LoadByte(label, 2, ByteName(target, 2));
    } else {
        // Bits 16-23 are dropped on this path, so address 0x12345 would arrive as 0x2345; the note
        // lets that be caught.
        NoteLabelTakenIn(label, 16);
        AsmClrf(ByteName(target, 2));
    }
    LoadByte(label, 1, ByteName(target, 1));
    LoadByte(label, 0, target);
}

void EmitLoadBitExpr(const std::string& expression, const std::string& target, uint8_t bit) {
    // W receives the whole low byte, and MoveWToBit then takes the bit from it.
    AsmMovlw(ByteExpression(expression, 0));
    MoveWToBit(target, bit);
}
