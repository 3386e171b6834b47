#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "plugin/host_callback.h"
#include "plugin/saved_state_layout.h"

namespace zarni::plugin {

class PlugIn;

// Most coefficients a stream may bring: a 32-bit host must hold and plot them.
inline constexpr std::int32_t kMaxStateCoefficients = std::int32_t{1} << 22;

// The fixed head of a stream as bytes, its fields placed and read at the layout's offsets.
class StateHead {
  public:
    void PutInt32(const StateField& field, std::int32_t value, std::size_t element = 0);
    void PutDouble(const StateField& field, double value, std::size_t element = 0);
    std::int32_t Int32(const StateField& field, std::size_t element = 0) const;
    double Double(const StateField& field, std::size_t element = 0) const;
    // The bytes of a field.
    char* Area(const StateField& field) { return bytes_.data() + field.offset; }
    const char* Area(const StateField& field) const { return bytes_.data() + field.offset; }

  private:
    std::array<char, kStateHeadBytes> bytes_{};  // zeros until placed or read
};

// Writes the saved state through the host, one request per field, in stream order.
class StateWriter {
  public:
    explicit StateWriter(PlugIn& owner) : owner_(owner) {}
    // The head's fields in stream order, each element its own request.
    void WriteHead(const StateHead& head);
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
    // The head's fields in stream order, each element its own request.
    void ReadHead(StateHead& head);
    void ReadBytes(void* bytes, std::size_t count);
    std::int32_t ReadInt32();
    double ReadDouble();
    std::uint8_t ReadByte();

  private:
    PlugIn& owner_;
};

}  // namespace zarni::plugin
