// The soundness checks of a loaded world that every test of a whole world shares: the tables
// refer to each other soundly and names are unique.
#pragma once

namespace world_checks {

// What a world after a year end may hold that a new world does not.
struct Allowances {
    bool removedParents = false;      // a racehorse's sire and dam may be stock removed this year
    bool trainerNoneAbroad = false;   // a horse promoted abroad may have no trainer (222)
    bool unsoldPromoted = false;      // a yearling nobody bought races for nobody (238)
    bool prunedStudbook = false;      // the studbook keeps three generations behind the stock
};

// References in use or none; each horse holds an ability record of its own and each record in
// use has one holder; registry parents, lines and profiles in use; owners' trainers and ranches.
void ExpectSoundReferences(const Allowances& allow = {});
// Horse and studbook names unique in both forms, every chart cell a studbook horse (before the studbook is first
// pruned), most stallions at stud on the charts.
void ExpectUniqueNames(bool prunedStudbook = false);
// After a year end: no racing horse and no central trainer names a retired jockey, and every
// created-name word a horse or an owner holds names a filled slot.
void ExpectPeopleAndNamesSettled();
// After a year end: the player's broodmares and stallions within his places, and no breeding
// broodmare or stallion at stud left in the import pool.
void ExpectBreedingStockSettled();

}  // namespace world_checks
