#pragma once
// What a finished rewarded video pays. Only Coins pays anything; the other kinds are
// there for scenes that name them and pay nothing.
namespace quarry {

enum class RewardAdType {
    Coins = 0,
    MovesOrTime = 1,
    ExtraLife = 2,
    Booster = 3,
    SkipLevel = 4,
};

}  // namespace quarry
