#pragma once

namespace zarni::design {

// Within this distance of a node's cosine the amplitude is that node's value.
inline constexpr double kNodeCoincidence = 0.0000001;

}  // namespace zarni::design
