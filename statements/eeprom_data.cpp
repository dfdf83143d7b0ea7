#include "statements/eeprom_data.h"

#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/errors.h"
#include "driver/literals.h"
#include "driver/operand_resolver.h"
#include "driver/program_facts.h"
#include "driver/scanner.h"

#include <algorithm>

// The bytes go to the EEPROM image that the library writer places at the
// EEPROM's start; EeData holds the largest PIC18 EEPROM, so a device file
// that claims more is still bounded by it.
void CompileEeData() {
    Program.EeDataUsed = 1;
    Line.ListItemCount = 0;
    const uint32_t capacity = std::min<uint32_t>(Device.EepromSize, kEeDataSize);
    while (true) {
        // An item the scanner has reported (an unclosed quote) ends the list.
        const uint32_t errors = Driver.ErrorCount;
        GetName();
        if (Driver.ErrorCount != errors) return;
        const std::string item = Line.TokenText;
        // A missing item, a name or a number not whole (12AB is no 12) is no
        // byte value either.
        const bool isNumber =
            !item.empty() && IsNumberStart(item[0]) && (item[0] == '"' || IsWholeIntegerLiteral(item));
        const uint32_t value = isNumber ? ParseNumber(item) : 0;
        if (!isNumber || value > 255) {
            ReportError(1, "EEDATA format error");
            return;
        }
        if (Program.EeDataCount >= capacity) {
            ReportError(1, "EEPROM_SIZE exceeded");
            return;
        }
        Program.EeData[Program.EeDataCount++] = static_cast<uint8_t>(value);
        // Only a comma with more text after it continues the list.
        const bool comma = PeekChar() == ',';
        if (!NextItemOrEnd() || !comma) return;
        const char next = PeekChar();
        if (Line.LinePos >= Line.LineLen || IsStatementEnd(next)) return;
    }
}
