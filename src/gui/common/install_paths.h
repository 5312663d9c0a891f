// Where the program's installed data lies: relative to the executable, so an
// installation works in any prefix (/usr, /usr/local, a folder of its own).
#pragma once

#include <QString>

namespace tavolin {

// The folder of the example mechanisms: PREFIX/share/tavolin/examples for a
// program installed as PREFIX/bin/tavolin, else the source tree's examples/
// for a program run from a build folder inside it; empty when neither exists.
QString ExamplesFolder();

// The same search from a given executable folder (tests use it).
QString ExamplesFolderFrom(const QString& executableFolder);

}  // namespace tavolin
