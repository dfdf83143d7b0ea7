// Block clears and copies, pointer loads and the typed moves between
// variables, constants and memory at FSR0/FSR1.
#include "asmout/asm_state.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "driver/banks.h"
#include "platform/ini_file.h"
#include "statements/address_loaders.h"
#include "statements/counted_loops.h"
#include "statements/memory_opcodes.h"
#include "statements/mnemonic_operands.h"
#include "statements/operand_readers.h"

namespace {

void ClearPostIncrement(int bytes) {
    for (int k = 0; k < bytes; ++k) AsmClrf("POSTINC0");
}

// Byte k of a constant read as a 32-bit number, in decimal.
std::string ConstantByte(const std::string& constant, int k) {
    int64_t value;
    if (!TryStrToInt64(constant, value)) value = 0;
    return std::to_string((static_cast<uint64_t>(value) >> (8 * k)) & 0xFF);
}

}  // namespace

void ClearVar_R16(const std::string& count) { RepeatStepVar16(BlockStep::Clear, count); }

void ClearVar_C08(const std::string& count) { RepeatStepConst8(BlockStep::Clear, count); }

void ClearVar_C16(const std::string& count) { RepeatStepConst16(BlockStep::Clear, count); }

// The FSR number and a numeric address are fields of the lfsr instruction,
// which the assembler would cut.
void LoadEA(const std::string& fsr, const std::string& address) {
    if (!IntegerFieldHolds("LOAD#EA", "FSR", fsr, 2) || !FsrAddressHolds("LOAD#EA", address)) return;
    NoteFsrLoadOf(address);
    AsmLfsr(fsr, AssemblerLiteral(address));
}

// Into FSR0L the high byte goes through the byte name FSR0LH.
void LoadAddr(const std::string& destination, const std::string& source) { Move16(source, destination); }

void MoveVariableToPointer(const std::string& variable, int sourceBytes, int destinationBytes) {
    if (destinationBytes == 1) {
        Move8(variable, "INDF0");
        return;
    }
    for (int k = 0; k < sourceBytes; ++k) Move8(ByteName(variable, k), "POSTINC0");
    ClearPostIncrement(destinationBytes - sourceBytes);
}

// A one-byte constant is written as passed; a wider one byte by byte. It
// must fit its width, signed or unsigned.
void MoveConstantToPointer(const std::string& constant, int sourceBytes, int destinationBytes) {
    const int bits = 8 * sourceBytes;
    if (!ConstantOperand(constant, -(int64_t{1} << (bits - 1)), (int64_t{1} << bits) - 1, kConstantKind)) return;
    if (destinationBytes == 1) {
        MoveConst8(constant, "INDF0");
        return;
    }
    for (int k = 0; k < sourceBytes; ++k)
        MoveConst8(sourceBytes == 1 ? constant : ConstantByte(constant, k), "POSTINC0");
    ClearPostIncrement(destinationBytes - sourceBytes);
}

void MovePointerToVariable(const std::string& variable, int sourceBytes, int destinationBytes) {
    if (sourceBytes == 1) {
        Move8("INDF1", variable);
    } else {
        for (int k = 0; k < sourceBytes; ++k) Move8("POSTINC1", ByteName(variable, k));
    }
    for (int k = sourceBytes; k < destinationBytes; ++k) AsmClrf(ByteName(variable, k));
}

void MovePointerToPointer(int sourceBytes, int destinationBytes) {
    for (int k = 0; k < sourceBytes; ++k) Move8("POSTINC1", "POSTINC0");
    ClearPostIncrement(destinationBytes - sourceBytes);
}

void MoveII_C08(const std::string& count) { RepeatStepConst8(BlockStep::CopyRam, count); }

void MoveII_C16(const std::string& count) { RepeatStepConst16(BlockStep::CopyRam, count); }

void MoveII_R16(const std::string& count) { RepeatStepVar16(BlockStep::CopyRam, count); }
