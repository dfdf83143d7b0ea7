// Instruction emitters: one PIC18 instruction line each, written in pass 4
// only. An emitter chooses how its register operand is written (name, or
// decimal address when show_var is 0), whether the access operand ",0" is
// appended, and whether a movlb must come first.
//
// The instructions are one table (kInstructionTable) of mnemonics and
// operand forms; each named emitter (AsmAddwf, AsmClrf, AsmBtfss, ...) is a
// pointer to the one writer of its form, bound to its table entry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum class Instr : uint8_t {
    // byte-oriented: NAME,d with d 1 (register) or 0 (W)
    Addwf, Addwfc, Andwf, Comf, Decf, Decfsz, Incf, Incfsz, Infsnz, Iorwf,
    Movf, Rlcf, Rlncf, Rrcf, Rrncf, Subfwb, Subwf, Subwfb, Swapf, Xorwf,
    // single operand: NAME
    Clrf, Setf, Mulwf, Tstfsz, Movwf,
    // compare and skip: NAME, never an access operand
    Cpfseq, Cpfsgt, Cpfslt,
    // bit: NAME,b
    Btfss, Btfsc, Bsf, Bcf, Btg,
    // literal: the text as passed
    Addlw, Andlw, Iorlw, Mullw, Retlw, Sublw, Xorlw,
};

enum class OperandShape : uint8_t { ByteOriented, SingleOperand, CompareSkip, Bit, Literal };

struct InstructionEntry {
    Instr instr;
    const char* mnemonic;
    OperandShape shape;
};

// In the order of Instr, so that an Instr indexes it.
inline constexpr InstructionEntry kInstructionTable[] = {
    {Instr::Addwf, "addwf", OperandShape::ByteOriented},
    {Instr::Addwfc, "addwfc", OperandShape::ByteOriented},
    {Instr::Andwf, "andwf", OperandShape::ByteOriented},
    {Instr::Comf, "comf", OperandShape::ByteOriented},
    {Instr::Decf, "decf", OperandShape::ByteOriented},
    {Instr::Decfsz, "decfsz", OperandShape::ByteOriented},
    {Instr::Incf, "incf", OperandShape::ByteOriented},
    {Instr::Incfsz, "incfsz", OperandShape::ByteOriented},
    {Instr::Infsnz, "infsnz", OperandShape::ByteOriented},
    {Instr::Iorwf, "iorwf", OperandShape::ByteOriented},
    {Instr::Movf, "movf", OperandShape::ByteOriented},
    {Instr::Rlcf, "rlcf", OperandShape::ByteOriented},
    {Instr::Rlncf, "rlncf", OperandShape::ByteOriented},
    {Instr::Rrcf, "rrcf", OperandShape::ByteOriented},
    {Instr::Rrncf, "rrncf", OperandShape::ByteOriented},
    {Instr::Subfwb, "subfwb", OperandShape::ByteOriented},
    {Instr::Subwf, "subwf", OperandShape::ByteOriented},
    {Instr::Subwfb, "subwfb", OperandShape::ByteOriented},
    {Instr::Swapf, "swapf", OperandShape::ByteOriented},
    {Instr::Xorwf, "xorwf", OperandShape::ByteOriented},
    {Instr::Clrf, "clrf", OperandShape::SingleOperand},
    {Instr::Setf, "setf", OperandShape::SingleOperand},
    {Instr::Mulwf, "mulwf", OperandShape::SingleOperand},
    {Instr::Tstfsz, "tstfsz", OperandShape::SingleOperand},
    {Instr::Movwf, "movwf", OperandShape::SingleOperand},
    {Instr::Cpfseq, "cpfseq", OperandShape::CompareSkip},
    {Instr::Cpfsgt, "cpfsgt", OperandShape::CompareSkip},
    {Instr::Cpfslt, "cpfslt", OperandShape::CompareSkip},
    {Instr::Btfss, "btfss", OperandShape::Bit},
    {Instr::Btfsc, "btfsc", OperandShape::Bit},
    {Instr::Bsf, "bsf", OperandShape::Bit},
    {Instr::Bcf, "bcf", OperandShape::Bit},
    {Instr::Btg, "btg", OperandShape::Bit},
    {Instr::Addlw, "addlw", OperandShape::Literal},
    {Instr::Andlw, "andlw", OperandShape::Literal},
    {Instr::Iorlw, "iorlw", OperandShape::Literal},
    {Instr::Mullw, "mullw", OperandShape::Literal},
    {Instr::Retlw, "retlw", OperandShape::Literal},
    {Instr::Sublw, "sublw", OperandShape::Literal},
    {Instr::Xorlw, "xorlw", OperandShape::Literal},
};

constexpr const InstructionEntry& EntryOf(Instr instr) { return kInstructionTable[static_cast<size_t>(instr)]; }
constexpr bool HasShape(Instr instr, OperandShape shape) {
    return EntryOf(instr).instr == instr && EntryOf(instr).shape == shape;
}

// A register operand as written: the name as passed, or with show_var 0
// its address in decimal.
std::string RegisterText(const std::string& name, uint32_t address);

// The writers of the operand forms. `bankFirst` selects the register's bank
// before a bit instruction (the "banked" bit emitters).
void EmitByteOriented(Instr instr, const std::string& name, int32_t d);
void EmitSingleOperand(Instr instr, const std::string& name);
// The same for a register whose address the caller has just looked up with
// AddressOf: it is not looked up a second time.
void EmitByteOrientedAt(Instr instr, const std::string& name, uint32_t address, int32_t d);
void EmitSingleOperandAt(Instr instr, const std::string& name, uint32_t address);
void EmitBit(Instr instr, const std::string& name, uint8_t bit, bool bankFirst);
void EmitLiteral(Instr instr, const std::string& text);

template <Instr I>
void ByteOrientedEmitter(const std::string& name, int32_t d) {
    static_assert(HasShape(I, OperandShape::ByteOriented));
    EmitByteOriented(I, name, d);
}
template <Instr I>
void SingleOperandEmitter(const std::string& name) {
    static_assert(HasShape(I, OperandShape::SingleOperand) || HasShape(I, OperandShape::CompareSkip));
    EmitSingleOperand(I, name);
}
template <Instr I, bool BankFirst>
void BitEmitter(const std::string& name, uint8_t bit) {
    static_assert(HasShape(I, OperandShape::Bit));
    EmitBit(I, name, bit, BankFirst);
}
template <Instr I>
void LiteralEmitter(const std::string& text) {
    static_assert(HasShape(I, OperandShape::Literal));
    EmitLiteral(I, text);
}
// A raw bit instruction on STATUS.
template <Instr I, uint8_t Bit>
void StatusBitEmitter() {
    static_assert(HasShape(I, OperandShape::Bit));
    EmitBit(I, "STATUS", Bit, false);
}

// Byte-oriented, (name, d): bank selected first; ",1,0"/",0,0" for an
// access-bank register, ",1"/",0" for a banked one.
inline constexpr auto AsmAddwf = &ByteOrientedEmitter<Instr::Addwf>;
inline constexpr auto AsmAddwfc = &ByteOrientedEmitter<Instr::Addwfc>;
inline constexpr auto AsmAndwf = &ByteOrientedEmitter<Instr::Andwf>;
inline constexpr auto AsmComf = &ByteOrientedEmitter<Instr::Comf>;
inline constexpr auto AsmDecf = &ByteOrientedEmitter<Instr::Decf>;
inline constexpr auto AsmDecfsz = &ByteOrientedEmitter<Instr::Decfsz>;
inline constexpr auto AsmIncf = &ByteOrientedEmitter<Instr::Incf>;
inline constexpr auto AsmIncfsz = &ByteOrientedEmitter<Instr::Incfsz>;
inline constexpr auto AsmInfsnz = &ByteOrientedEmitter<Instr::Infsnz>;
inline constexpr auto AsmIorwf = &ByteOrientedEmitter<Instr::Iorwf>;
// movf is written for WREG too: callers test the Z flag after it.
inline constexpr auto AsmMovf = &ByteOrientedEmitter<Instr::Movf>;
inline constexpr auto AsmRlcf = &ByteOrientedEmitter<Instr::Rlcf>;
inline constexpr auto AsmRlncf = &ByteOrientedEmitter<Instr::Rlncf>;
inline constexpr auto AsmRrcf = &ByteOrientedEmitter<Instr::Rrcf>;
inline constexpr auto AsmRrncf = &ByteOrientedEmitter<Instr::Rrncf>;
inline constexpr auto AsmSubfwb = &ByteOrientedEmitter<Instr::Subfwb>;
inline constexpr auto AsmSubwf = &ByteOrientedEmitter<Instr::Subwf>;
inline constexpr auto AsmSubwfb = &ByteOrientedEmitter<Instr::Subwfb>;
inline constexpr auto AsmSwapf = &ByteOrientedEmitter<Instr::Swapf>;
inline constexpr auto AsmXorwf = &ByteOrientedEmitter<Instr::Xorwf>;
inline void AsmMovfw(const std::string& name) { AsmMovf(name, 0); }

// Single operand, (name): bank selected first; ",0" for an access-bank
// register. movwf writes nothing for WREG itself.
inline constexpr auto AsmClrf = &SingleOperandEmitter<Instr::Clrf>;
inline constexpr auto AsmSetf = &SingleOperandEmitter<Instr::Setf>;
inline constexpr auto AsmMulwf = &SingleOperandEmitter<Instr::Mulwf>;
inline constexpr auto AsmTstfsz = &SingleOperandEmitter<Instr::Tstfsz>;
inline constexpr auto AsmMovwf = &SingleOperandEmitter<Instr::Movwf>;
inline void StoreW(const std::string& name) { AsmMovwf(name); }

// Compare and skip, (name): bank selected first, no access operand.
inline constexpr auto AsmCpfseq = &SingleOperandEmitter<Instr::Cpfseq>;
inline constexpr auto AsmCpfsgt = &SingleOperandEmitter<Instr::Cpfsgt>;
inline constexpr auto AsmCpfslt = &SingleOperandEmitter<Instr::Cpfslt>;

// Bit, (name, b): the raw emitters assume the caller made the register's
// bank current; the banked ones select it first.
inline constexpr auto AsmBtfss = &BitEmitter<Instr::Btfss, false>;
inline constexpr auto AsmBtfsc = &BitEmitter<Instr::Btfsc, false>;
inline constexpr auto AsmBsf = &BitEmitter<Instr::Bsf, false>;
inline constexpr auto AsmBcf = &BitEmitter<Instr::Bcf, false>;
inline constexpr auto AsmBtg = &BitEmitter<Instr::Btg, false>;
inline constexpr auto AsmBtfssBanked = &BitEmitter<Instr::Btfss, true>;
inline constexpr auto AsmBtfscBanked = &BitEmitter<Instr::Btfsc, true>;
inline constexpr auto AsmBsfBanked = &BitEmitter<Instr::Bsf, true>;
inline constexpr auto AsmBcfBanked = &BitEmitter<Instr::Bcf, true>;
inline constexpr auto AsmBtgBanked = &BitEmitter<Instr::Btg, true>;

// STATUS bits 0 (C), 1 (DC) and 2 (Z), by raw bit emitters.
inline constexpr auto AsmClrc = &StatusBitEmitter<Instr::Bcf, 0>;
inline constexpr auto AsmSetc = &StatusBitEmitter<Instr::Bsf, 0>;
inline constexpr auto AsmClrdc = &StatusBitEmitter<Instr::Bcf, 1>;
inline constexpr auto AsmSetdc = &StatusBitEmitter<Instr::Bsf, 1>;
inline constexpr auto AsmClrz = &StatusBitEmitter<Instr::Bcf, 2>;
inline constexpr auto AsmSetz = &StatusBitEmitter<Instr::Bsf, 2>;
inline constexpr auto AsmSkpc = &StatusBitEmitter<Instr::Btfss, 0>;
inline constexpr auto AsmSkpnc = &StatusBitEmitter<Instr::Btfsc, 0>;
inline constexpr auto AsmSkpdc = &StatusBitEmitter<Instr::Btfss, 1>;
inline constexpr auto AsmSkpndc = &StatusBitEmitter<Instr::Btfsc, 1>;
inline constexpr auto AsmSkpz = &StatusBitEmitter<Instr::Btfss, 2>;
inline constexpr auto AsmSkpnz = &StatusBitEmitter<Instr::Btfsc, 2>;

// Literal, (text): the text as passed, no bank selection.
inline constexpr auto AsmAddlw = &LiteralEmitter<Instr::Addlw>;
inline constexpr auto AsmAndlw = &LiteralEmitter<Instr::Andlw>;
inline constexpr auto AsmIorlw = &LiteralEmitter<Instr::Iorlw>;
inline constexpr auto AsmMullw = &LiteralEmitter<Instr::Mullw>;
inline constexpr auto AsmRetlw = &LiteralEmitter<Instr::Retlw>;
inline constexpr auto AsmSublw = &LiteralEmitter<Instr::Sublw>;
inline constexpr auto AsmXorlw = &LiteralEmitter<Instr::Xorlw>;

// movlw of the text; with hex_movlw a number is written as two hex digits
// of its low byte. The generators pass a constant's whole text where only
// its low byte is meant (the assembler keeps the low byte without the
// setting), so the setting changes only how the byte is written.
void AsmMovlw(const std::string& text);
// The same for an operand the program writes itself (ASM#MOVLW): a number
// outside -255..255 is the error "MOVLW value exceeds byte".
void AsmMovlwWritten(const std::string& text);
// A literal the program writes (ASM#ADDLW 300): a number outside -255..255
// is the error "<mnemonic> value exceeds byte", since the assembler keeps
// its low byte with no more than a warning. False after the error.
bool CheckLiteralByte(const std::string& mnemonic, const std::string& text);

void AsmClrw();                  // clrf WREG,0
void AsmNop();
void AsmClrwdt();
void AsmRetfie(int32_t fast);    // "retfie 1" when fast > 0
void AsmReturn();                // the default bank first, then "return 0"
void AsmLfsr(const std::string& fsr, const std::string& value);
void AsmTblrd(const std::string& mode);
// One step of a counted loop: decf, then the NOP;[BNZ#] placeholder.
void AsmDecfBnz(const std::string& name, const std::string& label, int32_t d);
