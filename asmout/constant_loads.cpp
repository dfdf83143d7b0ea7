#include "asmout/constant_loads.h"

#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "driver/banks.h"
#include "driver/literals.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "platform/ini_file.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

int64_t IntegerValue64(const std::string& text) {
    int64_t value;
    return TryStrToInt64(text, value) ? value : 0;
}

int32_t IntegerValue32(const std::string& text) {
    int value;
    return TryStrToInt(text, value) ? value : 0;
}

// The length of the decimal real number at the start of `text` (after
// `start`): [sign] digits [. digits] [E [sign] digits], at least one digit
// before the exponent; 0 when there is none.
size_t RealNumberLength(const std::string& text, size_t start) {
    size_t i = start;
    auto digits = [&] {
        size_t n = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++n;
        return n;
    };
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return 0;
    const size_t beforeExponent = i;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (digits() == 0) i = beforeExponent;
    }
    return i - start;
}

double ReadReal(const std::string& text, size_t start, size_t length) {
    const bool negative = text[start] == '-';
    if (text[start] == '-' || text[start] == '+') ++start, --length;
    double value = 0;
    std::from_chars(text.data() + start, text.data() + start + length, value);
    return negative ? -value : value;
}

// Truncated toward zero, then its low 32 bits, so that an unsigned 32-bit
// value keeps its bytes (3000000000.0 loads 0xB2D05E00).
int32_t TruncatedToInt32(double value) {
    const double limit = 9.2e18;  // inside the 64-bit range
    const double t = std::trunc(std::fmax(-limit, std::fmin(limit, value)));
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(t))));
}

// A floating-point literal loaded into an integer: its value truncated
// toward zero, the literal's whole text read (1.2.3 is no 1). False, with
// the error reported, for a malformed literal or one beyond 32 bits.
bool RealConstValue(const std::string& text, int32_t& value) {
    uint32_t bits;
    if (!RealLiteralAsInteger(text, bits)) return false;
    value = static_cast<int32_t>(bits);
    return true;
}

int32_t WholeRealValueAsFloat(const std::string& text) {
    const size_t start = text.find_first_not_of(' ');
    const size_t end = text.find_last_not_of(' ');
    if (start == std::string::npos) return 0;
    const size_t length = RealNumberLength(text, start);
    if (length != end - start + 1) return 0;
    return TruncatedToInt32(static_cast<float>(ReadReal(text, start, length)));
}

// Writes constant bytes by the byte rule; W holds what the last movlw
// loaded, so with `reuse` an equal byte right after it needs no movlw.
class ConstantByteWriter {
public:
    explicit ConstantByteWriter(bool reuse) : reuse_(reuse) {}

    void Write(int64_t value, const std::string& name) {
        if (value == 0 || value == 255) {
            (value == 0 ? AsmClrf : AsmSetf)(name);
            lastMovlw_.reset();
            return;
        }
        if (!(reuse_ && lastMovlw_ == value)) AsmMovlw(std::to_string(value));
        AsmMovwf(name);
        lastMovlw_ = value;
    }

private:
    bool reuse_;
    std::optional<int64_t> lastMovlw_;
};

// The bytes `count`-1 down to 0 of `value` into the byte names of dst.
void WriteBytes(uint32_t value, const std::string& dst, int count) {
    ConstantByteWriter writer(true);
    for (int k = count - 1; k >= 0; --k) writer.Write((value >> (8 * k)) & 0xFF, ByteName(dst, k));
}

// The bytes of the float format, byte 3 (mantissa low) first.
void WriteFloatBytes(const std::string& text, const std::string& dst) {
    FloatLiteralBytes(text);
    ConstantByteWriter writer(true);
    for (int k = 3; k >= 0; --k) writer.Write(Literal.FloatConstBytes[k], ByteName(dst, k));
}

}  // namespace

int FsrNumberAt(uint32_t address) {
    const char* const fsrLow[] = {"FSR0L", "FSR1L", "FSR2L"};
    for (int n = 0; n < 3; ++n) {
        uint32_t fsr;
        if (FindSymbolAddress(fsrLow[n], fsr) && fsr == address) return n;
    }
    return -1;
}

void LoadW(const std::string& text) { AsmMovlw(std::to_string(IntegerValue32(text) & 0xFF)); }

void MoveConst8(const std::string& text, const std::string& dst) {
    if (!WritesCode()) return;
    const int32_t value = IntegerValue32(text) & 0xFF;
    if (value == 0 || value == 255) {
        (value == 0 ? AsmClrf : AsmSetf)(dst);
        return;
    }
    AsmMovlw(text);
    if (IsWregName(dst)) return;
    // movff from W needs no bank switch where movwf would.
    if (Config.MovlwToMovff == 1 && !IsAccessName(dst) && !NameInCurrentBank(dst)) AsmMovff("WREG", dst, "");
    else AsmMovwf(dst);
}

void MoveConst16(const std::string& text, const std::string& dst) {
    if (!WritesCode()) return;
    const uint32_t value = static_cast<uint32_t>(IntegerValue64(text)) & 0xFFFF;
    const int fsr = FsrNumberAt(AddressOf(dst));
    if (fsr >= 0) {
        AsmLfsr(std::to_string(fsr), std::to_string(value));
        return;
    }
    WriteBytes(value, dst, 2);
}

void MoveConst32(const std::string& text, const std::string& dst) {
    if (!WritesCode()) return;
    WriteBytes(static_cast<uint32_t>(IntegerValue64(text)), dst, 4);
}

void MoveRealConst8(const std::string& text, const std::string& dst) {
    int32_t value;
    if (!WritesCode() || !RealConstValue(text, value)) return;
    // The whole value decides; 256 is written as movlw 0.
    if (value == 0 || value == 255) {
        (value == 0 ? AsmClrf : AsmSetf)(dst);
        return;
    }
    AsmMovlw(std::to_string(value & 0xFF));
    AsmMovwf(dst);
}

void MoveRealConst16(const std::string& text, const std::string& dst) {
    int32_t value;
    if (!WritesCode() || !RealConstValue(text, value)) return;
    ConstantByteWriter writer(false);
    writer.Write(value >> 8, ByteName(dst, 1));  // not masked: the assembler keeps the low 8 bits
    writer.Write(value & 0xFF, dst);
}

void MoveRealConst32(const std::string& text, const std::string& dst) {
    int32_t value;
    if (!WritesCode() || !RealConstValue(text, value)) return;
    WriteBytes(static_cast<uint32_t>(value), dst, 4);
}

void MoveRealConst24(const std::string& text, const std::string& dst) {
    if (!WritesCode()) return;
    WriteBytes(static_cast<uint32_t>(WholeRealValueAsFloat(text)), dst, 3);
}

void MoveFloatConst32(const std::string& text, const std::string& dst) {
    if (!WritesCode()) return;
    WriteFloatBytes(text, dst);
}

void MoveFloatConst32ByBytes(const std::string& text, const std::string& dst) {
    if (!WritesCode()) return;
    FloatLiteralBytes(text);
    for (int k = 3; k >= 0; --k) MoveConst8(Literal.FloatConstText[k], ByteName(dst, k));
}

void LoadFloatConstSV5(const std::string& text) { MoveFloatConst32(text, "QM_SV5"); }
void LoadFloatConstSV6(const std::string& text) { MoveFloatConst32(text, "QM_SV6"); }

void MoveConstToBit(const std::string& text, const std::string& dst, uint8_t bit) {
    ((IntegerValue32(text) & 1) == 0 ? AsmBcfBanked : AsmBsfBanked)(dst, bit);
}

void MoveRealConstToBit(const std::string& text, const std::string& dst, uint8_t bit) {
    int32_t value;
    if (RealConstValue(text, value)) ((value & 1) == 0 ? AsmBcfBanked : AsmBsfBanked)(dst, bit);
}
