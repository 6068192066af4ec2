// The planner's schedule templates: applying one to a horse's schedule, and the template menu
// with its commands (load, save, move, rename, delete).
#pragma once

#include <cstdint>

class RotationEditPanel;
class RotationPlan;

// Whether a template's race, its age field set, may be planned for the horse now.
bool IsTemplateRaceEligible(uint32_t horse, uint16_t code);
// Adds the races and rests of template t that the horse can run within the next 51 weeks to plan
// (emptied by the caller; its place and rest counter are the horse's).
void ApplyTemplate(RotationPlan& plan, uint32_t horse, uint32_t t);

// The menu of template t; true when a template changed (the list shows it again).
bool RunTemplateMenu(RotationEditPanel& panel, uint32_t t);
// The trainer's question, then the template in place of the schedule.
void LoadTemplate(RotationEditPanel& panel, uint32_t t);
// The secretary's talks: the schedule kept under a name, a template moved to another place, named
// again or cleared. Each answers whether the templates changed.
bool SaveTemplate(const RotationPlan& plan, uint32_t horse, uint32_t t);
bool MoveTemplate(uint32_t t);
bool RenameTemplate(uint32_t t);
bool DeleteTemplate(uint32_t t);
