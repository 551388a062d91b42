#pragma once
// The one place where the game's file names become paths.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace skyrend {

// "PIC\\NMAP4.jpg" under base: the backslash is only a separator, case is kept.
inline std::filesystem::path resolveDataPath(const std::filesystem::path& base,
                                             const std::string& name) {
  std::string relative = name;
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  return base / relative;
}

struct PictureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace skyrend
