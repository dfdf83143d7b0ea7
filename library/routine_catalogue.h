// The catalogue of runtime routines: every routine the generated code can
// call, in the fixed order of the library file, with the flag that selects
// it, the routines it needs written after it, and the writer of its text.
#pragma once
#include "library/routine_flags.h"
#include "platform/text_list.h"

#include <array>
#include <vector>

// Appends a routine's lines.
using RoutineBody = void (*)(TextList& out);

// A body that is not built yet: a program that needs the routine must fail
// to compile, never assemble without it.
inline constexpr RoutineBody kBodyNotBuilt = nullptr;

struct CatalogueEntry {
    Routine routine;        // its LibraryNeeded flag selects it
    const char* name;       // the main entry label
    const char* moreLabels; // further entry labels ("" when none)
    // Routines it calls, falls into or branches to: their flags are set
    // when this one is written. They all stand later in the catalogue.
    std::array<Routine, 2> forces;
    // A routine written only just before this entry, when both flags are
    // set, because its text falls into this entry's label.
    Routine leadIn;
    RoutineBody body;
};

extern const std::array<CatalogueEntry, RoutineCount> RoutineCatalogue;

const char* RoutineName(Routine routine);

// The routines that the flags select, in writing order, each once. Sets the
// flags that written routines force; they stay set.
std::vector<Routine> RoutinesToWrite();

// The routine section: the text of every selected routine, in order. A
// selected routine whose body is not built yet is a compile error.
// `bodyOf` gives each routine's writer (the catalogue's by default).
RoutineBody CatalogueBody(Routine routine);
void WriteRoutineSection(TextList& out, RoutineBody (*bodyOf)(Routine) = CatalogueBody);
