// Float results of the operators that have no float meaning: // & | ^ << >>
// into a FLOAT, from two integer operands (the dispatcher refuses a float
// operand). Every code is computed by the operator's integer family into
// QM_SV5, at 16 bits converted unsigned or at 32 bits converted signed, and
// the float stored into the destination.
#include "driver/errors.h"
#include "expressions/float_conventions.h"
#include "expressions/integer_conventions.h"

#include <cstdlib>
#include <cstring>

namespace {

enum Unit { Mod, And, Or, Xor, Shl, Shr, UnitCount };

const Generator kIntegerFamilies[UnitCount] = {IntMod, IntAnd, IntOr, IntXor, IntShl, IntShr};

// Per code, what each unit does: the integer code it computes (the last
// letter its width: W a word, D a dword); "<>" the unit's member of the
// code with the operands exchanged; "E" and a number an error, since a bit
// can be neither the dividend nor the shifted value; nullptr no member, '&'
// refusing a byte or constant on the left (its other members serve as the
// targets of the exchanged codes).
struct MemberRow {
    const char* code;
    const char* members[UnitCount];  // Mod, And, Or, Xor, Shl, Shr
};

const MemberRow kMembers[] = {
    {"BBF", {"BBW", nullptr, "BBW", "BBW", "BBW", "BBW"}},
    {"BCF", {"BCW", nullptr, "BCW", "BCW", "BCW", "BCW"}},
    {"BTF", {"BTW", "BTW", "BTW", "BTW", "BTW", "BTW"}},
    {"BWF", {"BWW", "BWW", "BWW", "BWW", "BWW", "BWW"}},
    {"BDF", {"BDW", "BDD", "BDD", "BDD", "BDW", "BDW"}},
    {"CBF", {"CBW", nullptr, "<>", "<>", "CBW", "CBW"}},
    {"CCF", {"CCD", nullptr, "CCD", "CCD", "CCD", "CCD"}},
    {"CTF", {"CTW", "CTW", "CTW", "CTW", "CTW", "CTW"}},
    {"CWF", {"CWW", "CWW", "CWW", "CWW", "CWW", "CWW"}},
    {"CDF", {"CDD", "CDD", "CDD", "CDD", "CDD", "CDD"}},
    {"TBF", {"E52", "<>", "<>", "<>", "E55", "E56"}},
    {"TCF", {"E52", "<>", "<>", "<>", "E55", "E56"}},
    {"TTF", {"E52", "TTW", "TTW", "TTW", "E55", "E56"}},
    {"TWF", {"E52", "TWW", "TWW", "TWW", "E55", "E56"}},
    {"TDF", {"E52", "TDD", "TDD", "TDD", "E55", "E56"}},
    {"WBF", {"WBW", "<>", "<>", "<>", "WBW", "WBW"}},
    {"WCF", {"WCW", "<>", "<>", "<>", "WCW", "WCW"}},
    {"WTF", {"WTW", "<>", "<>", "<>", "WTW", "WTW"}},
    {"WWF", {"WWW", "WWW", "WWW", "WWW", "WWW", "WWW"}},
    {"WDF", {"WDD", "WDD", "WDD", "WDD", "WDD", "WDD"}},
    {"DBF", {"DBD", "<>", "<>", "<>", "DBD", "DBD"}},
    {"DCF", {"DCD", "<>", "<>", "<>", "DCD", "DCD"}},
    {"DTF", {"DTD", "<>", "<>", "<>", "DTD", "DTD"}},
    {"DWF", {"DWD", "<>", "<>", "<>", "DWD", "DWD"}},
    {"DDF", {"DDD", "DDD", "DDD", "DDD", "DDD", "DDD"}},
};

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
            const Routine conversion = member[2] == 'W' ? QM_U16_FLOAT : QM_INT32_FLOAT;
            ComputeInIntegers(kIntegerFamilies[unit], op, member, conversion);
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
