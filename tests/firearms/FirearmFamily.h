#pragma once
// Every firearm class on the shared model, and what sets some of them apart from the model
// in ways the shared cases have to know.
#include <type_traits>

#include <gtest/gtest.h>

#include "firearms/AutoShooter.h"
#include "firearms/CoilgunShooter.h"
#include "firearms/Disccutter.h"
#include "firearms/FlameThrower.h"
#include "firearms/GenericShooter.h"
#include "firearms/GrenadierShooter.h"
#include "firearms/LMGshooter.h"
#include "firearms/RevolverShooter.h"
#include "firearms/RocketLauncher.h"
#include "firearms/ShotgunShooter.h"
#include "firearms/SniperShooter.h"
#include "firearms/akimboShooter.h"
#include "firearms/model/Firearm.h"

namespace quarry::testing {

/// Six chambers: a smaller capacity, loaded chamber by chamber, cases ejected at the reload.
template <typename W>
inline constexpr bool kCylinder = requires(W& w) { w.bulletactivator; };

/// A belt: its empty check runs at the end of every frame.
template <typename W>
inline constexpr bool kBelt = requires(W& w) { w.nextbullet; };

/// The action is worked after a shot (bolt or pump): the case leaves with the stroke.
template <typename W>
inline constexpr bool kStroke = requires(W& w) { w.boltAnim; } || requires(W& w) { w.pumpAnim; };

/// The reload is the model's magazine swap at half time with the magazine hidden meanwhile
/// (the automatic rifle and the sniper rifle keep a part-used magazine in the hand, the
/// shotgun and the cylinders load round by round, the launcher refills earlier).
template <typename W>
inline constexpr bool kModelSwap = firearm::HasMagazine<W> && !kCylinder<W> && !kStroke<W> &&
                                   !std::is_same_v<W, AutoShooter> && !std::is_same_v<W, RocketLauncher>;

/// A case leaves with every shot.
template <typename W>
inline constexpr bool kCasePerShot = !kCylinder<W> && !kStroke<W> && requires(W& w) { w.shell; };

/// The capacity the shared cases give a weapon.
template <typename W>
inline constexpr int kTestCapacity = kCylinder<W> ? 6 : 20;

}  // namespace quarry::testing
