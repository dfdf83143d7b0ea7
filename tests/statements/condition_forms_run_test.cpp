// The code forms of IF in both branch modes, held to what they do instead
// of to their text: each statement's lines are run in gpsim for sixteen
// sets of values (equal, neighbouring and extreme ones) and jump exactly
// when the relation holds by the test's own arithmetic; the bank checker
// reads the run; and the few lines that make a form (the compare-and-skip,
// a routine's call, a bit test) are found in order, whatever the generated
// labels are numbered.
#include "driver/driver_state.h"
#include "driver/symbols.h"
#include "support/codegen_fixture.h"
#include "support/random_model.h"
#include "support/simulator.h"
#include "support/statement_fixture.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

namespace condition_forms_run_test {

namespace {

struct Operand {
    const char* name;
    uint8_t type;
    uint32_t address;
    int size;
    bool isFloat;
};

// VA and VB bytes, CNT, TOTAL (word) and VD (32-bit) in the access bank;
// VY a byte in bank 0 (the default bank) and VX one in bank 1; WS a word
// whose bytes lie in banks 1 and 2, WE one at 0x7F/0x80, VDE a 32-bit value
// at 0xFE-0x101; VF and VG FLOATs. (Names apart from the device include's.)
const Operand kOperands[] = {
    {"VA", TypeByte, 0x30, 1, false},    {"VB", TypeByte, 0x31, 1, false},   {"CNT", TypeByte, 0x32, 1, false},
    {"TOTAL", TypeWord, 0x34, 2, false}, {"VD", TypeDword, 0x38, 4, false}, {"VY", TypeByte, 0x90, 1, false},
    {"VX", TypeByte, 0x120, 1, false},   {"WS", TypeWord, 0x1FF, 2, false}, {"WE", TypeWord, 0x7F, 2, false},
    {"VDE", TypeDword, 0xFE, 4, false},  {"VF", TypeFloat, 0x40, 4, true},  {"VG", TypeFloat, 0x44, 4, true},
};

// Values by size, taken in turn: the first ten sets give every operand of
// a size the same value, the later ones shift each operand along its list.
const std::vector<double> kByteValues = {0, 1, 44, 255, 4, 254, 5, 3, 45, 2};
const std::vector<double> kWordValues = {0, 1, 44, 255, 65535, 65534, 300, 256, 43, 65535};
const std::vector<double> kDwordValues = {0, 1, 44, 255, 65536, 4261413119, 4261413120, 300, 65535, 4294967295};
const std::vector<double> kFloatValues = {0, 1.5, 2, -1.5, 2.5, -2.5, 1, 44, 0.5, -3};
const std::vector<double> kWregValues = {0, 5, 4, 6, 255, 1, 5, 0, 3, 5};
constexpr int kSets = 16;

double ValueIn(const std::vector<double>& list, int set, size_t operand) {
    return list[(set + (set < 10 ? 0 : operand + 1)) % list.size()];
}

const std::vector<double>& ListOf(const Operand& o) {
    if (o.isFloat) return kFloatValues;
    return o.size == 1 ? kByteValues : o.size == 2 ? kWordValues : kDwordValues;
}

// A float's four bytes as the compiler keeps them, low address first: the
// biased exponent, the sign with the top seven bits of the fraction, its
// middle and its low byte.
uint64_t FloatBytes(double value) {
    const float f = static_cast<float>(value);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    if ((bits & 0x7FFFFFFF) == 0) return 0;
    const uint64_t exponent = (bits >> 23) & 0xFF, sign = bits >> 31, fraction = bits & 0x7FFFFF;
    return exponent | ((sign << 7 | fraction >> 16) << 8) | ((fraction >> 8 & 0xFF) << 16) | ((fraction & 0xFF) << 24);
}

// The values of one set, by operand name, WREG included.
std::map<std::string, double> SetValues(int set) {
    std::map<std::string, double> values;
    for (size_t i = 0; i < std::size(kOperands); ++i) values[kOperands[i].name] = ValueIn(ListOf(kOperands[i]), set, i);
    values["WREG"] = ValueIn(kWregValues, set, std::size(kOperands));
    return values;
}

// An operand's value: a variable, a bit of one (A.2), or a number.
double OperandValue(const std::string& text, const std::map<std::string, double>& values) {
    const size_t dot = text.find('.');
    const bool name = std::isalpha(static_cast<unsigned char>(text[0])) != 0;
    if (name && dot != std::string::npos) {
        const uint64_t v = static_cast<uint64_t>(values.at(text.substr(0, dot)));
        return static_cast<double>((v >> std::stoi(text.substr(dot + 1))) & 1);
    }
    if (name) return values.at(text);
    return std::stod(text);
}

// Whether `IF l rel r THEN LOOP` jumps with these values. Two numbers are
// compared as floats, as the compiler compares them.
bool Jumps(const std::string& statement, const std::map<std::string, double>& values) {
    std::istringstream in(statement);
    std::string keyword, l, relation, r;
    in >> keyword >> l >> relation >> r;
    double lv = OperandValue(l, values), rv = OperandValue(r, values);
    if (!std::isalpha(static_cast<unsigned char>(l[0])) && !std::isalpha(static_cast<unsigned char>(r[0]))) {
        lv = static_cast<float>(lv);
        rv = static_cast<float>(rv);
    }
    return ModelRelationHolds(relation, lv, rv);
}

// A bit-jump request as the two instructions the listing stage may make
// of it: a skip on the bit and a goto.
std::string BitJumpAsInstructions(const std::string& line) {
    const std::string request = "NOP;#REQ#_BJUMP ";
    if (line.rfind(request, 0) != 0) return line;
    std::istringstream in(line.substr(request.size()));
    std::string sense, reg, bit, label;
    std::getline(in, sense, ',');
    std::getline(in, reg, ',');
    std::getline(in, bit, ',');
    std::getline(in, label);
    return std::string(sense == "1" ? "    btfsc " : "    btfss ") + reg + "," + bit + "\n    goto " + label;
}

// The statement's lines once per set, its labels renamed for the set: the
// operands loaded (W last), the lines, and the result (1 at the jump's
// target, 0 after falling through) stored in RES<set>.
TextList Instances(const TextList& lines, bool setsW) {
    TextList code;
    for (int set = 0; set < kSets; ++set) {
        const std::string k = std::to_string(set);
        const std::map<std::string, double> values = SetValues(set);
        code.push_back("    movlb 0");
        for (const Operand& o : kOperands) {
            const double v = values.at(o.name);
            const uint64_t bytes = o.isFloat ? FloatBytes(v) : static_cast<uint64_t>(v);
            for (int b = 0; b < o.size; ++b) {
                code.push_back("    movlw " + std::to_string((bytes >> (8 * b)) & 0xFF));
                code.push_back("    movff WREG," + std::string(o.name) + std::string(b, 'H'));
            }
        }
        if (setsW) code.push_back("    movlw " + std::to_string(static_cast<int>(values.at("WREG"))));
        for (std::string line : lines) {
            for (const char* label : {"QMCPLB", "LOOP"})
                for (size_t at = 0; (at = line.find(label, at)) != std::string::npos;
                     at += k.size() + 2 + std::strlen(label))
                    line.insert(at, "S" + k + "_");
            code.push_back(BitJumpAsInstructions(line));
        }
        code.insert(code.end(), {"    movlw 0", "    movff WREG,RES" + k, "    bra E" + k, "S" + k + "_LOOP",
                                 "    movlw 1", "    movff WREG,RES" + k, "E" + k});
    }
    code.insert(code.end(), {"STOP", "    bra STOP"});
    return code;
}

struct FormCase {
    std::vector<std::string> program;  // the IF statement last
    std::vector<std::string> form;     // texts found in this order in the lines
    int relativeMode = 0;
};

// Whether `texts` are found in `lines` in order, each within one line.
bool InOrder(const TextList& lines, const std::vector<std::string>& texts) {
    size_t next = 0;
    for (const std::string& line : lines)
        if (next < texts.size() && line.find(texts[next]) != std::string::npos) ++next;
    return next == texts.size();
}

void ExpectForm(const FormCase& c) {
    const std::string& statement = c.program.back();
    const std::string what = statement + " (mode " + std::to_string(c.relativeMode) + ")";
    PrepareCodegen(4);
    for (const Operand& o : kOperands) DeclareAt(o.type, o.name, o.address);
    Driver.RelativeBranchMode = static_cast<uint8_t>(c.relativeMode);
    const CompiledLines out = CompileLines(c.program);
    EXPECT_EQ(out.errors, TextList{}) << what;
    EXPECT_TRUE(InOrder(out.code, c.form)) << what << ": not the form " << ::testing::PrintToString(c.form);
    for (int set = 0; set < kSets; ++set) DeclareAt(TypeByte, "RES" + std::to_string(set), 0x300 + set);
    const TextList code = Runnable(Instances(out.code, statement.find("WREG") != std::string::npos));
    const std::optional<DoneRun> done = RunGeneratedCode(code, {"QM_SV0", 0x600});
    ASSERT_TRUE(done) << what;
    for (int set = 0; set < kSets; ++set) {
        const std::map<std::string, double> values = SetValues(set);
        EXPECT_EQ(done->ValueOf("RES" + std::to_string(set), 1), Jumps(statement, values) ? 1u : 0u)
            << what << ", set " << set;
    }
}

}  // namespace

TEST(ConditionFormsRun, BothCodeForms) {
    const FormCase cases[] = {
        // The word's two bytes and the byte in the access bank.
        {{"IF CNT = TOTAL THEN LOOP"}, {"movf TOTALH,1,0", "subwf CNT,0,0", "_BJUMP 1,STATUS,2,LOOP"}},
        {{"IF CNT = TOTAL THEN LOOP"}, {"cpfseq CNT", "movf TOTALH,0,0", "_BJUMP 1,STATUS,2,LOOP"}, 1},
        // A byte against constants: 300 lies beyond a byte, 0 and 255 have
        // their own forms, WREG is compared by literals.
        {{"IF VA = 300 THEN LOOP"}, {}},
        {{"IF VA <> 300 THEN LOOP"}, {"_GOTO LOOP"}},
        {{"IF VA = 0 THEN LOOP"}, {"movf VA,1,0"}},
        {{"IF VA = 255 THEN LOOP"}, {"incf VA,0,0"}},
        {{"IF VA = 44 THEN LOOP"}, {"movlw 44", "subwf VA,0,0"}},
        {{"IF 44 = VA THEN LOOP"}, {"movlw 44", "subwf VA,0,0"}},
        {{"IF WREG = 5 THEN LOOP"}, {"xorlw 5"}},
        {{"IF WREG <> 0 THEN LOOP"}, {"tstfsz WREG,0"}},
        {{"IF WREG <> 0 THEN LOOP"}, {"tstfsz WREG,0"}, 1},
        // The compare-and-skip form jumps with its operand's bank selected: it
        // starts from the default bank and serves only operands there or in
        // the access bank.
        {{"IF VY <> 1 THEN LOOP"}, {"decfsz VY,0"}, 1},
        {{"SET_BANK VX", "IF VY <> 1 THEN LOOP"}, {"movlb 1", "movlb 0", "decfsz VY,0"}, 1},
        // W as an operand of other comparisons is read from a copy, since
        // they load W before they read their operands.
        {{"IF WREG >= 5 THEN LOOP"}, {"movwf QM_SV4,0", "movlw 5", "subwf QM_SV4,0,0"}},
        {{"IF VX <> 1 THEN LOOP"}, {"movlb 1", "subwf VX,0", "movlb 0"}, 1},
        // A word against 65535: its bytes in two banks, then in one. The high
        // byte's bank is selected before the skip.
        {{"IF WS = 65535 THEN LOOP"}, {"movlb 1", "incf WS,0", "movlb 2", "btfsc STATUS,2,0", "incf WSH,0"}},
        {{"IF TOTAL = 65535 THEN LOOP"}, {"incf TOTAL,0,0", "btfsc STATUS,2,0", "incf TOTALH,0,0"}},
        {{"IF TOTAL <> 65535 THEN LOOP"}, {"incf TOTAL,0,0", "incf TOTALH,0,0"}},
        // A 32-bit value against 65536: the four-byte forms.
        {{"IF VD <> 65536 THEN LOOP"}, {"decf VDHH,0,0", "iorwf VD,0,0", "iorwf VDH,0,0", "iorwf VDHHH,0,0"}},
        // Two bits of the same number: the exclusive-or form.
        {{"IF VA.2 = VB.2 THEN LOOP"}, {"xorwf VB,0,0", "andlw 4"}},
        // The compare-and-skip forms.
        {{"IF VA >= VB THEN LOOP"}, {"cpfslt VA"}, 1},
        {{"IF VA >= VB THEN LOOP"}, {"subwf VA,0,0"}},
        {{"IF VA >= 255 THEN LOOP"}, {"infsnz VA,0,0"}, 1},
        {{"IF TOTAL >= 65535 THEN LOOP"}, {"subwf TOTALH,0,0", "btfsc STATUS,2,0", "subwf TOTAL,0,0"}},
        // d > 4261413119 (bytes 255, 0, 0, 254) subtracts from its second byte on.
        {{"IF VD > 4261413119 THEN LOOP"}, {"subwf VDH,0,0", "subwfb VDHH,0,0", "subwfb VDHHH,0,0"}},
        {{"IF 4261413119 >= VD THEN LOOP"}, {"subwf VDH,0,0", "subwfb VDHH,0,0", "subwfb VDHHH,0,0"}},
        // 0 < b is not the form of b > 0.
        {{"IF 0 < VA THEN LOOP"}, {"sublw 0"}},
        {{"IF VA > 0 THEN LOOP"}, {"movf VA,1,0"}},
        {{"IF 300 > VD THEN LOOP"}, {"subwf VDHHH,0,0", "subwf VDHH,0,0", "subwf VDH,0,0", "subwf VD,0,0"}},
        {{"IF VA.1 > VB.0 THEN LOOP"}, {"_BJUMP 0,VA,1,", "_BJUMP 0,VB,0,LOOP"}},
        {{"IF VA.1 < VB.0 THEN LOOP"}, {"_BJUMP 0,VB,0,", "_BJUMP 0,VA,1,LOOP"}},
        // Two constants are compared as floating-point values.
        {{"IF 1.5 = 1.50 THEN LOOP"}, {"_GOTO LOOP"}},
        {{"IF 0.1 = 0.10000001 THEN LOOP"}, {}},
        {{"IF 2 > 1.5 THEN LOOP"}, {"_GOTO LOOP"}},
        // Local labels that jumps reach with another bank selected than the
        // code that falls into them.
        {{"SET_BANK VX", "IF WE <> 65535 THEN LOOP"}, {"movlb 1", "incf WE,0,0", "movlb 0", "incf WEH,0"}},
        {{"IF VA.0 >= VDE THEN LOOP"}, {"btfsc VA,0,0", "movf VDEHHH,1", "movf VDEHH,1", "movf VDEH,1", "subwf VDE,0"}},
        {{"IF VA.0 > VDE THEN LOOP"}, {"_BJUMP 0,VA,0,", "movf VDE,0", "iorwf VDEH,0", "iorwf VDEHH,0", "iorwf VDEHHH,0"}},
    };
    for (const FormCase& c : cases) ExpectForm(c);
}

// Comparisons with a FLOAT: zero and a constant at most a float by the
// bytes of the format, two floats compared for equality byte by byte, the
// rest by a routine with the integer converted first.
TEST(ConditionFormsRun, FloatForms) {
    const FormCase cases[] = {
        {{"IF VF = 0 THEN LOOP"}, {"movf VF,1,0"}},
        {{"IF 0.0 <> VF THEN LOOP"}, {"movf VF,1,0"}},
        {{"IF VF > 0 THEN LOOP"}, {"movf VF,1,0", "_BJUMP 0,VFH,7,LOOP"}},
        {{"IF 0 < VF THEN LOOP"}, {"movf VF,1,0", "_BJUMP 0,VFH,7,LOOP"}},
        {{"IF VF >= 0 THEN LOOP"}, {"movf VF,1,0", "_BJUMP 0,VFH,7,LOOP"}},
        // 2.0: the sign, then the exponent byte against 128.
        {{"IF VF >= 2.0 THEN LOOP"}, {"_BJUMP 1,VFH,7,", "movlw 128", "subwf VF,0,0"}},
        {{"IF VF >= 2.0 THEN LOOP"}, {"_BJUMP 1,VFH,7,", "movlw 128", "cpfslt VF"}, 1},
        {{"IF VF >= 1.5 THEN LOOP"}, {"btfsc VFH,7,0", "subwf VFHHH,0,0", "subwfb VFHH,0,0", "subwfb VFH,0,0", "subwfb VF,0,0"}},
        // -1.5 <= f: the constant's bytes plus one.
        {{"IF -1.5 <= VF THEN LOOP"}, {"_BJUMP 0,VFH,7,LOOP", "movlw 1", "subwf VFHHH,0,0", "movlw 192"}},
        {{"IF VF = VG THEN LOOP"}, {"subwf VF,0,0", "subwf VFH,0,0", "subwf VFHH,0,0", "subwf VFHHH,0,0"}},
        {{"IF VF <> VG THEN LOOP"}, {"subwf VF,0,0", "subwf VFH,0,0", "subwf VFHH,0,0", "subwf VFHHH,0,0"}},
        // The routines: f <= g asks g >= f.
        {{"IF VF <= VG THEN LOOP"}, {"_CALL QM_FLOAT_GREAT_E_COMP"}},
        {{"IF VA >= VF THEN LOOP"}, {"_CALL QM_U8_FLOAT", "_CALL QM_FLOAT_GREAT_E_COMP"}},
        {{"IF VF > TOTAL THEN LOOP"}, {"_CALL QM_U16_FLOAT", "_CALL QM_FLOAT_GREAT_COMP"}},
        {{"IF VF <> 2.5 THEN LOOP"}, {"movlw 32", "movwf QM_SV5H,0", "_CALL QM_FLOAT_EQUAL_COMP"}},
        {{"IF VF < -2.5 THEN LOOP"}, {"movlw 160", "movwf QM_SV5H,0", "_CALL QM_FLOAT_GREAT_COMP"}},
    };
    for (const FormCase& c : cases) ExpectForm(c);
}

}  // namespace condition_forms_run_test
