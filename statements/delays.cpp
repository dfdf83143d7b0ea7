#include "statements/delays.h"

#include "asmout/byte_moves.h"
#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/float_moves.h"
#include "asmout/placeholders.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/literals.h"
#include "driver/operand_resolver.h"
#include "driver/program_facts.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "library/routine_flags.h"

#include <algorithm>

namespace {

// What sets the two statements apart: the routine, its two entries and the
// system variable that takes the count.
struct DelayRoutine {
    const char* statement;
    Routine flag;
    const char* entry8;   // count in W
    const char* entry16;  // count in <count>H:W
    const char* count;
    const char* tooLarge;
};

const DelayRoutine kDelayUs{"DELAYUS", QMDLYUS, "QMDLYUS", "QMDLYUS16", "QM_SV0", "delayus value must be < 65536"};
const DelayRoutine kDelayMs{"DELAYMS", QMDLYMS, "QMDLYMS", "QMDLYMS16", "QM_SV1", "delayms value must be < 65536"};

// A literal's value; a real literal counts by its whole part.
uint32_t ConstantCount() {
    if (CurrentOperand.OperandType == TypeFloatConst)
        return static_cast<uint32_t>(FloatLiteralBytes(CurrentOperand.OperandText));
    return ParseNumber(CurrentOperand.OperandText);
}

void CallWithConstant(const DelayRoutine& delay, uint32_t count) {
    LibraryNeeded[delay.flag] = 1;
    if (count <= 255) {
        LoadW(std::to_string(count));
        CallRoutine(delay.entry8);
        return;
    }
    LoadW(std::to_string(count >> 8));
    StoreW(ByteName(delay.count, 1));
    LoadW(std::to_string(count & 255));
    CallRoutine(delay.entry16);
}

// The one operand, read and resolved into CurrentOperand; false, after
// the error, when it is missing, unknown, of a kind that counts nothing (a
// bit, a label, a string) or followed by more text: each would wait for no
// time in a program reported as compiled.
bool ReadDelayCount(const DelayRoutine& delay) {
    const uint32_t errors = Driver.ErrorCount;
    GetDottedName();
    const std::string written = Line.TokenText;
    const std::string needs = std::string(delay.statement) + " takes a number or a BYTE, WORD, DWORD or FLOAT variable";
    if (written.empty()) {
        ReportError(1, needs);
        return false;
    }
    CurrentOperand.OperandType = TypeNone;
    ResolveOperand(1, written);
    if (Driver.ErrorCount != errors) return false;
    switch (CurrentOperand.OperandType) {
    case TypeIntConst:
    case TypeFloatConst:
    case TypeByte:
    case TypeWord:
    case TypeDword:
    case TypeFloat: break;
    default:
        ReportError(1, needs + ", not the " + (CurrentOperand.OperandType == TypeBit     ? "bit "
                                               : CurrentOperand.OperandType == TypeLabel ? "label "
                                                                                         : "operand ") + written);
        return false;
    }
    return ExpectStatementEnd(std::string(delay.statement) + " " + written);
}

// The call with the operand's count. `inlineLimit` is the largest constant
// compiled inline, or -1 for none.
void CompileDelay(const DelayRoutine& delay, int64_t inlineLimit) {
    if (!ReadDelayCount(delay)) return;
    const std::string& v = CurrentOperand.OperandText;
    switch (CurrentOperand.OperandType) {
    case TypeIntConst:
    case TypeFloatConst: {
        const uint32_t count = ConstantCount();
        // The code is still written: the error stops the compile anyway.
        if (count > 65535) ReportError(1, delay.tooLarge);
        if (count <= 255 && count <= inlineLimit) EmitInlineDelayUs(count);
        else CallWithConstant(delay, count);
        return;
    }
    case TypeByte:
        LibraryNeeded[delay.flag] = 1;
        MoveToW(v);
        CallRoutine(delay.entry8);
        return;
    case TypeWord:
    case TypeDword:  // its low 16 bits
        LibraryNeeded[delay.flag] = 1;
        Move8(ByteName(v, 1), ByteName(delay.count, 1));
        MoveToW(v);
        CallRoutine(delay.entry16);
        return;
    case TypeFloat:
        // Truncated to 16 bits: the high byte in <count>H, the low byte in
        // <count> and in W, as the 16-bit entry takes it.
        LibraryNeeded[delay.flag] = 1;
        MoveFloatTo16(v, delay.count);
        CallRoutine(delay.entry16);
        return;
    }
}

// The library is written once for the whole program: a delay run with the
// watchdog on needs the clearing loops even if the switch goes off later.
void NoteWatchdogAtDelay() {
    if (Program.WatchdogOn) Program.WatchdogOnAtDelay = 1;
}

}  // namespace

uint32_t MaxInlineDelayUs() {
    if (Device.ClockHz == 0) return 256;
    const double limit = 768.0 / (Device.ClockHz * 2.5e-7);
    return static_cast<uint32_t>(std::min(limit, 256.0));
}

void EmitDelayLoop(uint8_t n) {
    LoadW(std::to_string(n));
    AsmDecfsz("WREG", 1);
    AsmBra("$ - 2");
}

void EmitInlineDelayUs(uint32_t us) {
    if (us == 0) return;
    // The cycles to the nearest, halves upward, in integers: in floating
    // point 0.9 × 255 + 0.5 comes out just below 230.
    const auto cycles = static_cast<uint32_t>((uint64_t{Device.ClockHz} * us + 2000000) / 4000000);
    const uint32_t loops = cycles / 3;
    uint32_t rest = cycles % 3;
    if (loops == 0 && rest == 0) rest = 1;  // at least one cycle
    if (loops >= 256) EmitDelayLoop(0);
    else if (loops > 0) EmitDelayLoop(static_cast<uint8_t>(loops));
    for (; rest > 0; --rest) AsmNop();
}

// The setting may hold a negative value, which limits nothing: compared
// unsigned it is above any count.
void CompileDelayUs() {
    NoteWatchdogAtDelay();
    const uint32_t limit = std::min(MaxInlineDelayUs(), static_cast<uint32_t>(Config.InlineDelayUs));
    CompileDelay(kDelayUs, limit);
}

void CompileDelayMs() {
    NoteWatchdogAtDelay();
    LibraryNeeded[QMDLYMS] = 1;
    CompileDelay(kDelayMs, -1);
}
