#include "core/utils/lcs_bit_table.h"

#include <algorithm>
#include <bit>

namespace orvane {

namespace {

constexpr std::size_t kBitsPerWord = 64;
constexpr std::size_t kNoMask = static_cast<std::size_t>(-1);

} // namespace

LcsBitTable::LcsBitTable(const std::vector<int> &a, const std::vector<int> &b)
{
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    const std::size_t words = (m + kBitsPerWord - 1) / kBitsPerWord;
    wordsPerRow_ = static_cast<qsizetype>(words);
    rows_.assign((n + 1) * words, 0); // row 0: nothing in common yet

    // One mask per symbol found in both sequences: the positions of B that hold it. A symbol of A that
    // B lacks leaves its row equal to the one above, so it needs none.
    const std::size_t idCount = a.empty() ? 0 : static_cast<std::size_t>(*std::ranges::max_element(a)) + 1;
    std::vector<bool> inA(idCount, false);
    for (const int id : a)
        inA[static_cast<std::size_t>(id)] = true;
    std::vector<std::size_t> maskOf(idCount, kNoMask);
    std::size_t maskCount = 0;
    for (const int id : b) {
        const auto symbol = static_cast<std::size_t>(id);
        if (symbol < idCount && inA[symbol] && maskOf[symbol] == kNoMask)
            maskOf[symbol] = maskCount++;
    }
    std::vector<std::uint64_t> masks(maskCount * words, 0);
    for (std::size_t j = 0; j < m; ++j) {
        const auto symbol = static_cast<std::size_t>(b[j]);
        if (symbol < idCount && maskOf[symbol] != kNoMask)
            masks[maskOf[symbol] * words + j / kBitsPerWord] |= std::uint64_t{1} << (j % kBitsPerWord);
    }
    maskBytes_ = masks.size() * sizeof(std::uint64_t);

    // `v` has a bit set where the current row does NOT step up. The recurrence
    // v' = (v + (v & match)) | (v & ~match), with the carry running towards higher columns, moves each
    // step of the row to the leftmost match that can extend it.
    std::vector<std::uint64_t> v(words, ~std::uint64_t{0});
    for (std::size_t i = 1; i <= n; ++i) {
        if (const std::size_t mask = maskOf[static_cast<std::size_t>(a[i - 1])]; mask != kNoMask) {
            const std::uint64_t *match = masks.data() + mask * words;
            std::uint64_t carry = 0;
            for (std::size_t w = 0; w < words; ++w) {
                const std::uint64_t old = v[w];
                const std::uint64_t partial = old + (old & match[w]);
                const std::uint64_t sum = partial + carry;
                carry = (partial < old || sum < partial) ? 1 : 0;
                v[w] = sum | (old & ~match[w]);
            }
        }
        std::uint64_t *row = rows_.data() + i * words;
        for (std::size_t w = 0; w < words; ++w)
            row[w] = ~v[w];
    }
}

qsizetype LcsBitTable::length(qsizetype i, qsizetype j) const
{
    const auto words = static_cast<std::size_t>(wordsPerRow_);
    const std::uint64_t *row = rows_.data() + static_cast<std::size_t>(i) * words;
    const auto columns = static_cast<std::size_t>(j);
    qsizetype total = 0;
    for (std::size_t w = 0; w < columns / kBitsPerWord; ++w)
        total += std::popcount(row[w]);
    if (const std::size_t rest = columns % kBitsPerWord; rest > 0)
        total += std::popcount(row[columns / kBitsPerWord] & ((std::uint64_t{1} << rest) - 1));
    return total;
}

std::size_t LcsBitTable::byteSize() const
{
    return rows_.size() * sizeof(std::uint64_t) + maskBytes_;
}

} // namespace orvane
