// The listing reader against listings that the real assembler wrote for
// small sources made here: the symbol table over several pages, the kept
// lines with their addresses and source text, and what is left out.
#include "asmout/listing_reader.h"
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "listing_stage_support.h"

#include <gtest/gtest.h>

namespace listing_reader_test {

namespace {

class ListingReaderTest : public ListingStageTest {
protected:
    TextList ListingFile() const { return ReadLines(dir / "ASL.LST"); }
    // The listing's lines, held here: the kept lines read from them view them.
    LineViews HeldListingFile() {
        heldListing = ListingFile();
        return ViewsOf(heldListing);
    }
    TextList heldListing;
};

const std::vector<std::string> kProgram = {
    "    org 0",
    "QMCDSTD",
    "Start",
    "    movlw 'a'",
    "Lbl2:    movf R0,w,0",
    "    db \"Hello, World and more text\", 0",  // object code over several lines
    "    goto Start",
    "; L#MK Mixed Case",
    "    NOP;[BRA#] Start",
    " LIST",
};

// The kept lines from the program's start label on.
std::vector<ListingLine> ProgramLines(const Listing& listing) {
    for (size_t i = 0; i < listing.lines.size(); ++i)
        if (listing.lines[i].Source() == "QMCDSTD") return {listing.lines.begin() + static_cast<long>(i), listing.lines.end()};
    return {};
}

}  // namespace

TEST(ListingReader, LineServices) {
    struct HexCase {
        const char* text;
        uint32_t value;
    } hex[] = {{"00000F80", 0xF80}, {"1aF", 0x1AF}, {"12 34", 0x12}, {"x1", 0}, {"", 0}};
    for (const HexCase& c : hex) EXPECT_EQ(HexToInt(c.text), c.value) << c.text;

    struct LocCase {
        const char* line;
        int64_t address;
    } locs[] = {{"000022 0000           00015     NOP", 0x22}, {"01A2C4                00016 L", 0x1A2C4},
                {"  00000020            00003 R0 equ 0x20", -1}, {"F00000 0102           00009     de 1,2", -1},
                {"", -1}};
    for (const LocCase& c : locs) EXPECT_EQ(ParseListingLoc(c.line), c.address) << c.line;

    // Line numbers take six columns from line 100000 on and push the source.
    EXPECT_EQ(ListingSourceStart("000026 0000           00008     nop"), 28u);
    EXPECT_EQ(ListingSourceStart("030D60 0000           100005     nop"), 29u);
    EXPECT_EQ(ListingSourceStart("000000                00006 1"), 28u);
    EXPECT_EQ(ListingSourceStart("000000 0000     short"), std::string::npos);
}

TEST_F(ListingReaderTest, SymbolsFromEveryPageOfTheTable) {
    ASSERT_TRUE(AssembleFirst(kProgram));
    Listing listing;
    ASSERT_TRUE(LoadListingSymbols(ViewsOf(ListingFile()), listing));
    struct Case {
        const char* label;
        int64_t value;
    } cases[] = {
        {"START", 0}, {"LBL2", 2}, {"QMCDSTD", 0}, {"R0", kResultAddress}, {"PORTA", 0xF80},
        {"WREG", 0xFE8}, {"TOSU", 0xFFF},  // the register equates fill several pages
        {"QM#ASMEND", 0x26},
    };
    for (const Case& c : cases) EXPECT_EQ(LookupListingSymbol(listing, c.label), c.value) << c.label;
    EXPECT_EQ(LookupListingSymbol(listing, "Lbl2"), 2);  // looked up upper-cased as well
    // The table's repeated title and column heads are no symbols.
    EXPECT_EQ(LookupListingSymbol(listing, "SYMBOL"), -1);
    EXPECT_EQ(LookupListingSymbol(listing, "LABEL"), -1);
    EXPECT_EQ(LookupListingSymbol(listing, "NOWHERE"), -1);
}

TEST_F(ListingReaderTest, KeptLinesCarryAddressAndSourceAsWritten) {
    ASSERT_TRUE(AssembleFirst(kProgram));
    Listing listing;
    ASSERT_TRUE(LoadListingLines(HeldListingFile(), ViewsOf(ReadLines(dir / "ASL.QMA")), listing));
    struct Expected {
        const char* source;
        int64_t address;
        bool hasCode;
    } expected[] = {
        {"QMCDSTD", 0, false},
        {"Start", 0, false},
        {"    movlw 'a'", 0, true},
        {"Lbl2:    movf R0,w,0", 2, true},
        {"    db \"Hello, World and more text\", 0", 4, true},
        {"    goto Start", 0x20, true},
        {"; L#MK Mixed Case", -1, false},  // a comment has no location
        {"    NOP;[BRA#] Start", 0x24, true},
        {"QM#ASMEND", 0x26, false},  // the two LIST lines are left out; reading stops here
    };
    const std::vector<ListingLine> lines = ProgramLines(listing);
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].Source(), expected[i].source);
        EXPECT_EQ(lines[i].address, expected[i].address) << expected[i].source;
        EXPECT_EQ(lines[i].hasCode, expected[i].hasCode) << expected[i].source;
    }
    // Everything before the program: the header and the equates, none
    // without source text, no page heads.
    ASSERT_GT(listing.lines.size(), lines.size());
    EXPECT_EQ(listing.lines.front().Source(), " processor PIC18F4520");
    for (const ListingLine& line : listing.lines) {
        EXPECT_NE(line.Source().find_first_not_of(' '), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("gpasm-"), std::string::npos) << line.text;
        EXPECT_NE(line.text.rfind("LOC", 0), 0u) << line.text;
    }
    EXPECT_TRUE(Driver.CodeList.empty());  // the kept lines are not copied

    Config.LmkCase = 1;  // marker lines upper-cased on request
    ASSERT_TRUE(LoadListingLines(HeldListingFile(), ViewsOf(ReadLines(dir / "ASL.QMA")), listing));
    EXPECT_EQ(ProgramLines(listing).at(6).Source(), "; L#MK MIXED CASE");
}

// Only the end label's own line ends the program: the word in a comment
// does not, and an assembly that stopped before the label (at an END among
// the program's lines) is no listing of the whole program.
TEST_F(ListingReaderTest, TheProgramEndsAtItsEndLabel) {
    ASSERT_TRUE(AssembleFirst({"QMCDSTD", "; L#MK QM#ASMEND", "    nop"}));
    Listing listing;
    ASSERT_TRUE(LoadListingLines(HeldListingFile(), {}, listing));
    std::vector<std::string> sources;
    for (const ListingLine& line : ProgramLines(listing)) sources.push_back(line.Source());
    EXPECT_EQ(sources, (std::vector<std::string>{"QMCDSTD", "; L#MK QM#ASMEND", "    nop", "QM#ASMEND"}));

    ASSERT_TRUE(AssembleFirst({"QMCDSTD", "    nop", "end", "    nop"}));
    EXPECT_FALSE(LoadListingLines(HeldListingFile(), {}, listing));
    EXPECT_EQ(ProgramLines(listing).back().Source(), "end");
}

// A page's head, the program's title and subtitle among it, is no listing
// line, though a title may start with what reads as an address.
TEST_F(ListingReaderTest, PageHeadsAreNoLines) {
    const std::string title = "1000 0000 0000: a title as long as a listing line, starting with digits";
    ASSERT_TRUE(AssembleFirst({"QMCDSTD", "    TITLE \"" + title + "\"", "    SUBTITLE \"2000 0000 0000 and more\"",
                               "    PAGE", "    nop"}));
    Listing listing;
    ASSERT_TRUE(LoadListingLines(HeldListingFile(), ViewsOf(ReadLines(dir / "ASL.QMA")), listing));
    std::vector<std::string> sources;
    for (const ListingLine& line : ProgramLines(listing)) sources.push_back(line.Source());
    EXPECT_EQ(sources, (std::vector<std::string>{"QMCDSTD", "    TITLE \"" + title + "\"",
                                                 "    SUBTITLE \"2000 0000 0000 and more\"", "    PAGE", "    nop",
                                                 "QM#ASMEND"}));
    for (const ListingLine& line : listing.lines) EXPECT_NE(line.address, 0x1000) << line.text;
}

TEST(ListingReader, EmptyListingsAndListingsWithoutSymbols) {
    Listing listing;
    EXPECT_FALSE(LoadListingSymbols({}, listing));
    EXPECT_FALSE(LoadListingLines({}, {}, listing));
    EXPECT_FALSE(LoadListingSymbols({"000000 0000           00001     nop"}, listing));
}

// The symbol table writes every value in eight hexadecimal digits: a label
// at 16 MB or above is read as written, not as a decimal number.
TEST(ListingReader, SymbolValuesAreHexadecimal) {
    const LineViews lines = {"SYMBOL TABLE", "  LABEL                             VALUE", "",
                             "FAR                               01000000",
                             "TOP                               7FFFFFFE",
                             "NEAR                              000000FF",
                             "HIGHEST                           FFFFFFFF"};
    Listing listing;
    ASSERT_TRUE(LoadListingSymbols(lines, listing));
    EXPECT_EQ(LookupListingSymbol(listing, "FAR"), 0x1000000);
    EXPECT_EQ(LookupListingSymbol(listing, "TOP"), 0x7FFFFFFE);
    EXPECT_EQ(LookupListingSymbol(listing, "NEAR"), 0xFF);
    EXPECT_EQ(LookupListingSymbol(listing, "HIGHEST"), 0xFFFFFFFF);
}

}  // namespace listing_reader_test
