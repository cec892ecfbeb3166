#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvane {

// The lengths L[i][j] of the longest common subsequences of every prefix pair of two sequences of
// symbols (A's first i against B's first j), as the word difference walks them back.
//
// A table of plain integers costs n × m cells and as many steps, which for two texts of a few thousand
// words is tens of megabytes and tens of milliseconds on the dictation path. Along a row the lengths
// grow by 0 or 1 per column, so each row is kept as one bit per column (set where the length steps
// up) and filled a machine word at a time with the bit-parallel recurrence of Allison and Dix
// (in Hyyrö's form): n × m / 64 word steps and n × m / 8 bytes, holding exactly the same lengths.
class LcsBitTable
{
public:
    // Symbols are equal when their ids are equal; ids are small non-negative integers.
    LcsBitTable(const std::vector<int> &a, const std::vector<int> &b);

    // L[i][j], for 0 ≤ i ≤ |a| and 0 ≤ j ≤ |b|.
    qsizetype length(qsizetype i, qsizetype j) const;

    // Bytes held by the rows and the match masks.
    std::size_t byteSize() const;

private:
    qsizetype wordsPerRow_ = 0;
    // Row i occupies words [i × wordsPerRow_, (i + 1) × wordsPerRow_); bit j of a row is set where
    // L[i][j + 1] = L[i][j] + 1.
    std::vector<std::uint64_t> rows_;
    std::size_t maskBytes_ = 0;
};

} // namespace orvane
