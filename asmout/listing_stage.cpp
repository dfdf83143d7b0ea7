// The listing stage: the first assembly's listing read back, every
// placeholder of the first source sized and written in its final form, and
// the second assembly.
#include "asmout/branch_sizing.h"
#include "asmout/final_source.h"
#include "asmout/listing_reader.h"
#include "asmout/listing_stage.h"
#include "asmout/optimiser.h"
#include "driver/assembler.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/settings.h"
#include "platform/mapped_file.h"
#include "platform/paths.h"
#include "platform/text_list.h"

namespace {

// A listing stage that cannot finish leaves the first assembly, whose
// placeholders are NOPs: that must never pass for a finished program.
bool Fail(const std::string& line) {
    Driver.ErrorList.push_back(line);
    ++Driver.ErrorCount;
    return false;
}

std::string WorkFile(const char* ext) { return ChangeFileExt(Files.ASM_FILENAME, ext); }

// The listing's source text of a line, blanks trimmed; "" when it has none.
std::string TrimmedSource(const std::string& line) {
    const size_t start = ListingSourceStart(line);
    return start == std::string::npos ? std::string() : Trim(line.substr(start));
}

// The first assembly's listing, seen whole in place: `text` maps it, `file`
// holds its lines. False (the reason recorded) when it cannot be read.
bool ReadListing(const std::string& path, MappedFile& text, LineViews& file) {
    if (text.Open(NativePath(path))) file = SplitLines(text.Text());
    return !file.empty() || Fail("Cannot read the listing " + path);
}

// The program's lines of the listing, up to the end label. A listing that
// stops short is a program the assembler did not take in whole: its
// missing part must not pass for compiled.
bool LoadWholeProgram(const LineViews& file, const LineViews& firstSource, Listing& listing,
                      const std::string& path) {
    return LoadListingLines(file, firstSource, listing) ||
           Fail("The assembly stopped before the end of the program: the listing " + path + " has no QM#ASMEND line");
}

// The symbols and the program's lines of the first listing, mapped by
// `text`: the listing's lines view it.
bool LoadListing(const std::string& path, const LineViews& firstSource, MappedFile& text, Listing& listing) {
    LineViews file;
    if (!ReadListing(path, text, file)) return false;
    if (!LoadListingSymbols(file, listing)) return Fail("No symbol table in the listing " + path);
    return LoadWholeProgram(file, firstSource, listing, path);
}

// The final source from the first source and its listing. The listing is
// seen in place, mapped only while it is used, before the second run
// replaces it.
bool WriteFromListing(const LineViews& firstSource) {
    MappedFile listingText;
    Listing listing;
    if (!LoadListing(WorkFile(".LST"), firstSource, listingText, listing)) return false;
    const FinalPlan plan = PlanFinalSource(listing, firstSource);
    for (const PlanError& error : plan.errors) {
        if (error.programLine >= 0) ReportErrorAtLine(1, error.text, error.programLine);
        else Fail(error.text);
    }
    if (!plan.errors.empty()) return false;
    return WriteFinalAsm(firstSource, plan) || Fail("Cannot create " + Files.ASM_FILENAME);
}

}  // namespace

bool TidyListing() {
    const std::string path = WorkFile(".LST");
    TextList lines;
    if (!LoadTextList(path, lines) || lines.empty()) return false;
    TextList tidy;
    for (const std::string& line : lines) {
        const std::string upper = UpperCase(line);
        const std::string source = TrimmedSource(upper);
        if (source != "LIST" && source != "NOLIST") tidy.push_back(upper);
    }
    return SaveTextList(path, tidy);
}

bool CheckListingReachesEnd() {
    const std::string listingFile = WorkFile(".LST");
    MappedFile listingText;
    LineViews file;
    if (!ReadListing(listingFile, listingText, file)) return false;
    Listing listing;
    const bool whole = LoadWholeProgram(file, LineViews(), listing, listingFile);
    Driver.CodeList.clear();
    return whole;
}

bool FinaliseFromListing() {
    // The final source is written beside the first and renamed over it, so
    // the first stays mapped as it was while it is read.
    MappedFile firstSourceText;
    firstSourceText.Open(NativePath(Files.ASM_FILENAME));
    if (!WriteFromListing(SplitLines(firstSourceText.Text()))) return false;
    // The first run's files must not stand for a second run that never
    // started or ended without writing its own.
    DeleteAssemblerOutputs();
    RunAssembler();
    if (Config.TidyList) TidyListing();
    return true;
}
