// The command line's animation export.
#include "gui/export/export_commands.h"

#include "gui/export/animation_export.h"
#include "gui/common/overlay_texts.h"
#include "gui/export/picture_export.h"
#include "gui/mainwindow/main_window.h"

namespace tavolin {

namespace {

// The value of `--name V` or `--name=V` at args[i]; false when args[i] is
// neither. `missing` is set when the value is not there.
bool TakeValue(const QStringList& args, int& i, const QString& name, QString& value, bool& missing) {
    // The flag is compared whole, or up to and including its "=", so `--sizes` is not taken for
    // `--size`.
    const QString flag = QStringLiteral("--") + name;
    if (args[i] == flag) {
        // i stays on the flag here, so that the caller's message can name it: a last argument
        // `--fps` gives "--fps needs a value".
        if (i + 1 >= args.size()) {
            missing = true;
            return true;
        }
        // Leaves i on the value, so that the caller's ++i steps past it and does not collect it as
        // a file. The next argument is taken whatever it looks like: `--fps --print` makes
        // "--print" the rate text, which then fails as a number.
        value = args[++i];
        return true;
    }
    if (args[i].startsWith(flag + QLatin1Char('='))) {
        value = args[i].mid(flag.size() + 1);
        return true;
    }
    return false;
}

}  // namespace

// Option values are kept as text and parsed only after the loop, so the last of a repeated option
// counts, and a wrong number of files is reported before a bad number.
int RunAnimationCommand(const QStringList& args, QString& error) {
    AnimationOptions options;
    QStringList files;
    QString sizeText = QStringLiteral("%1x%2").arg(kDefaultAnimationWidth).arg(kDefaultAnimationHeight);
    QString rateText = QString::number(kDefaultAnimationRate), cyclesText = QStringLiteral("1");
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--export-animation") || args[i].startsWith(QLatin1String("--lang="))) continue;
        if (args[i] == QLatin1String("--lang")) {
            ++i;  // its value was checked before
            continue;
        }
        bool missing = false;
        // The chain stops at the first option that matches, a missing value included, so i moves
        // for one option at most.
        if (TakeValue(args, i, QStringLiteral("size"), sizeText, missing) ||
            TakeValue(args, i, QStringLiteral("fps"), rateText, missing) ||
            TakeValue(args, i, QStringLiteral("cycles"), cyclesText, missing)) {
            if (missing) {
                error = args[i] + QStringLiteral(" needs a value");
                return 1;
            }
            continue;
        }
        const LookOption look = TakeLookOption(args, i, options.Look, error);
        if (look == LookOption::Refused) return 1;
        if (look == LookOption::Taken) continue;
        // Tested after every known option and before the files, so an output whose name begins
        // with "-" has to be given with a directory, as ./-a.gif.
        if (args[i].startsWith(QLatin1Char('-'))) {
            error = QStringLiteral("unknown option ") + args[i];
            return 1;
        }
        files << args[i];
    }
    if (files.size() != 2) {
        error = QStringLiteral(
            "Usage: tavolin --export-animation FILE.KMA OUT.gif|OUT.mp4 [--size WxH] [--fps N] [--cycles N]");
        return 1;
    }
    options.Look.Background = kCanvasBackground;
    options.Look.Overlays.Texts = OverlayTextsShown();
    // Checks the form and the pictures' limit only: 5000x5000 passes here although
    // kMaxAnimationSide is 4096.
    if (!ParsePictureSize(sizeText, options.Size)) {
        error = QStringLiteral("--size must be WxH: ") + sizeText;
        return 1;
    }
    if (!ParseBoundedInt(rateText, kMinAnimationRate, kMaxAnimationRate, options.Rate)) {
        error = QStringLiteral("--fps must be a whole number from %1 to %2: ")
                    .arg(kMinAnimationRate)
                    .arg(kMaxAnimationRate) +
                rateText;
        return 1;
    }
    if (!ParseBoundedInt(cyclesText, kMinAnimationCycles, kMaxAnimationCycles, options.Cycles)) {
        error = QStringLiteral("--cycles must be a whole number from %1 to %2: ")
                    .arg(kMinAnimationCycles)
                    .arg(kMaxAnimationCycles) +
                cyclesText;
        return 1;
    }
    const AnimationResult r = ExportAnimationFile(files[0], files[1], options);
    if (r.Ok) return 0;
    error = r.Error;
    return 1;
}

}  // namespace tavolin
