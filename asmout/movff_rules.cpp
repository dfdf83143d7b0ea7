#include "asmout/movff_rules.h"

#include "asmout/asm_state.h"
#include "asmout/assembler_expressions.h"
#include "asmout/bank_rules.h"
#include "asmout/emitters.h"
#include "asmout/inline_lines.h"
#include "asmout/program_skips.h"
#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/settings.h"
#include "driver/symbols.h"
#include "platform/text_list.h"

namespace {

// Names kept as strings: they are looked up on every move.
const std::string kReturnRegisters[] = {"PCL", "TOSL", "TOSH", "TOSU"};
const std::string kIndirectRegisters[] = {
    "INDF0", "POSTINC0", "POSTDEC0", "PREINC0", "PLUSW0", "INDF1", "POSTINC1", "POSTDEC1",
    "PREINC1", "PLUSW1", "INDF2", "POSTINC2", "POSTDEC2", "PREINC2", "PLUSW2",
};

// A device without one of these registers has no address to match, so it
// is looked up silently instead of being reported on every move.
template <size_t N, typename Match>
bool AnyRegister(const std::string (&names)[N], Match match) {
    for (const std::string& name : names) {
        uint32_t address;
        if (FindSymbolAddress(name, address) && match(address)) return true;
    }
    return false;
}

// The VALUE of the inline-assembly alias NAME=VALUE named `text`, else the
// text itself.
std::string Unaliased(const std::string& text) {
    if (Driver.AsmAliases.empty()) return text;
    const std::string name = UpperCase(text);
    for (const std::string& entry : Driver.AsmAliases) {
        const size_t eq = entry.find('=');
        if (eq != std::string::npos && entry.compare(0, eq, name) == 0)
            return entry.substr(eq + 1);
    }
    return text;
}

struct MovePlan {
    std::string source, destination;  // alias values substituted
    uint32_t a, b;                    // their addresses
};

// An operand read whole, as the assembler reads it (`XW + 1`, `h'340'`,
// `low T3`); one kvc cannot value is reported by its name.
uint32_t MoveAddress(const std::string& operand) {
    uint32_t address;
    // A plain symbol, the commonest operand, is looked up directly.
    if (IsAssemblerSymbol(operand) && FindSymbolAddress(operand, address)) return address;
    return OperandAddress(operand, address) ? address : AddressOf(UpperCase(operand));
}

MovePlan PlanMove(const std::string& src, const std::string& dst) {
    MovePlan plan{Unaliased(src), Unaliased(dst), 0, 0};
    plan.a = MoveAddress(plan.source);
    plan.b = MoveAddress(plan.destination);
    return plan;
}

// Data memory that no register of the device lies at: reading or writing
// it does nothing else.
bool IsPlainRam(uint32_t address) {
    return address < Device.MaxRam && !IsAccessSfr(address) && !IsRegisterAddress(address);
}

// The return registers take their byte through W: two instructions, which
// a skip before them could not guard as one. A move of plain RAM onto
// itself is nothing; a register may act when it is read or written
// (POSTINC0 steps FSR0, PORTB writes its latch), and after a skip the move
// is the instruction the skip guards: those stay. True when the move was
// handled without a move line.
bool HandledWithoutMove(const MovePlan& plan, const char* mnemonic) {
    if (IsPclOrTos(plan.b)) {
        if (AfterSkip()) {
            ReportError(1, std::string(mnemonic) + " to " + plan.destination +
                               " after a skip: it takes two instructions through W, and the skip guards only one");
            return true;
        }
        AsmMovf(plan.source, 0);
        AsmMovwf(plan.destination);
        return true;
    }
    return plan.a == plan.b && IsPlainRam(plan.a) && !AfterSkip();
}

void EmitMove(const char* mnemonic, const std::string& src, const std::string& dst, const MovePlan& plan,
              const std::string& tail) {
    const bool byName = Config.ShowVar == 1;
    // Built in one string: a move is the commonest line of all.
    std::string line = "    ";
    line += mnemonic;
    line += ' ';
    line += byName ? src : std::to_string(plan.a);
    line += ',';
    line += byName ? dst : std::to_string(plan.b);
    line += tail;
    EmitLine(std::move(line));
    NoteRegisterWritten(plan.b);
}

// The extended core may corrupt a movff on an indirect register while BSR
// holds 63 (which an unknown bank may be); the fix moves BSR off that bank
// first.
void ApplyErrataFix(const MovePlan& plan) {
    if (!Device.Is18XvCore || Config.Xv18MovffErrata <= 0) return;
    if (!IsIndirectRegister(plan.a) && !IsIndirectRegister(plan.b)) return;
    if (Config.Xv18MovffErrata == 1) {
        if (Asm.CurrentBank != 63 && Asm.CurrentBank != kUnknownBank) return;
        EmitLine("; MOVFF errata fix");
        ResetBank();
    } else {
        EmitLine("; MOVFF errata fix");
        ForceResetBank();
    }
}

}  // namespace

bool IsPclOrTos(uint32_t address) {
    return AnyRegister(kReturnRegisters, [&](uint32_t r) { return r == address; });
}

bool IsIndirectRegister(uint32_t address) {
    return AnyRegister(kIndirectRegisters, [&](uint32_t r) { return (r & 0xFF) == (address & 0xFF); });
}

bool IsIndirectRegisterAt(uint32_t address) {
    return AnyRegister(kIndirectRegisters, [&](uint32_t r) { return r == address; });
}

void AsmMovff(const std::string& src, const std::string& dst, const std::string& tail) {
    const MovePlan plan = PlanMove(src, dst);
    if (OutsideMovffRange(plan.a, plan.b)) {
        if (Device.Is18XvCore) {
            if (Config.ShowMovffl == 1) EmitLine("; converting MOVFF to MOVFFL");
            AsmMovffl(src, dst, tail);
            return;
        }
        if (Config.CheckMovff == 1) {
            // A multi-byte move asks again for every byte.
            if (!StatementHasFailed()) ReportError(1, "outside MOVFF address range");
            return;
        }
    }
    if (!WritesCode() || HandledWithoutMove(plan, "MOVFF")) return;
    ApplyErrataFix(plan);
    EmitMove("movff", src, dst, plan, tail);
}

bool ProgramMoveReaches(const std::string& src, const std::string& dst) {
    const MovePlan plan = PlanMove(src, dst);
    if (plan.a <= LastDataAddress() && plan.b <= LastDataAddress()) return true;
    ReportError(1, "outside MOVFF address range");
    return false;
}

void AsmMovffl(const std::string& src, const std::string& dst, const std::string& tail) {
    if (!Device.Is18XvCore) {
        ReportError(1, "MOVFFL requires 18XV core");
        return;
    }
    if (!WritesCode()) return;
    const MovePlan plan = PlanMove(src, dst);
    if (HandledWithoutMove(plan, "MOVFFL")) return;
    EmitMove("movffl", src, dst, plan, tail);
}
