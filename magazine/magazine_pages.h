// The magazine's page builder: the page surface's edge strip and the page of each type, the
// animated header, the front page with its contents box, the week's race schedule, the featured
// horse and the column, the columns and features pages, and the front page's own selections.
#pragma once

#include <cstdint>

#include "magazine/magazine_data.h"

class Panel;
struct Rect;

// Draws the page into the open magazine's page surface; its height, at least 492.
int32_t BuildMagazinePage(int32_t page);
void DrawMagazineHeader();

int32_t BuildFrontPage();
int32_t BuildColumnsPage();
int32_t BuildFeaturesPage();
void BuildFrontPageTopics(MagazineData& data);
int32_t DrawContentsBox(int32_t top);
int32_t DrawWeekRaceSchedule(Panel& surface, int32_t x, int32_t y);
int32_t DrawFeaturedHorseBox(int32_t top);
int32_t DrawColumnBox(int32_t top);
// "◆" and the headline over its underline at page y `underline`, in a colour; its byte length.
int32_t DrawContentsHeadline(Panel& surface, int32_t x, int32_t underline, const char* text, uint16_t colour);

// Headline 9: a fast horse that ran last week and runs again.
void SelectHorseToWatch(MagazineData& data);
// Headline 10: the leader of one of nine rankings, by the week of the year.
struct RotatingTopic {
    uint32_t section;
    int32_t message, link, scroll;
};
RotatingTopic GetRotatingTopic(uint32_t weekOfYear);
void WriteRotatingTopic(MagazineData& data);
// The featured-horse box: last week's GI winner, else the best of last week's winners by streak,
// record, upset, margin and prize; none when last week had no counted winner.
void SelectFeaturedHorse(MagazineData& data);
bool IsRecordRun(uint32_t horse, uint16_t code, uint32_t yearsAgo);
uint16_t FindRaceWonBy(uint32_t horse);
// The horse's run of wins counted back from its last race; true when it is more than 3.
bool CountWinStreak(uint32_t horse, uint32_t* count);
