#include "design/dialog_exchange/prune_extrema.h"

#include <cmath>

namespace zarni::design {

namespace {

constexpr std::int32_t kNone = -1;

class Pruning {
  public:
    Pruning(Workspace& workspace, std::int32_t count)
        : e_(workspace.gridError.data()),
          found_(workspace.foundExtrema.data()),
          next_(workspace.pruneNext.data()),
          prev_(workspace.prunePrev.data()),
          tree_(workspace.pruneTree.data()),
          breaks_(workspace.pruneBreaks.data()),
          count_(count) {
        for (std::int32_t p = 0; p < count_; ++p) {
            next_[p] = p + 1 < count_ ? p + 1 : kNone;
            prev_[p] = p - 1;
            tree_[count_ + p] = p;
        }
        for (std::int32_t i = count_ - 1; i >= 1; --i) {
            tree_[i] = Better(tree_[2 * i], tree_[2 * i + 1]);
        }
        // A break is an entry whose successor has the same sign; the stack holds them ascending
        // from the top, so the top is the end of the leading alternating run.
        for (std::int32_t p = count_ - 2; p >= 0; --p) {
            if (SameSign(p, p + 1)) {
                breaks_[breakCount_++] = p;
            }
        }
        tail_ = count_ - 1;
    }

    void RemoveOne(std::int64_t surplus) {
        std::int32_t m;
        if (breakCount_ == 0) {
            m = surplus == 1 ? (Magnitude(head_) > Magnitude(tail_) ? tail_ : head_) : tree_[1];
        } else {
            m = SmallestUpTo(next_[breaks_[breakCount_ - 1]]);
        }
        Remove(m);
    }

    void Write(std::int32_t* extremal, std::int32_t r) const {
        std::int32_t p = head_;
        for (std::int32_t j = 0; j <= r; ++j) {
            extremal[j] = found_[p];
            p = next_[p];
        }
    }

  private:
    double Magnitude(std::int32_t p) const { return std::fabs(e_[found_[p]]); }
    bool SameSign(std::int32_t p, std::int32_t q) const {
        return (e_[found_[p]] > 0) == (e_[found_[q]] > 0);
    }
    // The smaller magnitude, the earlier entry on a tie; kNone for a removed entry.
    std::int32_t Better(std::int32_t p, std::int32_t q) const {
        if (p == kNone) {
            return q;
        }
        if (q == kNone) {
            return p;
        }
        const double a = Magnitude(p);
        const double b = Magnitude(q);
        return b < a || (b == a && q < p) ? q : p;
    }
    // The best live entry at positions 0 ... last; every entry before the head is removed.
    std::int32_t SmallestUpTo(std::int32_t last) const {
        std::int32_t best = kNone;
        for (std::int32_t lo = count_, hi = count_ + last + 1; lo < hi; lo /= 2, hi /= 2) {
            if ((lo & 1) != 0) {
                best = Better(best, tree_[lo++]);
            }
            if ((hi & 1) != 0) {
                best = Better(best, tree_[--hi]);
            }
        }
        return best;
    }
    // Only the first break (and, for the entry after it, the second) can end with m.
    void Remove(std::int32_t m) {
        const std::int32_t p = prev_[m];
        const std::int32_t q = next_[m];
        if (p != kNone && SameSign(p, m)) {
            --breakCount_;
        }
        if (q != kNone && SameSign(m, q)) {
            --breakCount_;
        }
        (p != kNone ? next_[p] : head_) = q;
        (q != kNone ? prev_[q] : tail_) = p;
        tree_[count_ + m] = kNone;
        for (std::int32_t i = (count_ + m) / 2; i >= 1; i /= 2) {
            tree_[i] = Better(tree_[2 * i], tree_[2 * i + 1]);
        }
        // The new neighbours lie at or before every remaining break.
        if (p != kNone && q != kNone && SameSign(p, q)) {
            breaks_[breakCount_++] = p;
        }
    }

    const double* e_;
    const std::int32_t* found_;
    std::int32_t* next_;
    std::int32_t* prev_;
    std::int32_t* tree_;  // 1 ... count - 1 inner nodes, count ... 2 count - 1 the entries
    std::int32_t* breaks_;
    std::int32_t count_;
    std::int32_t breakCount_ = 0;
    std::int32_t head_ = 0;
    std::int32_t tail_ = 0;
};

}  // namespace

void PruneExtrema(Workspace& workspace, std::int32_t r) {
    const auto count = static_cast<std::int32_t>(workspace.foundExtrema.size());
    std::int64_t surplus = std::int64_t{count} - (std::int64_t{r} + 1);
    if (surplus == 0) {
        for (std::int32_t j = 0; j <= r; ++j) {
            workspace.extremal[j] = workspace.foundExtrema[j];
        }
        return;
    }
    Pruning pruning(workspace, count);
    for (; surplus > 0; --surplus) {
        pruning.RemoveOne(surplus);
    }
    pruning.Write(workspace.extremal.data(), r);
}

}  // namespace zarni::design
