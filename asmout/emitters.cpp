/*
 * Builds PIC18 instruction lines as text and passes them to EmitLine. A register instruction takes
 * one path: stop unless code is being written, find the address, select its bank where the form
 * asks for it, build the operands, then emit through EmitOnRegister. That last step also tells the
 * bank tracking about skips and register writes, so a register line emitted around it would leave
 * the tracking uninformed. Literal and fixed instructions need no bank and go to EmitLine more
 * directly.
 */
#include "asmout/emitters.h"

#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/placeholders.h"
#include "driver/banks.h"
#include "driver/device.h"
#include "driver/errors.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "platform/ini_file.h"

#include <cstdio>

namespace {

// EntryOf indexes the table by the enum's value, so an entry out of place would give an
// instruction another one's mnemonic and shape. The assertion below turns that into a build error.
constexpr bool TableFollowsInstrOrder() {
    for (size_t i = 0; i < std::size(kInstructionTable); ++i)
        if (static_cast<size_t>(kInstructionTable[i].instr) != i) return false;
    return true;
}
static_assert(TableFollowsInstrOrder());

const char* const kIndent = "    ";

// "    mnemonic ": the start of an instruction line, which the writers
// complete in place, so that each line is built in one string.
std::string LineStart(const char* mnemonic) {
    std::string line = kIndent;
    line += mnemonic;
    line += ' ';
    return line;
}

void EmitInstruction(const char* mnemonic, const std::string& operands) {
    std::string line = LineStart(mnemonic);
    line += operands;
    EmitLine(std::move(line));
}

// Depends on the address, not on the name's spelling; a banked register gets no tail at all.
const char* AccessTail(uint32_t address) { return IsAccessAddress(address) ? ",0" : ""; }

// The register operand as RegisterText writes it, appended to `line`.
void AppendRegister(std::string& line, const std::string& name, uint32_t address) {
    if (Config.ShowVar == 1) line += name;
    else line += std::to_string(address);
}

// Instructions that may jump over the next one; EmitOnRegister reports them to NoteSkip, telling
// it whether the operand was banked.
bool IsSkip(Instr instr) {
    switch (instr) {
    case Instr::Btfss:
    case Instr::Btfsc:
    case Instr::Cpfseq:
    case Instr::Cpfsgt:
    case Instr::Cpfslt:
    case Instr::Tstfsz:
    case Instr::Decfsz:
    case Instr::Incfsz:
    case Instr::Infsnz: return true;
    default: return false;
    }
}

// Covers the forms without a destination operand; for byte-oriented ones d decides instead. Mulwf,
// the compares and the bit tests only read their register.
bool WritesRegister(Instr instr) {
    switch (instr) {
    case Instr::Clrf:
    case Instr::Setf:
    case Instr::Movwf:
    case Instr::Bsf:
    case Instr::Bcf:
    case Instr::Btg: return true;
    default: return false;
    }
}

// The start of the line of an emitter on the register `name` at `address`:
// the mnemonic and the register operand, to which the writer appends the
// rest of its operands.
std::string RegisterLine(Instr instr, const std::string& name, uint32_t address) {
    std::string line = LineStart(EntryOf(instr).mnemonic);
    AppendRegister(line, name, address);
    return line;
}

// The one instruction line of an emitter on the register at `address`;
// `writes` when it writes the register (a write into BSR changes the bank).
void EmitOnRegister(Instr instr, std::string&& line, uint32_t address, bool writes) {
    EmitLine(std::move(line));
    if (IsSkip(instr)) NoteSkip(!IsAccessAddress(address));
    if (writes) NoteRegisterWritten(address);
}

}  // namespace

std::string RegisterText(const std::string& name, uint32_t address) {
    return Config.ShowVar == 1 ? name : std::to_string(address);
}

void EmitByteOriented(Instr instr, const std::string& name, int32_t d) {
    // Tested before AddressOf, so that no name is looked up when nothing will be written.
    if (!WritesCode()) return;
    EmitByteOrientedAt(instr, name, AddressOf(name), d);
}

void EmitByteOrientedAt(Instr instr, const std::string& name, uint32_t address, int32_t d) {
    if (!WritesCode()) return;
    // Must precede the instruction's own line, because selecting a bank may itself emit one.
    SelectBankForAddress(address);
    std::string line = RegisterLine(instr, name, address);
    // Any nonzero d means the register is the destination: d = 1 on an access-bank register ends
    // in ",1,0", d = 0 in ",0,0".
    line += d != 0 ? ",1" : ",0";
    line += AccessTail(address);
    EmitOnRegister(instr, std::move(line), address, d != 0);
}

void EmitSingleOperand(Instr instr, const std::string& name) {
    if (!WritesCode()) return;
    EmitSingleOperandAt(instr, name, AddressOf(name));
}

void EmitSingleOperandAt(Instr instr, const std::string& name, uint32_t address) {
    if (!WritesCode()) return;
    // W stored into W: nothing to do.
    if (instr == Instr::Movwf && address == Device.WregAddress) return;
    // Comes after the WREG test, so a dropped movwf causes no bank selection either.
    SelectBankForAddress(address);
    const bool compare = EntryOf(instr).shape == OperandShape::CompareSkip;
    std::string line = RegisterLine(instr, name, address);
    if (!compare) line += AccessTail(address);
    EmitOnRegister(instr, std::move(line), address, WritesRegister(instr));
}

void EmitBit(Instr instr, const std::string& name, uint8_t bit, bool bankFirst) {
    if (!WritesCode()) return;
    const uint32_t address = AddressOf(name);
    if (bankFirst) SelectBankForAddress(address);
    std::string line = RegisterLine(instr, name, address);
    line += ',';
    line += std::to_string(bit);
    line += AccessTail(address);
    EmitOnRegister(instr, std::move(line), address, WritesRegister(instr));
}

void EmitLiteral(Instr instr, const std::string& text) {
    if (!WritesCode()) return;
    EmitInstruction(EntryOf(instr).mnemonic, text);
}

// Text that is no plain number, or that contains a parenthesis, passes unjudged. Of the numbers,
// -255 and 255 pass, while -256 and 300 are reported.
bool CheckLiteralByte(const std::string& mnemonic, const std::string& text) {
    int64_t value;
    if (text.find('(') != std::string::npos || !TryStrToInt64(text, value) || (value >= -255 && value <= 255))
        return true;
    ReportError(1, mnemonic + " value exceeds byte");
    return false;
}

namespace {

void MovlwOf(const std::string& text, bool checked) {
    if (!WritesCode()) return;
    if (checked) CheckLiteralByte("MOVLW", text);
    int64_t value;
    // Expressions cannot be reduced to a byte here, so they stay as text even with the hex setting
    // on.
    if (Config.HexMovlw == 0 || text.find('(') != std::string::npos || !TryStrToInt64(text, value)) {
        EmitInstruction("movlw", text);
        return;
    }
    char hex[8];
    // The mask keeps two digits for any value: 300 is 0x12C and gives 0x2C, -1 gives 0xFF.
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(value) & 0xFF);
    EmitInstruction("movlw", hex);
}

}  // namespace

void AsmMovlw(const std::string& text) { MovlwOf(text, false); }

void AsmMovlwWritten(const std::string& text) { MovlwOf(text, true); }

void AsmClrw() {
    if (!WritesCode()) return;
    EmitInstruction("clrf", RegisterText("WREG", Device.WregAddress) + ",0");
}

void AsmNop() { EmitLine("    nop"); }

void AsmClrwdt() { EmitLine("    clrwdt"); }

void AsmRetfie(int32_t fast) { EmitLine(fast > 0 ? "    retfie 1" : "    retfie"); }

void AsmReturn() {
    if (!WritesCode()) return;
    // Has to come before the return, since nothing after that instruction would run.
    ResetBank();
    EmitLine("    return 0");
}

void AsmLfsr(const std::string& fsr, const std::string& value) { EmitInstruction("lfsr", fsr + "," + value); }

void AsmTblrd(const std::string& mode) { EmitInstruction("tblrd", mode); }

// The branch tests the Z flag that decf has just set, so nothing may come between the two. With d
// = 0 the decremented value goes to W and the register keeps its count.
void AsmDecfBnz(const std::string& name, const std::string& label, int32_t d) {
    AsmDecf(name, d);
    AsmBnz(label);
}
