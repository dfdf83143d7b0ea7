#include "support/bank_checker.h"

#include "support/listed_code.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstdio>
#include <map>
#include <set>
#include <stdexcept>

namespace {

// The banks BSR may hold at a point of the program, over every path.
struct BankSet {
    std::bitset<256> banks;
    bool unknown = false;
    bool reached = false;

    static BankSet Of(uint32_t bank) {
        BankSet s;
        s.banks.set(bank & 0xFF);
        s.reached = true;
        return s;
    }
    static BankSet Unknown() {
        BankSet s;
        s.unknown = s.reached = true;
        return s;
    }
    // True when this set grew.
    bool Merge(const BankSet& other) {
        if (!other.reached) return false;
        const BankSet before = *this;
        banks |= other.banks;
        unknown |= other.unknown;
        reached = true;
        return banks != before.banks || unknown != before.unknown || !before.reached;
    }
    std::string Text() const {
        if (unknown) return "unknown";
        std::string text;
        for (size_t b = 0; b < banks.size(); ++b)
            if (banks[b]) text += (text.empty() ? "" : " or ") + std::to_string(b);
        return text;
    }
};

class BankFlow {
public:
    BankFlow(const ListedProgram& program, const BankCheckOptions& options) : program_(program), options_(options) {
        for (size_t i = 0; i < program.code.size(); ++i) index_[program.code[i].address] = i;
        in_.resize(program.code.size());
    }

    void Run() {
        Seed(0, BankSet::Of(0));
        // An interrupt vector is a jump placed there by org: code that merely
        // runs on through the vector's address is no entry of its own.
        for (uint32_t vector : {0x08u, 0x18u}) {
            const ListedInstruction* ins = program_.At(vector);
            if (ins && ins->flow == Flow::Jump && !RunsInto(vector)) Seed(vector, BankSet::Unknown());
        }
        Propagate();
        // Labels that no path reaches hold what the emitters assume there.
        for (uint32_t label : program_.labels) {
            auto it = index_.find(label);
            if (it == index_.end() || in_[it->second].reached) continue;
            Seed(label, BankSet::Of(options_.defaultBank));
            Propagate();
        }
    }

    const BankSet& In(size_t i) const { return in_[i]; }

private:
    // An instruction ends exactly where `address` begins.
    bool RunsInto(uint32_t address) const {
        auto it = index_.find(address);
        if (it == index_.end() || it->second == 0) return false;
        const ListedInstruction& before = program_.code[it->second - 1];
        return before.address + before.size == address;
    }

    void Seed(uint32_t address, const BankSet& state) {
        auto it = index_.find(address);
        if (it != index_.end()) in_[it->second].Merge(state);
    }

    const ListedInstruction* Next(const ListedInstruction& ins) const { return program_.At(ins.address + ins.size); }

    // Every place a path goes from `ins` within its routine; a call goes on
    // after the call.
    std::vector<const ListedInstruction*> Successors(const ListedInstruction& ins) const {
        std::vector<const ListedInstruction*> next;
        const ListedInstruction* following = Next(ins);
        switch (ins.flow) {
        case Flow::Next:
        case Flow::Call: next.push_back(following); break;
        case Flow::Skip:
            next.push_back(following);
            if (following) next.push_back(Next(*following));
            break;
        case Flow::CondJump: next.push_back(following); [[fallthrough]];
        case Flow::Jump:
            if (ins.target) next.push_back(program_.At(*ins.target));
            break;
        case Flow::Return:
        case Flow::Stop: break;
        }
        return next;
    }

    BankSet After(const ListedInstruction& ins, const BankSet& state) const {
        switch (ins.bsrWrite) {
        case BsrWrite::Set: return BankSet::Of(ins.bsrValue);
        case BsrWrite::Unknown: return BankSet::Unknown();
        case BsrWrite::None: return state;
        }
        return state;
    }

    // The returns that a routine entered at `entry` can reach.
    const std::vector<size_t>& ReturnsOf(uint32_t entry) {
        auto cached = returns_.find(entry);
        if (cached != returns_.end()) return cached->second;
        std::vector<size_t>& found = returns_[entry];
        std::set<uint32_t> seen;
        std::vector<const ListedInstruction*> pending = {program_.At(entry)};
        while (!pending.empty()) {
            const ListedInstruction* ins = pending.back();
            pending.pop_back();
            if (!ins || !seen.insert(ins->address).second) continue;
            if (ins->flow == Flow::Return) found.push_back(index_.at(ins->address));
            for (const ListedInstruction* next : Successors(*ins)) pending.push_back(next);
        }
        return found;
    }

    // True when no path of the routine entered at `entry`, nor of a routine
    // it calls, writes BSR: each call then returns with the caller's BSR,
    // whatever bank other callers hold.
    bool KeepsBsr(uint32_t entry) {
        auto cached = keepsBsr_.find(entry);
        if (cached != keepsBsr_.end()) return cached->second;
        keepsBsr_[entry] = true;  // a recursive call does not decide it
        bool keeps = true;
        std::set<uint32_t> seen;
        std::vector<const ListedInstruction*> pending = {program_.At(entry)};
        while (keeps && !pending.empty()) {
            const ListedInstruction* ins = pending.back();
            pending.pop_back();
            if (!ins || !seen.insert(ins->address).second) continue;
            if (ins->bsrWrite != BsrWrite::None || ins->flow == Flow::Stop) keeps = false;
            if (ins->flow == Flow::Call && ins->target && program_.At(*ins->target) && !KeepsBsr(*ins->target))
                keeps = false;
            for (const ListedInstruction* next : Successors(*ins)) pending.push_back(next);
        }
        return keepsBsr_[entry] = keeps;
    }

    bool Step(size_t i) {
        const ListedInstruction& ins = program_.code[i];
        const BankSet out = After(ins, in_[i]);
        bool changed = false;
        auto merge = [&](const ListedInstruction* to, const BankSet& state) {
            if (to) changed |= in_[index_.at(to->address)].Merge(state);
        };
        if (ins.flow == Flow::Call) {
            const ListedInstruction* routine = ins.target ? program_.At(*ins.target) : nullptr;
            merge(routine, out);
            // A routine outside the listing keeps BSR, as the runtime
            // routines do; one inside keeps it when nothing in it writes
            // BSR, else leaves what its returns leave.
            if (!routine || KeepsBsr(routine->address)) {
                merge(Next(ins), out);
            } else {
                for (size_t r : ReturnsOf(routine->address)) merge(Next(ins), After(program_.code[r], in_[r]));
            }
            return changed;
        }
        for (const ListedInstruction* next : Successors(ins)) merge(next, out);
        return changed;
    }

    void Propagate() {
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t i = 0; i < in_.size(); ++i)
                if (in_[i].reached) changed |= Step(i);
        }
    }

    const ListedProgram& program_;
    const BankCheckOptions& options_;
    std::map<uint32_t, size_t> index_;
    std::vector<BankSet> in_;
    std::map<uint32_t, std::vector<size_t>> returns_;
    std::map<uint32_t, bool> keepsBsr_;
};

BankFinding Finding(const ListedInstruction& ins, const std::string& problem) {
    return {ins.address, ins.listingLine, ins.source, problem};
}

void CheckBankedAccess(const ListedProgram& program, const ListedInstruction& ins, const BankSet& state,
                       std::vector<BankFinding>& findings) {
    const std::optional<uint32_t> address = program.Evaluate(ins.operand);
    if (!address) {
        findings.push_back(Finding(ins, "banked access to an operand that cannot be read: '" + ins.operand + "'"));
        return;
    }
    const uint32_t bank = (*address >> 8) & 0xFF;
    if (state.unknown || state.banks.count() != 1 || !state.banks[bank])
        findings.push_back(Finding(ins, "banked access to " + ins.operand + " (bank " + std::to_string(bank) +
                                            ") with BSR " + state.Text()));
}

}  // namespace

std::vector<BankFinding> CheckBanks(const std::string& listingPath, const BankCheckOptions& options) {
    const ListedProgram program = ReadListedProgram(listingPath);
    if (program.code.empty()) throw std::runtime_error("no code in the listing " + listingPath);
    BankFlow flow(program, options);
    flow.Run();

    std::vector<BankFinding> findings;
    for (size_t i = 0; i < program.code.size(); ++i) {
        const ListedInstruction& ins = program.code[i];
        if (!ins.targetText.empty() && !ins.target && ins.flow != Flow::Call)
            findings.push_back(Finding(ins, "jump target not in the listing: " + ins.targetText));
        if (ins.flow == Flow::Skip) {
            const ListedInstruction* skipped = program.At(ins.address + ins.size);
            if (skipped && skipped->isMovlb) findings.push_back(Finding(ins, "a skip over a movlb"));
        }
        if (ins.banked && flow.In(i).reached) CheckBankedAccess(program, ins, flow.In(i), findings);
    }
    return findings;
}

std::string DescribeFindings(const std::vector<BankFinding>& findings) {
    std::string text;
    for (const BankFinding& f : findings) {
        char address[16];
        std::snprintf(address, sizeof address, "%06X", f.address);
        text += std::string(address) + " (listing line " + std::to_string(f.listingLine) + ") " + f.source + ": " +
                f.problem + "\n";
    }
    return text;
}

void ExpectNoBankFindings(const std::string& listingPath, const BankCheckOptions& options) {
    const std::vector<BankFinding> findings = CheckBanks(listingPath, options);
    if (!findings.empty()) ADD_FAILURE() << "bank checker on " << listingPath << ":\n" << DescribeFindings(findings);
}
