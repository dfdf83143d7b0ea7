// The configuration block and the lines it leaves at the end of the program.
#pragma once

void EmitConfig();
