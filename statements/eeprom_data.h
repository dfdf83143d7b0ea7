// The EDATA statement: EEPROM initial data.
#pragma once

void CompileEeData();
