// Writes the examples gallery: every classic mechanism built as the editor
// makes it and saved as a mechanism file into the folder given.
//   tavolin_make_examples DIR
#include <cstdio>
#include <string>

#include "example_mechanisms.h"
#include "core/model/mechanism_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tavolin_make_examples DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    int failures = 0;
    for (const auto& example : tavolin::testing::ClassicExamples()) {
        tavolin::Mechanism m;
        example.Build(m);
        const std::string path = dir + "/" + example.FileName;
        const tavolin::FileResult r = tavolin::SaveMechanism(m, path);
        if (!r.Ok) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), r.Error.c_str());
            ++failures;
        } else {
            std::printf("%s\n", path.c_str());
        }
    }
    return failures == 0 ? 0 : 1;
}
