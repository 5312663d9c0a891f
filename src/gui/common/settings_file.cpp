// The settings file, checked around QSettings (see settings_file.h).
#include "gui/common/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

#include "core/io/file_io.h"

namespace tavolin {

namespace {

QString Organisation() {
    const QString name = QCoreApplication::organizationName();
    return name.isEmpty() ? QStringLiteral("Unknown Organization") : name;
}

// Every file QSettings reads for this application, as it names them on this
// platform: the user's file for the application and for the organisation,
// then the same in each system configuration folder.
QStringList FilesQSettingsReads() {
    QStringList folders{QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
    const QString system = qEnvironmentVariable("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    for (const QString& folder : system.split(QLatin1Char(':'), Qt::SkipEmptyParts)) folders << folder;
    QStringList files;
    for (const QString& folder : folders) {
        files << folder + QLatin1Char('/') + Organisation() + QLatin1Char('/') +
                     QCoreApplication::applicationName() + QStringLiteral(".conf");
        files << folder + QLatin1Char('/') + Organisation() + QStringLiteral(".conf");
    }
    return files;
}

}  // namespace

QString SettingsFilePath() {
    // Named without a QSettings object: constructing one reads the file.
    return FilesQSettingsReads().constFirst();
}

bool PrepareSettingsFile(QString* why) {
    QString refused;
    for (const QString& path : FilesQSettingsReads())
        if (!SafeToRead(QFile::encodeName(path).toStdString(), static_cast<std::size_t>(kMaxSettingsBytes))) {
            refused = path;
            break;
        }
    if (refused.isEmpty()) return true;
    if (why) {
        *why = QFileInfo(refused).isFile()
                   ? QStringLiteral("%1 is larger than %2 bytes").arg(refused).arg(kMaxSettingsBytes)
                   : QStringLiteral("%1 is not a regular file").arg(refused);
    }
    // The folder lives as long as the program; no file of it is read.
    static std::unique_ptr<QTemporaryDir> session;
    session = std::make_unique<QTemporaryDir>();
    for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope}) {
        QSettings::setPath(QSettings::NativeFormat, scope, session->path());
        QSettings::setPath(QSettings::IniFormat, scope, session->path());
    }
    return false;
}

bool StoreSetting(QSettings& settings, const QString& key, const QVariant& value) {
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace tavolin
