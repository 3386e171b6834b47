#include "analysis/lattice_amplitude.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "design/design_threads.h"
#include "design/double_double.h"
#include "design/math_constants.h"
#include "design/sincos.h"

namespace zarni::analysis {

namespace {

// With Q = 2 perCycle, the amplitude at f_i is the real (symmetric) or imaginary part of
//   U(i) = sum of u_j w^(j i),  u_j = t_j e^(j pi j lower),  w = e^(j 2 pi / Q),
// t_j the response's cosine or sine terms. For a K-point transform with K L = Q and i = p + L k:
//   U(p + L k) = sum over r < K of v_r e^(j 2 pi r k / K),  v_r = sum over j = r mod K of
//   u_j w^(j p),
// one short transform per residue p, whose first outputs are the lattice points p, p + L, ...
struct Complex {
    double re = 0;
    double im = 0;
};

Complex Times(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

Complex Turn(double angle) {
    return {design::cos(angle), design::sin(angle)};
}

constexpr int kLongestTransformLog = 16;
constexpr std::int64_t kShortestTransform = 8;
// Transform costs are counted in these units against one step of the recurrence.
constexpr std::int64_t kButterflyCost = 3;
constexpr std::int64_t kFoldCost = 2;
// Residues are shared among threads in batches of this many per thread.
constexpr std::int64_t kResiduesPerThread = 16;
constexpr std::uint64_t kLeastThreadedWork = std::uint64_t{1} << 20;
constexpr std::uint64_t kWorkPerThread = std::uint64_t{1} << 20;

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

// The K-point transform with the positive exponent, K a power of two.
class Transform {
  public:
    explicit Transform(int log) : size_(std::int64_t{1} << log), reversed_(size_), twiddles_() {
        for (std::int64_t m = 0; m < size_; ++m) {
            std::int64_t r = 0;
            for (int bit = 0; bit < log; ++bit) {
                r |= ((m >> bit) & 1) << (log - 1 - bit);
            }
            reversed_[static_cast<std::size_t>(m)] = r;
        }
        twiddles_.resize(static_cast<std::size_t>(size_ / 2));
        for (std::int64_t m = 0; m < size_ / 2; ++m) {
            twiddles_[static_cast<std::size_t>(m)] =
                Turn(design::kTwoPi * (static_cast<double>(m) / static_cast<double>(size_)));
        }
    }

    std::int64_t Size() const { return size_; }

    void Run(std::vector<Complex>& v) const {
        for (std::int64_t m = 0; m < size_; ++m) {
            const std::int64_t r = reversed_[static_cast<std::size_t>(m)];
            if (r > m) {
                std::swap(v[static_cast<std::size_t>(m)], v[static_cast<std::size_t>(r)]);
            }
        }
        for (std::int64_t length = 2; length <= size_; length *= 2) {
            const std::int64_t half = length / 2;
            const std::int64_t stride = size_ / length;
            for (std::int64_t start = 0; start < size_; start += length) {
                for (std::int64_t m = 0; m < half; ++m) {
                    const Complex w = twiddles_[static_cast<std::size_t>(m * stride)];
                    Complex& a = v[static_cast<std::size_t>(start + m)];
                    Complex& b = v[static_cast<std::size_t>(start + m + half)];
                    const Complex t = Times(b, w);
                    b = {a.re - t.re, a.im - t.im};
                    a = {a.re + t.re, a.im + t.im};
                }
            }
        }
    }

  private:
    std::int64_t size_;
    std::vector<std::int64_t> reversed_;
    std::vector<Complex> twiddles_;
};

// e^(j pi j lower) with the product j × lower reduced exactly before the turn.
Complex Modulation(std::int64_t j, double lower) {
    const auto product = design::double_double::twoProduct(static_cast<double>(j), lower);
    const double whole = 2.0 * std::nearbyint(product.hi / 2.0);
    return Turn(design::kPi * ((product.hi - whole) + product.lo));
}

struct Plan {
    int log = 0;  // 0: point by point
    std::int64_t residues = 0;
};

Plan Choose(std::int64_t taps, std::int64_t q, std::int64_t count) {
    Plan plan;
    double best = static_cast<double>(count) * static_cast<double>(taps);
    for (int log = 3; log <= kLongestTransformLog; ++log) {
        const std::int64_t size = std::int64_t{1} << log;
        if (q % size != 0 || size > 4 * taps + kShortestTransform) {
            break;
        }
        const std::int64_t residues = std::min(q / size, count);
        const double cost = static_cast<double>(residues) *
                            static_cast<double>(kFoldCost * taps + kButterflyCost * size * log);
        if (cost < best) {
            best = cost;
            plan.log = log;
            plan.residues = residues;
        }
    }
    return plan;
}

struct Job {
    const std::vector<Complex>* terms = nullptr;  // u_j
    const Turns* turns = nullptr;
    const Transform* transform = nullptr;
    bool symmetric = true;
    std::int64_t q = 0;
    std::int64_t l = 0;  // residues in all, Q / K
    std::int64_t count = 0;
    std::int64_t firstResidue = 0;
    std::int64_t outputs = 0;                // per residue kept
    std::vector<double>* results = nullptr;  // outputs per residue of the batch
};

bool RunResidue(void* context, std::int32_t block) {
    const Job& job = *static_cast<const Job*>(context);
    const std::int64_t p = job.firstResidue + block;
    const std::int64_t size = job.transform->Size();
    std::vector<Complex> v(static_cast<std::size_t>(size));
    const std::vector<Complex>& u = *job.terms;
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
    job.transform->Run(v);
    double* out = job.results->data() + block * job.outputs;
    for (std::int64_t k = 0; k < job.outputs; ++k) {
        const Complex& value = v[static_cast<std::size_t>(k)];
        out[k] = job.symmetric ? value.re : value.im;
    }
    return true;
}

}  // namespace

void SweepLattice(const FrequencyResponse& response, bool symmetric, const Lattice& lattice,
                  const std::function<void(std::int64_t, double)>& take) {
    const std::vector<double>& t = symmetric ? response.CosineTerms() : response.SineTerms();
    const std::int64_t taps = static_cast<std::int64_t>(t.size());
    const std::int64_t q = 2 * lattice.perCycle;
    const Plan plan = Choose(taps, q, lattice.count);
    if (plan.log == 0) {
        for (std::int64_t i = 0; i < lattice.count; ++i) {
            const double f = lattice.lower + static_cast<double>(i) * lattice.step;
            take(i, response.Amplitude(f, symmetric));
        }
        return;
    }
    std::vector<Complex> u(t.size());
    for (std::size_t j = 0; j < t.size(); ++j) {
        if (t[j] != 0) {
            const Complex m = Modulation(static_cast<std::int64_t>(j), lattice.lower);
            u[j] = {t[j] * m.re, t[j] * m.im};
        }
    }
    const Turns turns(q);
    const Transform transform(plan.log);
    Job job;
    job.terms = &u;
    job.turns = &turns;
    job.transform = &transform;
    job.symmetric = symmetric;
    job.q = q;
    job.l = q / transform.Size();
    job.count = lattice.count;
    job.outputs = std::min(transform.Size(), (lattice.count + job.l - 1) / job.l);

    const auto work = static_cast<std::uint64_t>(plan.residues) *
                      static_cast<std::uint64_t>(transform.Size() * plan.log + taps);
    const int threadCount = design::ThreadsFor(work, kLeastThreadedWork, kWorkPerThread);
    design::DesignThreads threads(threadCount);
    const std::int64_t batch = kResiduesPerThread * threads.Count();
    std::vector<double> results(static_cast<std::size_t>(batch * job.outputs));
    job.results = &results;
    for (std::int64_t first = 0; first < plan.residues; first += batch) {
        const std::int64_t n = std::min(batch, plan.residues - first);
        job.firstResidue = first;
        design::RunBlocks(threads.Count() > 1 ? &threads : nullptr, static_cast<std::int32_t>(n),
                          &RunResidue, &job);
        for (std::int64_t b = 0; b < n; ++b) {
            const std::int64_t p = first + b;
            for (std::int64_t k = 0; k < job.outputs; ++k) {
                const std::int64_t i = p + job.l * k;
                if (i < lattice.count) {
                    take(i, results[static_cast<std::size_t>(b * job.outputs + k)]);
                }
            }
        }
    }
}

}  // namespace zarni::analysis
