// The export commands' tests run the program itself: `tavolin --export`,
// `--export-animation` and `--report`, with no display in the environment
// (the program finds its own way), over the examples and over a folder of
// the inputs every such command must refuse.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "core/model/mechanism.h"
#include "core/model/mechanism_file.h"

namespace tavolin::testing {

inline QString ExampleFile(const char* name) {
    return QStringLiteral(TAVOLIN_EXAMPLES_DIR "/") + QLatin1String(name);
}

inline Mechanism LoadExampleFile(const char* name) {
    Mechanism m;
    if (!LoadMechanism(m, QFile::encodeName(ExampleFile(name)).toStdString()).Ok) qFatal("example %s not read", name);
    return m;
}

#ifdef TAVOLIN_PROGRAM
// Runs `tavolin MODE ARGS…`: its exit status, -1 when it did not finish or
// crashed; its standard error in `err`.
inline int RunProgramMode(const QString& mode, const QStringList& args, QByteArray* err = nullptr,
                          QByteArray* out = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TAVOLIN_PROGRAM), QStringList{mode} + args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) return -1;
    if (err) *err = p.readAllStandardError();
    if (out) *out = p.readAllStandardOutput();
    return p.exitCode();
}
#endif

// Writes into `dir` the mechanisms an export must refuse: junk.KMA (no
// mechanism), empty.KMA (nothing to draw) and still.KMA (bars but no
// driver). False when one could not be written.
inline bool WriteRefusedInputs(const QString& dir) {
    QFile junk(dir + QStringLiteral("/junk.KMA"));
    if (!junk.open(QIODevice::WriteOnly) || junk.write("this is not a mechanism\r\n") < 0) return false;
    junk.close();
    if (!SaveMechanism(Mechanism(), QFile::encodeName(dir + QStringLiteral("/empty.KMA")).toStdString()).Ok)
        return false;
    Mechanism still = LoadExampleFile("crank_rocker.KMA");
    still.DriverBars.clear();
    still.DriverSliders.clear();
    still.DriverGears.clear();
    return SaveMechanism(still, QFile::encodeName(dir + QStringLiteral("/still.KMA")).toStdString()).Ok;
}

#ifdef TAVOLIN_PROGRAM
// Runs `tavolin MODE ARGS…` in a folder of the refused inputs, "OUT" in
// ARGS standing for the folder, and checks that it refuses: exit status 1,
// "tavolin: " and `message` on standard error, and no output (a.* or b.*)
// nor temporary file left. Empty when it did, else what went wrong.
inline QString RefusalFault(const QString& mode, QStringList args, const QString& message) {
    QTemporaryDir out;
    if (!WriteRefusedInputs(out.path())) return QStringLiteral("the refused inputs could not be written");
    for (QString& a : args) a.replace(QStringLiteral("OUT"), out.path());
    QByteArray err;
    const int status = RunProgramMode(mode, args, &err);
    if (status != 1) return QStringLiteral("exit status %1: %2").arg(status).arg(QString::fromUtf8(err));
    if (!err.contains("tavolin: ") || !err.contains(message.toUtf8()))
        return QStringLiteral("standard error without \"%1\": %2").arg(message, QString::fromUtf8(err));
    const QStringList left = QDir(out.path())
                                 .entryList(QDir::Files | QDir::Hidden)
                                 .filter(QRegularExpression(QStringLiteral("^[ab]\\.|\\.tmp$")));
    if (!left.isEmpty()) return QStringLiteral("left behind: ") + left.join(QStringLiteral(", "));
    return QString();
}
#endif

}  // namespace tavolin::testing
