#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace platform {

namespace {

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

[[noreturn]] void OpenFailed(const std::string& path, int code) {
  const std::string reason = std::strerror(code);
  throw FileError("Cannot open file " + Quoted(path) + ". " + reason, code, reason);
}

[[noreturn]] void ReadFailed(const std::string& path, const std::string& why, int code) {
  throw FileError("Cannot read file " + Quoted(path) + ". " + why, code, why);
}

// Anything but a plain file is refused before it is read: a FIFO would wait for a writer
// forever, a device would never end.
void CheckRegular(const std::string& path, const struct stat& status) {
  if (S_ISDIR(status.st_mode)) ReadFailed(path, std::strerror(EISDIR), EISDIR);
  if (!S_ISREG(status.st_mode)) ReadFailed(path, "Not a regular file", EINVAL);
}

// Mended: opened without blocking and only when it is a plain file, so that not even a FIFO
// put in place between the look and the open can hold the game.
int OpenChecked(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) OpenFailed(path, errno);
  CheckRegular(path, status);
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) OpenFailed(path, errno);
  if (fstat(fd, &status) != 0) {
    const int code = errno;
    close(fd);
    ReadFailed(path, std::strerror(code), code);
  }
  try {
    CheckRegular(path, status);
  } catch (...) {
    close(fd);
    throw;
  }
  return fd;
}

std::string InWords(std::size_t bytes) {
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

// Reads from offset 0 until the end, or until one byte past the limit.
// Mended: a file past the limit is refused, so none can swamp the game.
std::string ReadUpTo(int fd, const std::string& path, std::size_t limit) {
  std::string bytes;
  char chunk[16384];
  while (bytes.size() <= limit) {
    const ssize_t n = pread(fd, chunk, sizeof chunk, static_cast<off_t>(bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ReadFailed(path, std::strerror(errno), errno);
    if (n == 0) return bytes;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ReadFailed(path, "The file is larger than " + InWords(limit), EFBIG);
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Made empty, with the permissions a new file of the player's gets; a file, a link or anything
// else already of that name is left to the open that follows.
void CreateIfMissing(const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd >= 0) {
    close(fd);
    return;
  }
  const int code = errno;
  if (code == EEXIST) return;
  const std::string reason = std::strerror(code);
  throw FileError("Cannot create file " + Quoted(path) + ". " + reason, code, reason);
}

// Another copy holds the lock only for the moment of its own rewrite.
constexpr auto kLockWait = std::chrono::seconds(5);

}  // namespace

FileStream OpenRegularFile(const std::string& path) {
  const int fd = OpenChecked(path);
  FILE* stream = fdopen(fd, "rb");
  if (!stream) {
    const int code = errno;
    close(fd);
    OpenFailed(path, code);
  }
  return FileStream(stream, &std::fclose);
}

std::string ReadRegularFile(const std::string& path, std::size_t limit) {
  const int fd = OpenChecked(path);
  try {
    std::string bytes = ReadUpTo(fd, path, limit);
    close(fd);
    return bytes;
  } catch (...) {
    close(fd);
    throw;
  }
}

// Mended: the table is locked, so two copies of the game never erase each other's entry. The
// lock is taken on the open file and then checked against the name: a copy that waited
// while another renamed a new table into place would otherwise hold the lock of the old one.
SharedFile::SharedFile(const std::string& path, bool create) : path_(path) {
  if (create) CreateIfMissing(path);
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  for (;;) {
    fd_ = OpenChecked(path);
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) {
      struct stat held, named;
      if (fstat(fd_, &held) == 0 && stat(path.c_str(), &named) == 0 && SameFile(held, named)) break;
    } else if (errno != EWOULDBLOCK && errno != EINTR) {
      // A file system without locks: the file is still read and rewritten, unlocked.
      break;
    }
    close(fd_);
    fd_ = -1;
    if (std::chrono::steady_clock::now() > deadline)
      throw FileError("Cannot open file " + Quoted(path) + ". Another program holds it",
                      EWOULDBLOCK, "Another program holds it");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Mended: a link is followed and kept; the table behind it is the one rewritten.
  if (char* real = realpath(path.c_str(), nullptr)) {
    target_ = real;
    std::free(real);
  } else {
    target_ = path;
  }
}

SharedFile::~SharedFile() {
  if (fd_ >= 0) close(fd_);  // the lock goes with it
}

std::string SharedFile::Read(std::size_t limit) {
  return ReadUpTo(fd_, path_, limit);
}

namespace {

// Mended: in place, the file keeps its inode, its links and its owner. Growing it is asked of the
// disk first, so a full disk refuses before a byte of the old contents is overwritten.
bool RewriteInPlace(const std::string& target, const struct stat& held, const std::string& bytes) {
  const int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  struct stat status;
  bool ok = fstat(fd, &status) == 0 && SameFile(status, held);
  const auto size = static_cast<off_t>(bytes.size());
  if (ok && size > status.st_size) {
    const int grown = posix_fallocate(fd, status.st_size, size - status.st_size);
    ok = grown != ENOSPC && grown != EFBIG && grown != EIO;
  }
  ok = ok && WriteAll(fd, bytes) && ftruncate(fd, size) == 0 && fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

}  // namespace

bool SharedFile::Replace(const std::string& bytes) {
  struct stat held;
  if (fstat(fd_, &held) != 0) return false;
  // Mended: a file made read-only is left as it is, as a rewrite in place would leave it.
  if ((held.st_mode & 0222) == 0 || access(target_.c_str(), W_OK) != 0) return false;
  // Mended: renaming a new file over one name would cut the other names off the table.
  if (held.st_nlink > 1) return RewriteInPlace(target_, held, bytes);

  std::string temp = target_ + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  // Mended: a directory the player may not write (a shared install) still lets a writable file
  // be rewritten in place.
  if (fd < 0) return RewriteInPlace(target_, held, bytes);
  // The new file keeps the permissions and, where the player may give them, the owner of the
  // one it replaces.
  fchmod(fd, held.st_mode & 07777);
  if (fchown(fd, held.st_uid, held.st_gid) != 0) {
    // Not ours to give: the table becomes the player's own.
  }
  // Mended: a new file of its own, on the disk before the rename. A write that fails (a full
  // disk) leaves the old table whole; it is not tried in place,
  // where it could fail half-way.
  const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
  if (close(fd) != 0 || !written) {
    unlink(temp.c_str());
    return false;
  }
  if (rename(temp.c_str(), target_.c_str()) != 0) {
    unlink(temp.c_str());
    return RewriteInPlace(target_, held, bytes);
  }
  // The rename itself reaches the disk with the directory.
  const int dir = open(DirectoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

namespace {

// The six letters and digits mkostemp puts after the file's name and a dot. A player's own
// "scor.backup" or "scor.before" (letters alone) is not taken for one.
bool TemporaryName(const std::string& name, const std::string& base) {
  if (name.size() != base.size() + 7 || name.compare(0, base.size() + 1, base + ".") != 0)
    return false;
  bool marked = false;
  for (std::size_t i = base.size() + 1; i < name.size(); ++i) {
    const char c = name[i];
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    marked = marked || std::isdigit(static_cast<unsigned char>(c)) ||
             std::isupper(static_cast<unsigned char>(c));
  }
  return marked;
}

// The lock on the file that `path` names now, if no one holds it; -1 otherwise.
int LockAtOnce(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat held, named;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
      stat(path.c_str(), &named) == 0 && SameFile(held, named))
    return fd;
  close(fd);
  return -1;
}

}  // namespace

// Mended: every kill during a rewrite left its temporary file behind for good.
void RemoveInterruptedRewrites(const std::string& path, std::size_t limit) {
  const int lock = LockAtOnce(path);
  if (lock < 0) return;
  char* real = realpath(path.c_str(), nullptr);
  const std::string target = real ? real : path;
  std::free(real);
  const std::string dir = DirectoryOf(target);
  const std::string base = target.substr(target.rfind('/') + 1);
  if (DIR* entries = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(entries)) {
      const std::string name = entry->d_name;
      struct stat status;
      const std::string temp = dir + "/" + name;
      if (TemporaryName(name, base) && lstat(temp.c_str(), &status) == 0 &&
          S_ISREG(status.st_mode) && status.st_uid == geteuid() && status.st_nlink == 1 &&
          static_cast<std::size_t>(status.st_size) <= limit)
        unlink(temp.c_str());
    }
    closedir(entries);
  }
  close(lock);
}

}  // namespace platform
