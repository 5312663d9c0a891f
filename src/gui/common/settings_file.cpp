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

QString SettingsFilePath() {
    // Where QSettings keeps the user's file on this platform, named without a
    // QSettings object (constructing one reads the file).
    QString organisation = QCoreApplication::organizationName();
    if (organisation.isEmpty()) organisation = QStringLiteral("Unknown Organization");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           organisation + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".conf");
}

bool PrepareSettingsFile(QString* why) {
    const QString path = SettingsFilePath();
    if (SafeToRead(QFile::encodeName(path).toStdString(), static_cast<std::size_t>(kMaxSettingsBytes)))
        return true;
    if (why) {
        const QFileInfo info(path);
        *why = info.isFile() ? QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxSettingsBytes)
                             : QStringLiteral("%1 is not a regular file").arg(path);
    }
    // The folder lives as long as the program.
    static std::unique_ptr<QTemporaryDir> session;
    session = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, session->path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, session->path());
    return false;
}

bool StoreSetting(QSettings& settings, const QString& key, const QVariant& value) {
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace tavolin
