#include "services/sdl/mixer_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cctype>
#include <map>
#include <sstream>
#include <system_error>

#include "services/data_path.h"
#include "services/mci_command.h"

namespace skyrend {
namespace {

constexpr int kCueChannel = 0;
// FluidSynth's gain follows the music volume up to 1.2 at full volume, which
// clips a full arrangement; a quarter keeps the music under the cues.
constexpr int kMusicVolume = MIX_MAX_VOLUME / 4;
constexpr int kCueVolume = MIX_MAX_VOLUME;

// Where Debian's General MIDI soundfonts live; the first that exists is used
// when SDL_mixer finds none of its own.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf3/default-GM.sf3",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
};

bool isFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

// SDL_mixer's list is separated by ';'; any entry that exists will do.
bool anyExists(const char* list) {
  if (!list) return false;
  std::stringstream in(list);
  for (std::string path; std::getline(in, path, ';');)
    if (!path.empty() && isFile(path)) return true;
  return false;
}

bool findSoundFont() {
  if (anyExists(Mix_GetSoundFonts())) return true;
  for (const char* path : kSoundFonts) {
    if (isFile(path)) return Mix_SetSoundFonts(path) != 0;
  }
  return false;
}

bool isCueFile(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".wav";
}

struct ChunkFree {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicFree {
  void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};

}  // namespace

struct MixerSound::Impl {
  std::filesystem::path base;
  bool audioSubsystem = false;
  int mixInit = 0;
  bool open = false;
  bool midi = false;
  bool musicLoops = true;
  // Keyed by the path each cue was found at; a file that failed to load is
  // remembered as null so it is never tried again.
  std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> cues;
  // The same cues by the name the game asks for, so that a cue played again
  // in play costs one lookup and no allocation.
  std::map<std::string, Mix_Chunk*, std::less<>> cuesByName;
  std::unique_ptr<Mix_Music, MusicFree> music;

  void openDevice() {
    audioSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audioSubsystem) return;
    // The MIDI decoder is only registered once Mix_Init has loaded it.
    mixInit = Mix_Init(MIX_INIT_MID);
    open = Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    if (!open) return;
    Mix_AllocateChannels(1);
    Mix_Volume(kCueChannel, kCueVolume);
    Mix_VolumeMusic(kMusicVolume);
    midi = Mix_HasMusicDecoder("MIDI") && findSoundFont();
  }

  void preloadCues() {
    std::error_code ec;
    const auto dir = base / "SOUND";
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      if (entry.is_regular_file(ec) && isCueFile(entry.path())) cue(entry.path());
    }
  }

  Mix_Chunk* cue(const std::filesystem::path& file) {
    const std::string key = file.lexically_normal().string();
    auto it = cues.find(key);
    if (it == cues.end()) {
      Mix_Chunk* loaded = isFile(file) ? Mix_LoadWAV(file.string().c_str()) : nullptr;
      it = cues.emplace(key, loaded).first;
    }
    return it->second.get();
  }

  void closeMusic() {
    if (!music) return;
    Mix_HaltMusic();
    music.reset();
  }

  std::int32_t play(const std::string& name, std::string& reply) {
    if (!open) {
      reply = "no audio device: the game is silent";
      return mci::kNoDevice;
    }
    const auto file = resolveDataPath(base, name);
    if (!isFile(file)) {
      reply = "no such music file";
      return mci::kFileNotFound;
    }
    closeMusic();
    music.reset(midi || !isMidi(file) ? Mix_LoadMUS(file.string().c_str()) : nullptr);
    if (!music || Mix_PlayMusic(music.get(), musicLoops ? -1 : 0) != 0) {
      music.reset();
      reply = "the music cannot be played (no soundfont or a bad file)";
      return mci::kCannotPlay;
    }
    return mci::kOk;
  }

  static bool isMidi(const std::filesystem::path& p) {
    const std::string ext = lowerCase(p.extension().string());
    return ext == ".mid" || ext == ".midi";
  }
};

MixerSound::MixerSound(const std::filesystem::path& base) : impl_(std::make_unique<Impl>()) {
  impl_->base = base;
  impl_->openDevice();
  if (impl_->open) impl_->preloadCues();
}

MixerSound::~MixerSound() {
  if (impl_->open) {
    Mix_HaltChannel(-1);
    impl_->closeMusic();
    impl_->cuesByName.clear();
    impl_->cues.clear();
    Mix_CloseAudio();
  }
  if (impl_->mixInit) Mix_Quit();
  if (impl_->audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerSound::setVolumes(int musicPercent, int cuePercent, bool mute) {
  if (!impl_->open) return;
  Mix_VolumeMusic(mute ? 0 : MIX_MAX_VOLUME * musicPercent / 100);
  Mix_Volume(kCueChannel, mute ? 0 : MIX_MAX_VOLUME * cuePercent / 100);
}

void MixerSound::setMusicLoops(bool loops) { impl_->musicLoops = loops; }

bool MixerSound::musicPlaying() const { return impl_->open && Mix_PlayingMusic() != 0; }

bool MixerSound::deviceOpen() const { return impl_->open; }
bool MixerSound::canPlayMusic() const { return impl_->midi; }

void MixerSound::sndPlaySound(const std::string& file) {
  if (!impl_->open) return;
  auto it = impl_->cuesByName.find(file);
  if (it == impl_->cuesByName.end()) {
    it = impl_->cuesByName.emplace(file, impl_->cue(resolveDataPath(impl_->base, file))).first;
  }
  if (Mix_Chunk* chunk = it->second) Mix_PlayChannel(kCueChannel, chunk, 0);
}

std::int32_t MixerSound::mciSendString(const std::string& command, std::string& reply) {
  reply.clear();
  const auto [verb, rest] = parseMciCommand(command);
  if (verb == "close" && lowerCase(rest) == "all") {
    if (impl_->open) impl_->closeMusic();
    return mci::kOk;
  }
  if (verb == "play" && !rest.empty()) return impl_->play(rest, reply);
  // The pause screen: the music holds its place, the cue is cut off.
  if (verb == "pause" && lowerCase(rest) == "all") {
    if (impl_->open) {
      Mix_PauseMusic();
      Mix_HaltChannel(-1);
    }
    return mci::kOk;
  }
  if (verb == "resume" && lowerCase(rest) == "all") {
    if (impl_->open) Mix_ResumeMusic();
    return mci::kOk;
  }
  reply = "unknown command";
  return mci::kUnknownCommand;
}

}  // namespace skyrend
