// tavolin-analyze FILE.KMA --forces ...: the force analysis of every printed
// tick as CSV (tick,what,index,on,by,v1,v2,v3,unit).
#pragma once

namespace tavolin {

// True when the command line asks for the force mode (it holds --forces,
// and neither --help nor --version, which the normal parser answers).
bool IsForcesCommand(int argc, char** argv);

// Runs the force mode with the normal run's exit statuses: 0 all ticks ran,
// 1 a wrong command line or a file that cannot be read, 2 a mechanism that
// cannot be analysed (or whose forces the method cannot take), 3 a frame that
// failed to assemble.
int RunForcesCommand(int argc, char** argv);

}  // namespace tavolin
