// The DEVICE statement.
#pragma once

void CompileDevice();
