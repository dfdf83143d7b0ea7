// The placeholder lines as the listing stage reads them back from the
// listing's source text: which request a line makes, and its operands.
#pragma once
#include <string>
#include <string_view>

enum class RequestKind {
    None,       // not a placeholder: the line is written as it stands
    SizedCall,  // RCALL or CALL, by distance
    SizedGoto,  // BRA or GOTO, by distance
    Fixed,      // always the named instruction
    BitJump,    // a conditional branch, or a bit skip and a branch
};

struct PlaceholderRequest {
    RequestKind kind = RequestKind::None;
    const char* mnemonic = "";  // the fixed form's instruction
    std::string label;          // the target as written
    // A bit jump: jump to `label` when bit `bit` of `reg` equals `sense`.
    int sense = 0;
    int bit = 0;
    std::string reg;
    bool readable = true;  // false for a bit jump request that cannot be read
};

// The request of a source line: the first word must be a placeholder
// keyword, exactly (upper case) and followed by a blank or the line's end.
PlaceholderRequest ReadPlaceholder(std::string_view source);

// Inline-assembly block markers, written by the statement compiler around
// inline text that the optimiser leaves alone.
bool IsAsmBlockStart(std::string_view source);
bool IsAsmBlockEnd(std::string_view source);
