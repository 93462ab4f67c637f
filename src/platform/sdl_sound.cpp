// Sound channels over SDL's sound device, mixed by the game itself: one sound on one voice
// each, or a tune streamed from its file.
#include "platform/detail/sdl_sound.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/detail/wav_check.h"
#include "platform/detail/wav_length.h"
#include "platform/error.h"
#include "platform/files.h"

namespace platform::detail {

namespace {
// The mix is in the sound files' own format (every one is 16-bit mono at 44.1 kHz), so a
// loaded file is kept as it is, not converted and doubled into stereo. Whatever the device
// wants instead, SDL makes of the mixed sound as it plays.
constexpr int kRate = Mixer::kRate;
constexpr SDL_AudioFormat kFormat = AUDIO_S16SYS;
constexpr int kChannels = 1;
// The device's block: 17 ms. A sound asked for waits for the next block, half a block on the
// average (8.7 ms, where 23 ms blocks made it 11.6); a smaller block still (512, 256 samples)
// missed its turn on a busy machine, the mixing thread coming back up to 13 ms late
// (docs/performance.md). Not a power of two: a device that wants one gets it, and SDL keeps
// the mix's blocks as they are.
constexpr Uint16 kDeviceSamples = 768;

// The steady clock the mixer judges what has been heard by.
int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void SDLCALL MixDevice(void* device, Uint8* stream, int bytes) {
  static_cast<AudioDevice*>(device)->Mix(reinterpret_cast<int16_t*>(stream),
                                         bytes / static_cast<int>(sizeof(int16_t)));
}

}  // namespace

// The device's lock: the mixing thread holds it while it mixes.
class AudioDevice::Locked {
 public:
  explicit Locked(SDL_AudioDeviceID id) : id_(id) { SDL_LockAudioDevice(id_); }
  ~Locked() { SDL_UnlockAudioDevice(id_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  SDL_AudioDeviceID id_;
};

AudioDevice::AudioDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    failure_ = SDL_GetError();
    return;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kRate;
  wanted.format = kFormat;
  wanted.channels = kChannels;
  wanted.samples = kDeviceSamples;
  wanted.callback = &MixDevice;
  wanted.userdata = this;
  // No change allowed: SDL converts the mix to whatever the device plays.
  id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (id_ == 0) {
    failure_ = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(id_, 0);
}

AudioDevice::~AudioDevice() {
  if (!Open()) return;
  // What was cut as the channels closed fades out before the device stops; a device that stopped
  // taking blocks is not waited for long.
  for (int i = 0; i < 50; ++i) {
    if (const Locked lock(id_); !mixer_.Fading()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Waits for the mixing thread to end.
  SDL_CloseAudioDevice(id_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioDevice::NewChannelNumber() {
  const Locked lock(id_);
  return mixer_.NewVoice();
}

void AudioDevice::Start(int channel, std::shared_ptr<const MixSamples> samples) {
  const Locked lock(id_);
  mixer_.Start(channel, std::move(samples));
}

void AudioDevice::Halt(int channel) {
  const Locked lock(id_);
  mixer_.Halt(channel);
}

void AudioDevice::Pause(int channel, bool paused) {
  const Locked lock(id_);
  mixer_.Pause(channel, paused);
}

bool AudioDevice::Playing(int channel) const {
  const Locked lock(id_);
  return mixer_.Playing(channel, Now());
}

bool AudioDevice::Paused(int channel) const {
  const Locked lock(id_);
  return mixer_.Paused(channel);
}

void AudioDevice::SetTune(std::shared_ptr<TuneStream> tune) {
  const Locked lock(id_);
  mixer_.SetTune(std::move(tune));
}

void AudioDevice::StartTune() {
  const Locked lock(id_);
  mixer_.StartTune();
}

void AudioDevice::HaltTune() {
  const Locked lock(id_);
  mixer_.HaltTune();
}

void AudioDevice::PauseTune(bool paused) {
  const Locked lock(id_);
  mixer_.PauseTune(paused);
}

bool AudioDevice::TunePlaying() const {
  const Locked lock(id_);
  return mixer_.TunePlaying(Now());
}

bool AudioDevice::TunePaused() const {
  const Locked lock(id_);
  return mixer_.TunePaused();
}

void AudioDevice::Mix(int16_t* out, int count) {
  mixer_.Mix(out, count, Now());
}

namespace {

// A file this large (the tunes, megabytes each) is played from the disk as it sounds rather
// than decoded whole into memory, on the one tune stream while no other channel holds it. The
// effects are small and decoded, so that many can sound at once; their samples are read after
// the window has shown its first picture (or when first played, if that comes sooner).
constexpr uint64_t kStreamFrom = 1 << 20;

// The SDL sample format of a file's samples, when SDL can convert them a piece at a time
// (0 when not: 24-bit and companded samples are decoded whole instead).
SDL_AudioFormat StreamFormat(const WavLength& wav) {
  constexpr uint16_t kPcm = 1, kFloat = 3;
  if (wav.Tag == kPcm && wav.Bits == 8) return AUDIO_U8;
  if (wav.Tag == kPcm && wav.Bits == 16) return AUDIO_S16LSB;
  if (wav.Tag == kPcm && wav.Bits == 32) return AUDIO_S32LSB;
  if (wav.Tag == kFloat && wav.Bits == 32) return AUDIO_F32LSB;
  return 0;
}

// A WAV file's samples read as they sound, converted to the mix's format on the way.
class WavStream : public TuneStream {
 public:
  WavStream(FileStream file, const WavLength& wav, SDL_AudioFormat format)
      : file_(std::move(file)),
        wav_(wav),
        frame_(wav.Channels * (wav.Bits / 8)),
        direct_(format == kFormat && wav.Channels == kChannels &&
                wav.Rate == static_cast<uint32_t>(kRate)),
        convert_(direct_
                     ? nullptr
                     : SDL_NewAudioStream(format, static_cast<Uint8>(wav.Channels),
                                          static_cast<int>(wav.Rate), kFormat, kChannels, kRate),
                 &SDL_FreeAudioStream),
        raw_(4096 / frame_ * frame_) {
    Rewind();
  }

  int Read(int16_t* out, int count) override {
    const int bytes = count * static_cast<int>(sizeof(int16_t));
    if (direct_) return static_cast<int>(ReadRaw(out, bytes) / sizeof(int16_t));
    // Fed until it holds enough, or the file is at its end (and what SDL keeps is let out).
    while (SDL_AudioStreamAvailable(convert_.get()) < bytes && !flushed_) {
      const size_t got = ReadRaw(raw_.data(), raw_.size());
      if (got == 0 || SDL_AudioStreamPut(convert_.get(), raw_.data(), static_cast<int>(got)) != 0) {
        SDL_AudioStreamFlush(convert_.get());
        flushed_ = true;
      }
    }
    const int given = SDL_AudioStreamGet(convert_.get(), out, bytes);
    return std::max(given, 0) / static_cast<int>(sizeof(int16_t));
  }

  void Rewind() override {
    std::fseek(file_.get(), wav_.DataStart, SEEK_SET);
    left_ = wav_.DataBytes / frame_ * frame_;
    flushed_ = false;
    if (convert_) SDL_AudioStreamClear(convert_.get());
  }

  bool Ready() const { return frame_ > 0 && (direct_ || convert_); }

 private:
  // Whole sample frames of the file, up to `bytes`.
  size_t ReadRaw(void* to, size_t bytes) {
    const auto want = static_cast<size_t>(std::min<uint64_t>(left_, bytes / frame_ * frame_));
    const size_t got = want ? std::fread(to, 1, want, file_.get()) / frame_ * frame_ : 0;
    left_ = got < want ? 0 : left_ - got;
    return got;
  }

  FileStream file_;
  WavLength wav_;
  size_t frame_;
  bool direct_;  // already in the mix's format: read straight into it
  std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> convert_;
  std::vector<uint8_t> raw_;
  uint64_t left_ = 0;
  bool flushed_ = false;
};

}  // namespace

// SDL reads only the checked file, made anew in memory, never the file itself.
std::shared_ptr<const MixSamples> DecodeWav(FILE* file, const WavLength& wav,
                                            const std::string& path) {
  auto fail = [&] { throw Error("Cannot load sound \"" + path + "\": " + SDL_GetError()); };
  const std::string checked = CheckedWavBytes(file, wav, path);
  SDL_AudioSpec read_as;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(checked.data(), static_cast<int>(checked.size())), 1,
                      &read_as, &data, &bytes))
    fail();
  const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> held(data, &SDL_FreeWAV);
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, read_as.format, read_as.channels, read_as.freq, kFormat, kChannels,
                        kRate) < 0)
    fail();
  // Converted where they are kept, in room for what the conversion makes of them.
  const size_t room = static_cast<size_t>(bytes) * std::max(cvt.len_mult, 1);
  auto samples = std::make_shared<MixSamples>((room + 1) / sizeof(int16_t));
  std::copy_n(data, bytes, reinterpret_cast<Uint8*>(samples->data()));
  cvt.buf = reinterpret_cast<Uint8*>(samples->data());
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) fail();
  samples->resize((cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes) / sizeof(int16_t));
  samples->shrink_to_fit();
  return samples;
}

namespace {

class MixerChannel : public SoundChannel, public WaitingSamples {
 public:
  MixerChannel(std::shared_ptr<AudioDevice> device)
      : device_(std::move(device)), number_(device_->NewChannelNumber()) {}
  ~MixerChannel() override {
    Close();
    Free();
  }

  void Load(const std::string& path) override {
    Close();
    path_ = path;
    // The file is checked first, so a missing or damaged one is reported in the same words
    // with or without a sound device; the mixer then reads the same open file, which cannot
    // have become a FIFO in between.
    FileStream file = OpenRegularFile(path);
    const WavLength wav = ReadWavLength(file.get(), path);
    if (!device_->Open()) return;
    // The same file again (a tune closed and loaded anew to start over): what was loaded is
    // taken up again, not read a second time.
    if (loaded_path_ == path && (samples_ || tune_ || waiting_file_)) {
      closed_ = false;
      return;
    }
    Free();
    std::rewind(file.get());
    const SDL_AudioFormat format = StreamFormat(wav);
    if (wav.DataBytes >= kStreamFrom && format != 0 && device_->TakeMusic(this)) {
      // The stream reads the open file as it plays, and closes it with the tune.
      auto tune = std::make_shared<WavStream>(std::move(file), wav, format);
      if (!tune->Ready()) {
        device_->GiveBackMusic(this);
        throw Error("Cannot load sound \"" + path + "\": " + SDL_GetError());
      }
      tune_ = std::move(tune);
      device_->SetTune(tune_);
    } else {
      // The samples are read later from the file held open, before this channel first plays.
      waiting_file_ = std::move(file);
      waiting_wav_ = wav;
      device_->Wait(this);
    }
    loaded_path_ = path;
    closed_ = false;
  }

  void ReadSamples() override {
    device_->Forget(this);
    const FileStream file = std::move(waiting_file_);
    try {
      samples_ = DecodeWav(file.get(), waiting_wav_, path_);
    } catch (const Error&) {
      // Silent until it is loaded again.
      loaded_path_.clear();
      closed_ = true;
      throw;
    }
  }

  void Play() override {
    if (closed_) return;
    if (waiting_file_) ReadSamples();
    if (tune_) {
      if (!device_->TunePlaying())
        device_->StartTune();
      else if (device_->TunePaused())
        device_->PauseTune(false);
      return;
    }
    if (!samples_) return;
    // A stopped sound goes on from where it was halted; a sounding one is left alone.
    if (!device_->Playing(number_))
      device_->Start(number_, samples_);
    else if (device_->Paused(number_))
      device_->Pause(number_, false);
  }

  void Stop() override {
    if (closed_) return;
    if (tune_) device_->PauseTune(true);
    if (samples_) device_->Pause(number_, true);
  }

  // Silent and rewound; what was loaded is kept until another file is loaded, in case the
  // same one comes again.
  void Close() override {
    if (tune_) device_->HaltTune();
    if (samples_) device_->Halt(number_);
    closed_ = true;
  }

  bool Sounding() const override {
    if (closed_) return false;
    if (tune_) return device_->TunePlaying() && !device_->TunePaused();
    return samples_ && device_->Playing(number_) && !device_->Paused(number_);
  }
  const std::string& Path() const override { return path_; }

 private:
  void Free() {
    if (tune_) {
      device_->SetTune(nullptr);
      tune_.reset();
      device_->GiveBackMusic(this);
    }
    if (samples_) {
      device_->Halt(number_);
      samples_.reset();
    }
    if (waiting_file_) {
      device_->Forget(this);
      waiting_file_.reset();
    }
    loaded_path_.clear();
  }

  std::shared_ptr<AudioDevice> device_;
  int number_;
  std::string path_;
  std::string loaded_path_;  // the file samples_ or tune_ holds
  bool closed_ = true;       // closed (or never loaded): nothing plays until the next load
  std::shared_ptr<const MixSamples> samples_;
  std::shared_ptr<TuneStream> tune_;                // the tune stream, while this channel holds it
  FileStream waiting_file_{nullptr, &std::fclose};  // checked, its samples not read yet
  WavLength waiting_wav_;                           // what its check found
};

}  // namespace

std::unique_ptr<SoundChannel> NewMixerChannel(const std::shared_ptr<AudioDevice>& device) {
  return std::make_unique<MixerChannel>(device);
}

}  // namespace platform::detail
