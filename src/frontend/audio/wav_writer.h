#pragma once
// Writes sound to a WAV file (32-bit float, stereo, 48 kHz) as it comes, for tools that
// record the game's sound or its clips; sox and every audio editor read it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>

namespace mh::frontend {

class WavWriter {
 public:
  /// Creates (or replaces) the file; ok() says whether it could.
  explicit WavWriter(const std::filesystem::path& file);
  /// Finishes the file: its header gets the final length.
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  /// Whether the file is open and every write so far succeeded.
  [[nodiscard]] bool ok() const noexcept { return out_.good(); }
  /// Appends frames, left and right interleaved.
  void write(std::span<const float> samples);

 private:
  void writeHeader();

  std::ofstream out_;
  std::uint32_t dataBytes_ = 0;  // sample bytes written so far
};

}  // namespace mh::frontend
