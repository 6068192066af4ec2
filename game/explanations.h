// The first-use explanations: each is told once, the first time the player uses its feature.
#pragma once

// The end-turn drawer.
void ExplainFeature01();
// This week's races.
void ExplainFeature02();
// The facility report.
void ExplainFeature03();
// The automatic advance.
void ExplainFeature04();
// The weekly magazine of the news panel.
void ExplainMagazine();
