#include "large/SortedDistance.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "core/FloatErrors.h"
#include "core/MappedBlock.h"

namespace parvelin::large {
namespace {

// The tree's sums are pairs of doubles: they take half the memory of a pair
// of Reals, which halves its cache misses, and 106 bits still hold every
// 64-bit value of the scaled sample and its sums.
void Add(DoubleDouble& Sum, const DoubleDouble& Term) {
    double Error;
    Sum.Hi = TwoSum(Sum.Hi, Term.Hi, Error);
    Sum.Lo = Sum.Lo + (Error + Term.Lo);
}

using parvelin::Narrowed;

DoubleDouble Narrowed(const WideReal& V) {
    DoubleDouble Result = Narrowed(V.Hi);
    Result.Lo = Result.Lo + static_cast<double>(V.Lo);
    return Result;
}

WideReal Widened(const DoubleDouble& V) { return ExactSum(V.Hi, V.Lo); }

// Sums over the observations inserted so far whose rank lies below a bound:
// their count and the sums of x, y and x·y.
class DominanceTree {
public:
    // The nodes sit in huge pages where the system has them: met at random,
    // 4 KB pages would cost a translation miss on nearly every visit.
    explicit DominanceTree(int Size) : NodeCount(static_cast<std::size_t>(Size) + 1) {
        Storage.Hold(NodeCount * sizeof(Node));
        Nodes = static_cast<Node*>(Storage.Start());
        std::uninitialized_value_construct_n(Nodes, NodeCount);
    }

    // The sums as a node holds them: one cache line each.
    struct alignas(64) Node {
        DoubleDouble X, Y, XY;
        std::uint32_t Count = 0;
    };

    void Insert(int Rank, const DoubleDouble& X, const DoubleDouble& Y, const DoubleDouble& XY) {
        for (std::size_t I = static_cast<std::size_t>(Rank) + 1; I < NodeCount; I += I & (~I + 1)) {
            Node& Target = Nodes[I];
            ++Target.Count;
            Add(Target.X, X);
            Add(Target.Y, Y);
            Add(Target.XY, XY);
        }
    }

    // Over the inserted observations of rank below Rank.
    Node Below(int Rank) const {
        Node Sum;
        for (std::size_t I = static_cast<std::size_t>(Rank); I > 0; I -= I & (~I + 1)) {
            const Node& Source = Nodes[I];
            Sum.Count += Source.Count;
            Add(Sum.X, Source.X);
            Add(Sum.Y, Source.Y);
            Add(Sum.XY, Source.XY);
        }
        return Sum;
    }

private:
    std::size_t NodeCount;
    MappedBlock Storage;
    Node* Nodes;
};

WideReal Times(const WideReal& A, Real B) { return A * WideReal{B, 0}; }

}  // namespace

SortedVariable::SortedVariable(const SampleView& View, int K) {
    // The keys sort in storage mapped for them alone, in huge pages: it goes
    // back to the system as soon as they are sorted, whichever thread sorts.
    using Key = std::pair<Real, std::uint32_t>;
    const std::size_t Count = static_cast<std::size_t>(View.N);
    MappedBlock Storage;
    Storage.Hold(Count * sizeof(Key));
    Key* Keyed = static_cast<Key*>(Storage.Start());
    for (std::size_t I = 0; I < Count; ++I)
        new (&Keyed[I]) Key(View(static_cast<int>(I) + 1, K), static_cast<std::uint32_t>(I));
    std::sort(Keyed, Keyed + Count);
    Sorted.resize(Count);
    Order.resize(Count);
    for (std::size_t P = 0; P < Count; ++P) {
        Sorted[P] = Keyed[P].first;
        Order[P] = Keyed[P].second;
    }
    if (Sorted.empty()) return;
    // Shifting by one of the values keeps the order (subtraction rounds
    // monotonically), and values within a factor of two of it shift exactly.
    const Real Median = Sorted[Sorted.size() / 2];
    Real Largest = 0;
    for (Real& V : Sorted) {
        V = V - Median;
        Largest = std::max(Largest, std::fabs(V));
    }
    if (Largest == 0) return;
    Scale = std::ilogb(Largest);
    for (Real& V : Sorted) V = std::scalbn(V, -Scale);
}

SortedVariable SortedVariable::Renamed(const std::vector<std::uint32_t>& NewIndex) const {
    SortedVariable Copy;
    Copy.Sorted = Sorted;
    Copy.Scale = Scale;
    Copy.Order.resize(Order.size());
    for (std::size_t P = 0; P < Order.size(); ++P) Copy.Order[P] = NewIndex[Order[P]];
    return Copy;
}

SideMeans SortedVariable::Distances() const {
    // For the value at ascending position P with the prefix sum S_P of the
    // values before it and the total S: Σ_J |v − v_J| = v·(2P − N) + S − 2·S_P;
    // equal values contribute zero on either side of the position.
    CompensatedSum Total;
    for (Real V : Sorted) Total.Add(V);
    const WideReal S = Total.Total();
    const Real N = static_cast<Real>(Sorted.size());
    std::vector<WideReal> Rows(Sorted.size());
    CompensatedSum Prefix;
    for (std::size_t P = 0; P < Sorted.size(); ++P) {
        const Real V = Sorted[P];
        const WideReal Before = Prefix.Total();
        Rows[Order[P]] = TwoProduct(V, 2 * static_cast<Real>(P) - N) + S - Before - Before;
        Prefix.Add(V);
    }
    return SideMeans(std::move(Rows), 0);
}

WideReal SortedVariable::SquareSum() const {
    // ΣΣ (v_i − v_j)² = 2N·Σ v² − 2·(Σ v)².
    CompensatedSum Sum, Squares;
    for (Real V : Sorted) {
        Sum.Add(V);
        Squares.Add(TwoProduct(V, V));
    }
    const WideReal Total = Sum.Total();
    const WideReal Expanded = Times(Squares.Total(), static_cast<Real>(Sorted.size())) - Total * Total;
    return Expanded + Expanded;
}

WideReal CrossDistanceSum(const SortedVariable& X, const SortedVariable& Y,
                          const std::function<void(double Fraction)>& Checkpoint, WorkerPool* Pool) {
    const int N = X.N();
    std::vector<std::uint32_t> RankOfY(static_cast<std::size_t>(N));
    for (int R = 0; R < N; ++R) RankOfY[Y.Observations()[R]] = static_cast<std::uint32_t>(R);

    // Visiting the observations in ascending x, every pair is met once, at
    // its later member i, with x_j ≤ x_i. The pairs whose y_j lies below y_i
    // (the tree's query) add (x_i − x_j)(y_i − y_j), the others its negation;
    // both expand into the count and the sums of x_j, y_j and x_j·y_j.
    const std::vector<Real>& Xs = X.Ascending();
    std::vector<Real> Ys(static_cast<std::size_t>(N));
    std::vector<std::uint32_t> Ranks(static_cast<std::size_t>(N));
    for (int P = 0; P < N; ++P) {
        Ranks[P] = RankOfY[X.Observations()[P]];
        Ys[P] = Y.Ascending()[Ranks[P]];
    }
    RankOfY = std::vector<std::uint32_t>();

    // The tree's walks and the pairs' arithmetic share nothing but the sums
    // below each observation: on two threads they work a block of
    // observations apart, the walks filling one buffer while the arithmetic
    // reads the other. Each keeps the order of the observations, so the bits
    // are those of one loop doing both.
    DominanceTree Tree(N);
    // No larger than the sample: a matrix's many small pairs would otherwise
    // spend their time clearing buffers they never fill.
    const int Block = std::min(1 << 13, std::max(N, 1));
    std::vector<DominanceTree::Node> Reached[2] = {std::vector<DominanceTree::Node>(Block),
                                                   std::vector<DominanceTree::Node>(Block)};
    const auto Walk = [&](int First, int Last, DominanceTree::Node* Out) {
        for (int P = First; P < Last; ++P) {
            const int Rank = static_cast<int>(Ranks[P]);
            Out[P - First] = Tree.Below(Rank);
            Tree.Insert(Rank, Narrowed(Xs[P]), Narrowed(Ys[P]), Narrowed(TwoProduct(Xs[P], Ys[P])));
        }
    };
    CompensatedSum EarlierX, EarlierY, EarlierXY, Total;
    const auto Combine = [&](int First, int Last, const DominanceTree::Node* In) {
        for (int P = First; P < Last; ++P) {
            const Real Xi = Xs[P];
            const Real Yi = Ys[P];
            const WideReal XiYi = TwoProduct(Xi, Yi);
            const DominanceTree::Node& Below = In[P - First];
            // Σ_below − Σ_above of (x_i − x_j)(y_i − y_j), with "above" the
            // earlier observations less those below.
            const Real CountSign = 2 * static_cast<Real>(Below.Count) - static_cast<Real>(P);
            const WideReal BelowY = Widened(Below.Y), BelowX = Widened(Below.X), BelowXY = Widened(Below.XY);
            const WideReal SignedY = BelowY + BelowY - EarlierY.Total();
            const WideReal SignedX = BelowX + BelowX - EarlierX.Total();
            const WideReal SignedXY = BelowXY + BelowXY - EarlierXY.Total();
            Total.Add(Times(XiYi, CountSign) - Times(SignedY, Xi) - Times(SignedX, Yi) + SignedXY);
            EarlierX.Add(Xi);
            EarlierY.Add(Yi);
            EarlierXY.Add(XiYi);
        }
    };
    const int Blocks = (N + Block - 1) / Block;
    const auto Step = [&](int Round, int Task) {
        // Task 0 walks block Round, task 1 combines block Round − 1.
        const int B = Round - Task;
        if (B < 0 || B >= Blocks) return;
        const int First = B * Block;
        const int Last = First + Block < N ? First + Block : N;
        DominanceTree::Node* Buffer = Reached[B % 2].data();
        if (Task == 0) {
            Walk(First, Last, Buffer);
        } else {
            Combine(First, Last, Buffer);
        }
    };
    constexpr int CheckpointEvery = 8;  // rounds
    for (int Round = 0; Round <= Blocks; ++Round) {
        if (Round % CheckpointEvery == CheckpointEvery - 1) Checkpoint(static_cast<double>(Round) / (Blocks + 1));
        if (Pool != nullptr) {
            Pool->Run(2, [&](int Task) { Step(Round, Task); });
        } else {
            Step(Round, 1);
            Step(Round, 0);
        }
    }
    const WideReal Half = Total.Total();
    return Half + Half;
}

void TouchSquaredRange(const SampleView& View, int K) {
    if (View.N == 0) return;
    Real Low = View(1, K);
    Real High = Low;
    for (int I = 2; I <= View.N; ++I) {
        Low = std::min(Low, View(I, K));
        High = std::max(High, View(I, K));
    }
    volatile Real Range = High - Low;
    volatile Real Square = Range * Range;
    static_cast<void>(Square);
}

void RequireFinite(const SampleView& View) {
    for (int I = 1; I <= View.N; ++I)
        for (int K = 1; K <= View.P; ++K)
            if (!std::isfinite(View(I, K))) throw FloatError(InvalidOperationMessage);
}

}  // namespace parvelin::large
