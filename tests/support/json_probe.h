#pragma once
// Just enough JSON reading for the runner's flat dumps: the raw text of a
// top-level value by its key.
#include <string>

namespace skyrend::test {

// The text of the value after "key": up to the next comma or closing brace
// at the same depth (arrays and objects included whole). Empty if missing.
inline std::string jsonValue(const std::string& json, const std::string& key) {
  const std::string needle = "\"" + key + "\":";
  const auto at = json.find(needle);
  if (at == std::string::npos) return {};
  std::size_t i = at + needle.size();
  int depth = 0;
  bool inString = false;
  const std::size_t begin = i;
  for (; i < json.size(); ++i) {
    const char c = json[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"')
      inString = true;
    else if (c == '[' || c == '{')
      ++depth;
    else if (c == ']' || c == '}') {
      if (depth == 0) break;
      --depth;
    } else if (c == ',' && depth == 0)
      break;
  }
  return json.substr(begin, i - begin);
}

inline double jsonNumber(const std::string& json, const std::string& key) {
  return std::stod(jsonValue(json, key));
}

}  // namespace skyrend::test
