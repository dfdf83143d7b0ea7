// The configuration block and the lines it leaves at the end of the program.
#pragma once

// Reads the configuration block that follows a CONFIG statement.
void CollectConfig();
void EmitConfig();
