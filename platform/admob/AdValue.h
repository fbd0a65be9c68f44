#pragma once
// The revenue an AdMob ad reports with its paid event.

#include <cstdint>
#include <string>

namespace platform::admob {

struct AdValue {
    std::string currencyCode;  ///< ISO 4217, e.g. "USD"
    int64_t value = 0;         ///< micros of the currency
};

}  // namespace platform::admob
