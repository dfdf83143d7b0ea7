// Float results of the operators that have no float meaning: // & | ^ << >>
// into a FLOAT, from two integer operands (the dispatcher refuses a float
// operand). Every code is computed by the operator's integer family into
// QM_SV5 and converted unsigned (none of these results is negative), then
// stored into the destination. A word holds the result where it cannot
// pass 16 bits; a dword where a dword or a constant beyond 16 bits can
// carry it further, and for every shift left.
#include "driver/errors.h"
#include "expressions/float_conventions.h"
#include "expressions/integer_conventions.h"

#include <cstdlib>
#include <cstring>

namespace {

enum Unit { Mod, And, Or, Xor, Shl, Shr, UnitCount };

const Generator kIntegerFamilies[UnitCount] = {IntMod, IntAnd, IntOr, IntXor, IntShl, IntShr};

// Per code, what each unit does: the integer code it computes (the last
// letter its width: W a word, D a dword); "<>" the unit's member of the code with the operands exchanged;
// "E" and a number an error, since a bit can be neither the dividend nor
// the shifted value; nullptr no member, '&' refusing a byte or constant on
// the left (its other members serve as the targets of the exchanged codes).
struct MemberRow {
    const char* code;
    const char* members[UnitCount];  // Mod, And, Or, Xor, Shl, Shr
};

const MemberRow kMembers[] = {
    {"BBF", {"BBW", nullptr, "BBW", "BBW", "BBD", "BBW"}},
    {"BCF", {"BCW", nullptr, "BCW", "BCW", "BCD", "BCW"}},
    {"BTF", {"BTW", "BTW", "BTW", "BTW", "BTD", "BTW"}},
    {"BWF", {"BWW", "BWW", "BWW", "BWW", "BWD", "BWW"}},
    {"BDF", {"BDW", "BDD", "BDD", "BDD", "BDD", "BDW"}},
    {"CBF", {"CBW", nullptr, "<>", "<>", "CBD", "CBW"}},
    {"CCF", {"CCD", nullptr, "CCD", "CCD", "CCD", "CCD"}},
    {"CTF", {"CTW", "CTW", "CTW", "CTW", "CTD", "CTW"}},
    {"CWF", {"CWW", "CWW", "CWW", "CWW", "CWD", "CWW"}},
    {"CDF", {"CDD", "CDD", "CDD", "CDD", "CDD", "CDD"}},
    {"TBF", {"E52", "<>", "<>", "<>", "E55", "E56"}},
    {"TCF", {"E52", "<>", "<>", "<>", "E55", "E56"}},
    {"TTF", {"E52", "TTW", "TTW", "TTW", "E55", "E56"}},
    {"TWF", {"E52", "TWW", "TWW", "TWW", "E55", "E56"}},
    {"TDF", {"E52", "TDD", "TDD", "TDD", "E55", "E56"}},
    {"WBF", {"WBW", "<>", "<>", "<>", "WBD", "WBW"}},
    {"WCF", {"WCW", "<>", "<>", "<>", "WCD", "WCW"}},
    {"WTF", {"WTW", "<>", "<>", "<>", "WTW", "WTW"}},
    {"WWF", {"WWW", "WWW", "WWW", "WWW", "WWD", "WWW"}},
    {"WDF", {"WDD", "WDD", "WDD", "WDD", "WDD", "WDD"}},
    {"DBF", {"DBD", "<>", "<>", "<>", "DBD", "DBD"}},
    {"DCF", {"DCD", "<>", "<>", "<>", "DCD", "DCD"}},
    {"DTF", {"DTD", "<>", "<>", "<>", "DTD", "DTD"}},
    {"DWF", {"DWD", "<>", "<>", "<>", "DWD", "DWD"}},
    {"DDF", {"DDD", "DDD", "DDD", "DDD", "DDD", "DDD"}},
};

// A word member serves while both operands fit 16 bits; a constant beyond
// them needs the dword member (B | 65536 is 65536 + B).
std::string MemberFor(const Operation& op, const char* member) {
    std::string code = member;
    for (const int side : {0, 1})
        if (op.code[side] == 'C' && ConstantValue((side == 0 ? op.left : op.right).text) > 0xFFFF) code[2] = 'D';
    return code;
}

const char* const kFamilyNames[UnitCount] = {"FloatMod", "FloatAnd", "FloatOr", "FloatXor", "FloatShl", "FloatShr"};

void RunMember(Unit unit, const Operation& op) {
    for (const MemberRow& row : kMembers) {
        if (op.code != row.code) continue;
        const char* member = row.members[unit];
        if (!member) {
            ReportError(9, "BITWISE AND");
        } else if (std::strcmp(member, "<>") == 0) {
            RunMember(unit, Swap(op, nullptr));
        } else if (member[0] == 'E') {
            ReportErrorCode(std::atoi(member + 1));
        } else {
            const std::string code = MemberFor(op, member);
            ComputeInIntegers(kIntegerFamilies[unit], op, code.c_str(), code[2] == 'W' ? QM_U16_FLOAT : QM_U32_FLOAT);
        }
        return;
    }
    ReportUnsupportedCode(kFamilyNames[unit], op);
}

}  // namespace

void FloatMod(const Operation& op) { RunMember(Mod, op); }
void FloatAnd(const Operation& op) { RunMember(And, op); }
void FloatOr(const Operation& op) { RunMember(Or, op); }
void FloatXor(const Operation& op) { RunMember(Xor, op); }
void FloatShl(const Operation& op) { RunMember(Shl, op); }
void FloatShr(const Operation& op) { RunMember(Shr, op); }
