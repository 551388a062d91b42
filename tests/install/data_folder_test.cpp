// Where the program finds PIC/, SHEETS/ and SOUND/: beside itself first,
// then in the installed data folder relative to itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "services/data_path.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a tree under the temp folder named by the process id, cleared before use and
// removed afterwards, with program() standing for the folder the program sits in.
class DataFolder : public ::testing::Test {
 protected:
  DataFolder() : root_(fs::temp_directory_path() / ("skyrend-data-" + std::to_string(getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(program());
  }
  ~DataFolder() override { fs::remove_all(root_); }
  fs::path program() const { return root_ / "games"; }
  fs::path installed() const { return root_ / "share" / "games" / "skyrend"; }
  static void addPictures(const fs::path& dir) { fs::create_directories(dir / "PIC"); }
  // Resolved from program(), "root/games/../share/games/skyrend" is the same folder as
  // installed().
  static constexpr const char* kFromProgram = "../share/games/skyrend";

 private:
  fs::path root_;
};

// The installed folder is chosen only while the program's own folder lacks PIC; once PIC appears
// beside the program, that folder wins.
TEST_F(DataFolder, BesideTheProgramComesFirstThenTheInstalledFolder) {
  addPictures(installed());
  EXPECT_EQ(skyrend::findDataFolder(program(), kFromProgram), installed());
  addPictures(program());
  EXPECT_EQ(skyrend::findDataFolder(program(), kFromProgram), program());
}

// A SOUND folder alone does not make a data folder; the error must name both places searched, on a
// single line.
TEST_F(DataFolder, AFolderWithoutPicturesDoesNotCount) {
  fs::create_directories(installed() / "SOUND");
  try {
    skyrend::findDataFolder(program(), kFromProgram);
    FAIL() << "no data folder, yet one was found";
  } catch (const skyrend::DataFolderError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find(program().string()), std::string::npos) << what;
    EXPECT_NE(what.find(installed().string()), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos) << "one line";
  }
}

}  // namespace
