// The examples gallery: every file in examples/ is exactly what the builder
// makes of its mechanism (so the files stay as the editor makes them), and
// every example loads back into the same tables.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "example_mechanisms.h"
#include "model/mechanism_file.h"

namespace tavolin::testing {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ExamplePath(const ExampleMechanism& e) {
    return std::string(TAVOLIN_EXAMPLES_DIR) + "/" + e.FileName;
}

TEST(Examples, FilesAreWhatTheBuilderMakesAndLoadBack) {
    ASSERT_GE(ClassicExamples().size(), 10u);
    for (const ExampleMechanism& e : ClassicExamples()) {
        SCOPED_TRACE(e.FileName);
        Mechanism built;
        e.Build(built);
        std::string expected;
        ASSERT_TRUE(MechanismToBytes(built, expected).Ok);
        const std::string committed = ReadFile(ExamplePath(e));
        EXPECT_EQ(committed, expected) << "regenerate with tavolin_make_examples examples";

        Mechanism loaded;
        const FileResult r = LoadMechanism(loaded, ExamplePath(e));
        ASSERT_TRUE(r.Ok) << r.Error;
        std::string again;
        ASSERT_TRUE(MechanismToBytes(loaded, again).Ok);
        EXPECT_EQ(again, committed);
        EXPECT_FALSE(loaded.RemarkText.empty());
    }
}

}  // namespace
}  // namespace tavolin::testing
