// Every form the assembly output writes goes into one program: each
// instruction of the table on access and banked registers, the STATUS
// shorthands, the bank and MOVFF lines, every placeholder and bit-jump form,
// and every typed move between every pair of kinds. The program must
// assemble with the real assembler with no error and no warning beyond the
// two kvc accepts, its encodings must be those of the PIC18
// instruction set, and the bank checker must find nothing in its listing.
#include "asmout/asm_state.h"
#include "asmout/bank_rules.h"
#include "asmout/bit_moves.h"
#include "asmout/byte_moves.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/float_moves.h"
#include "asmout/movff_rules.h"
#include "asmout/placeholders.h"
#include "driver/errors.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "support/bank_checker.h"
#include "support/codegen_fixture.h"
#include "support/listed_code.h"
#include "support/run_program.h"
#include "support/simulator.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace emitted_forms_assemble_test {

namespace {

// One variable of each kind in the access bank and in banks 1 and 2.
struct Place {
    const char* byte;
    const char* word;
    const char* dword;
    const char* real;
};
const Place kAccess{"VAB", "VAW", "VAD", "VAF"};
const Place kBank1{"VB1", "VW1", "VD1", "VF1"};
const Place kBank2{"VB2", "VW2", "VD2", "VF2"};

void DeclarePlace(const Place& place, uint32_t base) {
    DeclareAt(TypeByte, place.byte, base);
    DeclareAt(TypeWord, place.word, base + 2);
    DeclareAt(TypeDword, place.dword, base + 4);
    DeclareAt(TypeFloat, place.real, base + 8);
}

// A label as the label writer writes it: the default bank after it.
void Label(const std::string& name) {
    EmitLine(name);
    ResetBank();
}

int labelCounter = 0;
std::string NewLabel() { return "FORM" + std::to_string(++labelCounter); }

bool Skips(Instr instr) {
    switch (instr) {
    case Instr::Decfsz: case Instr::Incfsz: case Instr::Infsnz: case Instr::Tstfsz: case Instr::Cpfseq:
    case Instr::Cpfsgt: case Instr::Cpfslt: case Instr::Btfss: case Instr::Btfsc: return true;
    default: return false;
    }
}

// A skip is followed by a nop, so that no movlb is ever the skipped line.
void EmitInstructionForms() {
    for (const InstructionEntry& entry : kInstructionTable) {
        for (const char* name : {kAccess.byte, kBank1.byte, kBank2.byte, "STATUS"}) {
            switch (entry.shape) {
            case OperandShape::ByteOriented:
                for (int d : {0, 1}) {
                    EmitByteOriented(entry.instr, name, d);
                    if (Skips(entry.instr)) AsmNop();
                }
                break;
            case OperandShape::SingleOperand:
            case OperandShape::CompareSkip: EmitSingleOperand(entry.instr, name); break;
            case OperandShape::Bit:
                EmitBit(entry.instr, name, 3, true);
                if (Skips(entry.instr)) AsmNop();
                SelectBankFor(name);
                EmitBit(entry.instr, name, 6, false);
                break;
            case OperandShape::Literal:
                if (entry.instr != Instr::Retlw) EmitLiteral(entry.instr, std::string(name) == "STATUS" ? "255" : "5");
                break;
            }
            if (Skips(entry.instr)) AsmNop();
        }
    }
    for (auto emit : {AsmClrc, AsmSetc, AsmClrdc, AsmSetdc, AsmClrz, AsmSetz, AsmSkpc, AsmSkpnc, AsmSkpdc, AsmSkpndc,
                      AsmSkpz, AsmSkpnz}) {
        emit();
        AsmNop();
    }
    AsmMovlw("-1");
    AsmMovlw("HIGH SUBR");
    AsmClrw();
    AsmNop();
    AsmClrwdt();
    AsmLfsr("2", "300");
    AsmTblrd("*+");
    AsmTblrd("*");
    const std::string loop = NewLabel();
    AsmDecfBnz(kBank2.byte, loop, 1);
    Label(loop);
}

void EmitBankAndMoveForms() {
    AsmMovlb(1);
    SetBankFor(kBank2.byte);
    AsmBanksel(kBank1.byte);
    AsmClrf(kBank1.byte);
    ResetBank();
    ForceResetBank();
    AsmMovff(kAccess.byte, kBank2.byte, "");
    AsmMovff(kBank1.byte, kBank2.byte, " ; with a tail");
    AsmMovff(kBank1.byte, "TOSL", "");
    AsmMovff(kBank2.byte, "PCL", "");  // a computed jump: the code goes on at a label
    Label(NewLabel());
}

void EmitPlaceholderForms() {
    for (auto write : {AsmBra, AsmBz, AsmBnz, AsmBov, AsmBnov, AsmBn, AsmBnn, AsmBc, AsmBnc, AsmGoto, RequestGoto,
                       GotoLabel, ResetBankAndGoto}) {
        const std::string target = NewLabel();
        write(target);
        Label(target);
    }
    AsmBra("$ + 2");
    for (auto call : {AsmRcall, RequestCall, CallRoutine, ResetBankAndCall}) call("SUBR");
    CallRoutine("QM_DIV_U_32X32");  // a runtime routine that this program does not hold
    AsmList();
    for (int tgoto : {0, 1}) {
        Config.QmTgoto = tgoto;
        for (const char* reg : {"STATUS", kAccess.byte, kBank1.byte}) {
            for (uint8_t sense : {0, 1}) {
                const std::string target = NewLabel();
                BitJump(sense, reg, 5, target);
                Label(target);
            }
        }
    }
    Config.QmTgoto = 0;
}

// Every typed move between every pair of kinds, for operands in the access
// bank, in one bank and in another.
void EmitTypedMoves(const Place& s, const Place& d) {
    Move8(s.byte, d.byte);
    Move16To8(s.word, d.byte);
    Move32To8(s.dword, d.byte);
    MoveBitTo8(s.byte, 1, d.byte);
    MoveConst8("77", d.byte);
    MoveRealConst8("12.5", d.byte);
    MoveFloatTo8(s.real, d.byte);
    Move8To16(s.byte, d.word);
    Move16(s.word, d.word);
    Move32To16(s.dword, d.word);
    MoveBitTo16(s.byte, 2, d.word);
    MoveConst16("4660", d.word);
    MoveRealConst16("-1000.5", d.word);
    MoveFloatTo16(s.real, d.word);
    Move8To32(s.byte, d.dword);
    Move16To32(s.word, d.dword);
    Move32(s.dword, d.dword);
    MoveBitTo32(s.byte, 3, d.dword);
    MoveConst32("-123456", d.dword);
    MoveRealConst32("123456.75", d.dword);
    MoveFloatTo32(s.real, d.dword);
    Move8ToBit(s.byte, d.byte, 4);
    Move16ToBit(s.word, d.byte, 5);
    Move32ToBit(s.dword, d.byte, 6);
    MoveBitToBit(s.byte, 7, d.byte, 0);
    MoveConstToBit("1", d.byte, 1);
    MoveRealConstToBit("3.0", d.byte, 2);
    MoveFloatToBit(s.real, d.byte, 3);
    Move8ToFloat(s.byte, d.real);
    Move16ToFloat(s.word, d.real);
    Move32ToFloat(s.dword, d.real);
    MoveBitToFloat(s.byte, 4, d.real);
    MoveFloatConst32("-0.15625", d.real);
    MoveFloatConst32("7", d.real);
    MoveFloat(s.real, d.real);
}

void EmitOtherMoves() {
    MoveToW(kBank1.byte);
    Move16ToW(kBank2.word);
    Move32ToW(kAccess.dword);
    LoadW("200");
    MoveWToBit(kBank2.byte, 7);
    MoveWTo16(kBank1.word);
    MoveWTo32(kBank2.dword);
    MoveBitToW(kBank1.byte, 0);
    StoreWAndHigh(kBank1.word, kBank2.word);
    Move24ToTblptr(kBank2.dword);
    MoveRealConst24("70000.5", kBank1.dword);
    MoveFloatConst32ByBytes("2.5", kBank2.real);
    MoveConst16("300", "FSR0L");
    MoveConst8("5", "WREG");
    Move8To16("WREG", kBank2.word);
    LoadSV5(kBank1.real);
    LoadSV6(kBank2.real);
    StoreSV5(kAccess.real);
    LoadFloatConstSV5("1.5");
    LoadFloatConstSV6("-3");
    U8ToFloatSV5(kBank1.byte);
    U16ToFloatSV5(kBank2.word);
    U32ToFloatSV5(kBank1.dword);
    BitToFloatSV5(kBank2.byte, 3);
    U8ToFloatSV6(kBank1.byte);
    U16ToFloatSV6(kBank2.word);
    U32ToFloatSV6(kBank1.dword);
    BitToFloatSV6(kBank2.byte, 3);
    StoreInt32ResultToW();
    StoreInt32ResultTo8(kBank2.byte);
    StoreInt32ResultTo16(kBank1.word);
    StoreInt32ResultTo32(kBank2.dword);
    StoreInt32ResultToBit(kBank1.byte, 5);
    // A folded constant above a byte keeps its text: the assembler warns
    // and keeps the low 8 bits.
    MoveConst8("300", kBank2.byte);
}

void EmitSubroutines() {
    Label("SUBR");
    AsmClrf(kBank2.byte);
    AsmReturn();
    Label("SUBR2");
    AsmRetlw("1");
    Label("SUBR3");
    AsmRetfie(0);
    AsmRetfie(1);
}

TextList EmitEveryForm() {
    PrepareCodegen();
    DeclarePlace(kAccess, 0x030);
    DeclarePlace(kBank1, 0x130);
    DeclarePlace(kBank2, 0x230);
    labelCounter = 0;
    EmitInstructionForms();
    EmitBankAndMoveForms();
    EmitPlaceholderForms();
    for (const auto& [s, d] : {std::pair{kAccess, kBank2}, {kBank1, kBank2}, {kBank2, kBank2}, {kBank2, kAccess},
                               {kAccess, kAccess}})
        EmitTypedMoves(s, d);
    EmitOtherMoves();
    ResetBank();
    const std::string end = NewLabel();
    Label(end);
    AsmBra(end);
    EmitSubroutines();
    return TakeCode();
}

// Assembles through the adapter with warnings on; returns the base path and
// fills `diagnostics` with the error file's lines after its first.
std::string AssembleShowingWarnings(const std::string& source, TextList& diagnostics) {
    const ProgramOutput run = RunProgram(
        {std::string(KVC_BINARY_DIR) + "/mpasmx", "/e+", "/l+", "/x-", "/w1", "/c-", "/m+", "/q", source});
    const std::string base = source.substr(0, source.rfind('.'));
    diagnostics = ReadLines(base + ".ERR");
    if (!diagnostics.empty()) diagnostics.erase(diagnostics.begin());
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    return base;
}

// The warnings kvc accepts: a placeholder's NOP in column 1, and a
// folded constant above a byte whose movlw keeps its text.
bool AcceptedWarning(const std::string& diagnostic, const TextList& source) {
    unsigned number = 0, line = 0;
    char file[256];
    if (std::sscanf(diagnostic.c_str(), "Warning[%u] %255s %u :", &number, file, &line) != 3 || line == 0 ||
        line > source.size())
        return false;
    const std::string& text = source[line - 1];
    return (number == 203 && text.rfind("NOP;", 0) == 0) || (number == 202 && text == "    movlw 300");
}

}  // namespace

TEST(EmittedForms, AssembleWithCorrectEncodingsAndBanks) {
    const TextList code = EmitEveryForm();
    EXPECT_EQ(TakeErrors(), TextList{});
    TempDir dir;
    WriteFile(dir / "forms.asm", ProgramSource(code));
    TextList diagnostics;
    const std::string listing = AssembleShowingWarnings(dir / "forms.asm", diagnostics) + ".LST";
    const TextList source = ReadLines(dir / "forms.asm");
    for (const std::string& diagnostic : diagnostics) EXPECT_TRUE(AcceptedWarning(diagnostic, source)) << diagnostic;

    const ListedProgram program = ReadListedProgram(listing);
    // Encodings from the PIC18 instruction set, with VAB at 0x030 (access)
    // and VB2 at 0x230 (bank 2).
    const std::pair<const char*, std::vector<uint16_t>> encodings[] = {
        {"    andwf VAB,1,0", {0x1630}},          {"    andwf VB2,0", {0x1530}},
        {"    clrf VB2", {0x6B30}},               {"    cpfseq VAB", {0x6230}},
        {"    bsf STATUS,0,0", {0x80D8}},         {"    btfss VB2,3", {0xA730}},
        {"    movlb 2", {0x0102}},                {"    movff VAB,VB2", {0xC030, 0xF230}},
        {"    lfsr 2,300", {0xEE21, 0xF02C}},     {"    movlw -1", {0x0EFF}},
        {"    retfie 1", {0x0011}},               {"    return 0", {0x0012}},
        {"    addlw 255", {0x0FFF}},              {"    retlw 1", {0x0C01}},
        {"NOP;#REQ#_CALL SUBR", {0x0000}},        {"    tblrd *+", {0x0009}},
    };
    for (const auto& [source, words] : encodings) {
        const ListedInstruction* ins = program.WithSource(source);
        ASSERT_NE(ins, nullptr) << source;
        EXPECT_EQ(ins->words, words) << source;
    }

    const std::vector<BankFinding> findings = CheckBanks(listing);
    EXPECT_TRUE(findings.empty()) << DescribeFindings(findings);
}

}  // namespace emitted_forms_assemble_test
