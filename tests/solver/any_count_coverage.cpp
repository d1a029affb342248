// Shows that four loops reach every count the three-loop search refuses, by arithmetic of
// its own (nothing here comes from the solver), and how far the four-loop order must walk.
//
//   build/tests/solver/any_count_coverage [FIRST [LAST [THREADS]]]
//
// A four-loop routine takes D * (W + 4) + E + 5 cycles, with D the outermost count, E the
// filler (0 to 35) and W = B2 * (B3 * (I * B4 + 4) + 4) the three inner loops (I 4 to 35, each
// count 1 to 256). Every such W is marked in a bitmap once (587 million bits); a count N is
// then reached when some E and some D dividing N - 5 - E leave a marked W. The walk goes in
// the solver's order (E, then D) and counts the candidates it tries before the first hit:
// the solver does the same walk, so the largest such number bounds its work.
//
// The whole range takes about two and a half minutes on 6 cores (13 minutes of CPU) and 75 MB.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t kLargestBody = 256ULL * (256ULL * (35 * 256 + 4) + 4);

class BodyBitmap {
  public:
    BodyBitmap() : words_((kLargestBody >> 6) + 1) {}
    void Mark(std::uint64_t w) {
        words_[w >> 6].fetch_or(1ULL << (w & 63), std::memory_order_relaxed);
    }
    bool Has(std::uint64_t w) const {
        return (words_[w >> 6].load(std::memory_order_relaxed) >> (w & 63)) & 1U;
    }

  private:
    std::vector<std::atomic<std::uint64_t>> words_;
};

void MarkBodies(BodyBitmap& bodies, int threads) {
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&bodies, t, threads] {
            for (std::uint64_t inner = 4 + static_cast<std::uint64_t>(t); inner <= 35;
                 inner += static_cast<std::uint64_t>(threads)) {
                for (std::uint64_t b2 = 1; b2 <= 256; ++b2) {
                    for (std::uint64_t b3 = 1; b3 <= 256; ++b3) {
                        for (std::uint64_t b4 = 1; b4 <= 256; ++b4) {
                            bodies.Mark(b2 * (b3 * (inner * b4 + 4) + 4));
                        }
                    }
                }
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
}

struct Tally {
    std::uint64_t counts = 0;
    std::uint64_t unreached = 0;
    std::int64_t first_unreached = -1;
    std::uint64_t most_tries = 0;
    std::int64_t hardest = -1;
    std::uint64_t most_filler = 0;
    std::int64_t most_filler_at = -1;
    std::vector<std::uint64_t> tries_histogram = std::vector<std::uint64_t>(64);
    std::vector<std::pair<std::uint64_t, std::int64_t>> hardest_few;  // (tries, count)

    void Note(std::uint64_t tries, std::int64_t n) {
        hardest_few.emplace_back(tries, n);
        std::sort(hardest_few.begin(), hardest_few.end(), std::greater<>());
        if (hardest_few.size() > kHardestKept) {
            hardest_few.pop_back();
        }
    }
    static constexpr std::size_t kHardestKept = 12;
};

// n % d == 0 for 32-bit n exactly when n * M <= M - 1, M = 2^64 / d rounded up: one
// multiplication instead of a division for each of the 9,216 candidates of a count.
struct Divisor {
    std::uint64_t magic[257];
    Divisor() {
        for (std::uint64_t d = 1; d <= 256; ++d) {
            magic[d] = UINT64_MAX / d + 1;
        }
    }
    bool Divides(std::uint64_t d, std::uint64_t n) const {
        return d == 1 || n * magic[d] <= magic[d] - 1;
    }
};

const Divisor kDivisor;

// Candidates (E, D) with a W in range, tried before the first marked one; -1 when none is.
long Tries(const BodyBitmap& bodies, std::int64_t n, int& filler) {
    long tries = 0;
    for (int e = 0; e <= 35; ++e) {
        const std::int64_t r = n - 5 - e;
        for (std::int64_t d = 1; d <= 256; ++d) {
            if (!kDivisor.Divides(static_cast<std::uint64_t>(d), static_cast<std::uint64_t>(r))) {
                continue;
            }
            const std::int64_t w = r / d - 4;
            if (w < 12) {
                break;
            }
            if (static_cast<std::uint64_t>(w) > kLargestBody) {
                continue;
            }
            if (bodies.Has(static_cast<std::uint64_t>(w))) {
                filler = e;
                return tries;
            }
            ++tries;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::int64_t first = argc > 1 ? std::atoll(argv[1]) : 21;
    const std::int64_t last = argc > 2 ? std::atoll(argv[2]) : 2147483647;
    const int threads = argc > 3 ? std::atoi(argv[3]) : 6;
    BodyBitmap bodies;
    MarkBodies(bodies, threads);
    std::printf("bodies marked\n");

    std::mutex lock;
    Tally all;
    std::atomic<std::int64_t> next{first};
    constexpr std::int64_t kChunk = 1 << 20;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            Tally mine;
            for (;;) {
                const std::int64_t lo = next.fetch_add(kChunk);
                if (lo > last) {
                    break;
                }
                const std::int64_t hi = std::min(last, lo + kChunk - 1);
                for (std::int64_t n = lo; n <= hi; ++n) {
                    ++mine.counts;
                    int filler = 0;
                    const long tries = Tries(bodies, n, filler);
                    if (tries < 0) {
                        if (mine.unreached++ == 0 || n < mine.first_unreached) {
                            mine.first_unreached = n;
                        }
                        continue;
                    }
                    const auto u = static_cast<std::uint64_t>(tries);
                    ++mine.tries_histogram[std::min<std::uint64_t>(u, 63)];
                    if (u > mine.most_tries) {
                        mine.most_tries = u;
                        mine.hardest = n;
                    }
                    if (mine.hardest_few.size() < Tally::kHardestKept ||
                        u > mine.hardest_few.back().first) {
                        mine.Note(u, n);
                    }
                    if (static_cast<std::uint64_t>(filler) > mine.most_filler) {
                        mine.most_filler = static_cast<std::uint64_t>(filler);
                        mine.most_filler_at = n;
                    }
                }
            }
            const std::lock_guard<std::mutex> hold(lock);
            all.counts += mine.counts;
            if (mine.unreached > 0 &&
                (all.unreached == 0 || mine.first_unreached < all.first_unreached)) {
                all.first_unreached = mine.first_unreached;
            }
            all.unreached += mine.unreached;
            if (mine.most_tries > all.most_tries) {
                all.most_tries = mine.most_tries;
                all.hardest = mine.hardest;
            }
            if (mine.most_filler > all.most_filler) {
                all.most_filler = mine.most_filler;
                all.most_filler_at = mine.most_filler_at;
            }
            for (std::size_t i = 0; i < all.tries_histogram.size(); ++i) {
                all.tries_histogram[i] += mine.tries_histogram[i];
            }
            for (const auto& [tries, n] : mine.hardest_few) {
                all.Note(tries, n);
            }
        });
    }
    for (auto& w : workers) {
        w.join();
    }
    std::printf("counts %lld to %lld: %llu checked, %llu unreached (first %lld)\n",
                static_cast<long long>(first), static_cast<long long>(last),
                static_cast<unsigned long long>(all.counts),
                static_cast<unsigned long long>(all.unreached),
                static_cast<long long>(all.first_unreached));
    std::printf("most candidates tried before a hit: %llu, at %lld\n",
                static_cast<unsigned long long>(all.most_tries),
                static_cast<long long>(all.hardest));
    std::printf("most filler needed: %llu, at %lld\n",
                static_cast<unsigned long long>(all.most_filler),
                static_cast<long long>(all.most_filler_at));
    for (std::size_t i = 0; i < all.tries_histogram.size(); ++i) {
        if (all.tries_histogram[i] != 0) {
            std::printf("  %zu%s tries: %llu\n", i, i == 63 ? "+" : "",
                        static_cast<unsigned long long>(all.tries_histogram[i]));
        }
    }
    std::printf("hardest counts:");
    for (const auto& [tries, n] : all.hardest_few) {
        std::printf(" %lld (%llu)", static_cast<long long>(n),
                    static_cast<unsigned long long>(tries));
    }
    std::printf("\n");
    return all.unreached == 0 ? 0 : 1;
}
