#pragma once
// The player's comforts the options screen works with: the settings, which
// the platform applies at once (volumes, the window, the keys) and keeps.
#include <filesystem>
#include <string>

#include "services/settings.h"

namespace skyrend {

class Comforts {
 public:
  virtual ~Comforts() = default;
  virtual const Settings& settings() const = 0;
  // Applies the changed settings and keeps them for the next start.
  virtual void change(const Settings& s) = 0;
  // A short name for a physical key, as the keyboard shows it.
  virtual std::string keyName(int scancode) = 0;
  // The settings file that this run leaves alone because it cannot be read,
  // so that changes last for this run only; empty when changes are kept.
  virtual std::filesystem::path unwritableSettings() const { return {}; }
};

// A key's name where the platform has none: "#" and its scancode. Appended
// rather than "#" + ...: GCC 12 warns falsely (-Wrestrict) on that.
inline std::string unnamedKey(int scancode) {
  std::string name = "#";
  name += std::to_string(scancode);
  return name;
}

// Settings kept in memory only: the headless runner and tests.
class MemoryComforts : public Comforts {
 public:
  const Settings& settings() const override { return settings_; }
  void change(const Settings& s) override {
    settings_ = s;
    ++changes;
  }
  std::string keyName(int scancode) override { return unnamedKey(scancode); }

  int changes = 0;

 private:
  Settings settings_;
};

}  // namespace skyrend
