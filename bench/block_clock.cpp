// Preloaded into a program whose sound goes to SDL's disk driver (SDL_AUDIODRIVER=disk), it
// notes when each mixed block is handed over and how loud it is: one line "NANOSECONDS SAMPLES
// PEAK" per block, in the file named by BLOCK_CLOCK_LOG (the steady clock, CLOCK_MONOTONIC).
// The driver writes each block to SDL_DISKAUDIOFILE through stdio right after the mixer filled
// it, so the write is the block's time; the bytes still go to the file.
//
//   LD_PRELOAD=bin/libblock_clock.so BLOCK_CLOCK_LOG=blocks.txt SDL_AUDIODRIVER=disk ...
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

FILE* audio_file = nullptr;
int log_fd = -1;

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

FILE* Noted(FILE* f, const char* path) {
  const char* audio = std::getenv("SDL_DISKAUDIOFILE");
  const char* log = std::getenv("BLOCK_CLOCK_LOG");
  if (f && audio && log && std::strcmp(path, audio) == 0) {
    audio_file = f;
    log_fd = open(log, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  }
  return f;
}

}  // namespace

extern "C" {

FILE* fopen(const char* path, const char* mode) {
  static auto real = Real<FILE* (*)(const char*, const char*)>("fopen");
  return Noted(real(path, mode), path);
}

FILE* fopen64(const char* path, const char* mode) {
  static auto real = Real<FILE* (*)(const char*, const char*)>("fopen64");
  return Noted(real(path, mode), path);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* f) {
  static auto real = Real<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite");
  if (f == audio_file && log_fd >= 0) {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    const auto* samples = static_cast<const int16_t*>(data);
    const size_t n = size * count / sizeof(int16_t);
    int peak = 0;
    for (size_t i = 0; i < n; ++i) {
      const int a = samples[i] < 0 ? -samples[i] : samples[i];
      peak = a > peak ? a : peak;
    }
    char line[64];
    const int len =
        std::snprintf(line, sizeof line, "%lld %zu %d\n",
                      static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec, n, peak);
    if (write(log_fd, line, static_cast<size_t>(len)) < 0) log_fd = -1;
  }
  return real(data, size, count, f);
}
}
