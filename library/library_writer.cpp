#include "library/library_writer.h"

#include "driver/device.h"
#include "driver/driver_state.h"
#include "driver/settings.h"
#include "platform/application.h"
#include "platform/paths.h"
#include "platform/text_list.h"

// Until the full writer exists: the header lines that let the program
// assemble for its device, the reset vector and the start label.
int32_t WriteLibraryFile() {
    MakeWritable(Files.LIBRARY_FILENAME);
    DeleteFile(Files.LIBRARY_FILENAME);
    TextList lines{
        " LIST",
        " processor PIC" + Device.DeviceName,
        " errorlevel " + Config.AsmErrorLevel,
        " #include \"" + Files.REGISTER_FILENAME + "\"",
        "    org 0",
        "    goto QMCDSTD",
        "QMCDSTD",
    };
    if (!SaveTextList(Files.LIBRARY_FILENAME, lines)) {
        ShowMessage("Cannot create " + Files.LIBRARY_FILENAME);
        Driver.ErrorList.push_back("Cannot create file " + Files.LIBRARY_FILENAME);
        ++Driver.ErrorCount;
        return 0;
    }
    return 1;
}
