#include "analysis/lattice_amplitude.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "analysis/parity_chains.h"
#include "design/numerics/double_double.h"
#include "design/numerics/math_constants.h"
#include "design/numerics/sincos.h"
#include "design/threads/design_threads.h"
#include "display/fft.h"

namespace zarni::analysis {

namespace {

// With Q = 2 perCycle, the amplitude at f_i is the real (symmetric) or imaginary part of
//   U(i) = sum of u_j w^(j i),  u_j = t_j e^(j pi j lower),  w = e^(j 2 pi / Q),
// t_j the response's cosine or sine terms. For a K-point transform with K L = Q and i = p + L k:
//   U(p + L k) = sum over r < K of v_r e^(j 2 pi r k / K),  v_r = sum over j = r mod K of
//   u_j w^(j p),
// one short transform per residue p, whose first outputs are the lattice points p, p + L, ...
using display::Complex;

Complex Times(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

Complex Turn(double angle) {
    return {design::cos(angle), design::sin(angle)};
}

constexpr int kLongestTransformLog = 16;
constexpr std::int64_t kShortestTransform = 8;
// Transform costs are counted in these units against one step of the recurrence for one point.
constexpr std::int64_t kButterflyCost = 4;
constexpr std::int64_t kFoldCost = 4;
// Blocks are shared among threads in batches of this many per thread.
constexpr std::int64_t kBlocksPerThread = 4;
constexpr std::uint64_t kLeastThreadedWork = std::uint64_t{1} << 19;
constexpr std::uint64_t kWorkPerThread = std::uint64_t{1} << 19;

// e^(j 2 pi x / Q) for 0 <= x < Q from two tables of about sqrt(Q) turns each, within a few
// units in the last place.
class Turns {
  public:
    explicit Turns(std::int64_t q) {
        while (std::int64_t{1} << (2 * lowBits_) < q) {
            ++lowBits_;
        }
        const std::int64_t low = std::int64_t{1} << lowBits_;
        const double cycle = static_cast<double>(q);
        low_.resize(static_cast<std::size_t>(low));
        for (std::int64_t a = 0; a < low; ++a) {
            low_[static_cast<std::size_t>(a)] =
                Turn(design::kTwoPi * (static_cast<double>(a) / cycle));
        }
        high_.resize(static_cast<std::size_t>(q / low + 1));
        for (std::size_t b = 0; b < high_.size(); ++b) {
            high_[b] = Turn(design::kTwoPi * (static_cast<double>(b) * low / cycle));
        }
    }

    Complex At(std::int64_t x) const {
        const std::int64_t mask = (std::int64_t{1} << lowBits_) - 1;
        return Times(high_[static_cast<std::size_t>(x >> lowBits_)],
                     low_[static_cast<std::size_t>(x & mask)]);
    }

  private:
    int lowBits_ = 0;
    std::vector<Complex> low_;
    std::vector<Complex> high_;
};

// e^(j pi j lower) with the product j × lower reduced exactly before the turn.
Complex Modulation(std::int64_t j, double lower) {
    const auto product = design::double_double::twoProduct(static_cast<double>(j), lower);
    const double whole = 2.0 * std::nearbyint(product.hi / 2.0);
    return Turn(design::kPi * ((product.hi - whole) + product.lo));
}

constexpr std::int64_t kPointsPerBlock = 64 * kChains;
// Below this many points the recurrence runs on the exact angles alone.
constexpr std::int64_t kFewestSweptPoints = 64;

struct Plan {
    int log = 0;              // 0: the recurrence per point, else log2 K
    std::int64_t blocks = 0;  // residues (transforms) or blocks of points
    double cost = 0;          // in recurrence steps of one point
};

Plan Choose(std::int64_t taps, std::int64_t q, std::int64_t count) {
    Plan plan;
    plan.cost = static_cast<double>(count) * static_cast<double>(taps / 2 + 1);
    plan.blocks = (count + kPointsPerBlock - 1) / kPointsPerBlock;
    for (int log = 3; log <= kLongestTransformLog; ++log) {
        const std::int64_t size = std::int64_t{1} << log;
        if (q % size != 0 || size > 4 * taps + kShortestTransform) {
            break;
        }
        const std::int64_t residues = std::min(q / size, count);
        const double cost =
            static_cast<double>(residues) *
            static_cast<double>(kFoldCost * taps + kButterflyCost * (size / 2) * log);
        if (cost < plan.cost) {
            plan.cost = cost;
            plan.log = log;
            plan.blocks = residues;
        }
    }
    return plan;
}

struct Job {
    const std::vector<double>* halfTerms = nullptr;  // the terms of the design's parity
    bool evenLength = false;
    const std::vector<Complex>* u = nullptr;  // u_j, for the transforms
    const Turns* turns = nullptr;
    const display::Fft* transform = nullptr;  // null: the recurrence per point
    bool symmetric = true;
    Complex base;        // e^(j pi lower)
    Complex doubleBase;  // e^(j 2 pi lower)
    std::int64_t q = 0;
    std::int64_t l = 0;  // residues in all, Q / K
    std::int64_t count = 0;
    std::int64_t firstBlock = 0;
    std::int64_t outputs = 0;                // values per block kept
    std::vector<double>* results = nullptr;  // outputs per block of the batch
};

// Clenshaw's recurrence over the terms of one parity for kChains points at once. The terms t_j of
// a design sit at j of one parity only (odd lengths even j, even lengths odd j), so with a_m the
// m-th of them, phi_m = cos or sin((2m + parity) theta) obeys phi_(m+1) = 2 cos(2 theta) phi_m -
// phi_(m-1), and the sum is b_0 phi_0 - b_1 phi_(-1) with b_m = a_m + 2 cos(2 theta) b_(m+1) -
// b_(m+2): half the steps of the recurrence in theta.
void RunPoints(const Job& job, std::int64_t block, double* out) {
    const std::vector<double>& a = *job.halfTerms;
    const std::int64_t first = block * kPointsPerBlock;
    const std::int64_t points = std::min(kPointsPerBlock, job.count - first);
    // The angle pi f_i = pi lower + 2 pi i / Q and its double, the indices i and 2i modulo Q.
    std::int64_t single = first % job.q;
    std::int64_t doubled = (2 * first) % job.q;
    for (std::int64_t g = 0; g < points; g += kChains) {
        double alpha[kChains];
        double once[kChains];   // cos or sin theta
        double twice[kChains];  // cos or sin 2 theta
        for (int p = 0; p < kChains; ++p) {
            const Complex one = Times(job.base, job.turns->At(single));
            const Complex two = Times(job.doubleBase, job.turns->At(doubled));
            single = single + 1 == job.q ? 0 : single + 1;
            doubled = doubled + 2 >= job.q ? doubled + 2 - job.q : doubled + 2;
            alpha[p] = 2.0 * two.re;
            once[p] = job.symmetric ? one.re : one.im;
            twice[p] = job.symmetric ? two.re : two.im;
        }
        double b0s[kChains];
        double b1s[kChains];
        RunChains(a, alpha, b0s, b1s);
        for (int p = 0; p < kChains && g + p < points; ++p) {
            const double b0 = b0s[p];
            const double b1 = b1s[p];
            if (job.symmetric) {
                out[g + p] = job.evenLength ? once[p] * (b0 - b1) : b0 - b1 * twice[p];
            } else {
                out[g + p] = job.evenLength ? once[p] * (b0 + b1) : b1 * twice[p];
            }
        }
    }
}

void RunResidue(const Job& job, std::int64_t p, double* out) {
    const auto size = static_cast<std::int64_t>(job.transform->Length());
    std::vector<Complex> v(static_cast<std::size_t>(size));
    const std::vector<Complex>& u = *job.u;
    std::int64_t x = 0;  // j p mod Q
    for (std::size_t j = 0; j < u.size(); ++j) {
        if (u[j].re != 0 || u[j].im != 0) {
            const Complex t = Times(u[j], job.turns->At(x));
            Complex& into = v[j & static_cast<std::size_t>(size - 1)];
            into = {into.re + t.re, into.im + t.im};
        }
        x += p;
        if (x >= job.q) {
            x -= job.q;
        }
    }
    // The transform with the positive exponent: the forward one of the conjugates, conjugated.
    for (Complex& c : v) {
        c.im = -c.im;
    }
    job.transform->Forward(v.data());
    for (std::int64_t k = 0; k < job.outputs; ++k) {
        const Complex& value = v[static_cast<std::size_t>(k)];
        out[k] = job.symmetric ? value.re : -value.im;
    }
}

bool RunBlock(void* context, std::int32_t index) {
    const Job& job = *static_cast<const Job*>(context);
    const std::int64_t block = job.firstBlock + index;
    double* out = job.results->data() + index * job.outputs;
    if (job.transform == nullptr) {
        RunPoints(job, block, out);
    } else {
        RunResidue(job, block, out);
    }
    return true;
}

}  // namespace

struct LatticeSweep::State {
    const FrequencyResponse* response = nullptr;
    bool symmetric = true;
    std::int64_t q = 0;
    std::vector<double> halfTerms;
    bool evenLength = false;
    Turns turns;
    std::unique_ptr<design::DesignThreads> threads;
};

LatticeSweep::LatticeSweep(const FrequencyResponse& response, bool symmetric, std::int64_t perCycle,
                           std::int64_t points)
    : state_(new State{&response, symmetric, 2 * perCycle, {}, false, Turns(2 * perCycle), {}}) {
    const std::vector<double>& t = symmetric ? response.CosineTerms() : response.SineTerms();
    state_->evenLength = t.size() % 2 == 0;
    for (std::size_t j = state_->evenLength ? 1 : 0; j < t.size(); j += 2) {
        state_->halfTerms.push_back(t[j]);
    }
    const auto work = static_cast<std::uint64_t>(points) * (t.size() / 2 + 1);
    const int threadCount = design::ThreadsFor(work, kLeastThreadedWork, kWorkPerThread);
    if (threadCount > 1) {
        state_->threads = std::make_unique<design::DesignThreads>(threadCount);
    }
}

LatticeSweep::~LatticeSweep() = default;

void LatticeSweep::Sweep(double lower, double step, std::int64_t count, const Take& take) {
    const FrequencyResponse& response = *state_->response;
    const bool symmetric = state_->symmetric;
    const std::vector<double>& t = symmetric ? response.CosineTerms() : response.SineTerms();
    const std::int64_t taps = static_cast<std::int64_t>(t.size());
    if (count < kFewestSweptPoints || taps == 0) {
        for (std::int64_t i = 0; i < count; ++i) {
            const double value =
                response.Amplitude(lower + static_cast<double>(i) * step, symmetric);
            take(i, 1, std::span<const double>(&value, 1));
        }
        return;
    }
    const std::int64_t q = state_->q;
    const Plan plan = Choose(taps, q, count);
    Job job;
    job.halfTerms = &state_->halfTerms;
    job.evenLength = state_->evenLength;
    job.turns = &state_->turns;
    job.symmetric = symmetric;
    job.base = Modulation(1, lower);
    job.doubleBase = Modulation(2, lower);
    job.q = q;
    job.count = count;
    std::vector<Complex> u;
    std::optional<display::Fft> transform;
    if (plan.log == 0) {
        job.l = 1;
        job.outputs = kPointsPerBlock;
    } else {
        u.resize(t.size());
        for (std::size_t j = 0; j < t.size(); ++j) {
            if (t[j] != 0) {
                const Complex m = Modulation(static_cast<std::int64_t>(j), lower);
                u[j] = {t[j] * m.re, t[j] * m.im};
            }
        }
        transform.emplace(std::size_t{1} << plan.log);
        job.u = &u;
        job.transform = &*transform;
        const auto size = static_cast<std::int64_t>(transform->Length());
        job.l = q / size;
        job.outputs = std::min(size, (count + job.l - 1) / job.l);
    }

    design::DesignThreads* threads = state_->threads.get();
    const std::int64_t batch =
        std::min(plan.blocks, kBlocksPerThread * (threads != nullptr ? threads->Count() : 1));
    std::vector<double> results(static_cast<std::size_t>(batch * job.outputs));
    job.results = &results;
    for (std::int64_t first = 0; first < plan.blocks; first += batch) {
        const std::int64_t n = std::min(batch, plan.blocks - first);
        job.firstBlock = first;
        design::RunBlocks(threads, static_cast<std::int32_t>(n), &RunBlock, &job);
        for (std::int64_t b = 0; b < n; ++b) {
            // A block of points holds consecutive points; a residue p holds p, p + L, ...
            const std::int64_t start = plan.log == 0 ? (first + b) * kPointsPerBlock : first + b;
            const std::int64_t stride = plan.log == 0 ? 1 : job.l;
            const std::int64_t kept = std::min(job.outputs, (count - start + stride - 1) / stride);
            take(start, stride,
                 std::span<const double>(results.data() + b * job.outputs,
                                         static_cast<std::size_t>(kept)));
        }
    }
}

}  // namespace zarni::analysis
