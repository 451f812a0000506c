// serial's calls into the operating system: the read-only file mapping
// behind serial::Bytes::mapFile.
#include <serial/map_file.hpp>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include <retain/shared.hpp>

namespace serial {

namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& path, std::error_code cause) {
  throw std::filesystem::filesystem_error(std::string("serial::Bytes::mapFile: ") + what, path,
                                          cause);
}

[[noreturn]] void failWithErrno(const char* what, const std::filesystem::path& path) {
  fail(what, path, std::error_code(errno, std::generic_category()));
}

// Closes the descriptor on every way out; a mapping outlives it.
class Descriptor {
 public:
  explicit Descriptor(int fd) noexcept : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { ::close(fd_); }
  int get() const noexcept { return fd_; }

 private:
  int fd_;
};

// A file's mapped pages, unmapped when the last slice of them goes.
class Mapping {
 public:
  Mapping(void* address, std::size_t size) noexcept : address_(address), size_(size) {}
  Mapping(Mapping&& other) noexcept
      : address_(std::exchange(other.address_, nullptr)), size_(other.size_) {}
  Mapping& operator=(Mapping&&) = delete;
  ~Mapping() {
    if (address_ != nullptr) ::munmap(address_, size_);
  }

 private:
  void* address_;
  std::size_t size_;
};

}  // namespace

Bytes detail::mapFile(const std::filesystem::path& path) {
  // Non-blocking, so that a FIFO is refused at once rather than waited on.
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) failWithErrno("cannot open", path);
  const Descriptor file(fd);

  struct stat info {};
  if (::fstat(file.get(), &info) != 0) failWithErrno("cannot inspect", path);
  if (!S_ISREG(info.st_mode)) {
    fail("not a regular file", path,
         std::make_error_code(S_ISDIR(info.st_mode) ? std::errc::is_a_directory
                                                    : std::errc::not_supported));
  }
  const auto size = static_cast<std::size_t>(info.st_size);
  if (size == 0) {
    // Files such as those of /proc report no size yet have contents, which a
    // mapping would silently drop.
    std::byte probe;
    const ssize_t got = ::read(file.get(), &probe, 1);
    if (got < 0) failWithErrno("cannot read", path);
    if (got > 0) {
      fail("its size is not known in advance (read it through a stream)", path,
           std::make_error_code(std::errc::not_supported));
    }
    return {};
  }

  void* address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.get(), 0);
  if (address == MAP_FAILED) failWithErrno("cannot map", path);
  // Should the Keeper fail to allocate, the mapping still unmaps.
  Mapping mapping(address, size);
  return Bytes(retain::Keeper(std::move(mapping)), static_cast<const std::byte*>(address), size);
}

}  // namespace serial
