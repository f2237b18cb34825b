// The map from a ground-object kind code (0..15) to an object kind, which is also the sprite
// number the object is drawn with, and the kinds and codes that behave specially.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int KindCodes = 16;

// Codes of the ground-object table with a role of their own.
inline constexpr std::int16_t CompanionCode = 2;  // given to the four companions of a cluster
inline constexpr std::int16_t ReleaseCode = 13;   // releases the hold object, spawns nothing

// Kinds with a motion or spawn of their own.
inline constexpr std::int16_t MoverKind = 14;
inline constexpr std::int16_t ClusterKind = 17;  // spawns with four companions around it
inline constexpr std::int16_t HoldKind = 30;     // descends to the hold line and waits there

// Indexed by kind code; all 0 until BuildKindMap fills it at start.
using KindMap = std::array<std::int16_t, KindCodes>;

void BuildKindMap(KindMap& kinds);

inline bool IsKindCode(int code) { return code >= 0 && code < KindCodes; }
