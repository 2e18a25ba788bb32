// What the generator's Output writes, captured through a temporary file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "driver/generate.h"
#include "kernels/kernel_table.h"
#include "output/output.h"
#include "policy.h"

namespace support {

// Runs `write` with an Output (formatting with `digits`) on a temporary file
// and returns the bytes.
template <class Write>
std::string capture(Write&& write, generator::DigitsKernel digits = generator::kernels().digits) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  {
    generator::Output out(fileno(file.get()), 4096, digits);
    write(out);
    out.flush();
  }
  std::string bytes;
  std::rewind(file.get());
  char chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) bytes.append(chunk, got);
  return bytes;
}

// The whole output of `seqgen seed n`, with the given kernels.
inline std::string generated(std::uint32_t seed, std::int32_t n,
                             const generator::Kernels& kernels = generator::kernels()) {
  return capture([&](generator::Output& out) { generator::generate(seed, n, out, kernels, generator::Policy{}); },
                 kernels.digits);
}

}  // namespace support
