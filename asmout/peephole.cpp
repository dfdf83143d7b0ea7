#include "asmout/peephole.h"

#include "asmout/line_tokens.h"
#include "asmout/optimiser.h"
#include "asmout/program_skips.h"
#include "driver/driver_state.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "platform/application.h"
#include "platform/text_list.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kAsmBlockStart = ";[QM#START_OF_ASM]";

// The first words that the rules look for. Each line's is read once per
// OptimiseCodeList, so that every pass looks at one byte per line: most
// lines start with none of them.
enum class Head : uint8_t {
    Other,
    AsmBlockStart,
    AsmBlockEnd,
    CallRequest,
    FixedCall,
    Call,
    Return,
    Movlb,
    Tstfsz,
    GotoRequest,
    Retfie,
    Decf,
};

// Each head by its word, upper-cased, shortest first: a line's first word
// is compared only with the heads up to its own length.
struct HeadWord {
    std::string_view word;
    Head head;
};
constexpr HeadWord kHeadWords[] = {
    {"CALL", Head::Call},
    {"DECF", Head::Decf},
    {"MOVLB", Head::Movlb},
    {"RETURN", Head::Return},
    {"TSTFSZ", Head::Tstfsz},
    {"RETFIE", Head::Retfie},
    {"NOP;[CALL#]", Head::FixedCall},
    {"NOP;#REQ#_CALL", Head::CallRequest},
    {"NOP;#REQ#_GOTO", Head::GotoRequest},
    {";[QM#END_OF_ASM]", Head::AsmBlockEnd},
    {kAsmBlockStart, Head::AsmBlockStart},
};
static_assert(std::is_sorted(std::begin(kHeadWords), std::end(kHeadWords),
                             [](const HeadWord& a, const HeadWord& b) { return a.word.size() < b.word.size(); }));

// The first letters of the heads' words, in either case: most lines start
// with another, and are settled by it.
constexpr bool MayStartUpperHead(char c) {
    switch (c) {
    case 'C': case 'D': case 'M': case 'N': case 'R': case 'T': case ';': return true;
    default: return false;
    }
}
bool MayStartHead(char c) { return MayStartUpperHead(UpperCaseChar(c)); }
static_assert(std::all_of(std::begin(kHeadWords), std::end(kHeadWords),
                          [](const HeadWord& h) { return MayStartUpperHead(h.word[0]); }));

Head HeadOf(std::string_view line) {
    const std::string_view first = FirstToken(line);
    if (first.empty() || !MayStartHead(first[0])) return Head::Other;
    for (const HeadWord& h : kHeadWords) {
        if (h.word.size() > first.size()) break;
        if (SameUpperCase(first, h.word)) return h.head;
    }
    return Head::Other;
}

// A call followed by a return becomes a jump: the head that replaces the
// call's first word, by that word.
struct TailCallRule {
    Head call;
    const char* jumpHead;
};
const TailCallRule kTailCalls[] = {
    {Head::CallRequest, "NOP;#REQ#_GOTO "},
    {Head::FixedCall, "NOP;[GOTO#] "},
    {Head::Call, "    GOTO "},
};

// decf WREG / tstfsz WREG / goto request loops while W is not zero. The goto
// request becomes a sized bit jump on the zero flag that decf left, so the
// listing stage picks BNZ when the loop start is near and a longer form when
// it is not; a bare BNZ here would fail to assemble for a long loop body.
const char* const kDecfLoopHead = "NOP;#REQ#_BJUMP 0,STATUS,2,";

// The rest of a line after its first word.
std::string RestOf(const std::string& text) {
    LoadTokenLine(text);
    ReadToken();
    ReadRestOfLine();
    return Line.TokenText;
}

// The first character after the line's first word, as PeekNonBlank finds
// it: '1' for `retfie 1`.
char AfterFirstWord(const std::string& text) {
    LoadTokenLine(text);
    ReadToken();
    return PeekNonBlank();
}

// The head of each line of CodeList. The passes of one OptimiseCodeList
// share them: most passes change nothing, and the heads are read again only
// after one that did.
using Heads = std::vector<Head>;

void ReadHeads(const TextList& lines, Heads& heads) {
    heads.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) heads[i] = HeadOf(lines[i]);
}

// A pass walks the input and builds its output only from its first change
// on: most passes change nothing, and copying every line of a long program
// five times would cost more than the rules.
// Each line's program line goes with it, when CodeList's lines have theirs.
struct PeepholeScan {
    const TextList& in;
    const std::vector<int32_t>& inOrigins;
    const Heads& heads;  // those of `in`
    TextList out;        // once `changed`: every line up to the scan position
    std::vector<int32_t> outOrigins;
    bool changed = false;
    int32_t rewrites = 0;

    bool Tracked() const { return inOrigins.size() == in.size(); }

    // Input lines from `at` on are no longer copied as they stand: the ones
    // before it go out unchanged.
    void Change(size_t at) {
        if (changed) return;
        out.reserve(in.size());
        out.assign(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(at));
        if (Tracked()) outOrigins.assign(inOrigins.begin(), inOrigins.begin() + static_cast<std::ptrdiff_t>(at));
        changed = true;
    }
    // Line i goes out as it stands; the next line to scan follows it.
    size_t Keep(size_t i) {
        if (changed) CopyOut(i);
        return i + 1;
    }
    // Out of line, so that Keep costs a test on every line the rules pass.
    [[gnu::noinline]] void CopyOut(size_t i) {
        out.push_back(in[i]);
        if (Tracked()) outOrigins.push_back(inOrigins[i]);
    }
    // A line the rules made, in place of input lines from `at` on.
    void Emit(size_t at, std::string line) {
        Change(at);
        out.push_back(std::move(line));
        if (Tracked()) outOrigins.push_back(inOrigins[at]);
    }

    // The line after i, or the one after that when it is a marker line;
    // in.size() past the end.
    size_t Next(size_t i) const {
        size_t j = i + 1;
        if (j < in.size() && IsMarkerLine(in[j])) ++j;
        return j;
    }
    Head NextHead(size_t i) const {
        size_t j = Next(i);
        return j < in.size() ? heads[j] : Head::Other;
    }
};

// A rule looks at line i, whose head is `head`, appends what stays and
// returns the index of the next line to scan:
//   size_t rule(PeepholeScan&, size_t i, Head head)
// Each pass's rule is a lambda of its own type, called directly for every
// line.

// An inline-assembly block is copied as it stands, its end line included.
// Its first line goes out as the bare start marker.
size_t CopyAsmBlock(PeepholeScan& scan, size_t i) {
    if (scan.in[i] == kAsmBlockStart) scan.Keep(i);
    else scan.Emit(i, kAsmBlockStart);
    ++i;
    while (i < scan.in.size()) {
        const Head head = scan.heads[i];
        i = scan.Keep(i);
        if (head == Head::AsmBlockEnd) break;
    }
    return i;
}

// The scan every pass shares: one walk over CodeList, into a new list that
// replaces CodeList when the pass changed a line. An exception leaves
// CodeList as it was. `heads` are those of CodeList, or empty.
template <typename Rule>
int32_t RunPeepholePass(const Rule& rule, Heads& heads) {
    if (heads.size() != Driver.CodeList.size()) ReadHeads(Driver.CodeList, heads);
    PeepholeScan scan{Driver.CodeList, Driver.CodeLineOrigins, heads, {}, {}};
    size_t i = 0;
    while (i < scan.in.size()) i = heads[i] == Head::AsmBlockStart ? CopyAsmBlock(scan, i) : rule(scan, i, heads[i]);
    if (scan.changed) {
        heads.clear();
        if (scan.Tracked()) Driver.CodeLineOrigins = std::move(scan.outOrigins);
        else Driver.CodeLineOrigins.clear();
        Driver.CodeList = std::move(scan.out);
    }
    return scan.rewrites;
}

using PeepholePass = int32_t (*)(Heads&);

// A failed pass counts no rewrite and leaves the lines of the pass before.
int32_t Guarded(PeepholePass pass, Heads& heads) {
    try {
        return pass(heads);
    } catch (const std::exception&) {
        return 0;
    }
}

// A pass run on its own reads the heads itself.
int32_t Alone(PeepholePass pass) {
    Heads heads;
    return pass(heads);
}

// A return with no operand or 0. A fast return (`return 1`, `return FAST`)
// restores W, STATUS and BSR from the shadow registers: a call before it
// must stay a call, as the callee's own return would skip the restore.
bool IsPlainReturn(const std::string& line) {
    std::string operand(FirstToken(RestOf(line)));
    operand.erase(std::min(operand.find(';'), operand.size()));
    return operand.empty() || operand == "0";
}

// Markers are looked through; a marker that is itself a decf line is not.
// A skip before the decf may leave the zero flag of an older instruction,
// which tstfsz never reads but a branch on the flag would.
bool FollowsDecfWreg(const PeepholeScan& scan, size_t i) {
    while (i > 0) {
        const std::string& text = scan.in[--i];
        if (scan.heads[i] == Head::Decf) return UpperCase(RestOf(text)) == "WREG,1,0" && !FollowsSkip(scan.in, i);
        if (!IsMarkerLine(text)) return false;
    }
    return false;
}

int32_t TailCalls(Heads& heads) {
    int32_t count = RunPeepholePass([](PeepholeScan& scan, size_t i, Head head) {
        for (const TailCallRule& rule : kTailCalls) {
            if (head != rule.call) continue;
            // A skip before the call guards the call alone: with the return
            // gone, a taken skip would run on into the code after it.
            if (FollowsSkip(scan.in, i)) break;
            const size_t j = scan.Next(i);
            if (scan.NextHead(i) != Head::Return || !IsPlainReturn(scan.in[j])) break;
            // A fast call (`call SUB,1`) saves W, STATUS and BSR for the
            // return of SUB: no jump can take its place.
            const std::string rest = RestOf(scan.in[i]);
            if (rest.find(',') != std::string::npos) break;
            scan.Emit(i, rule.jumpHead + rest);
            ++scan.rewrites;
            return j + 1;
        }
        return scan.Keep(i);
    }, heads);
    ProcessMessages();
    return count;
}

int32_t DoubleMovlb(Heads& heads) {
    return RunPeepholePass([](PeepholeScan& scan, size_t i, Head head) {
        // After a skip the first movlb is the one instruction it guards.
        if (head == Head::Movlb && scan.NextHead(i) == Head::Movlb && !FollowsSkip(scan.in, i)) {
            scan.Change(i);
            ++scan.rewrites;
            return i + 1;
        }
        return scan.Keep(i);
    }, heads);
}

int32_t DecfTstfszGoto(Heads& heads) {
    return RunPeepholePass([](PeepholeScan& scan, size_t i, Head head) {
        if (head == Head::Tstfsz && UpperCase(RestOf(scan.in[i])) == "WREG,0" && FollowsDecfWreg(scan, i) &&
            scan.NextHead(i) == Head::GotoRequest) {
            const size_t j = scan.Next(i);
            scan.Emit(i, kDecfLoopHead + RestOf(scan.in[j]));
            ++scan.rewrites;
            return j + 1;
        }
        return scan.Keep(i);
    }, heads);
}

int32_t MovlbRetfieFast(Heads& heads) {
    return RunPeepholePass([](PeepholeScan& scan, size_t i, Head head) {
        // retfie 1 restores BSR from the shadow register: a bank selection
        // right before it is lost anyway.
        // After a skip the movlb is the instruction it guards, not the retfie.
        if (head == Head::Movlb && scan.NextHead(i) == Head::Retfie && AfterFirstWord(scan.in[scan.Next(i)]) == '1' &&
            !FollowsSkip(scan.in, i)) {
            scan.Change(i);
            ++scan.rewrites;
            return i + 1;
        }
        return scan.Keep(i);
    }, heads);
}

int32_t ReturnAfterRetfie(Heads& heads) {
    return RunPeepholePass([](PeepholeScan& scan, size_t i, Head head) {
        // A skip before the retfie leaves the return to run when it is taken.
        if (head == Head::Retfie && scan.NextHead(i) == Head::Return && !FollowsSkip(scan.in, i)) {
            scan.Keep(i);
            scan.Change(i + 1);
            ++scan.rewrites;
            return scan.Next(i) + 1;
        }
        return scan.Keep(i);
    }, heads);
}

}  // namespace

int32_t OptimiseTailCalls() { return Alone(TailCalls); }
int32_t OptimiseDoubleMovlb() { return Alone(DoubleMovlb); }
int32_t OptimiseDecfTstfszGoto() { return Alone(DecfTstfszGoto); }
int32_t OptimiseMovlbRetfieFast() { return Alone(MovlbRetfieFast); }
int32_t OptimiseReturnAfterRetfie() { return Alone(ReturnAfterRetfie); }

bool OptimiseCodeList() {
    Heads heads;
    int32_t total = TailCalls(heads);
    total += Guarded(DoubleMovlb, heads);
    total += Guarded(DecfTstfszGoto, heads);
    if (Config.IvtOptimize) {
        total += Guarded(MovlbRetfieFast, heads);
        total += Guarded(ReturnAfterRetfie, heads);
    }
    return total >= 1;
}
