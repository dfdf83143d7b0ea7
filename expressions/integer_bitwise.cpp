// Bitwise AND, OR and XOR: IntAnd, IntOr and IntXor serve IntAnd_<code>,
// IntOr_<code> and IntXor_<code> for the 125 integer codes. The three units
// are one set of shapes over the unit's byte instruction (andwf, iorwf,
// xorwf) and literal instruction (andlw, iorlw, xorlw); they differ where an
// operator has shortcuts of its own (AND clears single bits with bcf, OR
// sets them with bsf), in the forms for bit operands, and in how a dword
// result is filled from narrower operands (AND clears the upper bytes, OR
// and XOR carry over the bytes only one operand has).
#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "driver/banks.h"
#include "driver/port_names.h"
#include "expressions/integer_conventions.h"
#include "expressions/shift_support.h"

namespace {

enum class Unit { And, Or, Xor };

template <Unit U>
void Op(const std::string& name, int32_t d) {
    (U == Unit::And ? AsmAndwf : U == Unit::Or ? AsmIorwf : AsmXorwf)(name, d);
}

template <Unit U>
void Opl(const std::string& text) {
    (U == Unit::And ? AsmAndlw : U == Unit::Or ? AsmIorlw : AsmXorlw)(text);
}

uint32_t K(const std::string& text) { return ConstantValue(text); }
bool IsOdd(const std::string& text) { return (K(text) & 1) != 0; }
// The constant's text masked, in decimal.
std::string Masked(const std::string& text, uint32_t mask) { return Decimal(K(text) & mask); }

// 2^n for n from `from` to `to`, or -1.
int SingleBit(uint32_t value, int from, int to) {
    for (int n = from; n <= to; ++n)
        if (value == (1u << n)) return n;
    return -1;
}

// The building blocks, each leaving its value in W.

// P(X,Y): X op Y.
template <Unit U>
void P(const std::string& x, const std::string& y) {
    MoveToW(x);
    Op<U>(y, ToW);
}

// KP(X): K op X, K's text unchanged.
template <Unit U>
void KP(const std::string& k, const std::string& x) {
    AsmMovlw(k);
    Op<U>(x, ToW);
}

// AB(X,T,b): bit 0 of X when T.b is set, else 0.
void AB(const std::string& x, const OperationOperand& t) {
    MoveToW(x);
    AsmAndlw("1");
    AsmBtfssBanked(t.text, t.bit);
    AsmClrw();
}

// OB(X,T,b): X with bit 0 or-ed or flipped when T.b is set; OBM keeps only
// bit 0 of X.
template <Unit U>
void OB(const std::string& x, const OperationOperand& t, bool bit0Only = false) {
    MoveToW(x);
    if (bit0Only) AsmAndlw("1");
    AsmBtfscBanked(t.text, t.bit);
    Opl<U>("1");
}

// AK(T,b): K&1 when T.b is set, else 0.
void AK(const std::string& k, const OperationOperand& t) {
    AsmMovlw(Masked(k, 1));
    AsmBtfssBanked(t.text, t.bit);
    AsmClrw();
}

// OK(T,b): K with bit 0 or-ed or flipped when T.b is set.
template <Unit U>
void OK(const std::string& k, const OperationOperand& t) {
    AsmMovlw(k);
    AsmBtfscBanked(t.text, t.bit);
    Opl<U>("1");
}

// OTT: the two bits or-ed or xor-ed (their AND is BothBitsSetToW).
template <Unit U>
void OTT(const Operation& op) {
    AsmClrw();
    AsmBtfscBanked(op.left.text, op.left.bit);
    AsmAddlw("1");
    AsmBtfscBanked(op.right.text, op.right.bit);
    Opl<U>("1");
}

// The constant and bit operands of a code, whichever side they stand on.
const std::string& ConstantOf(const Operation& op) { return op.LeftLetter() == 'C' ? op.left.text : op.right.text; }
const OperationOperand& BitOf(const Operation& op) { return op.LeftLetter() == 'T' ? op.left : op.right; }
// The other operand of a code with a constant or a bit.
const std::string& VariableOf(const Operation& op, char letter) {
    return op.LeftLetter() == letter ? op.right.text : op.left.text;
}

// Shapes stored by the result letter (+ B, + T, + W16, + W32).

template <Unit U>
void PLeftRight(const Operation& op) {
    P<U>(op.left.text, op.right.text);
    StoreWResult(op);
}

template <Unit U>
void PRightLeft(const Operation& op) {
    P<U>(op.right.text, op.left.text);
    StoreWResult(op);
}

// KP of the variable operand, the constant on either side.
template <Unit U>
void KPStored(const Operation& op) {
    KP<U>(ConstantOf(op), VariableOf(op, 'C'));
    StoreWResult(op);
}

// AB or OB of the variable operand and the bit, on either side.
template <Unit U>
void BitWithByte(const Operation& op) {
    const std::string& x = VariableOf(op, 'T');
    if (U == Unit::And) AB(x, BitOf(op));
    else OB<U>(x, BitOf(op));
    StoreWResult(op);
}

// Into a bit: AB then the zero test, or OBM then the zero test.
template <Unit U>
void BitWithByteToBit(const Operation& op) {
    const std::string& x = VariableOf(op, 'T');
    if (U == Unit::And) AB(x, BitOf(op));
    else OB<U>(x, BitOf(op), true);
    ZeroTestStore(op.dest.text, op.dest.bit);
}

// AK or OK of the bit and the constant.
template <Unit U>
void BitWithConstant(const Operation& op) {
    if (U == Unit::And) AK(ConstantOf(op), BitOf(op));
    else OK<U>(ConstantOf(op), BitOf(op));
    StoreWResult(op);
}

template <Unit U>
void TwoBits(const Operation& op) {
    if (U == Unit::And) BothBitsSetToW(op);
    else OTT<U>(op);
    StoreWResult(op);
}

// Byte results in place: D op= the other operand when D is `self`.
template <Unit U>
void ByteInPlace(const Operation& op, const std::string& self, const std::string& other, bool selfFirst) {
    const std::string& D = op.dest.text;
    if (SameVariable(D, self)) {
        MoveToW(other);
        Op<U>(self, ToF);
        return;
    }
    P<U>(selfFirst ? self : other, selfFirst ? other : self);
    AsmMovwf(D);
}

// BBB: in place names D, and the right operand is loaded first.
template <Unit U>
void BBB(const Operation& op) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    MoveToW(R);
    if (SameVariable(D, L)) {
        Op<U>(D, ToF);
        return;
    }
    Op<U>(L, ToW);
    AsmMovwf(D);
}

template <Unit U>
void BWB(const Operation& op) { ByteInPlace<U>(op, op.left.text, op.right.text, true); }
template <Unit U>
void WBB(const Operation& op) { ByteInPlace<U>(op, op.right.text, op.left.text, true); }

// A byte and a word into a word, the word (`word`) being D in place. AND
// clears DH; OR and XOR take DH from the word.
template <Unit U>
void ByteWithWord(const Operation& op, const std::string& byte, const std::string& word) {
    const std::string& D = op.dest.text;
    const bool inPlace = SameVariable(D, word);
    if (U == Unit::And) {
        if (!inPlace) {
            P<U>(byte, word);
            MoveWTo16(D);
            return;
        }
        MoveToW(byte);
        Op<U>(D, ToF);
        AsmClrf(ByteName(D, 1));
        return;
    }
    MoveToW(byte);
    if (inPlace) {
        Op<U>(D, ToF);
        return;
    }
    Op<U>(word, ToW);
    AsmMovwf(D);
    Move8(ByteName(word, 1), ByteName(D, 1));
}

template <Unit U>
void BWW(const Operation& op) { ByteWithWord<U>(op, op.left.text, op.right.text); }
template <Unit U>
void WBW(const Operation& op) { ByteWithWord<U>(op, op.right.text, op.left.text); }

// A bit and a word into a word (TWW, WTW).
template <Unit U>
void BitWithWord(const Operation& op) {
    const std::string& word = VariableOf(op, 'T');
    const OperationOperand& bit = BitOf(op);
    const std::string& D = op.dest.text;
    if (U != Unit::And) {
        OB<U>(word, bit);
        AsmMovwf(D);
        Move8(ByteName(word, 1), ByteName(D, 1));
        return;
    }
    AsmClrw();
    AsmBtfscBanked(bit.text, bit.bit);
    AsmMovlw("1");
    if (SameVariable(D, word)) {
        Op<U>(D, ToF);
        AsmClrf(ByteName(D, 1));
        return;
    }
    Op<U>(word, ToW);
    MoveWTo16(D);
}

// Two words into a word: in place on either operand.
template <Unit U>
void WWW(const Operation& op) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    const bool intoLeft = SameVariable(D, L);
    if (intoLeft || SameVariable(D, R)) {
        const std::string& other = intoLeft ? R : L;
        for (int k = 0; k <= 1; ++k) {
            MoveToW(ByteName(other, k));
            Op<U>(ByteName(D, k), ToF);
        }
        return;
    }
    for (int k = 0; k <= 1; ++k) {
        P<U>(ByteName(L, k), ByteName(R, k));
        AsmMovwf(ByteName(D, k));
    }
}

// A constant.

template <Unit U>
void BCA(const Operation& op) {
    if (U != Unit::And) {
        KPStored<U>(op);
        return;
    }
    MoveToW(op.left.text);
    AsmAndlw(op.right.text);
}

// AND byte with constant into a byte: a mask that clears one bit is a bcf.
void AndBCB(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text, &k = op.right.text;
    const uint32_t v = K(k);
    const bool wreg = IsWregName(L);
    if (SameVariable(D, L)) {
        const int cleared = SingleBit(255 - v, 0, 7);
        if (v == 255) return;
        if (v < 255 && cleared >= 0) AsmBcfBanked(L, static_cast<uint8_t>(cleared));
        else if (wreg) AsmAndlw(k);
        else {
            AsmMovlw(k);
            AsmAndwf(L, ToF);
        }
        return;
    }
    if (v == 255) {
        Move8(L, D);
        return;
    }
    if (wreg) AsmAndlw(k);
    else {
        AsmMovlw(k);
        AsmAndwf(L, ToW);
    }
    AsmMovwf(D);
}

// OR byte with constant into a byte: a mask of one bit is a bsf. The WREG
// tests compare texts here.
void OrBCB(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text, &k = op.right.text;
    const int set = SingleBit(K(k), 0, 7);
    if (SameVariable(D, L)) {
        if (K(k) == 0) return;
        if (set >= 0) AsmBsfBanked(D, static_cast<uint8_t>(set));
        else if (L == "WREG") AsmIorlw(k);
        else {
            AsmMovlw(k);
            AsmIorwf(L, ToF);
        }
        return;
    }
    if (L == "WREG") {
        AsmIorlw(k);
        AsmMovwf(D);
        return;
    }
    AsmMovlw(k);
    AsmIorwf(L, ToW);
    if (D != "WREG") AsmMovwf(D);
}

void XorBCB(const Operation& op) {
    if (SameVariable(op.dest.text, op.left.text)) {
        AsmMovlw(op.right.text);
        AsmXorwf(op.left.text, ToF);
        return;
    }
    KPStored<Unit::Xor>(op);
}

// CBB: in place on the right operand.
template <Unit U>
void CBB(const Operation& op) {
    if (SameVariable(op.dest.text, op.right.text)) {
        AsmMovlw(op.left.text);
        Op<U>(op.right.text, ToF);
        return;
    }
    KPStored<U>(op);
}

// A byte, word or dword with a constant into a bit (BCT, CBT, WCT, CWT,
// CDT): the bit takes bit 0 of the result, but AND with a one-bit mask 2^n
// is the flag test, in either order and any width: it copies bit n of the
// variable (none lies past its width, and K's bit 0 is then 0). OR sets the
// bit for an odd K; XOR flips it.
template <Unit U>
void ByteWithConstantToBit(const Operation& op) {
    const std::string &k = ConstantOf(op), &x = VariableOf(op, 'C'), &D = op.dest.text;
    const uint8_t bit = op.dest.bit;
    const char letter = op.LeftLetter() == 'C' ? op.RightLetter() : op.LeftLetter();
    const bool word = letter != 'B';
    if (U == Unit::And) {
        const int selected = SingleBit(K(k), 0, 8 * WidthOf(letter) - 1);
        if (op.code == "BCT" && K(k) == 0) {
            MoveConstToBit("0", D, bit);
        } else if (selected >= 0) {
            MoveBitToBit(ByteName(x, selected / 8), static_cast<uint8_t>(selected % 8), D, bit);
        } else {
            AsmMovlw(Masked(k, 1));
            AsmAndwf(x, ToW);
            ZeroTestStore(D, bit);
        }
        return;
    }
    if (!IsOdd(k)) {
        (word ? Move16ToBit : Move8ToBit)(x, D, bit);
    } else if (U == Unit::Or && op.code == "CWT") {
        AsmBsfBanked(D, bit);
    } else {
        MoveToW(x);
        Opl<U>(k);
        StoreWResult(op);
    }
}

// A byte with a constant into a word (BCW, CBW): AND clears DH; OR and XOR
// take DH from K's high byte (not masked: the assembler keeps its low 8
// bits).
template <Unit U>
void ByteWithConstantToWord(const Operation& op) {
    SplitConstBytes(ConstantOf(op));
    AsmMovlw(Asm.ConstLowByteText);
    Op<U>(VariableOf(op, 'C'), ToW);
    if (U == Unit::And) {
        MoveWTo16(op.dest.text);
        return;
    }
    AsmMovwf(op.dest.text);
    MoveConst8(Asm.ConstHighByteText, ByteName(op.dest.text, 1));
}

// A bit with a constant into a bit (CTT, TCT).
template <Unit U>
void BitWithConstantToBit(const Operation& op) {
    const OperationOperand& t = BitOf(op);
    const std::string& D = op.dest.text;
    const bool odd = IsOdd(ConstantOf(op));
    const bool copies = U == Unit::And ? odd : !odd;
    if (copies) {
        MoveBitToBit(t.text, t.bit, D, op.dest.bit);
    } else if (U == Unit::And) {
        AsmBcfBanked(D, op.dest.bit);
    } else if (U == Unit::Or) {
        AsmBsfBanked(D, op.dest.bit);
    } else {
        AsmClrw();
        AsmBtfscBanked(t.text, t.bit);
        AsmMovlw("1");
        AsmXorlw("1");
        ZeroTestStore(D, op.dest.bit);
    }
}

// A bit with a constant into a word (CTW, TCW).
template <Unit U>
void BitWithConstantToWord(const Operation& op) {
    if (U == Unit::And) {
        BitWithConstant<U>(op);
        return;
    }
    const OperationOperand& t = BitOf(op);
    SplitConstBytes(ConstantOf(op));
    AsmMovlw(Asm.ConstLowByteText);
    AsmBtfscBanked(t.text, t.bit);
    Opl<U>("1");
    AsmMovwf(op.dest.text);
    MoveConst8(Asm.ConstHighByteText, ByteName(op.dest.text, 1));
}

// A word with a constant into a word, the word `word` updated in place.
template <Unit U>
void WordWithConstant(const Operation& op) {
    const std::string &word = VariableOf(op, 'C'), &D = op.dest.text;
    SplitConstBytes(ConstantOf(op));
    const std::string bytes[2] = {Asm.ConstLowByteText, Asm.ConstHighByteText};
    const bool inPlace = SameVariable(D, word);
    for (int k = 0; k <= 1; ++k) {
        AsmMovlw(bytes[k]);
        Op<U>(ByteName(inPlace ? D : word, k), inPlace ? ToF : ToW);
        if (!inPlace) AsmMovwf(ByteName(D, k));
    }
}

// The word shape with the two bytes masked from K, into D or in place.
template <Unit U>
void WordMasks(const std::string& word, const std::string& D, uint32_t k, bool inPlace) {
    for (int j = 0; j <= 1; ++j) {
        MovlwValue((k >> (8 * j)) & 0xFF);
        Op<U>(ByteName(inPlace ? D : word, j), inPlace ? ToF : ToW);
        if (!inPlace) AsmMovwf(ByteName(D, j));
    }
}

// AND word with constant into a word: masks that clear one bit, or whole
// bytes, become bcf and byte clears.
void AndWCW(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k = K(op.right.text);
    if (!SameVariable(D, L)) {
        if (k == 255) {
            Move8(L, D);
            MoveToW(ByteName(L, 1));
            AsmAndlw("0");
            AsmMovwf(ByteName(D, 1));
        } else if (k == 0xFFFF) {
            Move8(L, D);
            Move8(ByteName(L, 1), ByteName(D, 1));
        } else {
            WordMasks<Unit::And>(L, D, k, false);
        }
        return;
    }
    auto clearHigh = [&] {
        MovlwValue(0);
        AsmAndwf(ByteName(D, 1), ToF);
    };
    const int lowBit = k < 255 ? SingleBit(255 - k, 0, 7) : -1;
    const int wordBit = k < 0xFFFF ? SingleBit(0xFFFF - k, 0, 15) : -1;
    const int highBit = k < 0xFF00 ? SingleBit(0xFF00 - k, 8, 15) : -1;
    if (k == 255) {
        clearHigh();
    } else if (lowBit >= 0) {
        AsmBcfBanked(D, static_cast<uint8_t>(lowBit));
        clearHigh();
    } else if (k == 0xFFFF) {
    } else if (wordBit >= 0) {
        AsmBcfBanked(wordBit < 8 ? D : ByteName(D, 1), static_cast<uint8_t>(wordBit & 7));
    } else if (highBit >= 0) {
        MovlwValue(0);
        AsmAndwf(D, ToF);
        AsmBcfBanked(ByteName(D, 1), static_cast<uint8_t>(highBit - 8));
    } else {
        WordMasks<Unit::And>(L, D, k, true);
    }
}

// OR word with constant into a word: a one-bit mask in place is a bsf.
void OrWCW(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    const uint32_t k = K(op.right.text);
    const bool inPlace = SameVariable(D, L);
    const int set = SingleBit(k, 0, 15);
    if (inPlace && k == 0) return;
    if (inPlace && set >= 0) AsmBsfBanked(set < 8 ? D : ByteName(D, 1), static_cast<uint8_t>(set & 7));
    else WordMasks<Unit::Or>(L, D, k, inPlace);
}

// AND of two bits into a bit: W counts the clear bits, so it is zero exactly
// when both are set; the inverted zero test stores that.
void AndTTT(const Operation& op) {
    const std::string& D = op.dest.text;
    AsmClrw();
    AsmBtfssBanked(op.left.text, op.left.bit);
    AsmAddlw("1");
    AsmBtfssBanked(op.right.text, op.right.bit);
    AsmAddlw("1");
    SelectBankFor(D);
    AsmBtfsc("STATUS", 2);
    AsmBsf(D, op.dest.bit);
    AsmBtfss("STATUS", 2);
    AsmBcf(D, op.dest.bit);
}

template <Unit U>
void OrXorTTT(const Operation& op) {
    OTT<U>(op);
    ZeroTestStore(op.dest.text, op.dest.bit);
}

// XOR of two bits into a bit: D.Db takes L.Lb and is flipped when R.Rb is
// set, changing nothing else, when each skip can reach D without a bank
// switch. In place (D.Db = D.Db ^ X.Xb) D.Db is only flipped when the other
// bit is set: taking L.Lb first would lose the bit D.Db still has to give.
// A port or latch, whose read-back may differ from what was written, and
// any other layout take the W form, which reads both bits first.
void XorTTT(const Operation& op) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    const bool port = IsPortName(D) || IsLatName(D);
    auto isDest = [&](const OperationOperand& x) { return SameVariable(x.text, D) && x.bit == op.dest.bit; };
    if (isDest(op.left) || isDest(op.right)) {
        const OperationOperand& other = isDest(op.left) ? op.right : op.left;
        if (port || !SkipCanGuard(other.text, D)) {
            OrXorTTT<Unit::Xor>(op);
            return;
        }
        AsmBtfscBanked(other.text, other.bit);
        AsmBtgBanked(D, op.dest.bit);
        return;
    }
    const bool reachable = SkipCanGuard(L, D) && SkipCanGuard(R, D);
    const bool direct = !port && (NamesInSameBank(L, R) || NamesInSameBank(L, D));
    if (!direct || !reachable) {
        OrXorTTT<Unit::Xor>(op);
        return;
    }
    AsmBcfBanked(D, op.dest.bit);
    AsmBtfscBanked(L, op.left.bit);
    AsmBsfBanked(D, op.dest.bit);
    MovlwValue(1u << (op.dest.bit & 7));
    SelectBankFor(D);
    AsmBtfscBanked(R, op.right.bit);
    AsmXorwf(D, ToF);
}

// OR of a byte with a bit into a byte: in place only the bit is or-ed in,
// when the bit's skip can guard the iorwf.
void OrBTB(const Operation& op) {
    const std::string &L = op.left.text, &D = op.dest.text;
    if (SameVariable(D, L) && SkipCanGuard(op.right.text, D)) {
        AsmMovlw("1");
        AsmBtfscBanked(op.right.text, op.right.bit);
        AsmIorwf(D, ToF);
        return;
    }
    AsmMovlw("0");
    AsmBtfscBanked(op.right.text, op.right.bit);
    AsmMovlw("1");
    AsmIorwf(L, ToW);
    AsmMovwf(D);
}

// AND of a word's low byte with a constant into a byte.
void AndWCB(const Operation& op) {
    const std::string &L = op.left.text, &k = op.right.text;
    if (K(k) == 255) MoveToW(L);
    else {
        AsmMovlw(Masked(k, 255));
        AsmAndwf(L, ToW);
    }
    AsmMovwf(op.dest.text);
}

// Dword with dword into a dword, byte by byte; the right operand is loaded
// first unless D is it.
template <Unit U>
void DDD(const Operation& op) {
    const std::string &L = op.left.text, &R = op.right.text, &D = op.dest.text;
    const bool intoLeft = SameVariable(D, L);
    const bool inPlace = intoLeft || SameVariable(D, R);
    // The loop only writes instructions: where no code is written it would
    // build twelve byte names for nothing.
    if (!WritesCode()) return;
    for (int k = 0; k <= 3; ++k) {
        MoveToW(ByteName(intoLeft || !inPlace ? R : L, k));
        Op<U>(ByteName(inPlace ? D : L, k), inPlace ? ToF : ToW);
        if (!inPlace) AsmMovwf(ByteName(D, k));
    }
}

template <Unit U>
void Run(const Operation& op);

// Constant with dword into a dword (CDD; DCD swaps into it), K unsigned.
template <Unit U>
void CDD(const Operation& op) {
    const std::string &k = op.left.text, &R = op.right.text, &D = op.dest.text;
    const uint32_t v = K(k);
    if (U == Unit::Or && SameVariable(D, R)) {
        const int set = SingleBit(v, 0, 15);
        if (v == 0) return;
        if (set >= 0) {
            AsmBsfBanked(set < 8 ? D : ByteName(D, 1), static_cast<uint8_t>(set & 7));
            return;
        }
    }
    if (v > 0xFFFF) {
        for (int j = 0; j <= 3; ++j) {
            MovlwValue(ConstantByte(k, j));
            Op<U>(ByteName(R, j), ToW);
            AsmMovwf(ByteName(D, j));
        }
        return;
    }
    if (v > 255) {
        Run<U>(WithCode(op, "CWW"));
    } else {
        KP<U>(k, R);
        if (U == Unit::And) {
            MoveWTo32(D);
            return;
        }
        AsmMovwf(D);
        Move8(ByteName(R, 1), ByteName(D, 1));
    }
    for (int j = 2; j <= 3; ++j) {
        if (U == Unit::And) AsmClrf(ByteName(D, j));
        else Move8(ByteName(R, j), ByteName(D, j));
    }
}

// Into a bit a folded AND with a one-bit constant is the flag test, as at
// run time: set when the other constant has that bit.
template <Unit U>
void FoldBitwise(const Operation& op) {
    const uint32_t l = K(op.left.text), r = K(op.right.text);
    if (U == Unit::And && op.ResultLetter() == 'T' && (SingleBit(l, 0, 31) >= 0 || SingleBit(r, 0, 31) >= 0)) {
        MoveConstToBit((l & r) != 0 ? "1" : "0", op.dest.text, op.dest.bit);
        return;
    }
    FoldConstants(op, [](uint32_t a, uint32_t b) { return U == Unit::And ? a & b : U == Unit::Or ? a | b : a ^ b; });
}

// The cells where AND differs from OR and XOR.
template <Unit U>
constexpr Route AndOr(Route forAnd, Route forOthers) {
    return U == Unit::And ? forAnd : forOthers;
}

// By operand pair; results A, B, T, W, D. A dword result from narrower
// operands: AND zero-extends; OR and XOR take the bytes only one operand
// has (a constant's or a dword's) unchanged.
template <Unit U>
constexpr RouteRow kRoutes[] = {
    {"BB", {Own(PLeftRight<U>), Own(BBB<U>), Own(PLeftRight<U>), Own(PLeftRight<U>), Then(As("BBA"), Tail::W32)}},
    {"BC", {Own(BCA<U>), Own(U == Unit::And ? AndBCB : U == Unit::Or ? OrBCB : XorBCB),
            Own(ByteWithConstantToBit<U>), Own(ByteWithConstantToWord<U>),
            AndOr<U>(Then(As("BCA"), Tail::W32), Then(As("BCW"), Tail::ConstantUpperBytes))}},
    {"BT", {Own(BitWithByte<U>), Own(U == Unit::Or ? OrBTB : BitWithByte<U>),
            Own(U == Unit::And ? BitWithByteToBit<U> : BitWithByte<U>), Own(BitWithByte<U>),
            Then(As("BTA"), Tail::W32)}},
    {"BW", {Own(PLeftRight<U>), Own(BWB<U>), Own(PLeftRight<U>), Own(BWW<U>),
            AndOr<U>(Then(As("BWA"), Tail::W32), Then(As("BWW"), Tail::ClearUpperWord))}},
    {"BD", {As("BWA"), As("BBB"), As("BBT"), As("BWW"),
            AndOr<U>(Then(As("BWA"), Tail::W32), Then(As("BWW"), Tail::DwordUpperBytes))}},
    {"CB", {Own(KPStored<U>), Own(CBB<U>), Own(ByteWithConstantToBit<U>), Own(ByteWithConstantToWord<U>),
            Swapped("BCD")}},
    {"CC", {Own(FoldBitwise<U>), Own(FoldBitwise<U>), Own(FoldBitwise<U>), Own(FoldBitwise<U>),
            Own(FoldBitwise<U>)}},
    {"CT", {Own(BitWithConstant<U>), Own(BitWithConstant<U>), Own(BitWithConstantToBit<U>),
            Own(BitWithConstantToWord<U>),
            AndOr<U>(Then(As("CTA"), Tail::W32), Then(As("CTW"), Tail::ConstantUpperBytes))}},
    {"CW", {Own(KPStored<U>), Own(KPStored<U>), Own(ByteWithConstantToBit<U>), Own(WordWithConstant<U>),
            AndOr<U>(Then(As("CWW"), Tail::ClearUpperWord), Then(As("CWW"), Tail::ConstantUpperBytes))}},
    {"CD", {As("CWA"), As("CWB"), Own(ByteWithConstantToBit<U>), As("CWW"), Own(CDD<U>)}},
    {"TB", {Own(BitWithByte<U>), Own(BitWithByte<U>), Own(BitWithByteToBit<U>), Own(BitWithByte<U>),
            Then(As("TBA"), Tail::W32)}},
    {"TC", {Own(BitWithConstant<U>), Own(BitWithConstant<U>), Own(BitWithConstantToBit<U>),
            Own(BitWithConstantToWord<U>),
            AndOr<U>(Then(As("TCA"), Tail::W32), Then(As("TCW"), Tail::ConstantUpperBytes))}},
    {"TT", {Own(TwoBits<U>), Own(TwoBits<U>),
            Own(U == Unit::And ? AndTTT : U == Unit::Or ? OrXorTTT<Unit::Or> : XorTTT), Own(TwoBits<U>),
            Then(As("TTA"), Tail::W32)}},
    {"TW", {Own(BitWithByte<U>), Own(BitWithByte<U>), Own(BitWithByteToBit<U>), Own(BitWithWord<U>),
            Then(As("TWW"), Tail::ClearUpperWord)}},
    {"TD", {As("TWA"), As("TWB"), As("TWT"), As("TWW"),
            AndOr<U>(Then(As("TWW"), Tail::ClearUpperWord), Then(As("TWW"), Tail::DwordUpperBytes))}},
    {"WB", {Own(PRightLeft<U>), Own(WBB<U>), Own(PRightLeft<U>), Own(WBW<U>), Swapped("BWD")}},
    {"WC", {Own(KPStored<U>), Own(U == Unit::And ? AndWCB : KPStored<U>), Own(ByteWithConstantToBit<U>),
            Own(U == Unit::And ? AndWCW : U == Unit::Or ? OrWCW : WordWithConstant<U>), Swapped("CWD")}},
    {"WT", {Own(BitWithByte<U>), Own(BitWithByte<U>), Own(BitWithByteToBit<U>), Own(BitWithWord<U>),
            Swapped("TWD")}},
    {"WW", {Own(PLeftRight<U>), Own(PLeftRight<U>), Own(PLeftRight<U>), Own(WWW<U>),
            Then(As("WWW"), Tail::ClearUpperWord)}},
    {"WD", {As("WWA"), As("WWB"), As("WWT"), As("WWW"),
            AndOr<U>(Then(As("WWW"), Tail::ClearUpperWord), Then(As("WWW"), Tail::DwordUpperBytes))}},
    {"DB", {Swapped("BDA"), Swapped("BDB"), Swapped("BDT"), Swapped("BDW"), Swapped("BDD")}},
    {"DC", {Swapped("CDA"), Swapped("CDB"), Swapped("CDT"), Swapped("CDW"), Swapped("CDD")}},
    {"DT", {As("WTA"), As("WTB"), As("WTT"), As("WTW"),
            AndOr<U>(Then(As("WTW"), Tail::ClearUpperWord), Then(As("WTW"), Tail::DwordUpperBytes))}},
    {"DW", {Swapped("WDA"), As("WWB"), As("WWT"), As("WWW"), Swapped("WDD")}},
    {"DD", {As("BBA"), As("WWB"), As("WWT"), As("WWW"), Own(DDD<U>)}},
};

template <Unit U>
void Run(const Operation& op) {
    RunRoute(U == Unit::And ? "IntAnd" : U == Unit::Or ? "IntOr" : "IntXor", kRoutes<U>, op);
}

}  // namespace

void IntAnd(const Operation& op) { Run<Unit::And>(op); }
void IntOr(const Operation& op) { Run<Unit::Or>(op); }
void IntXor(const Operation& op) { Run<Unit::Xor>(op); }
