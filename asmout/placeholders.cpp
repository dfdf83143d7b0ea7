/*
 * Turns jumps, calls and bit tests into one-line requests that the listing stage later resolves.
 * The sized jumps and calls differ only in whether ResetBank runs first, while BitJump may first
 * copy the bit somewhere reachable without BSR.
 */
#include "asmout/placeholders.h"

#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "driver/banks.h"
#include "driver/errors.h"
#include "driver/settings.h"
#include "driver/symbols.h"

// RequestCall is the last enumerator, index 12, so 13 prefixes are required; their order is not
// checked.
static_assert(std::size(kPlaceholderPrefixes) == static_cast<size_t>(Placeholder::RequestCall) + 1);

namespace {

const char* const kBitJumpPrefix = "NOP;#REQ#_BJUMP ";

void WriteBitJumpRequest(uint8_t sense, const std::string& reg, uint8_t bit, const std::string& label) {
    // With sense 1, WREG, bit 3 and label L this writes "NOP;#REQ#_BJUMP 1,WREG,3,L"; ReadBitJump
    // accepts no blanks around the commas.
    EmitLine(kBitJumpPrefix + std::to_string(sense) + "," + reg + "," + std::to_string(bit) + "," + label);
}

}  // namespace

void WritePlaceholder(Placeholder kind, const std::string& target) {
    EmitLine(kPlaceholderPrefixes[static_cast<size_t>(kind)] + target);
}

void GotoLabel(const std::string& label) { RequestGoto(label); }

void ResetBankAndGoto(const std::string& label) {
    if (!WritesCode()) return;
    ResetBank();
    RequestGoto(label);
}

void ResetBankAndCall(const std::string& name) {
    if (!WritesCode()) return;
    ResetBank();
    RequestCall(name);
}

void CallRoutine(const std::string& name) { RequestCall(name); }

void BitJump(uint8_t sense, const std::string& reg, int32_t bit, const std::string& label) {
    if (!WritesCode()) return;
    const uint8_t b = static_cast<uint8_t>(bit & 0xFF);
    if (IsAccessAddress(AddressOf(reg))) {
        ResetBank();
        WriteBitJumpRequest(sense, reg, b, label);
    } else if (Config.QmTgoto == 1) {
        // This path overwrites W; the one below keeps W but overwrites OV.
        AsmMovff(reg, "WREG", "");
        // The code at the label expects the default bank, as after every
        // other jump; movlb leaves W alone.
        ResetBank();
        WriteBitJumpRequest(sense, "WREG", b, label);
    } else {
        // OV carries the test across the bank change: set exactly when the
        // bit equals `sense`.
        AsmBcf("STATUS", 3);
        // Must precede the skip, which guards only the single instruction after it.
        SelectBankFor(reg);
        (sense != 0 ? AsmBtfsc : AsmBtfss)(reg, b);
        // For sense 0 and a clear bit, btfss does not skip, so this sets OV and the jump is taken.
        AsmBsf("STATUS", 3);
        ResetBank();
        WriteBitJumpRequest(1, "STATUS", 3, label);
    }
}

void AsmList() { EmitLine(" LIST"); }
