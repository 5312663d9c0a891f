// The one reading path and the one writing path, on files made in a
// temporary folder: what is refused before a byte is read, what a failed
// write leaves behind (nothing: the old file whole, no temporary file), which
// targets are written through and which are refused, and the removal of the
// temporary files of a writer that was killed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "core/io/file_io.h"
#include "file_bytes.h"

namespace tavolin {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;

class Folder {
public:
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "tavolin-io-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~Folder() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every entry of the folder, by name.
std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A socket file at `p` (no one listens: it is only a name in the folder).
void MakeSocket(const fs::path& p) {
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(s);
}

// Reads `p` on another thread and fails when that does not return within
// seconds; a reader blocked on a FIFO is then released by opening the FIFO's
// writing end, so the test ends either way.
IoStatus ReadWithin(const fs::path& p, std::string& bytes, bool isFifo) {
    auto reading = std::async(std::launch::async, [&] { return ReadRegularFile(p.string(), 1 << 20, bytes); });
    if (reading.wait_for(std::chrono::seconds(3)) == std::future_status::timeout) {
        ADD_FAILURE() << p << " blocked the reader";
        if (isFifo) ::close(::open(p.c_str(), O_WRONLY | O_NONBLOCK));
    }
    return reading.get();
}

TEST(FileIo, ReadingTakesOnlyRegularFilesWithinTheBoundAndNeverBlocks) {
    Folder dir;
    Write(dir / "plain", "abc");
    Write(dir / "exact", std::string(1 << 20, 'x'));
    Write(dir / "empty", "");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    MakeSocket(dir / "socket");
    fs::create_directory(dir / "folder");
    // Sparse: its size says it is too large without a byte on disk.
    Write(dir / "huge", "");
    ASSERT_EQ(::truncate((dir / "huge").c_str(), (1 << 20) + 1), 0);
    fs::create_symlink(dir / "plain", dir / "to-plain");
    fs::create_symlink(dir / "fifo", dir / "to-fifo");
    fs::create_symlink(dir / "nothing", dir / "dangling");

    struct Case {
        const char* name;
        IoFailure expected;
        std::size_t size;
    };
    const Case cases[] = {
        {"plain", IoFailure::None, 3},          {"exact", IoFailure::None, 1u << 20},
        {"empty", IoFailure::None, 0},          {"to-plain", IoFailure::None, 3},
        {"fifo", IoFailure::NotRegular, 0},     {"to-fifo", IoFailure::NotRegular, 0},
        {"socket", IoFailure::NotRegular, 0},   {"folder", IoFailure::IsFolder, 0},
        {"huge", IoFailure::TooLarge, 0},       {"missing", IoFailure::NotFound, 0},
        {"dangling", IoFailure::NotFound, 0},
    };
    for (const Case& c : cases) {
        std::string bytes = "left over";
        const std::string name = c.name;
        const IoStatus s = ReadWithin(dir / c.name, bytes, name == "fifo" || name == "to-fifo");
        EXPECT_EQ(s.Failure, c.expected) << c.name << ": " << IoReason(s);
        EXPECT_EQ(bytes.size(), c.size) << c.name;
    }
}

TEST(FileIo, ReadingADeviceNodeRefusesItBeforeReading) {
    // /dev/zero would give bytes for ever: it is refused from its type.
    std::string bytes;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadRegularFile("/dev/zero", 64u << 20, bytes).Failure, IoFailure::NotRegular);
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(SafeToRead("/dev/zero", 1 << 20));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(FileIo, SafeToReadAcceptsOnlyARegularFileOrNothing) {
    Folder dir;
    Write(dir / "plain", "abc");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "nothing", dir / "dangling");
    EXPECT_TRUE(SafeToRead((dir / "plain").string(), 3));
    EXPECT_FALSE(SafeToRead((dir / "plain").string(), 2));
    EXPECT_TRUE(SafeToRead((dir / "missing").string(), 3));
    EXPECT_FALSE(SafeToRead((dir / "fifo").string(), 3));
    EXPECT_FALSE(SafeToRead((dir / "dangling").string(), 3));
}

// The targets a write must refuse, and those it writes through.
TEST(FileIo, WritingRefusesEveryTargetThatIsNotARegularFile) {
    Folder dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    MakeSocket(dir / "socket");
    fs::create_directory(dir / "folder");
    fs::create_symlink(dir / "fifo", dir / "to-fifo");
    fs::create_symlink(dir / "nothing", dir / "dangling");
    struct Case {
        const char* name;
        IoFailure expected;
    };
    for (const Case& c : {Case{"fifo", IoFailure::NotRegular}, Case{"socket", IoFailure::NotRegular},
                          Case{"folder", IoFailure::IsFolder}, Case{"to-fifo", IoFailure::NotRegular},
                          Case{"dangling", IoFailure::NotRegular}}) {
        const auto before = fs::symlink_status(dir / c.name).type();
        EXPECT_EQ(WriteFileAtomically((dir / c.name).string(), "new").Failure, c.expected) << c.name;
        EXPECT_EQ(fs::symlink_status(dir / c.name).type(), before) << c.name << " was replaced";
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_FALSE(fs::exists(dir / "nothing"));
    // Nothing was left beside them.
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"dangling", "fifo", "folder", "socket", "to-fifo"}));
}

TEST(FileIo, WritingThroughALinkReplacesTheFileItNamesAndKeepsTheLink) {
    Folder dir;
    fs::create_directory(dir / "real");
    Write(dir / "real" / "f.csv", "old");
    fs::permissions(dir / "real" / "f.csv", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink(dir / "real" / "f.csv", dir / "link.csv");
    ASSERT_TRUE(WriteFileAtomically((dir / "link.csv").string(), "new").ok());
    EXPECT_TRUE(fs::is_symlink(dir / "link.csv"));
    EXPECT_EQ(ReadFileBytes(dir / "real" / "f.csv"), "new");
    EXPECT_EQ(fs::status(dir / "real" / "f.csv").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Entries(dir / "real"), std::vector<std::string>{"f.csv"});
}

// A write the file system refuses part way (a file-size limit stands in for
// a full disk: the same failing write(2)) leaves the old file whole and no
// temporary file, whether the writer fails in one write or in pieces.
TEST(FileIo, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    Folder dir;
    const std::string old(100, 'o');
    for (int pieces : {1, 7}) {
        Write(dir / "f.png", old);
        struct sigaction ignore {}, saved {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, &saved);
        rlimit limit{}, was{};
        ::getrlimit(RLIMIT_FSIZE, &was);
        limit = was;
        limit.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        AtomicFileWriter w((dir / "f.png").string());
        const bool opened = w.open().ok();
        const std::string piece(10000, 'n');
        bool wrote = true;
        for (int k = 0; k < pieces; ++k) wrote = w.write(piece.data(), piece.size()) && wrote;
        const IoStatus committed = w.commit();
        ::setrlimit(RLIMIT_FSIZE, &was);
        ::sigaction(SIGXFSZ, &saved, nullptr);
        EXPECT_TRUE(opened);
        EXPECT_FALSE(wrote);
        EXPECT_EQ(committed.Failure, IoFailure::System);
        EXPECT_EQ(committed.Errno, EFBIG);
        EXPECT_EQ(ReadFileBytes(dir / "f.png"), old) << pieces;
        EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"f.png"}) << pieces;
    }
}

TEST(FileIo, AWriterThatIsNotCommittedLeavesNothing) {
    Folder dir;
    Write(dir / "f.svg", "old");
    {
        AtomicFileWriter w((dir / "f.svg").string());
        ASSERT_TRUE(w.open().ok());
        ASSERT_TRUE(w.write("new", 3));
    }
    EXPECT_EQ(ReadFileBytes(dir / "f.svg"), "old");
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"f.svg"});
    // Writing before open() or after a refused open() fails, never crashes.
    AtomicFileWriter w((dir / "missing" / "f.svg").string());
    EXPECT_FALSE(w.open().ok());
    EXPECT_FALSE(w.write("x", 1));
    EXPECT_FALSE(w.commit().ok());
}

// The process number of a child that has ended and been reaped: it no longer
// runs.
pid_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(FileIo, TheNextWriteRemovesOnlyTheTemporaryFilesOfWritersThatNoLongerRun) {
    Folder dir;
    const std::string dead = std::to_string(EndedProcess());
    const std::string alive = std::to_string(::getppid());
    const std::vector<std::string> kept = {
        "." + std::string("m.KMA.") + alive + "-0.tmp",  // its writer still runs
        ".m.KMA.tmp",                                   // not our naming
        "m.KMA." + dead + "-0.tmp",                     // not hidden
        ".m.KMA." + dead + "-x.tmp",
        "other.txt",
    };
    const std::vector<std::string> stale = {".m.KMA." + dead + "-0.tmp", ".pic.png." + dead + "-12.tmp"};
    for (const auto& n : kept) Write(dir / n, "k");
    for (const auto& n : stale) Write(dir / n, "s");
    // A folder of our naming is never removed.
    fs::create_directory(dir / (".d.KMA." + dead + "-1.tmp"));

    ASSERT_TRUE(WriteFileAtomically((dir / "m.KMA").string(), "new").ok());
    std::vector<std::string> expected = kept;
    expected.push_back("m.KMA");
    expected.push_back(".d.KMA." + dead + "-1.tmp");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(dir.path()), expected);
}

TEST(FileIo, ReasonsAndMessagesNameTheFailure) {
    EXPECT_EQ(IoReason({IoFailure::System, ENOSPC}), "磁盘空间不足");
    EXPECT_EQ(IoReason({IoFailure::NotRegular, 0}), "不是普通文件");
    EXPECT_EQ(SaveFailureText("a.png", {IoFailure::System, EROFS}), "无法保存文件“a.png”：磁盘是只读的。");
    EXPECT_EQ(OpenFailureText("a.KMA", {IoFailure::NotFound, ENOENT}), "找不到文件“a.KMA”。");
    EXPECT_EQ(OpenFailureText("p", {IoFailure::NotRegular, 0}), "无法打开文件“p”：不是普通文件。");
}

}  // namespace
}  // namespace tavolin
