#include "sound_file_reader.h"

#include <sndfile.h>
#include <unistd.h>

#include <cmath>

#include "cassette_failure.h"
#include "sndfile_library.h"

namespace cassette {

namespace {

SNDFILE* Open(const std::string& path, SF_INFO& info) {
  if (path == "-") return Sndfile().open_fd(STDIN_FILENO, SFM_READ, &info, SF_FALSE);
  return Sndfile().open(path.c_str(), SFM_READ, &info);
}

std::string NameOf(const std::string& path) { return path == "-" ? "standard input" : path; }

}  // namespace

SoundFileReader::SoundFileReader(const std::string& path) : path_(path) {
  SF_INFO info{};
  SNDFILE* file = Open(path, info);
  if (file == nullptr) {
    throw CassetteFailure("Error opening file " + NameOf(path) + ": " +
                          Sndfile().strerror(nullptr));
  }
  file_ = file;
  rate_ = info.samplerate;
  channels_ = info.channels;
  // Float samples from integer files come scaled to -1..1.
  Sndfile().command(file, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
}

SoundFileReader::~SoundFileReader() { Sndfile().close(static_cast<SNDFILE*>(file_)); }

std::span<const float> SoundFileReader::Read(std::span<float> out) {
  auto* file = static_cast<SNDFILE*>(file_);
  // One channel is read straight into `out`; more are mixed from a buffer.
  float* frames = out.data();
  if (channels_ > 1) {
    frames_.resize(out.size() * static_cast<std::size_t>(channels_));
    frames = frames_.data();
  }
  const sf_count_t got = Sndfile().readf_float(file, frames, static_cast<sf_count_t>(out.size()));
  if (Sndfile().error(file) != SF_ERR_NO_ERROR) {
    throw CassetteFailure("Error reading file " + NameOf(path_) + ": " + Sndfile().strerror(file));
  }
  const auto count = static_cast<std::size_t>(got);
  const std::size_t values = count * static_cast<std::size_t>(channels_);
  // A comparison rather than fmax, a library call; a NaN never wins it.
  for (std::size_t i = 0; i < values; ++i) {
    const double magnitude = std::fabs(frames[i]);
    if (magnitude > peak_) peak_ = magnitude;
  }
  if (channels_ > 1) {
    for (std::size_t i = 0; i < count; ++i) {
      float sum = 0;
      for (int c = 0; c < channels_; ++c) sum += frames[i * channels_ + c];
      out[i] = sum / static_cast<float>(channels_);
    }
  }
  return out.first(count);
}

}  // namespace cassette
