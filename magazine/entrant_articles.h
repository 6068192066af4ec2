// The features page's articles below the seasonal feature: the young horses to watch (chosen by
// the week's entrant feature) and the hundredth-win milestone of an owner or a jockey.
#pragma once

#include <cstdint>

#include "magazine/magazine_data.h"

// The meeting newcomers: the long form (three cards, 368 high) and the brief one (one card, 224).
int32_t DrawMeetingNewcomersArticle(int32_t top);
int32_t DrawMeetingNewcomersBrief(int32_t top);
// The common form of the other entrant articles: the two operations fill the message context
// before the title and before the text.
using EntrantContext = void (*)(EntrantRecord record);
int32_t DrawEntrantArticle(int32_t top, EntrantContext titleContext, EntrantContext textContext);
