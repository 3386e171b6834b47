#include "plugin/saved_state.h"

#include <cstring>
#include <limits>

#include "plugin/plug_in.h"

namespace zarni::plugin {
namespace {

// The stream is little-endian, as both of the module's platforms are; values go out as their
// bytes in memory order.
static_assert(sizeof(double) == 8 && std::numeric_limits<double>::is_iec559);
static_assert(sizeof(std::int32_t) == kStateInt32Bytes && sizeof(double) == kStateDoubleBytes);

}  // namespace

void StateHead::PutInt32(const StateField& field, std::int32_t value, std::size_t element) {
    std::memcpy(bytes_.data() + field.At(element), &value, sizeof(value));
}

void StateHead::PutDouble(const StateField& field, double value, std::size_t element) {
    std::memcpy(bytes_.data() + field.At(element), &value, sizeof(value));
}

std::int32_t StateHead::Int32(const StateField& field, std::size_t element) const {
    std::int32_t value = 0;
    std::memcpy(&value, bytes_.data() + field.At(element), sizeof(value));
    return value;
}

double StateHead::Double(const StateField& field, std::size_t element) const {
    double value = 0;
    std::memcpy(&value, bytes_.data() + field.At(element), sizeof(value));
    return value;
}

void StateWriter::WriteHead(const StateHead& head) {
    for (const StateField& field : kStateHead) {
        for (std::size_t e = 0; e < field.count; ++e) {
            WriteBytes(head.Area(field) + field.elementSize * e, field.elementSize);
        }
    }
}

void StateReader::ReadHead(StateHead& head) {
    for (const StateField& field : kStateHead) {
        for (std::size_t e = 0; e < field.count; ++e) {
            ReadBytes(head.Area(field) + field.elementSize * e, field.elementSize);
        }
    }
}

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
