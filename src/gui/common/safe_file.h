// The windows' side of the one writing path (core/io/file_io.h): a QIODevice
// that writes atomically, for Qt's writers that take a device (QSvgGenerator,
// QPdfWriter, QImageWriter), and whole-buffer helpers. Every export writes
// through these, so that a full disk, a read-only folder or a device node is
// reported and the file already there is never truncated or replaced by a
// broken one.
//
// The folder of the last file that was read or written successfully is kept
// here too: the file dialogs start there (else in the home folder), never in
// the folder of a command that failed.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <memory>

namespace tavolin {

class AtomicFileWriter;
struct IoStatus;

class SafeFile : public QIODevice {
public:
    explicit SafeFile(const QString& path, QObject* parent = nullptr);
    ~SafeFile() override;

    // WriteOnly only; false with the reason in errorString() when the target
    // cannot be written (a folder, a device node, a missing folder, ...).
    bool open(OpenMode mode) override;
    // Everything written is on disk under the file's name; false (and the old
    // file untouched) on any failure since open(). The device is closed.
    bool commit();
    // Drops what was written; the old file stays.
    void cancelWriting();

    bool isSequential() const override { return true; }
    // The failure in the program's words ("无法保存文件“P”：R。", in the
    // windows' language).
    QString failureText() const;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void fail();
    QString path_;
    std::unique_ptr<AtomicFileWriter> writer_;
};

// Writes `bytes` to `path` atomically; on failure false with, in `error`, the
// whole message to show ("无法保存文件“P”：R。") and, in `reason`, its reason
// alone ("磁盘空间不足"), both in the windows' language.
bool WriteFileBytes(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                    QString* reason = nullptr);

// The reason alone ("磁盘空间不足"), in the windows' language.
QString IoReasonText(const IoStatus& status);

// Where the file dialogs start: the folder of the last file read or written,
// while it still is a folder, else the home folder.
QString DialogStartFolder();
void NoteFolderWorked(const QString& filePath);

}  // namespace tavolin
