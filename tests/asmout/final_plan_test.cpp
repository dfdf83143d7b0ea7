// Where the listing stage finds each placeholder of the first source: the
// one listing line that lists it at an address. A placeholder the
// assembler wrote twice, one a macro's expansion brings, one the listing
// leaves out cannot be sized, and each is reported at its program line; one
// listed at no address was not assembled and stays as written.
#include "asmout/final_plan.h"
#include "driver/driver_state.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace final_plan_test {

namespace {

// A listing line of the source line `source` (-1: of none, as a macro's
// expansion), at `address` with code or at none.
ListingLine Listed(std::string_view text, int32_t source, int64_t address, bool code) {
    ListingLine line;
    line.text = text;
    line.sourceLine = line.programLine = source;
    line.address = address;
    line.hasCode = code;
    return line;
}

}  // namespace

TEST(FinalPlan, EachPlaceholderAtItsOneListedAddress) {
    ResetCompilerState();
    const std::vector<std::string> source = {"QMCDSTD",
                                             "NOP;[BRA#] QMCDSTD",   // in a WHILE loop: assembled twice
                                             "NOP;[GOTO#] QMCDSTD",  // left out of the listing
                                             "NOP;[CALL#] QMCDSTD",  // in a false IF: at no address
                                             "NOP;#REQ#_GOTO QMCDSTD",
                                             "QM#ASMEND",
                                             "    END"};
    Driver.CodeLineOrigins = {0, 1, 2, 3, 4, 5, 6};  // program line k for source line k
    Listing listing;
    listing.symbols = {{"QMCDSTD", 0}};
    listing.lines = {Listed("QMCDSTD", 0, 0, false),           Listed("NOP;[BRA#] QMCDSTD", 1, 0, true),
                     Listed("NOP;[BRA#] QMCDSTD", 1, 2, true), Listed("NOP;[BRA#] QMCDSTD", -1, 4, true),
                     Listed("NOP;[CALL#] QMCDSTD", 3, -1, false), Listed("NOP;#REQ#_GOTO QMCDSTD", 4, 6, true),
                     Listed("QM#ASMEND", 5, 8, false)};
    const FinalPlan plan = PlanFinalSource(listing, ViewsOf(source));
    ASSERT_EQ(plan.errors.size(), 3u);
    const std::pair<int32_t, std::string> errors[] = {
        {1, "A jump or call is assembled more than once here (in an assembler WHILE loop or macro), where it cannot "
            "take one form"},
        {1, "A jump or call is assembled here by an assembler macro or an included file, where kvc cannot size it"},
        {2, "The assembler's listing does not show the jump or call of this line: it cannot be sized"},
    };
    for (size_t i = 0; i < std::size(errors); ++i) {
        EXPECT_EQ(plan.errors[i].programLine, errors[i].first) << i;
        EXPECT_EQ(plan.errors[i].text, errors[i].second) << i;
    }
    // Written: every line up to the end label; sized: the one placed.
    EXPECT_EQ(plan.lineCount, 6u);
    EXPECT_EQ(plan.roles[3], LineRole::Written);
    ASSERT_EQ(plan.placeholders.size(), 1u);
    EXPECT_EQ(plan.placeholders[0].sourceLine, 4u);
    EXPECT_EQ(plan.placeholders[0].line, 5u);
    EXPECT_EQ(plan.placeholders[0].form, BranchForm::Short);
    EXPECT_EQ(plan.placeholderAt[4], 0);
    ResetCompilerState();
}

// A listing that ends elsewhere than at the source's end label is not the
// listing of that source.
TEST(FinalPlan, TheListingEndsAtTheSourcesEndLabel) {
    ResetCompilerState();
    const std::vector<std::string> source = {"QMCDSTD", "    nop"};
    Listing listing;
    listing.lines = {Listed("QM#ASMEND", -1, 2, false)};
    const FinalPlan plan = PlanFinalSource(listing, ViewsOf(source));
    ASSERT_EQ(plan.errors.size(), 1u);
    EXPECT_EQ(plan.errors[0].programLine, -1);
    EXPECT_EQ(plan.errors[0].text, "The listing does not match the assembly source: the source has no end label "
                                   "QM#ASMEND where the listing ends");
}

}  // namespace final_plan_test
