// tavolin-analyze --design KIND ...: a mechanism designed from requirements
// and written as a .KMA file, its figures printed as CSV.
#pragma once

namespace tavolin {

// True when the command line asks for the design mode (it holds --design).
bool IsDesignCommand(int argc, char** argv);

// Runs the design mode: exit 0 when the file was written, 1 for a bad
// command line or an output that cannot be written, 2 for a requirement
// without a solution (nothing written).
int RunDesignCommand(int argc, char** argv);

}  // namespace tavolin
