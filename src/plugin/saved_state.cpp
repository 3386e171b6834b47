#include "plugin/saved_state.h"

#include <cstring>
#include <limits>

#include "plugin/plug_in.h"

namespace zarni::plugin {
namespace {

// The stream is little-endian, as both of the module's platforms are; values go out as their
// bytes in memory order.
static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);

}  // namespace

void StateWriter::WriteBytes(const void* bytes, std::size_t count) {
    owner_.AskHost(HostCodeWriteState, static_cast<std::int32_t>(count),
                   reinterpret_cast<std::intptr_t>(bytes));
}

void StateWriter::WriteInt32(std::int32_t value) {
    WriteBytes(&value, sizeof(value));
}

void StateWriter::WriteDouble(double value) {
    WriteBytes(&value, sizeof(value));
}

void StateWriter::WriteByte(std::uint8_t value) {
    WriteBytes(&value, sizeof(value));
}

void StateReader::ReadBytes(void* bytes, std::size_t count) {
    std::memset(bytes, 0, count);
    owner_.AskHost(HostCodeReadState, static_cast<std::int32_t>(count),
                   reinterpret_cast<std::intptr_t>(bytes));
}

std::int32_t StateReader::ReadInt32() {
    std::int32_t value = 0;
    ReadBytes(&value, sizeof(value));
    return value;
}

double StateReader::ReadDouble() {
    double value = 0;
    ReadBytes(&value, sizeof(value));
    return value;
}

std::uint8_t StateReader::ReadByte() {
    std::uint8_t value = 0;
    ReadBytes(&value, sizeof(value));
    return value;
}

}  // namespace zarni::plugin
