// The bytes the mechanism file writer makes of a mechanism, for the file
// tests that compare them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/model/mechanism_file.h"

namespace tavolin::testing {

// What SaveMechanism would write; the conversion itself must succeed.
inline std::string Saved(const Mechanism& m) {
    std::string bytes;
    const FileResult r = MechanismToBytes(m, bytes);
    EXPECT_TRUE(r.Ok) << r.Error;
    return bytes;
}

}  // namespace tavolin::testing
