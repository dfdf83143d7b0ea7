// Calls and returns by inline code through kvc, the assembler and gpsim:
// every way to call a subroutine (GOSUB, `@ call`, `@ rcall`, ASM#CALL,
// ASM#RCALL, a call or rcall line in an ASM block) against every way back
// from it (RETURN, ASM#RETURN, ASM#RETLW, `@ return`, `@ retlw`, a return
// in an ASM block). Each subroutine selects a bank of its own before it
// returns; the caller has another selected before the call, and writes
// variables in bank 0, in bank 3 and in the access bank after it. Every
// write must land on its variable and nowhere else, in both branch modes.
#include "support/simulator.h"

#include <gtest/gtest.h>

#include <map>

namespace inline_calls_run_test {

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// `%` stands for the subroutine's label.
const char* const kCalls[] = {
    "GOSUB %", "@ call %", "@ rcall %", "ASM#CALL %", "ASM#RCALL %", "ASM\n call %\nENDASM", "ASM\n rcall %\nENDASM",
};

// The last lines of a subroutine, which counts its calls in COUNT (bank 5)
// and leaves bank 5 selected before a return by inline code.
const char* const kReturns[] = {
    "RETURN", "ASM#RETURN", "ASM#RETLW 7", "@ return", "@ retlw 7", "ASM\n movlb 5\n return\nENDASM",
};

constexpr uint32_t kCountsAt = 0x520;  // COUNT<r>, one byte per way back
constexpr uint32_t kBank0At = 0x80;    // Z<n>, one byte per call
constexpr uint32_t kBank3At = 0x320;   // Y<n>
constexpr uint32_t kBankSelect = 0x3F0;

struct Program {
    std::string text;
    std::map<uint32_t, uint8_t> expected;  // every byte of RAM from 25 on that is not 0
};

// Each call form calls each subroutine; after the call, Z<n>, Y<n> (and
// A<n> in the access bank, in branch mode 0) take n + 1.
Program Build(int branchMode) {
    Program p;
    std::string data = "ADF\nSEL3, " + std::to_string(kBankSelect) + ", BYTE\n";
    std::string df = "DF\n";
    std::string main = "START:\n";
    std::string subs;
    int n = 0;
    for (size_t r = 0; r < std::size(kReturns); ++r) {
        const std::string sub = "SUB" + std::to_string(r), count = "COUNT" + std::to_string(r);
        data += count + ", " + std::to_string(kCountsAt + r) + ", BYTE\n";
        subs += sub + ":\n" + count + " = " + count + " + 1\n" + kReturns[r] + "\n";
        p.expected[kCountsAt + static_cast<uint32_t>(r)] = static_cast<uint8_t>(std::size(kCalls));
        for (const char* call : kCalls) {
            const std::string z = "Z" + std::to_string(n), y = "Y" + std::to_string(n), a = "A" + std::to_string(n);
            const std::string value = std::to_string(n + 1);
            data += z + ", " + std::to_string(kBank0At + n) + ", BYTE\n";
            data += y + ", " + std::to_string(kBank3At + n) + ", BYTE\n";
            main += "SEL3 = 1\n" + Replaced(call, "%", sub) + "\n" + z + " = " + value + "\n" + y + " = " + value + "\n";
            p.expected[kBank0At + n] = p.expected[kBank3At + n] = static_cast<uint8_t>(n + 1);
            if (branchMode == 0) {
                df += a + ", " + std::to_string(n) + ", BYTE\n";
                main += a + " = " + value + "\n";
                p.expected[25 + n] = static_cast<uint8_t>(n + 1);
            }
            ++n;
        }
    }
    p.expected[kBankSelect] = 1;
    p.text = "DEVICE 18F4520\n" + df + "EDF\n" + data + "EADF\n" + main + "DONE:\nEND\n" + subs;
    return p;
}

}  // namespace

TEST(InlineCallsRun, EveryCallAgainstEveryReturn) {
    for (int mode : {1, 0}) {
        SCOPED_TRACE("relative branch mode " + std::to_string(mode));
        const Program p = Build(mode);
        KvcWorkspace ws;
        CompiledProgram compiled = CompileProgramIn(ws, "calls.imc", {p.text});
        ASSERT_TRUE(compiled.Succeeded()) << ReadFile(compiled.base + ".QRE");
        const SimulationRun run = Simulation(compiled.base).RunToDumping("DONE", {"QM_SV0", 0x600});
        ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
        const std::vector<uint8_t>& ram = run.bytes.at("QM_SV0");
        for (uint32_t address = 25; address < 0x600; ++address) {
            const auto want = p.expected.find(address);
            EXPECT_EQ(ram.at(address), want == p.expected.end() ? 0 : want->second) << "RAM at " << address;
        }
    }
}

}  // namespace inline_calls_run_test
