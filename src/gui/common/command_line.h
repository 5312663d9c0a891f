// The command line of the program `tavolin`: which arguments it knows, so
// that an unknown option is refused with the usage instead of being ignored.
#pragma once

#include <QString>
#include <QStringList>

namespace tavolin {

// The short usage printed with a refusal.
QString CommandLineUsage();

// The options of Qt's application object that the program accepts, for
// --help-all.
QString QtOptionsText();

// The first argument (argument 0 is the program) that is an option neither
// the program (--lang, --export, --export-animation, --report, --size, --fps,
// --cycles, --help, --help-all, --version) nor Qt's
// application object (-platform, -style, -geometry, ...) takes; empty when
// every option is known. Values of options that take one are skipped, and
// everything after "--" is a file name.
QString UnknownOption(const QStringList& args);

}  // namespace tavolin
