#pragma once

#include <exception>
#include <string>

namespace zarni::library {

// What a caller's band functions did wrong during one design: the first value no design can use,
// or the first exception one threw. The functions run on the designing thread alone.
class CurveCalls {
  public:
    // The first of them is kept.
    void Refuse(const std::string& field, const std::string& rule);
    void Threw(std::exception_ptr thrown);

    // Throws what was kept: the function's exception as it was thrown, or DesignError.
    void Rethrow() const;

  private:
    bool refused_ = false;
    std::string field_;
    std::string rule_;
    std::exception_ptr thrown_;
};

}  // namespace zarni::library
