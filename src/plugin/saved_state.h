#pragma once

#include <cstddef>
#include <cstdint>

#include "plugin/host_callback.h"

namespace zarni::plugin {

class PlugIn;

// The saved state's fixed areas: the path and the status text, each ending in a zero byte.
inline constexpr std::size_t kPathAreaBytes = 1024;
inline constexpr std::size_t kStatusAreaBytes = 256;
// Most coefficients a stream may bring: a 32-bit host must hold and plot them.
inline constexpr std::int32_t kMaxStateCoefficients = std::int32_t{1} << 22;

// Writes the saved state through the host, one request per field, in stream order.
class StateWriter {
  public:
    explicit StateWriter(PlugIn& owner) : owner_(owner) {}
    void WriteBytes(const void* bytes, std::size_t count);
    void WriteInt32(std::int32_t value);
    void WriteDouble(double value);
    void WriteByte(std::uint8_t value);

  private:
    PlugIn& owner_;
};

// Reads the saved state back through the host. Every destination is cleared before the host
// copies into it, so a host that copies less leaves zeros, never what was there before.
class StateReader {
  public:
    explicit StateReader(PlugIn& owner) : owner_(owner) {}
    void ReadBytes(void* bytes, std::size_t count);
    std::int32_t ReadInt32();
    double ReadDouble();
    std::uint8_t ReadByte();

  private:
    PlugIn& owner_;
};

}  // namespace zarni::plugin
