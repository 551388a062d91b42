#pragma once
// The one place where the game's file names become paths.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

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

struct DataFolderError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The folder that holds PIC/, SHEETS/ and SOUND/. Beside the program comes
// first, so a build folder or a copy carried around on a stick plays as it
// is; then the installed data folder, given relative to the program's folder
// (for /usr/games/skyrend, "../share/games/skyrend"), so an installed tree
// still works after it is moved elsewhere as a whole.
inline std::filesystem::path findDataFolder(const std::filesystem::path& programFolder,
                                            const std::filesystem::path& installedFromProgram) {
  const std::filesystem::path places[] = {
      programFolder, (programFolder / installedFromProgram).lexically_normal()};
  for (const auto& place : places) {
    std::error_code ignored;
    if (std::filesystem::is_directory(place / "PIC", ignored)) return place;
  }
  throw DataFolderError("no game data (PIC/, SHEETS/, SOUND/) in " + places[0].string() +
                        " or in " + places[1].string());
}

}  // namespace skyrend
