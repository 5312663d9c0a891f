// The program's settings file (QSettings, ~/.config/tavolin/tavolin.conf):
// checked before Qt reads it, and every write checked after it reaches the
// disk. QSettings reads and writes the file itself, so the program's own
// reading path cannot be used for it; the same rules are applied around it:
// a settings file that is not a regular file (a FIFO would block the start) or
// is far larger than any the program writes is not read at all; the program
// then runs on its defaults, keeps its settings in a private folder for the
// session, and leaves the file alone.
#pragma once

#include <QString>
#include <QVariant>

class QSettings;

namespace tavolin {

// Far above what the program writes (a few hundred bytes).
inline constexpr qint64 kMaxSettingsBytes = 1 << 20;

// The settings file QSettings uses for this application.
QString SettingsFilePath();

// Called once the application's organisation and name are set, before the
// first QSettings: true when every file QSettings would read (the user's and
// the system's, for the application and its organisation) may be read;
// otherwise the settings are moved to a private folder for the session and
// `why` names the file and what is wrong with it.
bool PrepareSettingsFile(QString* why);

// Sets `key` in `settings` and writes its file at once; false when the file
// could not be written (QSettings::status() after sync()).
bool StoreSetting(QSettings& settings, const QString& key, const QVariant& value);

}  // namespace tavolin
