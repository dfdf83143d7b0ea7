#include "statements/counted_loops.h"

#include "asmout/byte_names.h"
#include "asmout/constant_loads.h"
#include "asmout/emitters.h"
#include "asmout/movff_rules.h"
#include "asmout/placeholders.h"
#include "driver/device.h"
#include "statements/operand_readers.h"

namespace {

// The long move where the extended core needs it: its two extra bytes
// shift every branch over the step.
bool NeedsMovffl(const std::string& src, const std::string& dst) {
    return Device.Is18XvCore && OutsideMovffRangeByName(src, dst);
}

struct StepMove {
    const char* read;  // the table read before the move, or nullptr
    const char* source;
};

StepMove MoveOf(BlockStep step) {
    return step == BlockStep::CopyProgram ? StepMove{"*+", "TABLAT"} : StepMove{nullptr, "POSTINC1"};
}

// The bytes the step takes: 2 per instruction, 4 for movff, 6 for movffl.
int StepBytes(BlockStep step) {
    if (step == BlockStep::Clear) return 2;
    const StepMove move = MoveOf(step);
    return (move.read ? 2 : 0) + (NeedsMovffl(move.source, "POSTINC0") ? 6 : 4);
}

void EmitStep(BlockStep step) {
    if (step == BlockStep::Clear) {
        AsmClrf("POSTINC0");
        return;
    }
    const StepMove move = MoveOf(step);
    if (move.read) AsmTblrd(move.read);
    (NeedsMovffl(move.source, "POSTINC0") ? AsmMovffl : AsmMovff)(move.source, "POSTINC0", "");
}

std::string Ahead(int bytes) { return "$ + " + std::to_string(bytes); }
std::string Back(int bytes) { return "$ - " + std::to_string(bytes); }

// The count is tested before each step, so a count of 0 runs no step; the
// decrement borrows from PRODH through the carry.
void RepeatStep16(BlockStep step) {
    const int body = StepBytes(step);
    AsmMovf("PRODL", 0);
    AsmIorwf("PRODH", 0);
    AsmBtfsc("STATUS", 2);
    AsmBra(Ahead(body + 10));
    EmitStep(step);
    AsmDecf("PRODL", 1);
    AsmMovlw("0");
    AsmSubwfb("PRODH", 1);
    AsmBra(Back(body + 14));
}

void RepeatStepW(BlockStep step) {
    const int body = StepBytes(step);
    EmitStep(step);
    AsmDecfsz("WREG", 1);
    AsmBra(Back(body + 2));
}

}  // namespace

void RepeatStepConst8(BlockStep step, const std::string& count) {
    const std::optional<int64_t> n = ConstantOperand(count, 0, 255, kCountKind);
    if (!n) return;
    LoadW(std::to_string(*n));
    RepeatStepW(step);
}

void RepeatStepConst16(BlockStep step, const std::string& count) {
    const std::optional<int64_t> n = ConstantOperand(count, 0, 65535, kCountKind);
    if (!n) return;
    MoveConst16(std::to_string(*n), "PRODL");
    RepeatStep16(step);
}

void RepeatStepVar16(BlockStep step, const std::string& count) {
    AsmMovff(ByteName(count, 1), "PRODH", "");
    AsmMovff(count, "PRODL", "");
    RepeatStep16(step);
}
