// Runs tavolin-analyze as a program in a temporary folder of its own and
// collects its exit status, stdout and stderr.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "core/model/mechanism_file.h"

namespace tavolin::testing {

namespace fs = std::filesystem;

struct ToolRun {
    int Status = -1;  // exit status; -1 when the tool did not exit normally
    std::string Out, Err;
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream in(Out);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

class AnalyzeTool : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tavolin_cli_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the tool with the arguments (already quoted where needed), in a
    // fixed environment: no locale and no saved choice of language (so the
    // messages are Chinese), a home of the test's own; `env` holds further
    // NAME=value words (quoted where needed).
    ToolRun Analyze(const std::string& args, const std::string& env = "") {
        const fs::path out = dir_ / "out", err = dir_ / "err";
        const std::string cmd = "env -u LC_ALL -u LC_MESSAGES -u LANG -u XDG_CONFIG_HOME HOME='" +
                                dir_.string() + "' " + env + " '" + TAVOLIN_ANALYZE + "' " + args +
                                " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int raw = std::system(cmd.c_str());
        ToolRun r;
        if (raw != -1 && WIFEXITED(raw)) r.Status = WEXITSTATUS(raw);
        r.Out = ReadFileBytes(out);
        r.Err = ReadFileBytes(err);
        return r;
    }

    std::string Save(const Mechanism& m, const std::string& name) {
        const std::string path = (dir_ / name).string();
        EXPECT_TRUE(SaveMechanism(m, path).Ok);
        return path;
    }

    std::string WriteBytes(const std::string& bytes, const std::string& name) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    fs::path dir_;
};

}  // namespace tavolin::testing
