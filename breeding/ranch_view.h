// The scene of a ranch drawn by its layout and the season: the picture keys of every site, the
// building sites of facilities under work, and the site previews of the facility site chooser.
#pragma once

#include <cstdint>

class Panel;

// The season's offset in a seasonal picture key (spring 1, summer 2, autumn 0, winter 3).
int32_t SeasonCode(uint32_t season);

// The keys; -1 where the tables give none or an argument lies outside them.
int32_t BackgroundPictureKey(uint32_t layout, uint32_t season);
int32_t GetSceneryKey(uint32_t layout, uint32_t site, uint32_t season);
int32_t SlopePictureKey(uint32_t layout, uint32_t season);
int32_t TrackPictureKey(uint32_t layout, uint32_t season);
int32_t BuildingSiteKey(uint32_t season, uint32_t shape);
int32_t BasicBuildingKey(uint32_t layout, uint32_t site, uint32_t season, uint32_t colour, uint32_t pictureStage);
int32_t FacilityPictureKey(uint32_t season, uint32_t colour, uint32_t pictureStage, uint32_t slotFacility,
                           uint32_t shape);

// The picture stage of the basic facility and of a barn from the site upgrade and the stage.
uint32_t BasicPictureStage(uint32_t upgrade, uint32_t stage);
uint32_t BarnPictureStage(uint32_t upgrade, uint32_t stage);

// The site shape (8-12) of the main (building 1) or second (2) building's building site; 5 for a
// layout above 13.
uint32_t GetBuildingSiteShape(uint32_t layout, uint32_t building);
// 1 when the slot facility (1, 2 or 5-11) may stand on the site: a free building site.
int CanBuildOnSite(uint32_t layout, uint32_t site, uint32_t slotFacility);

// Draws the scene of a detailed ranch (0-47) onto the panel at (0, 0); other ids draw nothing.
void DrawRanchView(Panel& panel, uint32_t ranch);
// True when DrawRanchView, called now on the panel, would write every pixel of the panel's image
// whatever it held before (the whole scene coming back from the ranch picture memo).
bool RanchViewCoversPanel(const Panel& panel, uint32_t ranch);
// One picture of the scene from the archive of the slot facility, zero pixels left out; key -1
// draws nothing. The preview blends it over what is there.
void DrawSceneItem(Panel& panel, uint32_t slotFacility, int32_t key, int32_t x, int32_t y);
void DrawSitePreview(Panel& panel, uint32_t slotFacility, int32_t key, int32_t x, int32_t y);
