// The optimiser: peephole passes over CodeList, and the listing stage that
// sizes every branch and call placeholder and assembles a second time.
#pragma once

// Runs the peephole passes over CodeList; true when any of them rewrote a
// line.
bool OptimiseCodeList();

// Rewrites the assembly source from the first run's listing with every
// placeholder in its final form and runs the assembler again. False (with
// the reason in ErrorList and ErrorCount raised) when the listing could not
// be read or the source not written; no second run happens then.
bool FinaliseFromListing();

// Without the listing stage the first assembly is the final one: true when
// its listing reaches the program's end label. False (with the reason in
// ErrorList and ErrorCount raised) when the assembly stopped short of it or
// the listing could not be read.
bool CheckListingReachesEnd();
