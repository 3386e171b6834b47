#pragma once

namespace zarni::analysis {

// A band edge (cycles per sample, 0 to 0.5) in hertz at sampleRate (Hz, > 0) as a person typed
// it: the value of fewest significant digits that the dialog's own conversion turns back into
// the same fraction, so that 6000 Hz at 44100 Hz reads 6000 rather than 6000.000000000001. The
// plain product where no shorter value maps back.
double TypedHertz(double fraction, double sampleRate);

}  // namespace zarni::analysis
