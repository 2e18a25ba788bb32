// Output through a pipe that is handed whole pages: the same bytes as through
// write(2), and pages that stay as they were written once handed over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "driver/generate.h"
#include "output/output.h"
#include "output/pipe_gift.h"
#include "support/output_capture.h"

namespace {

using Pages = generator::PipeGift::Pages;

struct Pipe {
  Pipe() {
    if (::pipe(fds) != 0) fds[0] = fds[1] = -1;
  }
  ~Pipe() {
    close_write();
    if (fds[0] >= 0) ::close(fds[0]);
  }
  void close_write() {
    if (fds[1] >= 0) ::close(fds[1]);
    fds[1] = -1;
  }
  int fds[2];
};

std::string read_all(int fd) {
  std::string bytes;
  char chunk[65536];
  for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(got));
  return bytes;
}

TEST(PipeGift, StartsOnlyOnAPipeWithThePagesAskedFor) {
  Pipe pipe;
  ASSERT_GE(pipe.fds[1], 0);
  EXPECT_TRUE(generator::PipeGift(pipe.fds[1], Pages::kAny).start());
  // Small pages never pay for their faults, so they never start the gift.
  EXPECT_FALSE(generator::PipeGift(pipe.fds[1], Pages::kSmall).start());
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  EXPECT_FALSE(generator::PipeGift(fileno(file.get()), Pages::kAny).start());
}

TEST(PipeGift, WholeOutputsAsThroughWrite) {
  // 2*10^6 values make some 20 MB: ten chunks of huge pages.
  const std::int32_t n = 2'000'000;
  const std::string expected = support::generated(7, n);
  for (const Pages pages : {Pages::kHuge, Pages::kAny, Pages::kSmall}) {
    Pipe pipe;
    ASSERT_GE(pipe.fds[1], 0);
    std::string got;
    std::thread reader([&] { got = read_all(pipe.fds[0]); });
    {
      generator::Output out(pipe.fds[1], std::size_t{1} << 20, generator::kernels().digits, pages);
      generator::generate(7, n, out, generator::kernels(), generator::Policy{});
    }
    pipe.close_write();
    reader.join();
    EXPECT_TRUE(got == expected) << "pages " << static_cast<int>(pages) << ": " << got.size() << " bytes against "
                                 << expected.size();
  }
}

TEST(PipeGift, HandedPagesStayAsWritten) {
  // Nothing is read until all is handed over, so a region written again
  // after its hand-over would show its later bytes in place of the earlier.
  Pipe pipe;
  ASSERT_GE(pipe.fds[1], 0);
  // A full pipe fails the test rather than hanging it.
  ASSERT_EQ(::fcntl(pipe.fds[1], F_SETFL, O_NONBLOCK), 0);
  std::string expected;
  {
    generator::Output out(pipe.fds[1], 4096, generator::kernels().digits, Pages::kAny);
    // Each part takes at most five of the sixteen pages of the smallest pipe.
    for (const std::uint32_t value : {100000000u, 111111111u, 222222222u, 333333333u}) {
      for (int i = 0; i < 1000; ++i) {
        out.put(value + static_cast<std::uint32_t>(i), ' ');
        expected += std::to_string(value + static_cast<std::uint32_t>(i)) + ' ';
      }
      out.flush();
    }
  }
  pipe.close_write();
  EXPECT_TRUE(read_all(pipe.fds[0]) == expected);
}

TEST(PipeGift, ReaderGoneIsAWriteError) {
  Pipe pipe;
  ASSERT_GE(pipe.fds[1], 0);
  // As the program does when SIGPIPE is ignored: the error reaches the caller.
  const auto before = std::signal(SIGPIPE, SIG_IGN);
  int error = 0;
  {
    generator::Output out(pipe.fds[1], 4096, generator::kernels().digits, Pages::kAny);
    // The first 4 KiB go by write(2), the rest by gift.
    for (std::uint32_t i = 0; i < 1000; ++i) out.put(100000000u + i, ' ');
    out.flush();
    ::close(pipe.fds[0]);
    pipe.fds[0] = -1;
    out.put(67890u, ' ');
    try {
      out.flush();
    } catch (const generator::WriteError& e) {
      error = e.error;
    }
  }
  std::signal(SIGPIPE, before);
  EXPECT_EQ(error, EPIPE);
}

}  // namespace
