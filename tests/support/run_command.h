// Running the build's programs from a test: a shell command's output, a program's path, a
// text's lines.
#pragma once

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace velmorance::testing {

inline std::string Sh(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

#ifdef VELMORANCE_BIN_DIR
// A program of the build, by name.
inline std::string Bin(const std::string& program) { return std::string(VELMORANCE_BIN_DIR) + "/" + program; }
#endif

// The lines of a text, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace velmorance::testing
