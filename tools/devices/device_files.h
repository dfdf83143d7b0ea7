// The device files the compiler reads, written from a part's facts.
#pragma once
#include "platform/text_list.h"
#include "tools/devices/part_facts.h"

// <DEVICE>.BAS: the header constants, the register declarations and the
// values of each configuration setting.
TextList DeclarationFile(const PartFacts& facts);

// P<DEVICE>.INC, the include file the library copies in place of the
// register list when use_asl_inc is 0: register equates and the EEPGD and
// NVMEN bit numbers. No NOLIST (lines hidden from the listing would be lost
// from the source the compiler rebuilds from it) and no other bit names
// (they would collide with program labels such as DONE).
TextList IncludeFile(const PartFacts& facts);

// The device database: one <PART_INFO_TYPE> line per part. The compiler
// takes the last line that holds the device name anywhere, so a part's line
// comes after the lines of every part whose name contains its own
// (PIC18F452 after PIC18F4520).
TextList DeviceDatabase(const std::vector<PartFacts>& parts);
