#pragma once
// The media-control command strings the game sends ("close all", "play F"),
// taken apart the same way by every sound service.
#include <cctype>
#include <istream>
#include <sstream>
#include <string>

namespace skyrend {

inline std::string lowerCase(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct MciCommand {
  std::string verb;  // in lower case
  std::string rest;  // as sent, without the spaces around it
};

inline MciCommand parseMciCommand(const std::string& command) {
  MciCommand c;
  std::istringstream in(command);
  in >> c.verb;
  std::getline(in >> std::ws, c.rest);
  while (!c.rest.empty() && std::isspace(static_cast<unsigned char>(c.rest.back())))
    c.rest.pop_back();
  c.verb = lowerCase(c.verb);
  return c;
}

}  // namespace skyrend
