#include "support/bank_checker.h"

#include "support/listed_code.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    bool operator==(const BankSet& other) const {
        return banks == other.banks && unknown == other.unknown && reached == other.reached;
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

    // Every path into each instruction, with the bank it brings: an entry
    // (reset, a vector, an unreached label) counts as a path from nowhere.
    struct Arrival {
        std::optional<size_t> from;
        BankSet state;
    };
    std::vector<std::vector<Arrival>> Arrivals() {
        std::vector<std::vector<Arrival>> arrivals(in_.size());
        for (const auto& [i, state] : seeds_) arrivals[i].push_back({std::nullopt, state});
        for (size_t i = 0; i < in_.size(); ++i)
            if (in_[i].reached)
                for (const auto& [next, state] : Outgoing(i)) arrivals[next].push_back({i, state});
        return arrivals;
    }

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
        if (it == index_.end()) return;
        in_[it->second].Merge(state);
        seeds_.emplace_back(it->second, state);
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
            // A computed jump (a write to PCL) ends the path followed here,
            // not the routine: the runtime routines jump so into tables of
            // retlw, which keep BSR.
            if (ins->bsrWrite != BsrWrite::None) keeps = false;
            if (ins->flow == Flow::Call && ins->target && program_.At(*ins->target) && !KeepsBsr(*ins->target))
                keeps = false;
            for (const ListedInstruction* next : Successors(*ins)) pending.push_back(next);
        }
        return keepsBsr_[entry] = keeps;
    }

    // Where a path goes from instruction i, with the bank it carries there.
    std::vector<std::pair<size_t, BankSet>> Outgoing(size_t i) {
        const ListedInstruction& ins = program_.code[i];
        const BankSet out = After(ins, in_[i]);
        std::vector<std::pair<size_t, BankSet>> edges;
        auto to = [&](const ListedInstruction* next, const BankSet& state) {
            if (next) edges.emplace_back(index_.at(next->address), state);
        };
        if (ins.flow == Flow::Call) {
            const ListedInstruction* routine = ins.target ? program_.At(*ins.target) : nullptr;
            to(routine, out);
            // A routine outside the listing keeps BSR, as the runtime
            // routines do; one inside keeps it when nothing in it writes
            // BSR, else leaves what its returns leave.
            if (!routine || KeepsBsr(routine->address)) {
                to(Next(ins), out);
            } else {
                for (size_t r : ReturnsOf(routine->address)) to(Next(ins), After(program_.code[r], in_[r]));
            }
            return edges;
        }
        for (const ListedInstruction* next : Successors(ins)) to(next, out);
        return edges;
    }

    bool Step(size_t i) {
        bool changed = false;
        for (const auto& [next, state] : Outgoing(i)) changed |= in_[next].Merge(state);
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
    std::vector<std::pair<size_t, BankSet>> seeds_;
    std::map<uint32_t, std::vector<size_t>> returns_;
    std::map<uint32_t, bool> keepsBsr_;
};

BankFinding Finding(const ListedInstruction& ins, const std::string& problem) {
    return {ins.address, ins.listingLine, ins.source, problem};
}

// Where the banks that reach instruction i came together: the places,
// back along paths that carry i's banks unchanged, that paths with
// different banks reach. None when one entry or BSR write gave them all.
std::vector<size_t> JoinsBefore(size_t i, const BankFlow& flow, const std::vector<std::vector<BankFlow::Arrival>>& arrivals) {
    std::vector<size_t> joins;
    std::set<size_t> seen;
    std::vector<size_t> pending = {i};
    const BankSet& carried = flow.In(i);
    while (!pending.empty()) {
        const size_t k = pending.back();
        pending.pop_back();
        if (!seen.insert(k).second) continue;
        const std::vector<BankFlow::Arrival>& into = arrivals[k];
        const bool joinsHere = std::any_of(into.begin(), into.end(),
                                           [&](const BankFlow::Arrival& a) { return !(a.state == carried); });
        if (joinsHere) {
            joins.push_back(k);
            continue;
        }
        for (const BankFlow::Arrival& a : into)
            if (a.from && flow.In(*a.from) == carried) pending.push_back(*a.from);
    }
    return joins;
}

// The banks that the paths into a join bring, each named once.
std::string ArrivingBanks(const std::vector<BankFlow::Arrival>& into) {
    std::vector<std::string> names;
    for (const BankFlow::Arrival& a : into) {
        const std::string name = "BSR " + a.state.Text();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    std::string text;
    for (size_t n = 0; n < names.size(); ++n) text += (n == 0 ? "" : n + 1 == names.size() ? " and " : ", ") + names[n];
    return text;
}

// A finding at a join names the label there (or the instruction, where
// no label stands), the banks that meet, and the access that relies on one.
BankFinding JoinFinding(const ListedProgram& program, const ListedInstruction& join,
                        const std::vector<BankFlow::Arrival>& into, const ListedInstruction& access) {
    char address[16];
    std::snprintf(address, sizeof address, "%06X", access.address);
    BankFinding finding = Finding(join, "paths join with " + ArrivingBanks(into) + ", and the banked access to " +
                                            access.operand + " at " + address + " relies on one of them");
    auto label = program.labelLines.find(join.address);
    if (label != program.labelLines.end()) {
        finding.listingLine = label->second.listingLine;
        finding.source = label->second.source;
    }
    return finding;
}

class AccessChecker {
public:
    AccessChecker(const ListedProgram& program, BankFlow& flow)
        : program_(program), flow_(flow), arrivals_(flow.Arrivals()) {}

    // An access that finds BSR holding its bank on some paths only is
    // reported where those paths join, once per join; any other wrong
    // bank at the access itself.
    void Check(size_t i, std::vector<BankFinding>& findings) {
        const ListedInstruction& ins = program_.code[i];
        const BankSet& state = flow_.In(i);
        const std::optional<uint32_t> address = program_.Evaluate(ins.operand);
        if (!address) {
            findings.push_back(Finding(ins, "banked access to an operand that cannot be read: '" + ins.operand + "'"));
            return;
        }
        const uint32_t bank = (*address >> 8) & 0xFF;
        if (!state.unknown && state.banks.count() == 1 && state.banks[bank]) return;
        if (state.banks[bank]) {
            const std::vector<size_t> joins = JoinsBefore(i, flow_, arrivals_);
            for (size_t k : joins)
                if (reported_.insert(k).second)
                    findings.push_back(JoinFinding(program_, program_.code[k], arrivals_[k], ins));
            if (!joins.empty()) return;
        }
        findings.push_back(Finding(ins, "banked access to " + ins.operand + " (bank " + std::to_string(bank) +
                                            ") with BSR " + state.Text()));
    }

private:
    const ListedProgram& program_;
    BankFlow& flow_;
    std::vector<std::vector<BankFlow::Arrival>> arrivals_;
    std::set<size_t> reported_;
};

// A skip over the instruction before a label is a jump to that label, as
// a bit jump's shortest form is: the skipped instruction belongs to the
// path that falls into the label, and the banks the two paths bring there
// are followed as at any join.
bool JumpsToALabel(const ListedProgram& program, const ListedInstruction& skipped) {
    return program.labelLines.count(skipped.address + skipped.size) != 0;
}

}  // namespace

std::vector<BankFinding> CheckBanks(const std::string& listingPath, const BankCheckOptions& options) {
    const ListedProgram program = ReadListedProgram(listingPath);
    if (program.code.empty()) throw std::runtime_error("no code in the listing " + listingPath);
    BankFlow flow(program, options);
    flow.Run();

    std::vector<BankFinding> findings;
    AccessChecker accesses(program, flow);
    for (size_t i = 0; i < program.code.size(); ++i) {
        const ListedInstruction& ins = program.code[i];
        if (!ins.targetText.empty() && !ins.target && ins.flow != Flow::Call)
            findings.push_back(Finding(ins, "jump target not in the listing: " + ins.targetText));
        if (ins.flow == Flow::Skip) {
            const ListedInstruction* skipped = program.At(ins.address + ins.size);
            if (skipped && skipped->isMovlb && !JumpsToALabel(program, *skipped))
                findings.push_back(Finding(ins, "a skip over a movlb"));
        }
        if (ins.banked && flow.In(i).reached) accesses.Check(i, findings);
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
