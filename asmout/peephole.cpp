#include "asmout/peephole.h"

#include "asmout/line_tokens.h"
#include "asmout/optimiser.h"
#include "asmout/program_skips.h"
#include "driver/driver_state.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "platform/application.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace {

const char* const kAsmBlockStart = ";[QM#START_OF_ASM]";
const char* const kAsmBlockEnd = ";[QM#END_OF_ASM]";

// A call followed by a return becomes a jump: the head that replaces the
// call's first word, by that word.
struct TailCallRule {
    const char* call;
    const char* jumpHead;
};
const TailCallRule kTailCalls[] = {
    {"NOP;#REQ#_CALL", "NOP;#REQ#_GOTO "},
    {"NOP;[CALL#]", "NOP;[GOTO#] "},
    {"CALL", "    GOTO "},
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

// A pass walks the input and builds its output only from its first change
// on: most passes change nothing, and copying every line of a long program
// five times would cost more than the rules.
// Each line's program line goes with it, when CodeList's lines have theirs.
struct PeepholeScan {
    const TextList& in;
    const std::vector<int32_t>& inOrigins;
    TextList out;  // once `changed`: every line up to the scan position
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
        if (changed) {
            out.push_back(in[i]);
            if (Tracked()) outOrigins.push_back(inOrigins[i]);
        }
        return i + 1;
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
    std::string NextWord(size_t i) const {
        size_t j = Next(i);
        return j < in.size() ? FirstWordUpper(in[j]) : std::string();
    }
};

// A rule looks at line i, whose first word (upper-cased) is `word`, appends
// what stays and returns the index of the next line to scan:
//   size_t rule(PeepholeScan&, size_t i, const std::string& word)
// Each pass's rule is a lambda of its own type, called directly for every
// line.

// An inline-assembly block is copied as it stands, its end line included.
// Its first line goes out as the bare start marker.
size_t CopyAsmBlock(PeepholeScan& scan, size_t i) {
    if (scan.in[i] == kAsmBlockStart) scan.Keep(i);
    else scan.Emit(i, kAsmBlockStart);
    ++i;
    while (i < scan.in.size()) {
        const std::string& text = scan.in[i];
        i = scan.Keep(i);
        if (FirstWordUpper(text) == kAsmBlockEnd) break;
    }
    return i;
}

// The upper-cased first word of each line of CodeList. The passes of one
// OptimiseCodeList share them: most passes change nothing, and the words
// are read again only after one that did.
using FirstWords = std::vector<std::string>;

void ReadFirstWords(const TextList& lines, FirstWords& words) {
    words.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view first = FirstToken(lines[i]);
        words[i].resize(first.size());
        std::transform(first.begin(), first.end(), words[i].begin(), UpperCaseChar);
    }
}

// The scan every pass shares: one walk over CodeList, into a new list that
// replaces CodeList when the pass changed a line. An exception leaves
// CodeList as it was. `words` are those of CodeList, or empty.
template <typename Rule>
int32_t RunPeepholePass(const Rule& rule, FirstWords& words) {
    PeepholeScan scan{Driver.CodeList, Driver.CodeLineOrigins, {}, {}};
    if (words.size() != scan.in.size()) ReadFirstWords(scan.in, words);
    size_t i = 0;
    while (i < scan.in.size()) i = words[i] == kAsmBlockStart ? CopyAsmBlock(scan, i) : rule(scan, i, words[i]);
    if (scan.changed) {
        words.clear();
        if (scan.Tracked()) Driver.CodeLineOrigins = std::move(scan.outOrigins);
        else Driver.CodeLineOrigins.clear();
        Driver.CodeList = std::move(scan.out);
    }
    return scan.rewrites;
}

using PeepholePass = int32_t (*)(FirstWords&);

// A failed pass counts no rewrite and leaves the lines of the pass before.
int32_t Guarded(PeepholePass pass, FirstWords& words) {
    try {
        return pass(words);
    } catch (const std::exception&) {
        return 0;
    }
}

// A pass run on its own reads the words itself.
int32_t Alone(PeepholePass pass) {
    FirstWords words;
    return pass(words);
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
bool FollowsDecfWreg(const TextList& lines, size_t i) {
    while (i > 0) {
        const std::string& text = lines[--i];
        const std::string word = FirstWordUpper(text);
        if (word == "DECF") return UpperCase(RestOf(text)) == "WREG,1,0" && !FollowsSkip(lines, i);
        if (!IsMarkerLine(text)) return false;
    }
    return false;
}

int32_t TailCalls(FirstWords& words) {
    int32_t count = RunPeepholePass([](PeepholeScan& scan, size_t i, const std::string& word) {
        for (const TailCallRule& rule : kTailCalls) {
            if (word != rule.call) continue;
            // A skip before the call guards the call alone: with the return
            // gone, a taken skip would run on into the code after it.
            if (FollowsSkip(scan.in, i)) break;
            const size_t j = scan.Next(i);
            if (scan.NextWord(i) != "RETURN" || !IsPlainReturn(scan.in[j])) break;
            // A fast call (`call SUB,1`) saves W, STATUS and BSR for the
            // return of SUB: no jump can take its place.
            const std::string rest = RestOf(scan.in[i]);
            if (rest.find(',') != std::string::npos) break;
            scan.Emit(i, rule.jumpHead + rest);
            ++scan.rewrites;
            return j + 1;
        }
        return scan.Keep(i);
    }, words);
    ProcessMessages();
    return count;
}

int32_t DoubleMovlb(FirstWords& words) {
    return RunPeepholePass([](PeepholeScan& scan, size_t i, const std::string& word) {
        // After a skip the first movlb is the one instruction it guards.
        if (word == "MOVLB" && scan.NextWord(i) == "MOVLB" && !FollowsSkip(scan.in, i)) {
            scan.Change(i);
            ++scan.rewrites;
            return i + 1;
        }
        return scan.Keep(i);
    }, words);
}

int32_t DecfTstfszGoto(FirstWords& words) {
    return RunPeepholePass([](PeepholeScan& scan, size_t i, const std::string& word) {
        if (word == "TSTFSZ" && UpperCase(RestOf(scan.in[i])) == "WREG,0" && FollowsDecfWreg(scan.in, i) &&
            scan.NextWord(i) == "NOP;#REQ#_GOTO") {
            const size_t j = scan.Next(i);
            scan.Emit(i, kDecfLoopHead + RestOf(scan.in[j]));
            ++scan.rewrites;
            return j + 1;
        }
        return scan.Keep(i);
    }, words);
}

int32_t MovlbRetfieFast(FirstWords& words) {
    return RunPeepholePass([](PeepholeScan& scan, size_t i, const std::string& word) {
        // retfie 1 restores BSR from the shadow register: a bank selection
        // right before it is lost anyway.
        // After a skip the movlb is the instruction it guards, not the retfie.
        if (word == "MOVLB" && scan.NextWord(i) == "RETFIE" && PeekNonBlank() == '1' && !FollowsSkip(scan.in, i)) {
            scan.Change(i);
            ++scan.rewrites;
            return i + 1;
        }
        return scan.Keep(i);
    }, words);
}

int32_t ReturnAfterRetfie(FirstWords& words) {
    return RunPeepholePass([](PeepholeScan& scan, size_t i, const std::string& word) {
        // A skip before the retfie leaves the return to run when it is taken.
        if (word == "RETFIE" && scan.NextWord(i) == "RETURN" && !FollowsSkip(scan.in, i)) {
            scan.Keep(i);
            scan.Change(i + 1);
            ++scan.rewrites;
            return scan.Next(i) + 1;
        }
        return scan.Keep(i);
    }, words);
}

}  // namespace

int32_t OptimiseTailCalls() { return Alone(TailCalls); }
int32_t OptimiseDoubleMovlb() { return Alone(DoubleMovlb); }
int32_t OptimiseDecfTstfszGoto() { return Alone(DecfTstfszGoto); }
int32_t OptimiseMovlbRetfieFast() { return Alone(MovlbRetfieFast); }
int32_t OptimiseReturnAfterRetfie() { return Alone(ReturnAfterRetfie); }

bool OptimiseCodeList() {
    FirstWords words;
    int32_t total = TailCalls(words);
    total += Guarded(DoubleMovlb, words);
    total += Guarded(DecfTstfszGoto, words);
    if (Config.IvtOptimize) {
        total += Guarded(MovlbRetfieFast, words);
        total += Guarded(ReturnAfterRetfie, words);
    }
    return total >= 1;
}
