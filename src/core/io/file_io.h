// Every file the program reads or writes goes through here: one reading path
// and one writing path, Qt-free and POSIX, used by the mechanism file, the
// batch tool and (through a thin Qt device) every export of the windows.
//
// Reading takes regular files only. The file's type is checked on a
// descriptor opened without blocking, so a FIFO, a device node or a socket is
// refused before a byte is read (a FIFO never freezes the program waiting for
// a writer), and a file larger than the caller's bound is refused from its
// size before reading, or as soon as it grows past the bound while read.
//
// Writing is atomic: the bytes go to a hidden temporary file beside the target,
// every write, the flush to disk and the close are checked, and only then is
// the temporary file renamed over the target. A failure at any step removes
// the temporary file and leaves the target as it was: nothing is truncated
// before the new content is safely on disk. A symbolic link to a regular file
// is written through (the link stays, the file it names is replaced); a target
// that is not a regular file (a device node, a FIFO, a socket, a folder, a
// link to one of them, a dangling link) is refused, never replaced.
// Temporary files of our own naming left by a writer that was killed
// (".NAME.<pid>-<n>.tmp" whose process no longer runs) are removed from the
// folder on the next write there.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavolin {

enum class IoFailure {
    None,
    NotFound,    // the file does not exist
    IsFolder,    // the path names a folder
    NotRegular,  // a device node, FIFO, socket, or a link to one or to nothing
    TooLarge,    // larger than the reader's bound
    System,      // any other error, in Errno
};

struct IoStatus {
    IoFailure Failure = IoFailure::None;
    int Errno = 0;
    bool ok() const { return Failure == IoFailure::None; }
};

// The reason for a failure in the program's words ("磁盘空间不足", "不是普通文件").
std::string IoReason(const IoStatus& status);

// The two messages every file command shows: "无法打开文件“P”：R。" and
// "无法保存文件“P”：R。" (a missing file reads "找不到文件“P”。").
std::string OpenFailureText(const std::string& path, const IoStatus& status);
std::string SaveFailureText(const std::string& path, const IoStatus& status);

// The whole regular file at `path`, at most `maxBytes` bytes long, into
// `bytes` (left empty on failure).
IoStatus ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes);

// True when `path` names a regular file (through links) of at most
// `maxBytes` bytes, or nothing at all; false for anything a reader must not
// open (used before a library reads a file itself, as QSettings does).
bool SafeToRead(const std::string& path, std::size_t maxBytes);

// Writes a file by pieces, atomically. open() resolves the target and creates
// the temporary file; write() may be called any number of times (the first
// failure sticks: later writes do nothing); commit() flushes, closes and
// renames, and reports the first failure of the whole sequence. Destroying a
// writer that was not committed removes its temporary file.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    IoStatus open();
    bool write(const char* data, std::size_t size);
    IoStatus commit();
    void cancel();

    const IoStatus& status() const { return status_; }
    const std::string& path() const { return path_; }
    // The file that commit() replaces (the path, or the file a link names).
    const std::string& target() const { return target_; }

private:
    std::string path_, target_, temp_;
    int fd_ = -1;
    bool hasMode_ = false;
    unsigned mode_ = 0;
    IoStatus status_;
};

// open, one write and commit.
IoStatus WriteFileAtomically(const std::string& path, std::string_view bytes);

// The temporary files of our own naming in `folder` whose writer no longer
// runs, removed; returns how many were removed.
int RemoveStaleTemporaryFiles(const std::string& folder);

}  // namespace tavolin
