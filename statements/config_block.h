// The configuration block: CONFIG, the setting lines, ENDCONFIG. Its
// settings are written as CONFIG directives after the program's last line.
#pragma once

// Reads the block's lines itself (passes 3 and 4), from the line after the
// CONFIG statement up to ENDCONFIG, into ConfigList: one NAME=VALUE text
// each, upper case and without blanks, a later setting of a name (in this
// block or an earlier one) replacing the earlier one. Sets
// WatchdogConfigured, and WatchdogOn, when the settings leave the watchdog
// running.
void CollectConfig();
// Writes ConfigList as " CONFIG NAME = VALUE" lines and empties it.
void EmitConfig();
