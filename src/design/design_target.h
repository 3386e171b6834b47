#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/design_settings.h"
#include "design/exchange_result.h"
#include "platform/whole_file.h"

namespace zarni::design {

// What a design run needs of the effect instance it designs for.
class DesignTarget {
  public:
    virtual const DesignSettings& Settings() const = 0;
    // The coefficient text file; empty when none is set.
    virtual const std::string& OutputPath() const = 0;
    // The host's update bracket around the store's replacement.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // Takes fresh's values as the new coefficients; fresh gets the old ones.
    virtual void ReplaceCoefficients(std::vector<double>& fresh) noexcept = 0;
    // Recomputes and redraws the response plot from values[0 … count − 1].
    virtual void PlotResponse(const double* values, std::int32_t count) = 0;
    // The exchange the host asks for; a host that does not say leaves it to the run.
    virtual DesignMethod RequestedMethod() { return DesignMethod::kAuto; }
    // What the exchange of a run returned, once the run is over.
    virtual void ReportResult(const ExchangeResult& /*result*/) {}
    // Why the coefficient file could not be written, once the run knows.
    virtual void ReportFileFailure(const platform::WriteResult& /*result*/) {}

  protected:
    ~DesignTarget() = default;
};

}  // namespace zarni::design
