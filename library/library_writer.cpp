#include "library/library_writer.h"

#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "platform/application.h"
#include "platform/paths.h"
#include "platform/text_list.h"

// Until the full writer exists: the header lines that let the program
// assemble for its device, the register equates, the reset vector and the
// start label.
int32_t WriteLibraryFile() {
    MakeWritable(Files.LIBRARY_FILENAME);
    DeleteFile(Files.LIBRARY_FILENAME);
    TextList lines{
        " LIST",
        " processor PIC" + Device.DeviceName,
        " errorlevel " + Config.AsmErrorLevel,
    };
    // The register equates are copied in: the register include file is
    // deleted before the assembler runs.
    TextList registers;
    LoadTextList(Config.UseAslInc ? Files.REGISTER_FILENAME
                                  : Files.INCLUDES_DIRECTORY + "P" + Device.DeviceName + ".INC",
                 registers);
    lines.insert(lines.end(), registers.begin(), registers.end());
    for (const char* line : {"    org 0", "    goto QMCDSTD", "QMCDSTD"}) lines.push_back(line);
    if (!SaveTextList(Files.LIBRARY_FILENAME, lines)) {
        ShowMessage("Cannot create " + Files.LIBRARY_FILENAME);
        Driver.ErrorList.push_back("Cannot create file " + Files.LIBRARY_FILENAME);
        ++Driver.ErrorCount;
        return 0;
    }
    return 1;
}
