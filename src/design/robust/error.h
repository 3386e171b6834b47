#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "design/robust/kernel.h"
#include "design/threads/design_threads.h"

namespace zarni::design {

// How an evaluation over many points ended.
enum class RobustEvaluation {
    kDone,
    kStopped,      // the stop request ended it; the points are partly written
    kZeroDivisor,  // a denominator was exactly 0 away from every node
};

// Runs `kernel` over points 0 ... count - 1 of `inputs` in blocks shared among the threads,
// reading the stop request between blocks. Every point is computed alone, so the bits do not
// depend on the threads.
RobustEvaluation EvaluateRobust(const RobustErrorInputs& inputs, std::int32_t count,
                                const std::atomic<bool>* stop, DesignThreads* threads);

}  // namespace zarni::design
