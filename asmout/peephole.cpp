#include "asmout/peephole.h"

#include "asmout/line_tokens.h"
#include "asmout/optimiser.h"
#include "driver/driver_state.h"
#include "driver/scanner.h"
#include "driver/settings.h"
#include "platform/application.h"

#include <exception>
#include <functional>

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

struct PeepholeScan {
    const TextList& in;
    TextList out;
    int32_t rewrites = 0;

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
// what stays and returns the index of the next line to scan.
using PeepholeRule = std::function<size_t(PeepholeScan&, size_t i, const std::string& word)>;

// An inline-assembly block is copied as it stands, its end line included.
size_t CopyAsmBlock(PeepholeScan& scan, size_t i) {
    scan.out.push_back(kAsmBlockStart);
    while (i < scan.in.size()) {
        const std::string& text = scan.in[i++];
        scan.out.push_back(text);
        if (FirstWordUpper(text) == kAsmBlockEnd) break;
    }
    return i;
}

// The scan every pass shares: one walk over CodeList into a new list, which
// then replaces CodeList. An exception leaves CodeList as it was.
int32_t RunPeepholePass(const PeepholeRule& rule) {
    PeepholeScan scan{Driver.CodeList, {}, 0};
    scan.out.reserve(scan.in.size());
    size_t i = 0;
    while (i < scan.in.size()) {
        GetCodeLine(i);
        Line.LinePos = 0;
        ReadToken();
        const std::string word = UpperCase(Line.TokenText);
        i = word == kAsmBlockStart ? CopyAsmBlock(scan, i + 1) : rule(scan, i, word);
    }
    Driver.CodeList = std::move(scan.out);
    return scan.rewrites;
}

// A failed pass counts no rewrite and leaves the lines of the pass before.
int32_t Guarded(int32_t (*pass)()) {
    try {
        return pass();
    } catch (const std::exception&) {
        return 0;
    }
}

size_t Keep(PeepholeScan& scan, size_t i) {
    scan.out.push_back(scan.in[i]);
    return i + 1;
}

// Markers are looked through; a marker that is itself a decf line is not.
bool FollowsDecfWreg(const TextList& lines, size_t i) {
    while (i > 0) {
        const std::string& text = lines[--i];
        const std::string word = FirstWordUpper(text);
        if (word == "DECF") return UpperCase(RestOf(text)) == "WREG,1,0";
        if (!IsMarkerLine(text)) return false;
    }
    return false;
}

}  // namespace

int32_t OptimiseTailCalls() {
    int32_t count = RunPeepholePass([](PeepholeScan& scan, size_t i, const std::string& word) {
        for (const TailCallRule& rule : kTailCalls) {
            if (word != rule.call) continue;
            const size_t j = scan.Next(i);
            if (scan.NextWord(i) != "RETURN") break;
            // A fast call (`call SUB,1`) saves W, STATUS and BSR for the
            // return of SUB: no jump can take its place.
            const std::string rest = RestOf(scan.in[i]);
            if (rest.find(',') != std::string::npos) break;
            scan.out.push_back(rule.jumpHead + rest);
            ++scan.rewrites;
            return j + 1;
        }
        return Keep(scan, i);
    });
    ProcessMessages();
    return count;
}

int32_t OptimiseDoubleMovlb() {
    return RunPeepholePass([](PeepholeScan& scan, size_t i, const std::string& word) {
        if (word == "MOVLB" && scan.NextWord(i) == "MOVLB") {
            ++scan.rewrites;
            return i + 1;
        }
        return Keep(scan, i);
    });
}

int32_t OptimiseDecfTstfszGoto() {
    return RunPeepholePass([](PeepholeScan& scan, size_t i, const std::string& word) {
        if (word == "TSTFSZ" && UpperCase(RestOf(scan.in[i])) == "WREG,0" && FollowsDecfWreg(scan.in, i) &&
            scan.NextWord(i) == "NOP;#REQ#_GOTO") {
            const size_t j = scan.Next(i);
            scan.out.push_back(kDecfLoopHead + RestOf(scan.in[j]));
            ++scan.rewrites;
            return j + 1;
        }
        return Keep(scan, i);
    });
}

int32_t OptimiseMovlbRetfieFast() {
    return RunPeepholePass([](PeepholeScan& scan, size_t i, const std::string& word) {
        // retfie 1 restores BSR from the shadow register: a bank selection
        // right before it is lost anyway.
        if (word == "MOVLB" && scan.NextWord(i) == "RETFIE" && PeekNonBlank() == '1') {
            ++scan.rewrites;
            return i + 1;
        }
        return Keep(scan, i);
    });
}

int32_t OptimiseReturnAfterRetfie() {
    return RunPeepholePass([](PeepholeScan& scan, size_t i, const std::string& word) {
        if (word == "RETFIE" && scan.NextWord(i) == "RETURN") {
            scan.out.push_back(scan.in[i]);
            ++scan.rewrites;
            return scan.Next(i) + 1;
        }
        return Keep(scan, i);
    });
}

bool OptimiseCodeList() {
    int32_t total = OptimiseTailCalls();
    total += Guarded(OptimiseDoubleMovlb);
    total += Guarded(OptimiseDecfTstfszGoto);
    if (Config.IvtOptimize) {
        total += Guarded(OptimiseMovlbRetfieFast);
        total += Guarded(OptimiseReturnAfterRetfie);
    }
    return total >= 1;
}
