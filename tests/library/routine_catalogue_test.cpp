// The routine catalogue: which routines a set of requests writes, in what
// order, and what happens to a requested routine that has no body yet.
#include "driver/driver_state.h"
#include "library/routine_catalogue.h"
#include "support/library_fixture.h"
#include "support/test_support.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace routine_catalogue_test {

namespace {

using Routines = std::vector<Routine>;

Routines WalkWith(const Routines& requested) {
    ResetCompilerState();
    for (Routine r : requested) LibraryNeeded[r] = 1;
    return RoutinesToWrite();
}

// A body that writes its routine's name, so the section shows the walk.
template <Routine R>
void NameBody(TextList& out) {
    out.push_back(RoutineName(R));
}

template <size_t... I>
RoutineBody NameBodyOf(Routine routine, std::index_sequence<I...>) {
    static const RoutineBody bodies[] = {NameBody<static_cast<Routine>(I)>...};
    return bodies[routine];
}

RoutineBody FakeBody(Routine routine) { return NameBodyOf(routine, std::make_index_sequence<RoutineCount>()); }

}  // namespace

TEST(RoutineCatalogue, EntriesStandInFlagOrderWithTheirNames) {
    ASSERT_EQ(RoutineCatalogue.size(), 39u);
    for (int i = 0; i < RoutineCount; ++i) EXPECT_EQ(RoutineCatalogue[i].routine, i);
    EXPECT_STREQ(RoutineName(QM_INDTOBIT), "QM_INDTOBIT");
    EXPECT_STREQ(RoutineName(QM_SDVD32x32), "QM_SDVD32x32");
    EXPECT_STREQ(RoutineName(QM_SIGN_MULT16x16), "QM_SIGN_MULT16x16");
    EXPECT_STREQ(RoutineName(QM_INT32_FLOAT), "QM_INT32_FLOAT");
}

// A forced routine must come later, or the walk would pass it by.
TEST(RoutineCatalogue, ForcedRoutinesStandLater) {
    for (const CatalogueEntry& entry : RoutineCatalogue)
        for (Routine forced : entry.forces)
            if (forced != RoutineCount) {
                EXPECT_GT(forced, entry.routine) << entry.name;
            }
}

TEST(RoutineCatalogue, RequestsToRoutinesWritten) {
    struct Case {
        Routines requested;
        Routines written;
    } cases[] = {
        {{}, {}},
        {{QMDLYMS}, {QMDLYMS, QMDLYUS}},
        {{QMDLYUS}, {QMDLYUS}},
        {{QM_U8_FLOAT}, {QM_U8_FLOAT, QM_U16_FLOAT, QM_INT32_FLOAT}},
        {{QM_S16_FLOAT}, {QM_S16_FLOAT, QM_INT32_FLOAT}},
        {{QM_FLOAT_U32}, {QM_FLOAT_U32, QM_FLOAT_SIGN_32}},
        {{QM_U32_FLOAT, QM_U16_FLOAT}, {QM_U32_FLOAT, QM_U16_FLOAT, QM_INT32_FLOAT}},
        {{QM_U33_FLOAT}, {QM_U33_FLOAT, QM_U32_FLOAT, QM_INT32_FLOAT}},
        {{QM_S8_FLOAT, QM_U8_FLOAT}, {QM_S8_FLOAT, QM_U8_FLOAT, QM_U16_FLOAT, QM_INT32_FLOAT}},
        {{QM_FLOAT_SUBTRACTION}, {QM_FLOAT_SUBTRACTION, QM_FLOAT_ADDITION}},
        {{QM_FLOAT_ADDITION, QM_FLOAT_SUBTRACTION}, {QM_FLOAT_SUBTRACTION, QM_FLOAT_ADDITION}},
        {{QM_SIGN_MULT16x16}, {}},
        {{QM_MULT32x32}, {QM_MULT32x32}},
        {{QM_MULT32x32, QM_SIGN_MULT16x16}, {QM_SIGN_MULT16x16, QM_MULT32x32}},
        {{QM_MULT16x16, QM_DVD16x16, QM_SIGN_MULT16x16, QM_MULT32x32},
         {QM_DVD16x16, QM_SIGN_MULT16x16, QM_MULT32x32, QM_MULT16x16}},
        {{QM_INT32_FLOAT, QM_INDTOBIT}, {QM_INDTOBIT, QM_INT32_FLOAT}},
        {{QM_SHFT_LEFT32, QM_FLOAT_LESS_COMP}, {QM_SHFT_LEFT32, QM_FLOAT_LESS_COMP}},
    };
    for (const Case& c : cases) {
        Routines written = WalkWith(c.requested);
        EXPECT_EQ(written, c.written) << "first request " << (c.requested.empty() ? -1 : c.requested[0]);
        for (Routine r : written) EXPECT_EQ(LibraryNeeded[r], 1) << RoutineName(r) << " is written, so flagged";
    }
}

TEST(RoutineCatalogue, EveryRequestWritesEachRoutineOnceInCatalogueOrder) {
    Routines all;
    for (int r = 0; r < RoutineCount; ++r) all.push_back(static_cast<Routine>(r));
    EXPECT_EQ(WalkWith(all), all);
    // Each request alone: its closure in order, with no repeats.
    for (Routine r : all) {
        Routines written = WalkWith({r});
        std::set<Routine> distinct(written.begin(), written.end());
        EXPECT_EQ(distinct.size(), written.size()) << RoutineName(r);
        EXPECT_TRUE(std::is_sorted(written.begin(), written.end())) << RoutineName(r);
    }
}

TEST(RoutineCatalogue, SectionHoldsTheBodiesInWalkOrder) {
    ResetCompilerState();
    LibraryNeeded[QM_SIGN_MULT16x16] = LibraryNeeded[QM_MULT32x32] = LibraryNeeded[QMDLYMS] = 1;
    TextList out;
    WriteRoutineSection(out, FakeBody);
    EXPECT_EQ(out, (TextList{"QMDLYMS", "QMDLYUS", "QM_SIGN_MULT16x16", "QM_MULT32x32"}));
    EXPECT_EQ(Driver.ErrorCount, 0u);
}

// A requested routine that cannot be written fails the compile by name;
// the routines that exist are still written.
TEST(RoutineCatalogue, ARoutineWithoutBodyFailsTheCompile) {
    ResetCompilerState();
    LibraryNeeded[QM_DIV_U_32X32] = LibraryNeeded[QMDLYUS] = 1;
    auto onlyDelay = [](Routine r) -> RoutineBody { return r == QMDLYUS ? FakeBody(r) : kBodyNotBuilt; };
    TextList out;
    WriteRoutineSection(out, onlyDelay);
    EXPECT_EQ(out, TextList{"QMDLYUS"});
    EXPECT_EQ(Driver.ErrorCount, 1u);
    EXPECT_EQ(Driver.ErrorList,
              TextList{"Error at Line [1]\t*** runtime routine QM_DIV_U_32X32 not supported! ***"});
}

// The catalogue names the labels that each body defines: the main label and
// every further entry label stand alone on a line of the body.
TEST(RoutineCatalogue, BodiesDefineTheCataloguesLabels) {
    for (const CatalogueEntry& entry : RoutineCatalogue) {
        if (entry.body == kBodyNotBuilt) continue;
        ResetCompilerState();
        AddRegisters(kClassicRegisters);
        DeclareSystemVariablesFrom(0);
        TextList lines;
        entry.body(lines);
        std::vector<std::string> labels = {entry.name};
        for (std::string more = entry.moreLabels; !more.empty();) {
            const size_t comma = more.find(',');
            labels.push_back(more.substr(0, comma));
            more = comma == std::string::npos ? "" : more.substr(comma + 1);
        }
        for (const std::string& label : labels)
            EXPECT_EQ(std::count(lines.begin(), lines.end(), label), 1) << entry.name << " defines " << label;
    }
}

}  // namespace routine_catalogue_test
