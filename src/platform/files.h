#pragma once
// The game's own files on the disk. Every file is opened without blocking and must be a regular
// file: a FIFO, a device or a directory in its place is refused at once with its name and the
// reason, so no file can hold the game or flood it.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "platform/error.h"

namespace platform {

// A file operation that failed: Code is the system's error number (ENOENT for a missing file),
// Reason the words after the file's name.
class FileError : public Error {
 public:
  FileError(const std::string& message, int code, std::string reason)
      : Error(message), Code(code), Reason(std::move(reason)) {}
  int Code;
  std::string Reason;
};

using FileStream = std::unique_ptr<FILE, int (*)(FILE*)>;

// Opens a regular file for reading. Throws FileError: 'Cannot open file "<path>". <reason>'
// when it cannot be opened, 'Cannot read file "<path>". Is a directory' or '... Not a regular
// file' for anything but a plain file.
FileStream OpenRegularFile(const std::string& path);

// Reads a regular file whole, at most `limit` bytes; a longer file is refused with
// 'Cannot read file "<path>". The file is larger than <limit in words>'.
std::string ReadRegularFile(const std::string& path, std::size_t limit);

// A file that several copies of the game read and rewrite whole (the hall of fame). Open takes
// an advisory lock that is held until the object goes, so a second copy waits and then reads
// the table the first one wrote. A link is followed: the file behind it is the one locked, read
// and rewritten, and the link stays.
class SharedFile {
 public:
  // Throws FileError as OpenRegularFile, and 'Cannot open file "<path>". Another program holds
  // it' when the lock is not given within a few seconds. With `create` a missing file is made
  // first, empty ('Cannot create file "<path>". <reason>' when it cannot be).
  explicit SharedFile(const std::string& path, bool create = false);
  ~SharedFile();
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;

  // The whole file, at most `limit` bytes (as ReadRegularFile).
  std::string Read(std::size_t limit);

  // Replaces the contents. The new contents go to a file of their own name beside the real one,
  // reach the disk, and are renamed over it; the directory is then flushed too. A file with
  // other hard links, or one in a directory the player may not write, is rewritten in place
  // instead. A file without any write permission is refused. Returns false when nothing could
  // be written; the old contents are then whole.
  bool Replace(const std::string& bytes);

 private:
  std::string path_;    // as the game names it
  std::string target_;  // the file behind any links
  int fd_ = -1;
};

// Removes the temporary files that rewrites of `path` cut short by a kill left beside the file
// behind it ("scor.Ab3xYz"): regular files of this player, no larger than `limit`, named as
// SharedFile::Replace names them. Only while the lock on `path` can be had at once: a copy of
// the game writing a temporary holds it from before the temporary is made until after it is
// renamed, so one being written is never removed. Nothing is said about what cannot be removed.
void RemoveInterruptedRewrites(const std::string& path, std::size_t limit);

}  // namespace platform
