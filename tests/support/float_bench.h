// Float cases for the routine bench: loading floats into the work
// variables, keeping a routine's result, and operands drawn at random.
#pragma once
#include "support/float_model.h"
#include "support/routine_bench.h"

#include <random>
#include <string>
#include <vector>

// The byte names of a four-byte work variable, exponent first.
std::vector<std::string> FloatBytes(const std::string& variable);

// Loads of `value` into the variable's four bytes.
void LoadFloat(BenchCall& call, const std::string& variable, const Float4& value);

// A call of an arithmetic routine with A in QM_SV5, B in QM_SV6 and QM_SV7
// set to `status`, keeping QM_SV5 to QM_SV5HHH, W and QM_SV7.
BenchCall ArithmeticCall(const std::string& routine, const Float4& a, const Float4& b, uint8_t status);

// What an arithmetic call kept, from byte `at` of a case's result.
struct ArithmeticResult {
    Float4 value;
    uint8_t w = 0;
    uint8_t status = 0;
};
ArithmeticResult ReadArithmetic(const std::vector<uint8_t>& bytes, size_t at = 0);

// A call of an arithmetic routine and the model of what it computes.
using FloatModel = FloatOutcome (*)(const Float4& a, const Float4& b, bool round);
struct ArithmeticCase {
    const char* routine;
    FloatModel model;
    Float4 a, b;
    uint8_t status;  // QM_SV7 on entry
};
std::string Describe(const ArithmeticCase& c);

// Runs the cases on the bench and expects, bit for bit, the model's value,
// QM_SV7 with the model's bits added to those it had, and W equal to the
// result's low byte.
void ExpectModelResults(const RoutineBench& bench, const std::vector<ArithmeticCase>& cases);

// A case worked out by hand: the result bytes and QM_SV7 afterwards. The
// device and the model must both give them.
struct WorkedCase {
    ArithmeticCase in;
    const char* result;
    uint8_t status;
};
void ExpectWorkedResults(const RoutineBench& bench, const std::vector<WorkedCase>& cases);

// Operands that tables pair with each other: zeros (with the sign bit, and
// with mantissa bits under exponent 0), +-1, 0.5, small, large and extreme
// values.
std::vector<Float4> SpecialFloats();

// A float with a random mantissa and sign and an exponent in [low, high].
Float4 RandomFloat(std::mt19937& random, int low, int high);
