// Zero-terminated strings in program memory, read with tblrd*+: copied into
// RAM, compared with a RAM string, compared with another such string.
#pragma once
#include "platform/text_list.h"

// The lines that select program memory for table reads, by the device's
// kind of non-volatile-memory control; none on a device without EEPROM.
void WriteTableReadSetup(TextList& out);

// QM_LOAD_MEMSTR with its full-address entry QM_LOAD_MEMSTRL.
void WriteLoadMemStr(TextList& out);
// QM_PGMRAM_CMP with its full-address entry QM_PGMRAM_CMPL.
void WritePgmRamCmp(TextList& out);
// QM_PGMPGM_CMP (the first string at TBLPTR, the second at PRODH:PRODL,
// both below 64 KB) with its full-address entry QM_PGMPGM_CMPL (the
// second's upper byte in FSR1L).
void WritePgmPgmCmp(TextList& out);
