// Atomic writing for the windows (see safe_file.h).
#include "gui/common/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/io/file_io.h"
#include "gui/common/engine_texts.h"

namespace tavolin {

namespace {

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// One folder shared by the whole program: NoteFolderWorked() assigns through the returned
// reference and DialogStartFolder() reads it. It is empty until a first file has worked.
QString& LastFolder() {
    static QString folder;
    return folder;
}

}  // namespace

SafeFile::SafeFile(const QString& path, QObject* parent) : QIODevice(parent), path_(path) {}

// Without a commit() before it, destruction counts as giving up the file.
SafeFile::~SafeFile() { cancelWriting(); }

bool SafeFile::open(OpenMode mode) {
    // ReadWrite is refused too, as it contains the ReadOnly bit; a device already open cannot be
    // opened again.
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly)) return false;
    writer_ = std::make_unique<AtomicFileWriter>(Native(path_));
    if (!writer_->open().ok()) {
        fail();
        return false;
    }
    // Reached only once the writer is open, so an open device has a writer behind it.
    return QIODevice::open(mode | Unbuffered);
}

qint64 SafeFile::readData(char*, qint64) { return -1; }

qint64 SafeFile::writeData(const char* data, qint64 size) {
    if (!writer_ || !writer_->write(data, static_cast<std::size_t>(size))) {
        fail();
        return -1;
    }
    return size;
}

bool SafeFile::commit() {
    if (!writer_) return false;
    const bool ok = writer_->commit().ok();
    // The writer is kept after the device closes, so failureText() can still report its status.
    if (!ok) fail();
    if (isOpen()) QIODevice::close();
    if (ok) NoteFolderWorked(path_);
    return ok;
}

void SafeFile::cancelWriting() {
    if (writer_) writer_->cancel();
    if (isOpen()) QIODevice::close();
}

QString SafeFile::failureText() const {
    if (!writer_ || writer_->status().ok()) return QString();
    return FileErrorText(SaveFailureText(Native(path_), writer_->status()));
}

void SafeFile::fail() { setErrorString(failureText()); }

bool WriteFileBytes(const QString& path, const QByteArray& bytes, QString* error, QString* reason) {
    // The size is passed along with the pointer, so zero bytes inside the data do not end it
    // early.
    const IoStatus s = WriteFileAtomically(Native(path), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (s.ok()) {
        NoteFolderWorked(path);
        return true;
    }
    if (error) *error = FileErrorText(SaveFailureText(Native(path), s));
    if (reason) *reason = IoReasonText(s);
    return false;
}

QString IoReasonText(const IoStatus& status) { return FileReasonText(IoReason(status)); }

QString DialogStartFolder() {
    const QString& folder = LastFolder();
    // Checked at each call, since the folder may have been removed or unmounted in the meantime.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    return QDir::homePath();
}

// The file name is cut off: "/home/a/x.svg" leaves "/home/a". A relative path is resolved against
// the current directory at this moment.
void NoteFolderWorked(const QString& filePath) { LastFolder() = QFileInfo(filePath).absolutePath(); }

}  // namespace tavolin
