#pragma once
// The memory that pictures being decoded at the same time may take together. The tool shares
// one budget among its threads; a caller on one thread passes none.

#include <cstdint>

namespace slideshow {

class DecodeBudget {
public:
    virtual ~DecodeBudget() = default;
    // Waits until bytes fit beside what others hold.
    virtual void take(std::uint64_t bytes) = 0;
    virtual void give(std::uint64_t bytes) = 0;
};

// A share of a budget for the life of the object; no budget, no waiting.
class BudgetShare {
public:
    BudgetShare(DecodeBudget* budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {
        if (budget_) budget_->take(bytes_);
    }
    ~BudgetShare() {
        if (budget_) budget_->give(bytes_);
    }
    BudgetShare(const BudgetShare&) = delete;
    BudgetShare& operator=(const BudgetShare&) = delete;

private:
    DecodeBudget* budget_;
    std::uint64_t bytes_;
};

}  // namespace slideshow
