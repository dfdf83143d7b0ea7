#include "asmout/placeholder_requests.h"

#include "asmout/line_words.h"
#include "platform/text_list.h"

namespace {

struct PlaceholderKeyword {
    std::string_view keyword;  // a view: its length is not counted at each comparison
    RequestKind kind;
    const char* mnemonic;
};

const PlaceholderKeyword kPlaceholderKeywords[] = {
    {"NOP;#REQ#_CALL", RequestKind::SizedCall, "CALL"},
    {"NOP;#REQ#_GOTO", RequestKind::SizedGoto, "GOTO"},
    {"NOP;[CALL#]", RequestKind::Fixed, "CALL"},
    {"NOP;[RCALL#]", RequestKind::Fixed, "RCALL"},
    {"NOP;[GOTO#]", RequestKind::Fixed, "GOTO"},
    {"NOP;[BRA#]", RequestKind::Fixed, "BRA"},
    {"NOP;[BZ#]", RequestKind::Fixed, "BZ"},
    {"NOP;[BNZ#]", RequestKind::Fixed, "BNZ"},
    {"NOP;[BOV#]", RequestKind::Fixed, "BOV"},
    {"NOP;[BNOV#]", RequestKind::Fixed, "BNOV"},
    {"NOP;[BN#]", RequestKind::Fixed, "BN"},
    {"NOP;[BNN#]", RequestKind::Fixed, "BNN"},
    {"NOP;[BC#]", RequestKind::Fixed, "BC"},
    {"NOP;[BNC#]", RequestKind::Fixed, "BNC"},
    {"NOP;#REQ#_BJUMP", RequestKind::BitJump, ""},
};

const char* const kAsmBlockStart = ";[QM#START_OF_ASM]";
const char* const kAsmBlockEnd = ";[QM#END_OF_ASM]";

// s,REG,b,LABEL from `pos`: s 0 or 1, b a bit number 0-7, REG and LABEL
// not empty. REG and LABEL are read as ReadToken reads words, where they
// stand in `source`, so they keep its letter case.
void ReadBitJump(std::string_view source, size_t pos, PlaceholderRequest& request) {
    request.readable = false;
    if (pos >= source.size()) return;
    pos = SkipToWord(source, pos);
    const char sense = source[pos];
    if ((sense != '0' && sense != '1') || pos + 1 >= source.size() || source[pos + 1] != ',') return;
    pos += 2;
    request.reg = NextWord(source, pos);
    if (request.reg.empty() || pos + 2 >= source.size() || source[pos] != ',' || source[pos + 1] < '0' ||
        source[pos + 1] > '7' || source[pos + 2] != ',')
        return;
    request.bit = source[pos + 1] - '0';
    pos += 3;
    request.label = NextWord(source, pos);
    request.sense = sense - '0';
    request.readable = !request.label.empty();
}

}  // namespace

// The first word is read as ReadToken reads it and compared where it
// stands: most lines with a '#' are no placeholder.
PlaceholderRequest ReadPlaceholder(std::string_view source) {
    PlaceholderRequest request;
    if (source.find('#') == std::string_view::npos) return request;
    size_t end = 0;
    const std::string_view word = NextWord(source, end);
    if (end < source.size() && source[end] != ' ') return request;
    for (const PlaceholderKeyword& entry : kPlaceholderKeywords) {
        if (!SameUpperCase(word, entry.keyword)) continue;
        request.kind = entry.kind;
        request.mnemonic = entry.mnemonic;
        if (entry.kind == RequestKind::BitJump) {
            ReadBitJump(source, end, request);
        } else if (end < source.size()) {
            // The rest of the line from its next word, or its last
            // character when only blanks follow.
            request.label = source.substr(SkipToWord(source, end));
        }
        break;
    }
    return request;
}

// The marker as one of the line's blank-separated words, in either letter
// case; only a line with the marker's '#' is searched.
static bool HasMarker(std::string_view source, std::string_view marker) {
    if (source.find('#') == std::string_view::npos) return false;
    for (size_t start = 0; start < source.size();) {
        if (source[start] == ' ') {
            ++start;
            continue;
        }
        size_t end = source.find(' ', start);
        if (end == std::string_view::npos) end = source.size();
        if (SameUpperCase(source.substr(start, end - start), marker)) return true;
        start = end;
    }
    return false;
}

bool IsAsmBlockStart(std::string_view source) { return HasMarker(source, kAsmBlockStart); }
bool IsAsmBlockEnd(std::string_view source) { return HasMarker(source, kAsmBlockEnd); }
