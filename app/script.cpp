/*
 * Turns the headless runner's script text into a list of actions ordered by step. parseScript
 * reads the input a line at a time, cuts each line at '#', skips lines left blank, and hands the
 * rest to parseLine with its line number. parseLine reads the step number and the action word,
 * checks the arguments each action takes, and throws ScriptError naming the line for anything
 * malformed. Key names go through keyCodeFromName. A set action is tried on a throwaway GameState,
 * so a bad variable or value fails while the script is read rather than partway through a run.
 */
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <sstream>

#include "app/state_access.h"
#include "services/whole_number.h"

namespace skyrend {

int keyCodeFromName(const std::string& name) {
  // The named keys come first. Any other name must be a decimal code that parseWhole accepts
  // between 1 and 255: "37" gives 37, while "0", "256" or "x" give -1.
  static const std::map<std::string, int> names = {{"esc", vk::Escape},
                                                   {"1", vk::Key1},
                                                   {"2", vk::Key2},
                                                   {"3", vk::Key3},
                                                   {"left", vk::Left},
                                                   {"right", vk::Right},
                                                   {"up", vk::Up},
                                                   {"down", vk::Down},
                                                   {"ctrl", vk::Control},
                                                   {"w", vk::W},
                                                   {"a", vk::A},
                                                   {"s", vk::S},
                                                   {"d", vk::D},
                                                   {"j", vk::J},
                                                   {"p", vk::P},
                                                   {"pause", vk::Pause},
                                                   {"o", vk::O},
                                                   {"enter", vk::Enter},
                                                   {"backspace", vk::Back},
                                                   {"autopause", vk::AutoPause}};
  if (auto it = names.find(name); it != names.end()) return it->second;
  int code = -1;
  return parseWhole(name, code, 1, 255) ? code : -1;
}

namespace {

// The first word is the step and the second is the action. Every later word is an argument, and
// for click the number of arguments decides which form it is.
ScriptAction parseLine(const std::string& text, int line) {
  std::istringstream words(text);
  std::string stepText, action;
  words >> stepText >> action;
  ScriptAction a;
  a.line = line;
  // The step is a whole number with 0 as its least value, so "-1 hold w" is refused here.
  if (!parseWhole(stepText, a.step, 0L)) {
    throw ScriptError(line, "'" + stepText + "' is not a step number");
  }
  std::vector<std::string> args;
  for (std::string w; words >> w;) args.push_back(w);

  if (action == "hold" || action == "release") {
    a.kind = action == "hold" ? ScriptAction::Kind::Hold : ScriptAction::Kind::Release;
    if (args.empty()) throw ScriptError(line, action + " needs at least one key");
    for (const std::string& k : args) {
      const int code = keyCodeFromName(k);
      if (code < 0) throw ScriptError(line, "unknown key '" + k + "'");
      a.keys.push_back(code);
    }
  } else if (action == "click" && args.size() == 2) {
    a.kind = ScriptAction::Kind::Point;
    if (!parseWhole(args[0], a.x, 0, 799) || !parseWhole(args[1], a.y, 0, 599))
      throw ScriptError(line, "click X Y takes a point of the 800x600 window picture");
  } else if (action == "click") {
    a.kind = ScriptAction::Kind::Click;
    // Two arguments were taken by the point form above, so this catches zero arguments and three
    // or more.
    if (args.size() != 1)
      throw ScriptError(line, "click needs one button (CM1, CM2 or CM3) or a point X Y");
    const std::optional<Button> b = buttonNamed(args[0]);
    if (!b) throw ScriptError(line, "unknown button '" + args[0] + "'");
    a.button = *b;
  } else if (action == "keypress") {
    a.kind = ScriptAction::Kind::KeyPress;
    // The scancode must lie between 1 and kMaxScancode, and exactly one argument is allowed.
    if (args.size() != 1 || !parseWhole(args[0], a.scancode, 1, kMaxScancode))
      throw ScriptError(line, "keypress takes a key's number (scancode) from 1 to " +
                                  std::to_string(kMaxScancode));
  } else if (action == "close") {
    a.kind = ScriptAction::Kind::Close;
    if (!args.empty()) throw ScriptError(line, "close takes nothing after it");
  } else if (action == "set") {
    a.kind = ScriptAction::Kind::Set;
    if (args.size() != 2) throw ScriptError(line, "set needs a name and a value");
    a.name = args[0];
    a.value = args[1];
    // The probe is a fresh GameState. setVariable checks the name, the index and the value's type
    // against it, and its reason becomes the error. The real game is changed only when the
    // action's step comes.
    std::string why;
    GameState probe;
    if (!setVariable(probe, a.name, a.value, why)) throw ScriptError(line, why);
  } else if (action.empty()) {
    throw ScriptError(line, "missing action after the step");
  } else {
    throw ScriptError(line, "unknown action '" + action + "'");
  }
  return a;
}

}  // namespace

std::vector<ScriptAction> parseScript(std::istream& in) {
  std::vector<ScriptAction> actions;
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    // A '#' anywhere ends the line, even in the middle of an argument.
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    // Lines holding only spaces, tabs or '\r' are skipped but still counted, so the numbers in
    // errors match the file's lines.
    if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
    actions.push_back(parseLine(text, line));
  }
  // The stable sort moves a later-written step 2 line ahead of step 3 lines, but keeps "3 hold w"
  // before "3 release w" as written.
  std::stable_sort(actions.begin(), actions.end(),
                   [](const ScriptAction& x, const ScriptAction& y) { return x.step < y.step; });
  return actions;
}

}  // namespace skyrend
