// What running a race does to horses and jockeys: the style skills and the riding-skill increment.
#pragma once

#include <cstdint>

// How well a jockey rides a running style: three times the style's main skill plus its neighbour
// (0-800); 0 for a style outside 0-3.
uint32_t GetJockeyStyleSkill(uint32_t jockey, uint32_t style);

// The running style a runner showed in the current race, from its position group: 0 front-running,
// 1 stalking, 2 closing, 3 deep-closing (0 for a group outside 1-6 or a runner outside the field).
uint32_t GetRunnerStyleCode(uint32_t runner);

// Who the riding-skill increment is drawn for.
enum class RideOutcome : uint32_t { Beaten, WonGradeOne, WonGraded, WonOther };

// Draws the increment of a riding skill at value `skill` for a jockey of growth talent 0-3. The
// draw happens whatever the skill, so a capped skill leaves the generator where an uncapped one
// would.
uint32_t DrawRidingSkillIncrement(RideOutcome outcome, uint32_t skill, uint32_t talent);
