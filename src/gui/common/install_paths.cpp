// Installed data found relative to the executable.
#include "gui/common/install_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace tavolin {

QString ExamplesFolderFrom(const QString& executableFolder) {
    const QDir bin(executableFolder);
    // The installed layout is tried first: from /usr/bin the first candidate is
    // /usr/share/tavolin/examples, and ../examples counts only when that is no folder. The
    // canonical path drops the ".." and resolves symbolic links.
    for (const char* relative : {"../share/tavolin/examples", "../examples"}) {
        const QFileInfo folder(bin.filePath(QString::fromLatin1(relative)));
        if (folder.isDir()) return folder.canonicalFilePath();
    }
    return QString();
}

QString ExamplesFolder() { return ExamplesFolderFrom(QCoreApplication::applicationDirPath()); }

}  // namespace tavolin
