// The line-by-line text file writer: creation, content, and a full disk
// that shows only when the file is flushed.
#include "platform/text_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace text_file_test {

TEST(TextFileWriter, WritesLinesWithLineEnds) {
    TempDir dir;
    TextFileWriter file;
    ASSERT_TRUE(file.Create(dir.path() + "/out.txt"));
    EXPECT_TRUE(file.WriteLine("a"));
    EXPECT_TRUE(file.WriteLine(""));
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(ReadFile(dir / "out.txt"), "a\n\n");
}

TEST(TextFileWriter, ReportsWhatDidNotReachTheDisk) {
    TempDir dir;
    TextFileWriter missing;
    EXPECT_FALSE(missing.Create(dir / "no/such/dir/out.txt"));
    EXPECT_FALSE(missing.Close());

    TextFileWriter full;
    ASSERT_TRUE(full.Create("/dev/full"));
    full.WriteLine("buffered, so the failure shows at the latest on close");
    EXPECT_FALSE(full.Close());
}

}  // namespace text_file_test
