/*
 * Reads and writes the game's variables by name for scripts, and dumps the whole state as JSON.
 * setVariable splits a name into a scalar, Table[i] or Table[i].Field. It looks the name up to a
 * Slot, a type tag with an untyped pointer into the GameState, then parses the text value by that
 * tag into place. writeStateJson writes the step, the tick and the screen, then every scalar that
 * SKYREND_SCALARS lists, the last shots and the six arrays. Floats are written as the shortest
 * text that reads back as the same float.
 */
#include "app/state_access.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <optional>

#include "services/whole_number.h"

namespace skyrend {

namespace {

// The tags assign switches on to cast Slot::where back to its real type.
enum class Type { Integer, Long, Single, String };

// The primary template is never defined, so a field type with no specialisation below fails to
// build.
template <typename T>
constexpr Type typeOf();
template <>
constexpr Type typeOf<Integer>() {
  return Type::Integer;
}
template <>
constexpr Type typeOf<Long>() {
  return Type::Long;
}
template <>
constexpr Type typeOf<Single>() {
  return Type::Single;
}
template <>
constexpr Type typeOf<String>() {
  return Type::String;
}

// A variable found by name: where it lives and of which type.
struct Slot {
  Type type;
  void* where;
};

std::optional<Slot> findScalar(GameState& s, const std::string& name) {
// Each scalar listed by SKYREND_SCALARS expands to one name comparison, and the first match
// returns.
#define SKYREND_MATCH_FIELD(type, field) \
  if (name == #field) return Slot{typeOf<type>(), &s.field};
  SKYREND_SCALARS(SKYREND_MATCH_FIELD)
#undef SKYREND_MATCH_FIELD
  return std::nullopt;
}

std::optional<Slot> findThingField(Thing& t, const std::string& field) {
  if (field == "Alive") return Slot{Type::Integer, &t.Alive};
  if (field == "Life") return Slot{Type::Single, &t.Life};
  if (field == "Size") return Slot{Type::Long, &t.Size};
  if (field == "Kind") return Slot{Type::Long, &t.Kind};
  if (field == "X") return Slot{Type::Single, &t.X};
  if (field == "Y") return Slot{Type::Single, &t.Y};
  return std::nullopt;
}

// "Table[i]" or "Table[i].Field": false for anything else.
bool splitIndexed(const std::string& name, std::string& table, int& index, std::string& field) {
  // The name is refused when it has no '[', nothing before it, no ']', an empty index, or more
  // than four characters between the brackets. For example, "FlakX[12345]" has close - open = 6,
  // so the index stays at most 9999 before atoi.
  const auto open = name.find('[');
  const auto close = name.find(']');
  if (open == std::string::npos || open == 0 || close == std::string::npos || close < open + 2 ||
      close - open > 5) {
    return false;
  }
  table = name.substr(0, open);
  const std::string digits = name.substr(open + 1, close - open - 1);
  // Only digits are allowed, so "FlakX[-1]" is not indexed and falls through to the scalar lookup
  // as an unknown variable.
  if (digits.find_first_not_of("0123456789") != std::string::npos) return false;
  index = std::atoi(digits.c_str());
  const std::string rest = name.substr(close + 1);
  if (rest.empty()) {
    field.clear();
    return true;
  }
  // After ']' only ".Field" with at least one character may follow, so "Bullets[0]." and
  // "Bullets[0]x" are refused.
  if (rest.size() < 2 || rest[0] != '.') return false;
  field = rest.substr(1);
  return true;
}

std::optional<Slot> find(GameState& s, const std::string& name, std::string& why) {
  std::string table, field;
  int i = 0;
  if (!splitIndexed(name, table, i, field)) {
    if (auto slot = findScalar(s, name)) return slot;
    why = "unknown variable " + name;
    return std::nullopt;
  }
  // Checks the index against the table being addressed and writes the table's valid range into why
  // when it falls outside.
  auto bounded = [&](auto& arr) -> bool {
    if (i < 0 || i >= int(arr.size())) {
      why = "index " + std::to_string(i) + " is outside " + table + " (0 to " +
            std::to_string(arr.size() - 1) + ")";
      return false;
    }
    return true;
  };
  if (table == "Bullets" || table == "Asteroids") {
    if (field.empty()) {
      why = table + "[i] needs a field: Alive, Life, Size, Kind, X or Y";
      return std::nullopt;
    }
    Thing* t = nullptr;
    // Only the branch naming this table runs bounded. A null t means the index was out of range,
    // and why already says so.
    if (table == "Bullets" && bounded(s.Bullets)) t = &s.Bullets[std::size_t(i)];
    if (table == "Asteroids" && bounded(s.Asteroids)) t = &s.Asteroids[std::size_t(i)];
    if (!t) return std::nullopt;
    if (auto slot = findThingField(*t, field)) return slot;
    why = "unknown field " + field;
    return std::nullopt;
  }
  // The Flak and Missile tables hold plain numbers, so any field after them is refused.
  if (!field.empty()) {
    why = table + " has no fields";
    return std::nullopt;
  }
  // All four tables share the type std::array<Single, kFlakSlots + 1>, so one pointer serves
  // whichever is named.
  std::array<Single, kFlakSlots + 1>* arr = nullptr;
  if (table == "FlakX") arr = &s.FlakX;
  if (table == "FlakY") arr = &s.FlakY;
  if (table == "MissileX") arr = &s.MissileX;
  if (table == "MissileY") arr = &s.MissileY;
  if (!arr) {
    why = "unknown table " + table;
    return std::nullopt;
  }
  if (!bounded(*arr)) return std::nullopt;
  return Slot{Type::Single, &(*arr)[std::size_t(i)]};
}

bool parseSingle(const std::string& text, Single& out) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  // The whole text must be consumed and the result finite, so "1.5x", "" and "inf" are refused and
  // out is left as it was.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool assign(const Slot& slot, const std::string& value, std::string& why) {
  bool ok = true;
  switch (slot.type) {
    case Type::Integer:
      ok = parseWhole(value, *static_cast<Integer*>(slot.where));
      break;
    case Type::Long:
      ok = parseWhole(value, *static_cast<Long*>(slot.where));
      break;
    case Type::Single:
      ok = parseSingle(value, *static_cast<Single*>(slot.where));
      break;
    case Type::String:
      *static_cast<String*>(slot.where) = value;
      break;
  }
  // String slots take any text. A failure here comes only from a numeric parse.
  if (!ok) why = "value " + value + " does not fit the variable's type";
  return ok;
}

void writeJsonString(std::ostream& out, const std::string& text) {
  out << '"';
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out << '\\' << c;
    } else if (c < 0x20) {
      out << "\\u" << std::hex << std::setw(4) << std::setfill('0') << int(c) << std::dec;
    } else {
      out << c;
    }
  }
  out << '"';
}

}  // namespace

char* shortestFloatText(float v, char* buf) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  // to_chars with no format gives the shortest text that round-trips. Otherwise the printf search
  // below does the same.
  return std::to_chars(buf, buf + 48, v).ptr;
#else
  return shortestFloatByPrintf(v, buf);
#endif
}

char* shortestFloatByPrintf(float v, char* buf) {
  // Zero is handled first so that -0 keeps its sign. The return points past "0" or "-0".
  if (v == 0) return std::strcpy(buf, std::signbit(v) ? "-0" : "0") + (std::signbit(v) ? 2 : 1);
  // The fewest significant digits that read back as the same float; printf
  // rounds correctly, so that is the nearest such decimal.
  char sci[32];
  // Tries 1 to 8 significant digits and stops at the first that strtof reads back as v. For 0.1f,
  // "1e-01" already matches, so digits is 1. If none matches, digits ends at 9, which always
  // round-trips a float.
  int digits = 1;
  for (; digits < 9; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, double(v));
    if (std::strtof(sci, nullptr) == v) break;
  }
  // The print is repeated because a search that ran out leaves sci holding its last failed 8-digit
  // attempt.
  std::snprintf(sci, sizeof sci, "%.*e", digits - 1, double(v));
  const char* p = sci;
  std::string sign;
  // Splits sci into sign, digits and exponent. For example, "-1.25e+02" gives "-", "125" and 2.
  if (*p == '-') {
    sign = "-";
    ++p;
  }
  std::string mantissa;
  for (; *p != 'e'; ++p) {
    if (*p != '.') mantissa += *p;
  }
  const int exponent = std::atoi(p + 1);
  // Fixed notation with the same digits; the shorter of the two wins, fixed
  // on a tie.
  std::string fixed;
  // With the exponent at least digits - 1 the value is whole. For example, 1.5e+03 becomes "1500".
  // Skipping sign.size() drops the '-' that %.0f printed, because the sign is added back below.
  if (exponent >= digits - 1) {
    // A whole number: every digit is written anyway, so the exact ones,
    // which lie nearest, cost no more.
    char whole[48];
    std::snprintf(whole, sizeof whole, "%.0f", double(v));
    fixed = whole + sign.size();
  } else if (exponent < 0) {
    // A negative exponent puts zeros after the point, so 1.25e-03 becomes "0.00125".
    fixed = "0." + std::string(std::size_t(-exponent - 1), '0') + mantissa;
  } else {
    // Otherwise the point falls inside the digits, so 1.25e+01 becomes "12.5".
    fixed = mantissa.substr(0, std::size_t(exponent) + 1) + "." +
            mantissa.substr(std::size_t(exponent) + 1);
  }
  // The lengths are compared without the sign, and a tie goes to fixed. So 0.1 gives "0.1" (3
  // against 5) and 1e-05 gives "1e-05" (7 against 5).
  const std::string text =
      sign + (fixed.size() <= std::strlen(sci) - sign.size() ? fixed : sci + sign.size());
  // No terminating NUL is written. Callers use the returned end, and buf must hold the text, which
  // writeNumber gives 48 bytes.
  std::memcpy(buf, text.data(), text.size());
  return buf + text.size();
}

namespace {

void writeNumber(std::ostream& out, double v) {
  if (!std::isfinite(v)) {
    out << "null";  // JSON has no infinities
    return;
  }
  char buf[48];
  // Every caller passes a Single, so narrowing back to float loses nothing.
  out.write(buf, shortestFloatText(static_cast<float>(v), buf) - buf);
}

void writeValue(std::ostream& out, Integer v) { out << v; }
void writeValue(std::ostream& out, Long v) { out << v; }
void writeValue(std::ostream& out, Single v) { writeNumber(out, v); }
void writeValue(std::ostream& out, const String& v) {
  // A fixed-length reply buffer may hold anything; keep the dump readable.
  writeJsonString(out, v);
}

void writeThing(std::ostream& out, const Thing& t) {
  out << "{\"Alive\":" << t.Alive << ",\"Life\":";
  writeNumber(out, t.Life);
  out << ",\"Size\":" << t.Size << ",\"Kind\":" << t.Kind << ",\"X\":";
  writeNumber(out, t.X);
  out << ",\"Y\":";
  writeNumber(out, t.Y);
  out << '}';
}

template <typename Array, typename Write>
void writeArray(std::ostream& out, const char* name, const Array& arr, Write write) {
  out << ",\n\"" << name << "\":[";
  for (std::size_t i = 0; i < arr.size(); ++i) {
    if (i) out << ',';
    write(arr[i]);
  }
  out << ']';
}

}  // namespace

bool setVariable(GameState& s, const std::string& name, const std::string& value,
                 std::string& why) {
  // find sets why for a bad name and assign sets it for a bad value. Either way the result is
  // false.
  auto slot = find(s, name, why);
  return slot && assign(*slot, value, why);
}

const char* screenName(Screen s) {
  switch (s) {
    case Screen::Title:
      return "title";
    case Screen::Play:
      return "play";
    case Screen::Victory:
      return "victory";
    case Screen::GameOver:
      return "gameover";
    case Screen::Paused:
      return "paused";
    case Screen::Options:
      return "options";
    case Screen::Online:
      return "online";
  }
  // Reached only for a value the switch does not list.
  return "title";
}

void writeStateJson(std::ostream& out, const Game& g, long step, std::uint32_t tick) {
  // pausedMs is present only when behindMs is nonzero, so readers must treat its absence as zero.
  out << "{\"step\":" << step << ",\"tick\":" << tick << ",\"screen\":\"" << screenName(g.screen())
      << '"';
  // Only a game that has been paused has a game clock behind the platform's.
  if (g.pause.behindMs != 0) out << ",\"pausedMs\":" << g.pause.behindMs;
#define SKYREND_WRITE_FIELD(type, field) \
  out << ",\n\"" #field "\":";           \
  writeValue(out, g.field);
  SKYREND_SCALARS(SKYREND_WRITE_FIELD)
#undef SKYREND_WRITE_FIELD
  out << ",\n\"P1LastShot\":" << g.P1LastShot << ",\n\"P2LastShot\":" << g.P2LastShot;
  auto thing = [&out](const Thing& t) { writeThing(out, t); };
  auto number = [&out](Single v) { writeNumber(out, v); };
  writeArray(out, "Bullets", g.Bullets, thing);
  writeArray(out, "Asteroids", g.Asteroids, thing);
  writeArray(out, "FlakX", g.FlakX, number);
  writeArray(out, "FlakY", g.FlakY, number);
  writeArray(out, "MissileX", g.MissileX, number);
  writeArray(out, "MissileY", g.MissileY, number);
  // Each dump ends with a newline, so the dumps of successive steps follow one another on the
  // stream.
  out << "}\n";
}

}  // namespace skyrend
