/*
 * Packs small test cases into generated programs, compiles and simulates each program, and
 * compares results from a RAM dump with the expected values. RunCasePrograms calls BuildProgram
 * until the shared index `next` reaches the end of the list; each call moves it past the cases it
 * placed and records their variable names in `placed`. Those names link the two halves: their
 * addresses are looked up in the listing, and the dump is read there.
 */
#include "support/case_programs.h"

#include "support/simulator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

uint32_t SizeOf(const char* type) {
    const std::string t = type;
    return t == "BYTE" ? 1 : t == "WORD" ? 2 : 4;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Stepping over the inserted text keeps it from being searched again; `from` must not be
    // empty, or the loop would not end.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

struct Placed {
    std::string name;
    // Points into the caller's vector, which must stay unchanged until the results are compared.
    const ResultCase* c;
};

// The next cases from `next` on, as many as fit; results alternate between
// bank 0 and banked RAM, where they follow one another across the bank
// boundaries.
std::string BuildProgram(const CaseLayout& layout, const std::vector<ResultCase>& cases, size_t& next,
                         std::vector<Placed>& placed) {
    std::string df = layout.df, adf = layout.adf, code = layout.start;
    uint32_t dfAt = layout.dfFree, adfAt = layout.adfFrom;
    for (size_t count = 0; next < cases.size() && count < layout.casesPerProgram; ++next, ++count) {
        const ResultCase& c = cases[next];
        // The span of RESULT and ALIAS together, from the lower of the two.
        const int below = c.aliasType ? std::max(0, -c.aliasOffset) : 0;
        // For a WORD result with a BYTE alias at offset -1, below is 1, resultEnd 3 and aliasEnd
        // 1: the pair takes 3 bytes and RESULT starts at the second.
        const int resultEnd = below + static_cast<int>(SizeOf(c.type));
        const int aliasEnd = c.aliasType ? below + c.aliasOffset + static_cast<int>(SizeOf(c.aliasType)) : 0;
        const uint32_t size = static_cast<uint32_t>(std::max(resultEnd, aliasEnd));
        const bool dfFits = !layout.banked && dfAt + size <= kDfEnd;
        const bool adfFits = adfAt + size <= layout.adfTo;
        // `next` still names this case, so it becomes the first of the following program.
        if (!dfFits && !adfFits) break;
        // Even counts prefer the DF block and odd ones the ADF block; once one is full, the other
        // takes the case.
        const bool inDf = dfFits && (count % 2 == 0 || !adfFits);
        const std::string name = "RS" + std::to_string(placed.size());
        std::string& block = inDf ? df : adf;
        uint32_t& at = inDf ? dfAt : adfAt;
        block += name + ", " + std::to_string(at + below) + ", " + c.type + "\n";
        if (c.aliasType) block += name + "A, " + std::to_string(at + below + c.aliasOffset) + ", " + c.aliasType + "\n";
        at += size;
        // The pattern is cut to the type's size (a BYTE gets 0xA5, a WORD 0xA5A5), so a result
        // that the case fails to write does not pass as 0. A FLOAT gets no such start value.
        if (std::string(c.type) != "FLOAT")
            code += name + " = " + std::to_string(0xA5A5A5A5u >> (32 - 8 * SizeOf(c.type))) + "\n";
        for (const std::string& line : c.lines)
            code += Replaced(Replaced(line, "RESULT", name), "ALIAS", name + "A") + "\n";
        placed.push_back({name, &c});
    }
    return "DEVICE 18F4520\nDF\n" + df + "EDF\nADF\n" + adf + "EADF\nSTART:\n" + code + "DONE:\nRETURN\n";
}

}  // namespace

void RunCasePrograms(const CaseLayout& layout, const std::vector<ResultCase>& cases) {
    KvcWorkspace ws;
    for (size_t next = 0; next < cases.size();) {
        std::vector<Placed> placed;
        const size_t first = next;
        const std::string program = BuildProgram(layout, cases, next, placed);
        // BuildProgram places nothing when the first case is too large for both areas; without
        // this check the loop would repeat forever.
        ASSERT_GT(next, first) << "a case does not fit an empty program";
        CompiledProgram compiled = CompileProgramIn(ws, "cases.imc", {program});
        ASSERT_TRUE(compiled.Succeeded()) << (compiled.resultList.size() > 1 ? compiled.resultList[1] : "") << "\n"
                                          << compiled.run.stderrText;
        const SimulationRun run = Simulation(compiled.base).RunToDumping("DONE", {"QM_SV0", 0x600});
        ASSERT_TRUE(run.reachedStop) << "stopped at pc " << run.pc;
        const std::vector<uint8_t>& ram = run.bytes.at("QM_SV0");
        ListingSymbols symbols(compiled.base + ".lst");
        for (const Placed& p : placed) {
            const uint32_t address = symbols.Value(p.name);
            uint32_t got = 0;
            // Bytes are joined from the highest address down, so 34 12 in RAM gives 0x1234. The
            // address serves directly as the index, which relies on QM_SV0 lying at address 0.
            for (int k = static_cast<int>(SizeOf(p.c->type)) - 1; k >= 0; --k) got = (got << 8) | ram.at(address + k);
            EXPECT_EQ(got, p.c->expected) << p.c->what;
        }
    }
}
