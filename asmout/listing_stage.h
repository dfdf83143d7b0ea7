// The listing stage's own step after the second assembly (the stage itself
// is FinaliseFromListing, in optimiser.h).
#pragma once

// Rewrites the second assembly's listing upper-cased and without its LIST
// and NOLIST lines; false when the listing is missing or empty.
bool TidyListing();
