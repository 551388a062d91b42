/*
 * Maps between key states and input bits through small tables of bit and key pairs. inputFromKeys
 * reads a side's own keys through player 1's plane table and the host's Esc, pause and again keys,
 * so both sides encode alike. applyInputs clears held keys and pending clicks. It then holds the
 * host's bits on player 1's plane and the title keys, and the joiner's on player 2's plane and its
 * own pause and again keys.
 */
#include "online/online_input.h"

namespace skyrend::online {

namespace {

struct KeyBit {
  Input bit;
  int key;
};

constexpr KeyBit kPlane1[] = {{bits::Left, vk::Left},
                              {bits::Right, vk::Right},
                              {bits::Up, vk::Up},
                              {bits::Down, vk::Down},
                              {bits::Fire, vk::Control}};
constexpr KeyBit kPlane2[] = {{bits::Left, vk::A},
                              {bits::Right, vk::D},
                              {bits::Up, vk::W},
                              {bits::Down, vk::S},
                              {bits::Fire, vk::J}};
constexpr KeyBit kHost[] = {
    {bits::Escape, vk::Escape}, {bits::Pause, vk::P}, {bits::Again, vk::Enter}};
constexpr KeyBit kJoiner[] = {
    {bits::Escape, vk::Escape}, {bits::Pause, vk::Player2Pause}, {bits::Again, vk::Player2Again}};
constexpr KeyBit kHostOnly[] = {
    {bits::Key1, vk::Key1}, {bits::Key2, vk::Key2}, {bits::Key3, vk::Key3}};

template <std::size_t N>
void holdKeys(Input input, const KeyBit (&table)[N], ScriptedKeys& keys) {
  for (const KeyBit& k : table)
    if (input & k.bit) keys.hold(k.key);
}

void queueClicks(Input input, ScriptedEvents& events) {
  if (input & bits::ClickCM1) events.click(Button::CM1);
  if (input & bits::ClickCM2) events.click(Button::CM2);
  if (input & bits::ClickCM3) events.click(Button::CM3);
}

}  // namespace

Input inputFromKeys(Keys& keys) {
  Input input = 0;
  auto read = [&](const auto& table) {
    for (const KeyBit& k : table)
      if (keys.held(k.key)) input |= k.bit;
  };
  read(kPlane1);
  read(kHost);
  read(kHostOnly);
  // Key 1 also sets Again, so a single press counts as both the title's key and playing again.
  if (keys.held(vk::Key1)) input |= bits::Again;
  return input;
}

void applyInputs(const std::array<Input, 2>& inputs, ScriptedKeys& keys, ScriptedEvents& events) {
  // Releasing everything first means a bit that is clear at this step leaves its key up.
  keys.releaseAll();
  // Clicks of a step the game did not look at are not carried into the next.
  events.processPending(
      WindowLayout{}, [](Button) {}, [] {});
  holdKeys(inputs[0], kPlane1, keys);
  holdKeys(inputs[1], kPlane2, keys);
  holdKeys(inputs[0], kHost, keys);
  holdKeys(inputs[1], kJoiner, keys);
  holdKeys(inputs[0], kHostOnly, keys);
  // Clicks come only from the host's bits; click bits in the joiner's input are never queued.
  queueClicks(inputs[0], events);
}

}  // namespace skyrend::online
