/*
 * Packs small test cases into programs for kvc, runs them in the simulator and checks the RAM they
 * leave. RunTargetCases fills one CaseProgram until the free ranges are used up, runs it, and goes
 * on with the remaining cases in a new one. The dump starts at QM_SV0 and is indexed by the
 * addresses given to Declare, so QM_SV0 has to lie at address 0.
 */
#include "support/case_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

// With relative set, the source text gets the offset from kFirstFree, while declared keeps the
// absolute address that the RAM checks compare with.
void CaseProgram::Declare(const std::string& name, const char* type, uint32_t address) {
    declarations += name + ", " + std::to_string(relative ? address - kFirstFree : address) + ", " + type + "\n";
    const std::string kind = type;
    // The range's end is exclusive: a WORD at 100 is kept as {100, 102}. A type other than BYTE or
    // WORD counts as four bytes.
    declared.push_back({address, address + (kind == "BYTE" ? 1 : kind == "WORD" ? 2 : 4)});
}

void CaseProgram::Set(const std::string& name, const char* type, uint32_t address, uint32_t value) {
    Declare(name, type, address);
    Line(name + " = " + std::to_string(value));
}

void CaseProgram::SetFloat(const std::string& name, uint32_t address, const Float4& value) {
    Declare(name, "FLOAT", address);
    // A DWORD over the same address takes the float's raw bits, so no float literal has to be
    // converted.
    Set(name + "D", "DWORD", address, DwordOf(value));
}

// The data follows RETURN, out of the path of execution, and DONE is the label where
// RunCaseProgram stops the simulation.
std::string CaseProgram::Text() const {
    return "DEVICE " + device + "\n" + config + (relative ? "DF\n" : "ADF\n") + declarations +
           (relative ? "EDF\n" : "EADF\n") + "START:\n" + code + "DONE:\nRETURN\n" + data;
}

// An empty result means that the failure has already been reported to the running test.
std::vector<uint8_t> RunCaseProgram(KvcWorkspace& ws, const CaseProgram& program) {
    const CompiledProgram compiled = CompileProgramIn(ws, "cases.imc", {program.Text(), program.companion});
    if (!compiled.Succeeded()) {
        ADD_FAILURE() << compiled.run.stderrText << "\n"
                      << (compiled.resultList.size() > 1 ? compiled.resultList[1] : "");
        return {};
    }
    const SimulationRun run =
        Simulation(compiled.base, program.simulatedAs).RunToDumping("DONE", {"QM_SV0", static_cast<int>(program.ramEnd)});
    if (!run.reachedStop) {
        ADD_FAILURE() << "stopped at pc " << run.pc;
        return {};
    }
    return run.bytes.at("QM_SV0");
}

namespace {

int SizeOf(char letter) { return letter == 'W' ? 2 : letter == 'D' || letter == 'F' ? 4 : 1; }

const char* TypeOf(char letter) {
    switch (letter) {
    case 'W': return "WORD";
    case 'D': return "DWORD";
    case 'F': return "FLOAT";
    default: return "BYTE";
    }
}

std::string HexBytes(const std::vector<uint8_t>& bytes) {
    std::string text;
    char byte[4];
    for (uint8_t b : bytes) {
        std::snprintf(byte, sizeof byte, "%02X ", b);
        text += byte;
    }
    return text;
}

// Hands out the free ranges' addresses in order.
class Allocator {
public:
    explicit Allocator(std::span<const AddressRange> free) : free_(free), at_(free.empty() ? 0 : free[0].first) {}
    bool Take(int bytes, uint32_t& address) {
        // A request that doesn't fit moves on to the next range for good: with {100,104} and
        // {200,210}, two requests for 3 bytes give 100 and 200, and 103 stays unused.
        while (range_ < free_.size() && at_ + bytes > free_[range_].second)
            if (++range_ < free_.size()) at_ = free_[range_].first;
        if (range_ == free_.size()) return false;
        address = at_;
        at_ += bytes;
        return true;
    }

private:
    std::span<const AddressRange> free_;
    size_t range_ = 0;
    uint32_t at_;
};

}  // namespace

void RunTargetCases(const std::vector<TargetCase>& cases, const std::function<void(CaseProgram&)>& pools,
                    std::span<const AddressRange> free, const std::string& settings) {
    KvcWorkspace ws(settings);
    for (size_t next = 0; next < cases.size();) {
        CaseProgram p;
        pools(p);
        struct Placed {
            const TargetCase* c;
            uint32_t target, status;
            std::string statement;
        };
        std::vector<Placed> placed;
        Allocator places(free);
        for (; next < cases.size(); ++next) {
            const TargetCase& c = cases[next];
            const int size = SizeOf(c.result);
            uint32_t target;
            // The extra byte holds the status, right after the result. On a break, next still
            // points at this case, so the next program starts with it.
            if (!places.Take(size + 1, target)) break;
            const uint32_t status = target + size;
            const std::string name = "R" + std::to_string(placed.size());
            const std::string statusName = "G" + std::to_string(placed.size());
            p.Declare(name, TypeOf(c.result), target);
            // Lets a case write TARGETD to reach the float's raw bits.
            if (c.result == 'F') p.Declare(name + "D", "DWORD", target);
            p.Declare(statusName, "BYTE", status);
            auto named = [&](std::string text) {
                for (size_t k; (k = text.find("TARGET")) != std::string::npos;) text.replace(k, 6, name);
                return text;
            };
            if (!c.init.empty()) p.Line(named(c.init));
            // Set after the init line, so that the status saved below comes from the case's own
            // statement.
            p.Line("QM_SV7 = 64");
            p.Line(named(c.statement));
            p.Line(statusName + " = QM_SV7");
            placed.push_back({&c, target, status, named(c.statement)});
        }
        // A case too big for an empty program would otherwise repeat the outer loop forever.
        ASSERT_FALSE(placed.empty()) << "no room for the case " << cases[next].statement;
        const std::vector<uint8_t> ram = RunCaseProgram(ws, p);
        ASSERT_FALSE(ram.empty());
        for (uint32_t at = CaseProgram::kFirstFree; at < CaseProgram::kRamEnd; ++at) {
            const bool covered = std::any_of(p.declared.begin(), p.declared.end(),
                                             [&](const AddressRange& r) { return at >= r.first && at < r.second; });
            // RAM outside the declared ranges must still read zero, so whatever pools places there
            // has to be declared too.
            EXPECT_TRUE(covered || ram[at] == 0) << "a stray write to " << at << " (" << +ram[at] << ")";
        }
        for (const Placed& t : placed) {
            const std::vector<uint8_t> got(ram.begin() + t.target, ram.begin() + t.target + t.c->expected.size());
            EXPECT_EQ(HexBytes(got), HexBytes(t.c->expected)) << t.statement << " at " << t.target;
            EXPECT_EQ(+ram[t.status], +t.c->status) << "QM_SV7 after " << t.statement;
        }
    }
}
