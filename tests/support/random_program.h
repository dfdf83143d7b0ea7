// Random whole programs for the random program test, for several parts
// (support/random_part.h): variables of every type placed at random over
// the access bank, bank 0 above the access bank's split, the higher banks
// and across every bank border, some programs with nothing in the access
// bank (so that the compiler keeps its relative branch mode), and
// statements of every operator and operand kind, destinations that equal
// or overlap an operand, folded constants, WREG, IFs of every relation
// whose way is recorded in a marker variable, and the families of
// random_generator.h. Each statement carries what it does to the
// reference model, so a program cut down to a few statements still has its
// expected RAM.
#pragma once
#include "support/case_program.h"
#include "support/random_model.h"
#include "support/random_part.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The unit a shrinker keeps or drops: some lines of the program and what
// they do to RAM. `apply` is false where the model leaves the outcome out
// (a divisor that reached 0, a float beyond the integer range), which can
// happen once other statements are dropped.
struct RandomStatement {
    std::vector<std::string> lines;
    std::function<bool(ModelRam&)> apply;
    std::string family = {};  // the generator's family that drew it
};

struct RandomProgram {
    uint32_t seed = 0;
    CaseProgram declarations;  // the part, its CONFIG block and the variables only
    std::vector<ConfigBits> config;  // what the CONFIG block's settings give
    std::vector<RandomStatement> statements;
    // Bytes an interrupt handler writes at any moment: open to the model
    // after every statement, whatever the statement wrote there.
    std::vector<uint32_t> handlerBytes;

    std::vector<size_t> All() const;
    // The program with the statements `kept` (indices, in order).
    CaseProgram Program(const std::vector<size_t>& kept) const;
    // RAM after the kept statements, from all zeros; nothing when one of
    // them leaves the model.
    std::optional<ModelRam> Expected(const std::vector<size_t>& kept) const;
};

// The part a seed's program is compiled for: every part in turn, two seeds
// each.
std::string RandomPartOf(uint32_t seed);

// A program of `count` statements after those that give every variable its
// first value; the same seed gives the same program. `largeAtStart`: the
// settings it compiles under start it in the large code model.
RandomProgram GenerateRandomProgram(uint32_t seed, int count, bool largeAtStart);
