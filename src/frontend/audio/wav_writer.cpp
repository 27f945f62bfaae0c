#include "frontend/audio/wav_writer.h"

#include <array>
#include <cstring>

#include "frontend/audio/audio_format.h"

namespace mh::frontend {
namespace {

constexpr std::uint16_t kFloatFormat = 3;  // WAVE_FORMAT_IEEE_FLOAT
constexpr std::uint16_t kBitsPerSample = 32;
// RIFF and WAVE (12), an 18-byte fmt chunk (26), a fact chunk (12), the data chunk's head (8).
constexpr std::uint32_t kHeaderBytes = 58;

template <class T>
void put(std::ofstream& out, T value) {
  // WAV is little-endian, as every machine the game runs on.
  std::array<char, sizeof(T)> bytes;
  std::memcpy(bytes.data(), &value, sizeof(T));
  out.write(bytes.data(), bytes.size());
}

}  // namespace

WavWriter::WavWriter(const std::filesystem::path& file)
    : out_(file, std::ios::binary | std::ios::trunc) {
  writeHeader();
}

WavWriter::~WavWriter() {
  if (!out_.is_open()) return;
  out_.seekp(0);
  writeHeader();
}

void WavWriter::write(std::span<const float> samples) {
  out_.write(reinterpret_cast<const char*>(samples.data()),
             static_cast<std::streamsize>(samples.size_bytes()));
  dataBytes_ += static_cast<std::uint32_t>(samples.size_bytes());
}

void WavWriter::writeHeader() {
  constexpr std::uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
  out_.write("RIFF", 4);
  put<std::uint32_t>(out_, kHeaderBytes - 8 + dataBytes_);
  out_.write("WAVEfmt ", 8);
  put<std::uint32_t>(out_, 18);
  put<std::uint16_t>(out_, kFloatFormat);
  put<std::uint16_t>(out_, kChannels);
  put<std::uint32_t>(out_, kSampleRate);
  put<std::uint32_t>(out_, kSampleRate * kBlockAlign);
  put<std::uint16_t>(out_, kBlockAlign);
  put<std::uint16_t>(out_, kBitsPerSample);
  put<std::uint16_t>(out_, 0);  // no extension: float samples need none
  // Float files say their length in frames as well.
  out_.write("fact", 4);
  put<std::uint32_t>(out_, 4);
  put<std::uint32_t>(out_, dataBytes_ / kBlockAlign);
  out_.write("data", 4);
  put<std::uint32_t>(out_, dataBytes_);
}

}  // namespace mh::frontend
