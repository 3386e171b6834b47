#pragma once

#include <cstdint>

namespace zarni::design {

// Told of each iteration of the specified exchange that did not end level. A caller with another
// way to design the taps abandons a run that shows it will not level, rather than spend the rest
// of its iterations.
class IterationWatch {
  public:
    // iteration counts from 0; deviation is that iteration's |delta|. True abandons the run.
    virtual bool Abandon(std::int32_t iteration, double deviation) = 0;

  protected:
    ~IterationWatch() = default;
};

}  // namespace zarni::design
