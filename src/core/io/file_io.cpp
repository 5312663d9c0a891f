// The one reading path and the one writing path (see file_io.h).
#include "core/io/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tavolin {

namespace {

IoStatus Failed(IoFailure f, int e = 0) { return IoStatus{f, e}; }
IoStatus SystemFailure(int e) {
    if (e == ENOENT) return Failed(IoFailure::NotFound, e);
    if (e == EISDIR) return Failed(IoFailure::IsFolder, e);
    return Failed(IoFailure::System, e);
}

// The kind of failure for a file of this type, or None for a regular file.
IoFailure TypeFailure(mode_t mode) {
    if (S_ISREG(mode)) return IoFailure::None;
    if (S_ISDIR(mode)) return IoFailure::IsFolder;
    return IoFailure::NotRegular;
}

std::string Quoted(const std::string& path) { return "“" + path + "”"; }

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool AllDigits(std::string_view s) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The writer's process number when `name` is one of our temporary files
// (".NAME.<pid>-<n>.tmp"), else 0.
long TemporaryFileOwner(std::string_view name) {
    constexpr std::string_view suffix = ".tmp";
    if (name.size() < 8 || name[0] != '.' || name.substr(name.size() - suffix.size()) != suffix) return 0;
    name.remove_suffix(suffix.size());
    const std::size_t dash = name.rfind('-');
    const std::size_t dot = name.rfind('.', dash == std::string_view::npos ? 0 : dash);
    if (dash == std::string_view::npos || dot == std::string_view::npos || dot < 2) return 0;
    const std::string_view pid = name.substr(dot + 1, dash - dot - 1), n = name.substr(dash + 1);
    if (!AllDigits(pid) || !AllDigits(n)) return 0;
    return std::strtol(std::string(pid).c_str(), nullptr, 10);
}

}  // namespace

std::string IoReason(const IoStatus& status) {
    switch (status.Failure) {
    case IoFailure::None: return std::string();
    case IoFailure::NotFound: return "文件或文件夹不存在";
    case IoFailure::IsFolder: return "这是一个文件夹";
    case IoFailure::NotRegular: return "不是普通文件";
    case IoFailure::TooLarge: return "文件太大";
    case IoFailure::System: break;
    }
    switch (status.Errno) {
    case ENOENT: return "文件或文件夹不存在";
    case EACCES:
    case EPERM: return "没有权限";
    case ENOSPC: return "磁盘空间不足";
    case EDQUOT: return "超出磁盘配额";
    case EROFS: return "磁盘是只读的";
    case EISDIR: return "这是一个文件夹";
    case ENOTDIR: return "路径中有一级不是文件夹";
    case ENAMETOOLONG: return "文件名太长";
    case EFBIG: return "文件太大";
    case EIO: return "读写错误";
    case EMFILE:
    case ENFILE: return "打开的文件太多";
    default:
        return "系统错误 " + std::to_string(status.Errno) + "（" + std::strerror(status.Errno) + "）";
    }
}

std::string OpenFailureText(const std::string& path, const IoStatus& status) {
    if (status.Failure == IoFailure::NotFound) return "找不到文件" + Quoted(path) + "。";
    return "无法打开文件" + Quoted(path) + "：" + IoReason(status) + "。";
}

std::string SaveFailureText(const std::string& path, const IoStatus& status) {
    return "无法保存文件" + Quoted(path) + "：" + IoReason(status) + "。";
}

// ---- reading ----

IoStatus ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    // The type first, without opening: opening a device node can have effects
    // of its own, and a FIFO opened for reading waits for a writer.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return SystemFailure(errno);
    if (const IoFailure f = TypeFailure(st.st_mode); f != IoFailure::None) return Failed(f);
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return Failed(IoFailure::TooLarge);

    // The path may have changed since: the descriptor is opened without
    // blocking and checked again.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return SystemFailure(errno);
    IoStatus result;
    if (::fstat(fd, &st) != 0) {
        result = SystemFailure(errno);
    } else if (const IoFailure f = TypeFailure(st.st_mode); f != IoFailure::None) {
        result = Failed(f);
    } else {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                result = SystemFailure(errno);
                break;
            }
            if (n == 0) break;
            if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
                result = Failed(IoFailure::TooLarge);
                break;
            }
            bytes.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (!result.ok()) bytes.clear();
    return result;
}

bool SafeToRead(const std::string& path, std::size_t maxBytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno == ENOENT && ::lstat(path.c_str(), &st) != 0;
    return S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) <= maxBytes;
}

// ---- writing ----

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {}

AtomicFileWriter::~AtomicFileWriter() { cancel(); }

IoStatus AtomicFileWriter::open() {
    if (fd_ >= 0 || !temp_.empty()) return status_;
    target_ = path_;
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) {
            // Through the link to the file it names, which must be a regular
            // file: a link to a device node, a FIFO or nothing is refused.
            if (::stat(path_.c_str(), &st) != 0)
                return status_ = errno == ENOENT ? Failed(IoFailure::NotRegular) : SystemFailure(errno);
            char* real = ::realpath(path_.c_str(), nullptr);
            if (!real) return status_ = SystemFailure(errno);
            target_ = real;
            std::free(real);
        }
        if (const IoFailure f = TypeFailure(st.st_mode); f != IoFailure::None) return status_ = Failed(f);
        hasMode_ = true;
        mode_ = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return status_ = SystemFailure(errno);
    }

    const std::string folder = FolderOf(target_), base = BaseOf(target_);
    RemoveStaleTemporaryFiles(folder);
    // A hidden temporary file next to the target, so that the final rename
    // stays within one file system.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = folder + "/." + base + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ >= 0) break;
        const int e = errno;
        temp_.clear();
        if (e != EEXIST) return status_ = SystemFailure(e == EISDIR ? EIO : e);
    }
    if (fd_ < 0) return status_ = SystemFailure(EEXIST);
    if (hasMode_ && ::fchmod(fd_, mode_) != 0) {  // keep the file's permissions
        status_ = SystemFailure(errno);
        cancel();
    }
    return status_;
}

bool AtomicFileWriter::write(const char* data, std::size_t size) {
    if (!status_.ok()) return false;
    if (fd_ < 0) {
        status_ = SystemFailure(EBADF);
        return false;
    }
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            status_ = SystemFailure(errno);
            return false;
        }
        if (n == 0) {  // no progress: the disk is full
            status_ = SystemFailure(ENOSPC);
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

IoStatus AtomicFileWriter::commit() {
    if (fd_ < 0 && status_.ok()) status_ = SystemFailure(EBADF);
    if (status_.ok() && ::fsync(fd_) != 0 && errno != EINVAL) status_ = SystemFailure(errno);
    if (fd_ >= 0) {
        // A failed close can be the first report of a write the disk refused.
        if (::close(fd_) != 0 && status_.ok()) status_ = SystemFailure(errno);
        fd_ = -1;
    }
    if (status_.ok() && ::rename(temp_.c_str(), target_.c_str()) != 0) status_ = SystemFailure(errno);
    if (!status_.ok()) {
        cancel();
        return status_;
    }
    temp_.clear();
    // Make the rename itself durable; the file is in place already, so a
    // folder that cannot be synced is no error.
    const int dfd = ::open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return status_;
}

void AtomicFileWriter::cancel() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

IoStatus WriteFileAtomically(const std::string& path, std::string_view bytes) {
    AtomicFileWriter w(path);
    if (!w.open().ok()) return w.status();
    w.write(bytes.data(), bytes.size());
    return w.commit();
}

int RemoveStaleTemporaryFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    const long self = static_cast<long>(::getpid());
    while (const dirent* e = ::readdir(dir)) {
        const long owner = TemporaryFileOwner(e->d_name);
        if (owner <= 0 || owner == self) continue;
        // A process that still runs (or that we may not signal) may still be
        // writing its file.
        if (::kill(static_cast<pid_t>(owner), 0) == 0 || errno != ESRCH) continue;
        const std::string path = folder + "/" + e->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace tavolin
