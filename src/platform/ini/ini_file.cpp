/*
 * Reads and writes ini files on disk around IniDocument. Reads load the whole file, treating a
 * missing one as empty. A write holds a process-wide mutex while it reads the file, applies one
 * Set, and writes a temporary file in the same folder. That file is flushed and renamed over the
 * target, keeping the old permission bits. Fd closes descriptors on every exit, and the temporary
 * file is unlinked if any step before the rename fails.
 */
#include "platform/ini/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <system_error>

namespace qorm::platform::ini {
namespace {

namespace fs = std::filesystem;

// Read-modify-write of ini files must not interleave between request threads.
std::mutex write_mutex;
// The process id and this counter make each temporary name unique across processes and threads,
// and O_EXCL refuses to open a name that already exists.
std::atomic<unsigned> temp_counter{0};

[[noreturn]] void ThrowErrno(const std::string& what, const fs::path& file) {
  throw std::system_error(errno, std::generic_category(), what + " " + file.string());
}

// A file descriptor closed on every path.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// Only a missing file or path component counts as absent. Any other failure throws, including a
// folder whose read fails.
std::optional<std::string> ReadBytes(const fs::path& file) {
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    ThrowErrno("cannot open", file);
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      // A read interrupted by a signal is retried rather than reported.
      if (errno == EINTR) continue;
      ThrowErrno("cannot read", file);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
  }
  return bytes;
}

// write may accept fewer bytes than asked, so the loop continues until everything is written.
void WriteAll(int fd, std::string_view bytes, const fs::path& file) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno("cannot write", file);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

// Writes `bytes` to a temporary file in the target's folder and renames it over the target.
void ReplaceFile(const fs::path& target, std::string_view bytes, std::optional<mode_t> mode) {
  // The temporary file sits in the target's folder so that rename stays on one file system. The
  // leading "." hides it from plain listings.
  const fs::path temp = target.parent_path() /
                        ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()) +
                         "-" + std::to_string(temp_counter++));
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode.value_or(0666)));
  if (fd.get() < 0) ThrowErrno("cannot create", temp);
  try {
    // open applies the umask to its mode, so fchmod is needed to restore the old file's exact
    // bits.
    if (mode && ::fchmod(fd.get(), *mode) != 0) ThrowErrno("cannot set the mode of", temp);
    WriteAll(fd.get(), bytes, temp);
    // Flushing before the rename means the new name never points at data that is still only in
    // memory.
    if (::fsync(fd.get()) != 0) ThrowErrno("cannot flush", temp);
    // Release hands the descriptor to close here, so Fd's destructor does not close it a second
    // time.
    if (::close(fd.Release()) != 0) ThrowErrno("cannot close", temp);
    if (::rename(temp.c_str(), target.c_str()) != 0) ThrowErrno("cannot replace", target);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
  // Make the rename itself durable; failing here loses nothing already written.
  Fd dir(::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder that fails to open or flush is ignored, because the new contents are already in
  // place.
  if (dir.get() >= 0) ::fsync(dir.get());
}

}  // namespace

IniDocument LoadIniFile(const fs::path& file) {
  const auto bytes = ReadBytes(file);
  return bytes ? IniDocument::Parse(*bytes) : IniDocument();
}

std::optional<std::string> ReadIniValue(const fs::path& file, std::string_view section,
                                        std::string_view key) {
  return LoadIniFile(file).Get(section, key);
}

void WriteIniValue(const fs::path& file, std::string_view section, std::string_view key,
                   std::string_view value) {
  // The lock covers the whole read-modify-write. Without it, two writers could both read the old
  // file and one key would be lost.
  std::lock_guard lock(write_mutex);
  // Write through a symbolic link to the file it names, instead of replacing the link.
  std::error_code ec;
  // An error from is_symlink makes it return false, so the path is then simply made absolute.
  fs::path target = fs::is_symlink(file, ec) ? fs::weakly_canonical(file) : fs::absolute(file);
  const fs::path folder = target.parent_path();
  fs::create_directories(folder, ec);
  if (ec) throw std::system_error(ec, "cannot create the folder " + folder.string());

  const auto bytes = ReadBytes(target);
  IniDocument doc = bytes ? IniDocument::Parse(*bytes) : IniDocument();
  doc.Set(section, key, value);
  std::optional<mode_t> mode;
  struct stat st;
  // The mode is kept only for an existing file. A new file gets 0666 less the umask.
  if (bytes && ::stat(target.c_str(), &st) == 0) mode = st.st_mode & 07777;
  ReplaceFile(target, doc.Serialize(), mode);
}

}  // namespace qorm::platform::ini
