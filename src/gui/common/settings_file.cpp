// The settings file, checked around QSettings (see settings_file.h).
#include "gui/common/settings_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "core/io/file_io.h"

namespace tavolin {

QString SettingsFilePath() { return QSettings().fileName(); }

bool PrepareSettingsFile(QString* why) {
    // QSettings() only names the file here; it reads it on the first value.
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
