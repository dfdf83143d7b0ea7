// Negated FLOAT values: the sign bit (bit 7 of the byte named H) flipped,
// exponent and mantissa kept; into an integer through the truncating
// routine.
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "asmout/float_moves.h"
#include "asmout/placeholders.h"
#include "driver/symbols.h"
#include "expressions/unary_generators.h"
#include "library/routine_catalogue.h"
#include "library/routine_flags.h"

namespace {

void FlipSign(const std::string& floatName) {
    AsmMovlw("128");
    AsmXorwf(ByteName(floatName, 1), 1);
}

// The routine leaves the integer with its low byte in W; the source itself
// is not changed, only its copy in QM_SV5. A DWORD target takes the
// routine that keeps the unsigned values of 2^31 and more.
void TruncateNegated(const std::string& source, Routine routine = QM_FLOAT_SIGN_32) {
    LibraryNeeded[routine] = 1;
    LoadSV5(source);
    FlipSign("QM_SV5");
    CallRoutine(RoutineName(routine));
}

}  // namespace

void NegFloatToInt(const std::string& source, const std::string& target, uint8_t targetType) {
    TruncateNegated(source, targetType == TypeDword ? QM_FLOAT_U32 : QM_FLOAT_SIGN_32);
    switch (targetType) {
    case TypeWord: StoreInt32ResultTo16(target); break;
    case TypeDword: StoreInt32ResultTo32(target); break;
    default: StoreInt32ResultTo8(target); break;
    }
}

void NegFloatToBit(const std::string& source, const std::string& target, uint8_t targetBit) {
    TruncateNegated(source);
    StoreInt32ResultToBit(target, targetBit);
}

// The exponent byte is copied last, after the sign is flipped in the copy.
void NegFloat(const std::string& source, const std::string& target) {
    if (AddressOf(source) != AddressOf(target)) {
        for (int k = 3; k >= 1; --k) Move8(ByteName(source, k), ByteName(target, k));
        FlipSign(target);
        Move8(source, target);
        return;
    }
    FlipSign(target);
}
