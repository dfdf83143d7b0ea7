// Progress percentages, the window handle and the notification boxes.
#include "driver/messenger.h"
#include "driver/settings.h"
#include "platform/application.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace messenger_test {

namespace {

// Builds messengers from made-up command lines and checks their window handle, percentages and
// notification boxes. MessengerWith installs the arguments, constructs the messenger and clears
// the command line again, so the handle has to be picked up during construction. The argument
// strings must outlive that step, since argv only points into them.
TQMMessage MessengerWith(std::vector<std::string> args) {
    args.insert(args.begin(), "kvc");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    SetCommandLine(static_cast<int>(argv.size()), argv.data());
    TQMMessage messenger;
    SetCommandLine(0, nullptr);
    return messenger;
}

}  // namespace

TEST(Messenger, PercentInExtendedPrecision) {
    TQMMessage m;
    m.SetTotal(200);
    EXPECT_EQ(m.Percent(1), 0);
    EXPECT_EQ(m.Percent(2), 1);
    m.SetTotal(97);
    // The full count gives 99 here but 100 for a total of 100, so reaching 100 is no dependable
    // sign of completion.
    EXPECT_EQ(m.Percent(97), 99);
    m.SetTotal(100);
    EXPECT_EQ(m.Percent(100), 100);
    // Totals of zero or less are ignored and never become a divisor.
    m.SetTotal(0);
    m.SetTotal(-5);
    EXPECT_EQ(m.Percent(50), 50);  // the total of 100 stays
}

TEST(Messenger, WindowHandleFromTheCommandLine) {
    // The option is case-sensitive, its number must be in the same argument, and the first one
    // wins. Anything unreadable gives 0, which means no window.
    struct Case {
        std::vector<std::string> args;
        WindowHandle handle;
    } cases[] = {
        {{"x.imc", "-win1234"}, 1234}, {{"-win$1F"}, 31},           {{"-winx"}, 0},
        {{"-WIN1234"}, 0},             {{"-win", "1234"}, 0},       {{"x.imc"}, 0},
        {{"-win7", "-win8"}, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(MessengerWith(c.args).Window(), c.handle) << c.args[0];
}

TEST(Messenger, NotificationBoxes) {
    ResetCompilerState();
    Config.ShowNotify = 2;
    TQMMessage m = MessengerWith({"-win1"});  // stdout: a handle that is no window
    testing::internal::CaptureStderr();
    m.Notify(130);
    std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes,
              "QuillmereKVC: sending IDE notify message 130 (compiler error)\n"
              "QuillmereKVC: IDE notify message 130 processed (compiler error)\n");
    testing::internal::CaptureStderr();
    MessengerWith({}).Notify(130);  // no handle: no box, nothing sent
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // Config is shared, so ShowNotify must not leak into later tests.
    Config = Settings();
}

}  // namespace messenger_test
