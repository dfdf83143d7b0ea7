// What the generators of the signed opcodes share: their local labels, the
// flags of the signed division routines, the ways of filling a byte with
// the sign of another, and the forwarding of forms whose sign plays no
// part to the integer families.
//
// A sign byte is 0 for a value whose top bit is clear and 255 otherwise.
// None of the sign steps touches the carry, so a carry or borrow survives
// them into the addwfc or subwfb of the next byte.
#pragma once
#include "expressions/generators.h"
#include "expressions/signed_maths.h"

#include <cstdint>
#include <functional>
#include <string>

// A local label of the signed shapes: "QM_<kind>_LBL" and LabelCounter,
// the counter advanced before it is used.
std::string NewSignedLabel(char kind);

void NeedDivS8x8();
void NeedDivS16x16();
void NeedSdvd32x32();

// T's upper bytes from the sign of the byte S (TH; TH to THHH) or of the
// word S (THH and THHH, from SH).
void EmitSignExtend8To16(const std::string& S, const std::string& T);
void EmitSignExtend8To32(const std::string& S, const std::string& T);
void EmitSignExtend16To32(const std::string& S, const std::string& T);

// The shapes of one operator share the kind of their labels and the bank
// rule after them (the paths that meet there may hold different banks).
struct SignFamily {
    char labelKind;
    void (*resetBank)();
};
extern const SignFamily kSignedAddition;
extern const SignFamily kSignedSubtraction;
extern const SignFamily kSignedMultiplication;

// W := the sign byte of X.
void SignToW(const std::string& X);
// T := the sign byte of X: clrf T, then setf T when bit 7 of X is set, by
// a skip when X and T share a bank, else by a branch over the setf.
void SignInto(const SignFamily& family, const std::string& X, const std::string& T);
// The same with decf T,F for the setf (T is 255 or 0).
void DecrementInto(const SignFamily& family, const std::string& X, const std::string& T);
// W := the sign byte of X, stored into each target: movlw 0, btfsc X,7,
// movlw 255, movwf T...
void FillWithSign(const std::string& X, std::initializer_list<std::string> targets);
// One byte of a chain: movlw `literal`, T := the sign byte of X, then
// `withCarry` (addwfc, subwfb or subfwb) into T with d = F.
void ChainIntoSign(const SignFamily& family, void (*withCarry)(const std::string&, int32_t), uint32_t literal,
                   const std::string& X, const std::string& T);
// Runs `shape` when bit 7 of X is set: btfss X,7, a branch over the shape
// to the label (one of the family's), the label and the family's bank rule,
// or the default bank always where the two paths arrive in other banks.
void WhenNegative(const SignFamily& family, const std::string& X, const std::string& label,
                  const std::function<void()>& shape);

// ADD#SIGNED_08CV_32, which SUB#SIGNED_08CV_32 takes for the constants
// whose difference leaves 16 bits: A + K, the constant added negated.
void AddByteConstantInto32(const SignedOperands& o);

// A form whose sign plays no part: the integer family's code, with the
// operands' widths as its type letters (B W D, C for a constant).
void ForwardToInteger(Generator family, const SignedOperands& o);

// Byte k (0 = lowest) of a value.
inline uint32_t ByteOf(uint32_t value, int k) { return (value >> (8 * k)) & 0xFF; }
