// The command line's animation export, run without a window:
//   tavolin --export-animation FILE.KMA OUT.gif|OUT.mp4 [--size WxH] [--fps N] [--cycles N]
//            [--overlays LIST] [--loop BAR] [--print]
// with the overlays and the print style of the picture export.
// The application object and the language are set up by the caller.
#pragma once

#include <QString>
#include <QStringList>

namespace tavolin {

// Exit status 0, or 1 with the message written to `error`. `args` are the
// program's arguments (argument 0 the program; --lang and its value skipped).
int RunAnimationCommand(const QStringList& args, QString& error);

}  // namespace tavolin
